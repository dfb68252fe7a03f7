// The guild sheet through guild-to-guild switches: the new guild screen slides in over the old
// one, which leaves only after the slide and gives back its own load of "gldx/100.plist"; the
// armoury and the trade shop of the new screen still draw their "gldx." frames.
#include <gtest/gtest.h>

#include <functional>

#include "GuildTestKit.h"
#include "eng/SpriteFrameCache.h"
#include "guild/EquipDetail.h"
#include "guild/GuildEquip.h"
#include "guild/GuildHome.h"
#include "guild/GuildTrade.h"

namespace {

using namespace guildtest;

constexpr const char* kGuildFrames[] = {"gldx.101.png",   "gldx.102.png", "gldx.102_o.png", "gldx.103.png",
                                        "gldx.103_o.png", "gldx.120.png", "gldx.120_o.png", "gldx.121.png",
                                        "gldx.121_o.png", "gldx.122.png", "gldx.122_o.png"};

class GuildSheetTest : public ::testing::Test, public GuildFixture {
  protected:
    GuildSheetTest() {
        for (const char* f : kGuildFrames) testsupport::addFrame(f, 200, 80);
        for (const char* f : {"sys.019.png", "sys.019_o.png"}) testsupport::addFrame(f, 100, 80);
    }
    // The news of the guild screen now on the hub, answered with a guild of power 5.
    GuildLayer* answerNews() {
        guild = dynamic_cast<GuildLayer*>(hub->getLayer());
        EXPECT_TRUE(
            answer("/guild/get", okBody("\"ret\":\"OK\",\"usr\":{\"x\":5,\"gx\":77,\"m\":5000},\"gld\":" +
                                        guildObject(5, "\"q\":3") + ",\"lst\":[]")));
        return guild.get();
    }
};

// Each way from a guild screen to a new one; the old one must be gone when it returns.
TEST_F(GuildSheetTest, TheNewGuildScreenDrawsTheGuildFramesAfterEverySwitch) {
    const struct {
        const char* name;
        std::function<void(GuildSheetTest&)> go;
    } switches[] = {
        {"the hub's guild button",
         [](GuildSheetTest& t) {
             t.hub->showMenu();
             t.h.advance(0.35f);
             EXPECT_TRUE(t.h.tapPicture("sys.019.png"));
         }},
        {"the guild page after joining or leaving",
         [](GuildSheetTest& t) {
             GuildHome* page = t.show(GuildHome::create());
             page->goGuild();
         }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        GuildLayer* old = openGuild(5, "\"q\":3");
        ASSERT_TRUE(old);
        s.go(*this);
        h.advance(0.6f); // the slide ends and the old screen leaves
        ASSERT_NE(hub->getLayer(), old);
        ASSERT_TRUE(answerNews());
        EXPECT_TRUE(eng::SpriteFrameCache::getInstance().isSheetLoaded(GuildLayer::kSheet));

        GuildEquip* armoury = show(GuildEquip::create());
        ASSERT_TRUE(
            answer("/guildex/elist", okBody("\"ret\":\"ELIST_OK\",\"lst\":[{\"t\":4,\"i\":1,\"n\":\"木の剣\","
                                            "\"x\":31,\"et\":1}],\"gld\":" +
                                            guildObject(5, "\"q\":3"))));
        h.advance(0.3f);
        EXPECT_TRUE(h.findPicture("gldx.101.png")) << "the armoury's header";
        EXPECT_TRUE(h.findPicture("gldx.103.png")) << "the deposit button";
        tapRow(tableOf(armoury), 0);
        h.advance(0.3f);
        ASSERT_TRUE(onHub<EquipDetail>());
        EXPECT_TRUE(h.findPicture("gldx.102.png")) << "the take-out button";
        onHub<EquipDetail>()->removeFromParent();

        show(GuildTrade::create());
        ASSERT_TRUE(answer("/guildex/trade", okBody("\"ret\":\"TRADE_OK\",\"is\":[],\"ic\":[],\"ie\":[]")));
        h.advance(0.3f);
        for (const char* tab : {"gldx.120.png", "gldx.121.png", "gldx.122.png"})
            EXPECT_TRUE(h.findPicture(tab) || h.findPicture(std::string(tab).replace(8, 4, "_o.png"))) << tab;

        // Home again: the last guild screen gives back the last load.
        hub->goHome();
        h.advance(0.6f);
        EXPECT_FALSE(eng::SpriteFrameCache::getInstance().isSheetLoaded(GuildLayer::kSheet));
    }
}

} // namespace
