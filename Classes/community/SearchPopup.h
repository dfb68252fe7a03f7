// The friend search of the my page: a popup with one text box; the search button opens the
// profile of the player whose friend-search id was typed.
#pragma once
#include "core/PopupView.h"
#include "eng/EditBox.h"

class MainScene;

class SearchPopup : public PopupView, public eng::EditBoxDelegate {
  public:
    static constexpr int kMaxChars = 200;

    static eng::Ptr<SearchPopup> create(MainScene* hub);

    void setView();
    void goSearch();
    eng::EditBox* editBox() const { return box_.get(); }

    void editBoxReturn(eng::EditBox*) override {}
    void onClose() override;
    const char* kindName() const override { return "SearchPopup"; }

  private:
    explicit SearchPopup(MainScene* hub) : PopupView({.title = "友達を検索", .height = 600}), hub_(hub) {}
    void onOpened() override;

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<eng::EditBox> box_;
};
