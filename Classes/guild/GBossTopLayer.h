// The guild raid's top, behind the guild menu's cell "攻略戦": the event title, the boss and the
// guild's raid points, with the way into the raid room and to the raid's point shop. It asks the
// server again each time it enters and whenever the room closes.
#pragma once
#include <string>

#include "guild/QVGuildLayers.h"

class QVReply;

class GBossTopLayer : public QVGuildLayers {
  public:
    static constexpr int kTitleTag = 20;
    static constexpr int kPointsTag = 21;
    static constexpr int kShopTag = 22;
    static constexpr int kRoomTag = 23;
    static constexpr const char* kMsgEnded = "\n\nすでにイベントが\n終了しています。";

    static eng::Ptr<GBossTopLayer> create();

    int bossId = 0;
    std::string bossName;
    int bossType = 0;
    std::string eventTitle;
    int points = 0;

    void checkGBoss();
    void setDisp();
    void goRoom();
    void goShop();
    void changeLayer(const eng::Ptr<QVGuildLayers>& sub);
    void goTitle();

    // The raid screens' entrance: `node` starts `offset` away from its place, transparent, and
    // after `delay` moves there in 0.2 s while fading in.
    static void enter(eng::Node* node, eng::Vec2 offset, float delay);

    void onEnter() override;
    const char* kindName() const override { return "GBossTopLayer"; }

  private:
    GBossTopLayer() = default;
    bool compRequest(QVReply& reply);
    // Puts `node` in the place of the element `tag` (sliding in when there was none).
    void place(const eng::Ptr<eng::Node>& node, int tag, int depth, eng::Vec2 at);
};
