// The level-cap release: a full-screen scene in which the player uses an item that lifts the
// current beast's level cap (200, 210, 230, 250), with a presentation and a return to the hub.
#pragma once
#include <string>
#include <vector>

#include "startup/FormChangeLayer.h"
#include "startup/QVUnlimit.h"

class UnlimitScene : public FormChangeLayer {
  public:
    static constexpr const char* kMsgCaution = "Lv上限開放を1度でも行うと\n転生やさなぎ化を除く\n通常変化がで"
                                               "きなくなります。\nまた、転生やさなぎ化をすると\nLv上"
                                               "限はリセットされます。\n\nLv上限開放を行いますか？";

    // A new engine scene holding a new release layer.
    static eng::Ptr<eng::Scene> scene();
    static eng::Ptr<UnlimitScene> create();

    // The cap after the next release from the current one (200 + u).
    static int nextCap(int cap);
    // The second confirmation; its Yes sends the use request.
    void checkUnlimit();
    // The list entries from "lst", only the items held.
    void setUlist(const eng::JsonValue& lst);
    const std::vector<eng::Ptr<QVUnlimit>>& entries() const { return list_; }

    void onExit() override;
    const char* kindName() const override { return "UnlimitScene"; }

  protected:
    int entryCount() const override { return static_cast<int>(list_.size()); }
    int entryItem(int idx) const override { return list_[static_cast<size_t>(idx)]->i; }
    const std::string& entryName(int idx) const override { return list_[static_cast<size_t>(idx)]->n; }
    void fillList(const eng::JsonValue& lst) override { setUlist(lst); }
    void fillCell(eng::TableViewCell* cell, int idx) override;
    void confirm() override;
    void showClosingPictures() override;
    void congratulate() override;

  private:
    UnlimitScene();
    std::vector<eng::Ptr<QVUnlimit>> list_;
};
