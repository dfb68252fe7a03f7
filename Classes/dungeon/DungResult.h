// The exploration result: a layer above the hub (depth 120) that plays the dungeon, the items won,
// the experience gained with the beast's level and experience bar on a fixed timeline, then shows
// the way back to the dungeon list and, outside the tutorial, a new exploration of the same
// dungeon. It brings the data manager up to date with the items won and the beast.
#pragma once
#include <string_view>

#include "core/CountUpLabelTTF.h"
#include "core/ExpBar.h"
#include "dungeon/QVDung.h"
#include "eng/Json.h"
#include "eng/Scene.h"

class MainScene;
class QVReply;
class SpriteMenu_v3;

class DungResult : public eng::Layer {
  public:
    static constexpr int kButtonPriority = -135;
    static constexpr int kBackTag = 1;
    static constexpr int kAgainTag = 2;
    static constexpr int kPanelTag = 3;
    static constexpr const char* kMsgEnded = "\n既にダンジョンが\n終了しています。";
    static constexpr const char* kMsgDepart = "\n\n「%s」\nに出発しますか？";

    static eng::Ptr<DungResult> create();

    // Fills the layer from a "RES_BACK" reply; nothing when it has no "dun" object. Applies each
    // item won and then "mob" to QVDM. Without "mob", or with a beast that is not in the party,
    // the beast panel is left out.
    void setDung_v2(const eng::JsonValue& reply);

    void goBack(eng::Node* = nullptr);
    void goCheck(eng::Node* = nullptr);
    // The re-exploration with the dungeon and departure ids stored at the slot's last departure.
    void goAgain();
    // A picture at depth 15 that fades in over 0.2 s after `delay` seconds.
    void setHeader(const char* picture, eng::Vec2 point, float delay);

    // --- for tests ---
    QVDung* dung() const { return dung_.get(); }
    int shownItems() const { return shownItems_; }
    // Seconds from setDung_v2 to the beast panel and to the buttons.
    float panelDelay() const { return panelDelay_; }
    float buttonsDelay() const { return buttonsDelay_; }
    CountUpLabelTTF* experienceLabel() const { return experience_.get(); }
    CountUpLabelTTF* levelLabel() const { return level_.get(); }
    ExpBar* expBar() const { return bar_.get(); }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "DungResult"; }

  private:
    DungResult() = default;
    void addTitle(float delay);
    float addItems(const eng::JsonValue& get);
    void addBeastPanel(const eng::JsonValue& mob, float a);
    void addButton(const char* text, eng::Vec2 at, void (DungResult::*go)(eng::Node*), int tag, float delay);
    bool compRequest(QVReply& reply);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<QVDung> dung_;
    eng::Ptr<CountUpLabelTTF> experience_, level_;
    eng::Ptr<ExpBar> bar_;
    int shownItems_ = 0;
    float panelDelay_ = 0, buttonsDelay_ = 0;
};
