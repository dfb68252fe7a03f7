// The market's filter pop-up for the kind on show: one toggle per filter class, a name search box
// and a reset button. Nothing changes behind it while it is open; its close applies the changes,
// sending a changed, non-empty search text to the server.
#pragma once
#include <string>
#include <vector>

#include "core/PopupView.h"
#include "eng/EditBox.h"

class MarketLayer;
class QVReply;
class SpriteMenu;

class filterPopUp : public PopupView, public eng::EditBoxDelegate {
  public:
    static constexpr const char* kSearchNgLog =
        "filterPopUp::compRequest『QVHTTP_RET_SEARCH_NGが帰ってきました』";

    struct Layout {
        float height;
        int toggles;
        const char* pictureFormat; // of the toggle index
        float firstRowY;
        float boxY;
    };
    static const Layout& layout(int kind);
    static char letter(int kind);

    static eng::Ptr<filterPopUp> create(MarketLayer* market);

    void makeFilterButton(const std::string& on, const std::string& off, eng::Vec2 position, bool flag,
                          int tag);
    void goSetFilterFlag(eng::Node* sender);
    void ResetFilterAndSearch(eng::Node* = nullptr);
    void onClose() override;
    void editBoxReturn(eng::EditBox*) override {}

    eng::EditBox* editBox() const { return box_.get(); }
    const std::vector<eng::WeakPtr<SpriteMenu>>& toggles() const { return toggles_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "filterPopUp"; }

  private:
    filterPopUp() = default;
    void setToggle(int index, bool on);
    void unlock();

    eng::WeakPtr<MarketLayer> market_;
    int kind_ = 0;
    eng::WeakPtr<eng::EditBox> box_;
    std::vector<eng::WeakPtr<SpriteMenu>> toggles_;
};
