// The transformation: a full-screen scene in which the player uses an item that turns the
// current beast into another form, with a presentation and a return to the hub. It also plays
// the tutorial's transformation (steps 7 to 9) with a fixed list.
#pragma once
#include <string>
#include <vector>

#include "startup/FormChangeLayer.h"
#include "startup/QVTrans.h"

class TransScene : public FormChangeLayer {
  public:
    static constexpr const char* kTutorialList = "[{\"mi\":3,\"i\":1,\"n\":\"旅立ちの剣\"},{\"mi\":4,\"i\":2,"
                                                 "\"n\":\"悪魔の心\"},{\"mi\":5,\"i\":3,\"n\":"
                                                 "\"思い出の切れ端\"}]";
    // Items that return the beast to level 1 and need all equipment taken off first.
    static bool needsBareBeast(int item) { return item == 900 || item == 901; }

    // A new engine scene holding a new transformation layer.
    static eng::Ptr<eng::Scene> scene();
    static eng::Ptr<TransScene> create();

    // True when a piece of equipment is worn by the current beast.
    static bool beastWearsEquipment();
    // At tutorial step 7 the popup shows the fixed list and no request goes out.
    void getList() override;
    // The fixed list of the tutorial.
    void setTutorial();
    // The list entries from "lst": the items held, or all of them at tutorial step 8.
    void setTlist(const eng::JsonValue& lst);
    const std::vector<eng::Ptr<QVTrans>>& entries() const { return list_; }

    void onExit() override;
    const char* kindName() const override { return "TransScene"; }

  protected:
    int entryCount() const override { return static_cast<int>(list_.size()); }
    int entryItem(int idx) const override { return list_[static_cast<size_t>(idx)]->i; }
    const std::string& entryName(int idx) const override { return list_[static_cast<size_t>(idx)]->n; }
    void fillList(const eng::JsonValue& lst) override { setTlist(lst); }
    void fillCell(eng::TableViewCell* cell, int idx) override;
    void pressCell(eng::TableViewCell* cell, bool pressed) override;
    void confirm() override;
    void showClosingPictures() override;
    void congratulate() override;

  private:
    TransScene();
    std::vector<eng::Ptr<QVTrans>> list_;
};
