// Enhancing one piece of equipment by one level, over the hub: the piece with its level and
// value, the cost, the material and the two optional boost items whose toggles are stored
// settings. The enhance button checks money, grade, material and level; the result plays in the
// presentation, after which the screen refreshes, or closes when the piece is gone.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/QVItemD.h"
#include "core/QVItemE.h"
#include "eng/Scene.h"

class MainScene;
class QVReply;
class QVRequestClaim;
class ShopEquip;
class InfoView;

class ShopEnhan : public eng::Layer {
  public:
    static constexpr int kPresentationDepth = 285;
    static constexpr int kPanelTag = 20;
    static constexpr int kRebuiltTag = 1000;
    static constexpr int kTopLevel = 20;
    static constexpr int kSwingItem = 60;
    static constexpr int kHammerItem = 61;
    static constexpr const char* kSwingKey = "QV_SHOP_SWING";
    static constexpr const char* kHammerKey = "QV_SHOP_HAMMER";
    static constexpr const char* kMsgMoney = "%s\n\n「装備アイテムを強化するための\n費用がたらんぞ...」";
    static constexpr const char* kMsgGrade =
        "%s\n\n「この装備アイテムを強化\nしたいのか？\nこれを鍛えたいなら\nお前さんのGradeを上げてこい」";
    static constexpr const char* kMsgMaterial = "%s\n\n「強化するために必要な\nアイテムがたらんぞ...」";
    static constexpr const char* kMsgTop = "%s\n\n「この装備アイテムは\nこれ以上強化できんぞ...」";

    static eng::Ptr<ShopEnhan> create();
    static eng::Ptr<ShopEnhan> open(MainScene* hub, ShopEquip* entry, QVItemE* piece);

    eng::Ptr<QVItemE> equip; // the piece; none once an enhancement removed it
    eng::WeakPtr<ShopEquip> entryLayer;
    eng::WeakPtr<MainScene> hubScene;
    eng::Ptr<QVItemD> detail; // "item" of the equip reply
    eng::Ptr<QVItemD> terms;  // "ehn": the next level's cost, material and grade
    bool useSwing = false;
    bool useHammer = false;

    // What the enhance button says for a piece at `level` with these terms, in the order money,
    // grade, material, level; none: the request may go.
    static std::optional<std::string> refusal(const QVItemD& terms, int level, double money, int grade,
                                              int materialHeld);
    // The value shown for the detail at `level`: 0 for a detail that is not equipment.
    static int value(const QVItemD* detail, int level);
    // The enhance request's form: the serial and the two stored options.
    std::string enhanForm() const;

    void setEquip(const eng::JsonValue& item);
    void setEnhan(const eng::JsonValue& ehn);
    void refreshInfo();
    void refreshEquip();
    void refreshOption() {}
    void setUseSwing();
    void setUseHammer();
    void checkEnhan();
    void goEnhan();
    // The end of the presentation.
    void refreshAll();
    void goBack();

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }
    const char* kindName() const override { return "ShopEnhan"; }

  private:
    ShopEnhan() = default;
    // What an enhancement reply changed: the player's data, `kept` (the piece as the server left
    // it, null when it is gone) and the equipment list; also once the screen has been taken away.
    static void applyEnhan(QVReply& reply, ShopEquip* entry, eng::Ptr<QVItemE>& kept);
    bool compRequest(QVReply& reply);
    void post(const char* path, const std::string& fields);
    void toggle(bool& option, const char* key);
    void close();
    void givePresentationBack();
    MainScene* hub() const { return hubScene.get(); }

    bool headBuilt_ = false;
    std::shared_ptr<QVRequestClaim> presentation_; // the hub's busy flag while the result plays
    std::shared_ptr<eng::Ptr<QVItemE>> enhanced_;  // the piece the request out leaves
    eng::Ptr<InfoView> panel_;
    eng::Ptr<eng::Node> equipBox_;
};
