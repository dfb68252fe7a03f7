// The guild page: the one button that fits the player, the confirmations of leaving (two for
// the master), and the replies with their messages and the public-raid setting.
#include "guild/GuildHome.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "eng/UserDefault.h"

namespace {

using namespace guildtest;

class GuildHomeTest : public ::testing::Test, protected GuildFixture {
  protected:
    // A page of mode `mode` for a player in guild `gx`, shown with a guild of power `pw`.
    GuildHome* openPage(int mode, int gx, int pw) {
        openGuild(gx ? 5 : 0);
        // Without a guild the screen opens on the search, whose request has to be answered before
        // the page takes its place.
        if (gx == 0) answer("/guild/pickup", okBody("\"ret\":\"PICKUP_OK\""));
        setUser(gx);
        eng::Ptr<GuildHome> page = GuildHome::create();
        // Mode, id and record must be set before `show`: the page decides then what to build, and
        // fetches its guild only if it has no record.
        page->mode = mode;
        page->guildId = 77;
        eng::JsonDocument doc;
        doc.parse(guildObject(pw));
        page->guild = QVGuild::create(doc.root());
        home = show(page);
        return home;
    }
    GuildHome* home = nullptr;
};

TEST_F(GuildHomeTest, TheButtonThatFitsThePlayer) {
    // The mode and the player's own guild decide together. A member who comes from the search or a
    // profile gets no button, a player without a guild gets gld.008.png from both. On the own page
    // power 1 gets gld.044.png where power 5 gets gld.009.png.
    const struct {
        int mode, gx, pw;
        const char* button; // null: none
    } cases[] = {
        {GuildHome::kFromSearch, 77, 5, nullptr},      {GuildHome::kFromProfile, 77, 5, nullptr},
        {GuildHome::kOwnGuild, 77, 5, "gld.009.png"},  {GuildHome::kOwnGuild, 77, 1, "gld.044.png"},
        {GuildHome::kFromSearch, 0, 0, "gld.008.png"}, {GuildHome::kFromProfile, 0, 0, "gld.008.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.gx << " " << c.pw);
        openPage(c.mode, c.gx, c.pw);
        // All three pictures are checked in every case, so a second button next to the right one
        // fails as well.
        for (const char* b : {"gld.008.png", "gld.009.png", "gld.044.png"})
            EXPECT_EQ(h.findPicture(b) != nullptr, c.button && std::string(c.button) == b) << b;
        // Tags with id 0 leave a gap: the places are 105 points apart.
        EXPECT_TRUE(h.findPicture("gld.033.png"));
        EXPECT_TRUE(h.findPicture("gld.035.png"));
        // Tag n has picture 32 + n, as tag 2 with gld.034.png shows further down. This would be
        // the picture of id 0, an empty slot, and must not be drawn.
        EXPECT_FALSE(h.findPicture("gld.032.png"));
    }
}

TEST_F(GuildHomeTest, TheMasterConfirmsLeavingTwice) {
    // Power 9 is the master. Power 8, the next one down, must already get by with a single
    // question.
    for (int pw : {9, 8}) {
        SCOPED_TRACE(pw);
        openPage(GuildHome::kOwnGuild, 77, pw);
        home->checkLeave();
        EXPECT_EQ(lastMessage(), GuildHome::kMsgAskLeave);
        ASSERT_TRUE(confirm());
        if (pw == 9) {
            EXPECT_EQ(lastMessage(), GuildHome::kMsgAskMasterLeave);
            // The first OK of the master only opens the second question; a request sent here would
            // leave the guild too early.
            EXPECT_FALSE(pending("/guild/leave"));
            ASSERT_TRUE(confirm());
        }
        EXPECT_TRUE(pending("/guild/leave"));
    }
}

TEST_F(GuildHomeTest, RepliesAndThePublicRaidSetting) {
    // Power 0 stands for a player who asks to join, the other rows for a member who leaves.
    // "LEAVE_OK" is listed twice because power 1 gets another message and keeps the public-raid
    // setting, while power 5 has it reset.
    const struct {
        const char* ret;
        int pw;
        const char* message;
        bool resetsSetting;
        bool newGuildScreen;
    } cases[] = {
        {"REQ_OK", 0, GuildHome::kMsgRequested, true, true},
        {"REQ_NG", 0, GuildHome::kMsgWithin72Hours, false, false},
        {"LEAVE_OK", 1, GuildHome::kMsgWithdrawn, false, true},
        {"LEAVE_OK", 5, GuildHome::kMsgLeft, true, true},
        {"NOW_GVG", 5, GuildHome::kMsgNowWar, false, false},
        {"NOW_GB", 5, GuildHome::kMsgNowRaid, false, false},
        {"HUH", 5, QVHttp::kMsgMismatch, false, false},
    };
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ret << " " << c.pw);
        const bool joining = c.pw == 0;
        openPage(joining ? GuildHome::kFromSearch : GuildHome::kOwnGuild, joining ? 0 : 77, c.pw);
        // Starts from 2, the value of the switch turned on, so that a reset to 0 can be told from
        // a setting left alone. The default -1 below would give away a missing key.
        settings.setIntegerForKey(GuildLayer::kPublicRaidKey, 2);
        if (joining) {
            home->goRequest();
        } else {
            home->goLeave();
        }
        const char* path = joining ? "/guild/req" : "/guild/leave";
        if (joining) {
            EXPECT_NE(form(path).find("&token=tok&i=77"), std::string::npos);
        }
        ASSERT_TRUE(answer(
            path, okBody(std::string("\"ret\":\"") + c.ret + "\",\"usr\":{\"x\":5,\"gx\":0,\"m\":12}")));
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(settings.getIntegerForKey(GuildLayer::kPublicRaidKey, -1), c.resetsSetting ? 0 : 2);
        // `ret` is a char pointer, so the comparison goes through `std::string`; comparing the
        // pointers would compare addresses and not text.
        if (c.ret != std::string("NOW_GVG") && c.ret != std::string("NOW_GB") &&
            c.ret != std::string("HUH")) {
            EXPECT_EQ(QVDM::sharedDM()->user->m, 12); // the user record is stored, "REQ_NG" too
        }
        // Kept only to be compared after the OK and never followed, since the hub may have
        // replaced that screen by then.
        GuildLayer* before = guild.get();
        confirm("sys.010.png");
        h.advance(0.5f);
        // The new guild screen comes with the OK of a request or a leave that went through. After
        // a refusal or a mismatch the player stays on the same screen.
        EXPECT_EQ(hub->getLayer() != before, c.newGuildScreen);
    }
}

// Without a record the page fetches its guild; "DATA_OK" builds it once.
TEST_F(GuildHomeTest, AFetchedPageIsBuiltFromItsReply) {
    openGuild(0);
    answer("/guild/pickup", okBody("\"ret\":\"PICKUP_OK\""));
    eng::Ptr<GuildHome> page = GuildHome::create();
    // No record is set here, only the id, which is what makes the page send "/guild/data" with
    // i=501.
    page->guildId = 501;
    home = show(page);
    EXPECT_NE(form("/guild/data").find("&token=tok&i=501"), std::string::npos);
    // The reply's guild has neither an id nor a power. The join button still appears, because it
    // depends on the player having no guild.
    ASSERT_TRUE(
        answer("/guild/data",
               okBody("\"ret\":\"DATA_OK\",\"gld\":{\"n\":\"蒼の旅団\",\"p\":\"のんびり\",\"t\":[2]}")));
    EXPECT_TRUE(h.hasText("のんびり"));
    EXPECT_TRUE(h.findPicture("gld.034.png"));
    EXPECT_TRUE(h.findPicture("gld.008.png"));
}

} // namespace
