// The guild screen: search for a player without a guild, the news first with the menu filled by
// the reply's guild, the tap guards of the strip, the popup entries, the public-raid switch and
// the war start mode.
#include "guild/GuildLayer.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "eng/UserDefault.h"
#include "guild/GuildEditTAG.h"
#include "guild/GuildHome.h"
#include "guild/GuildInfo.h"
#include "guild/GuildMember.h"
#include "guild/GuildPickup.h"
#include "guild/GvgTop.h"

namespace {

using namespace guildtest;

class GuildLayerTest : public ::testing::Test, protected GuildFixture {};

TEST_F(GuildLayerTest, APlayerWithoutAGuildGetsTheSearchWhateverTheStartMode) {
    for (int mode : {GuildLayer::kStartMode, QVGuildMenu::kWar}) {
        setUser(0);
        eng::Ptr<GuildLayer> layer = GuildLayer::create();
        layer->menuId = mode;
        guild = layer.get();
        start(layer.get());
        h.advance(0.3f);
        EXPECT_TRUE(dynamic_cast<GuildPickup*>(shown())) << mode;
        EXPECT_FALSE(strip());
        EXPECT_TRUE(pending("/guild/pickup"));
    }
}

TEST_F(GuildLayerTest, TheNewsComesFirstAndItsReplyFillsTheMenu) {
    openGuild(8);
    EXPECT_TRUE(dynamic_cast<GuildInfo*>(shown()));
    EXPECT_EQ(guild->menuId, QVGuildMenu::kNews);
    ASSERT_TRUE(guild->guild);
    EXPECT_EQ(guild->guild->pm, 1500); // funds sent as a numeric text
    EXPECT_EQ(guild->menuList.size(), 9u);
    EXPECT_EQ(strip()->numberOfCells(), 9);
    // "最新情報" is the news shown: a tap does nothing; the page's cell shows the page without a request.
    tapMenu(QVGuildMenu::kNews);
    EXPECT_TRUE(effects().empty() || effects().back() != "se/SE008.ogg");
    tapMenu(QVGuildMenu::kHome);
    h.advance(0.3f);
    auto* home = dynamic_cast<GuildHome*>(shown());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->mode, GuildHome::kOwnGuild);
    EXPECT_FALSE(pending("/guild/data"));
    EXPECT_TRUE(h.hasText("よろしく"));
    // The news again asks for the news only.
    tapMenu(QVGuildMenu::kNews);
    h.advance(0.3f);
    EXPECT_TRUE(pending("/guild/info"));
}

TEST_F(GuildLayerTest, TheStripIgnoresTapsThatMustNotOpenAnything) {
    openGuild(9, "\"ev\":0");
    const auto raid = guild->menuList[3];
    ASSERT_EQ(raid->menuId, QVGuildMenu::kRaid);
    EXPECT_EQ(raid->eventFlag, 0);
    const size_t sounds = effects().size();
    tapMenu(QVGuildMenu::kRaid); // grey and inert
    EXPECT_EQ(effects().size(), sounds);
    EXPECT_EQ(guild->menuId, QVGuildMenu::kNews);

    hub->setBusy(true);
    tapMenu(QVGuildMenu::kMembers);
    EXPECT_EQ(guild->menuId, QVGuildMenu::kNews);
    hub->setBusy(false);

    // A second finger makes the next tap do nothing. (The hub's buttons swallow further fingers
    // first, so the screen is asked directly.)
    eng::Touch second{1, {300, 700}, {300, 700}, {300, 700}};
    EXPECT_FALSE(guild->onTouchBegan(second));
    EXPECT_TRUE(guild->multiTouch);
    tapMenu(QVGuildMenu::kMembers);
    EXPECT_FALSE(guild->multiTouch);
    EXPECT_EQ(guild->menuId, QVGuildMenu::kNews);
    tapMenu(QVGuildMenu::kMembers);
    h.advance(0.3f);
    EXPECT_TRUE(dynamic_cast<GuildMember*>(shown()));
}

TEST_F(GuildLayerTest, TheTagPopupCellOpensOnceUntilAnotherCellIsTapped) {
    openGuild(9);
    auto popups = [&] {
        int n = 0;
        for (eng::Node* c : hub->getChildren()) n += dynamic_cast<GuildEditTAG*>(c) ? 1 : 0;
        return n;
    };
    tapMenu(QVGuildMenu::kTags);
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(guild->menuId, QVGuildMenu::kTags);
    EXPECT_TRUE(dynamic_cast<GuildInfo*>(shown())); // the sub-screen shown stays
    onHub<GuildEditTAG>()->removeFromParent();
    tapMenu(QVGuildMenu::kTags);
    EXPECT_EQ(popups(), 0);
}

TEST_F(GuildLayerTest, ThePublicRaidSwitchTogglesItsSetting) {
    openGuild(5);
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    guild->openMenu(QVGuildMenu::kPublicRaid);
    EXPECT_EQ(settings.getIntegerForKey(GuildLayer::kPublicRaidKey, -1), 2);
    EXPECT_EQ(lastMessage(), GuildLayer::kMsgPublicRaidOn);
    guild->openMenu(QVGuildMenu::kPublicRaid);
    EXPECT_EQ(settings.getIntegerForKey(GuildLayer::kPublicRaidKey, -1), 0);
    EXPECT_EQ(lastMessage(), GuildLayer::kMsgPublicRaidOff);
}

TEST_F(GuildLayerTest, WarModeShowsTheWarTopAndKeepsItsId) {
    setUser(77);
    eng::Ptr<GuildLayer> layer = GuildLayer::create();
    layer->menuId = QVGuildMenu::kWar;
    guild = layer.get();
    start(layer.get());
    h.advance(0.3f);
    EXPECT_TRUE(dynamic_cast<GvgTop*>(shown()));
    EXPECT_EQ(guild->menuId, QVGuildMenu::kWar);
    EXPECT_TRUE(strip());
    EXPECT_FALSE(pending("/guild/get"));
}

// Power decides the cells; a reply without "pw" empties the menu; a value that is no object
// changes nothing.
TEST_F(GuildLayerTest, EveryGuildObjectRebuildsTheMenu) {
    openGuild(1);
    EXPECT_EQ(guild->menuList.size(), 2u);
    eng::JsonDocument doc;
    doc.parse(guildObject(9));
    guild->setGuild(doc.root());
    EXPECT_EQ(guild->menuList.size(), 10u);
    doc.parse("{\"x\":77}");
    guild->setGuild(doc.root());
    EXPECT_TRUE(guild->menuList.empty());
    doc.parse("[1]");
    guild->setGuild(doc.root());
    ASSERT_TRUE(guild->guild);
    EXPECT_EQ(guild->guild->x, 77);
}

// The news tells that the player is no longer in a guild: a new guild screen shows the search.
TEST_F(GuildLayerTest, ANewsReplyOfNoGuildBuildsANewGuildScreen) {
    setUser(77);
    eng::Ptr<GuildLayer> layer = GuildLayer::create();
    guild = layer.get();
    start(layer.get());
    h.advance(0.5f);
    ASSERT_TRUE(answer("/guild/get", okBody("\"ret\":\"NG\",\"usr\":{\"x\":5,\"gx\":0}")));
    h.advance(0.5f);
    auto* fresh = dynamic_cast<GuildLayer*>(hub->getLayer());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, guild.get());
    EXPECT_TRUE(dynamic_cast<GuildPickup*>(fresh->getChildByTag(QVGuildLayers::kPageTag)));
}

// A reply that arrives after the guild screen has left touches nothing of it.
TEST_F(GuildLayerTest, ALateNewsReplyAfterTheScreenLeftIsHarmless) {
    setUser(77);
    eng::Ptr<GuildLayer> layer = GuildLayer::create();
    start(layer.get());
    h.advance(0.3f);
    ASSERT_TRUE(pending("/guild/get"));
    hub->setBusy(false);
    hub->goHome();
    layer = nullptr;
    h.advance(1);
    EXPECT_TRUE(answer("/guild/get",
                       okBody("\"ret\":\"OK\",\"gld\":" + guildObject(9) + ",\"lst\":[{\"i\":\"x\"}]")));
    h.advance(0.5f);
    EXPECT_TRUE(dialogs().empty());
}

} // namespace
