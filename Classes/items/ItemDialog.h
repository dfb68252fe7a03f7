// Base of the item detail's count and price dialogs and its use picker: they sit on the detail
// (depth 10) in place of its menu, with a back button that brings the menu back and an OK button
// that checks the numbers and asks for confirmation on the hub.
#pragma once
#include <functional>
#include <string>

#include "core/QVItemNode.h"
#include "eng/Scene.h"
#include "items/ItemCountPanel.h"

class ItemDetail;
class MainScene;

class ItemDialog : public eng::Layer {
  public:
    static constexpr int kPanelDepth = 2;

    // Back: "SE010.caf", the dialog goes and the detail's menu comes back.
    void goBack(eng::Node* = nullptr);

    ItemDetail* detail() const { return detail_.get(); }
    QVItemNode* record() const { return record_.get(); }

    const char* kindName() const override { return "ItemDialog"; }

  protected:
    // The OK button's check.
    virtual void checkOk() = 0;
    // The back button (unless `withBack` is false) and the OK button.
    void addButtons(bool withBack);
    // A panel at `at`, depth 2.
    ItemCountPanel* addPanel(eng::Ptr<ItemCountPanel> panel, eng::Vec2 at);
    // A count panel whose picker runs from 1 to the record's held count.
    ItemCountPanel* addCountPanel(float height, std::string_view text, float textSize, eng::Vec2 textAt,
                                  eng::Vec2 counterAt, eng::Vec2 at);
    // The OK button's common start: `count` := the panel's value, the click, and `refusal` when
    // it is below 1. True when the count may go on.
    bool readCount(ItemCountPanel* panel, int& count, const char* refusal);
    MainScene* hub() const;

    eng::WeakPtr<ItemDetail> detail_;
    eng::Ptr<QVItemNode> record_;

  private:
    void tapOk(eng::Node*) { checkOk(); }
};
