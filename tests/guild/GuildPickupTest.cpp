// Search and founding: the two lists (each replaced only by a non-empty array), a row that opens
// the guild's page in place of the list, the founding page with and without a key, the name
// rule, the founding form and its replies.
#include "guild/GuildPickup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "guild/GuildHome.h"
#include "guild/GuildList.h"
#include "guild/GuildMake.h"
#include "guild/QVGlist.h"

namespace {

using namespace guildtest;

// Drives the guild search and founding screens through a scripted server: a test opens the screen,
// answers its request with hand-written JSON, moves the clock on, then checks nodes, texts, sounds
// and outgoing forms. The order matters, since the key count is set before the screen opens and
// the page is looked up only after the clock has moved. The fixture keeps the opened screen in one
// pointer that the helpers share, so openPickup must run before page or openMake. Two table tests
// bypass the screen and check the ring figures and the name rule directly.
const std::string kRow = R"({"x":501,"n":"蒼の旅団","mm":10,"m":4,"t":[1,0,3]})";

class GuildPickupTest : public ::testing::Test, protected GuildFixture {
  protected:
    // The members text is spliced in after the ret field and a comma, so it must be one or more
    // JSON members without a leading comma. The checks are EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    GuildPickup* openPickup(const std::string& members) {
        openGuild(0);
        pickup = dynamic_cast<GuildPickup*>(shown());
        EXPECT_TRUE(pickup);
        EXPECT_TRUE(answer("/guild/pickup", okBody("\"ret\":\"PICKUP_OK\"," + members)));
        h.advance(0.5f);
        return pickup;
    }
    // Looked up afresh on each call, because opening a row or the founding page puts another node
    // under the same tag.
    eng::Node* page() const { return pickup->getChildByTag(GuildPickup::kPageTag); }
    // Writes the count of item type 2, id 90 into the shared data manager, the same item the
    // founding replies test reads back.
    void holdKeys(int n) {
        eng::JsonDocument doc;
        doc.parse("[{\"t\":2,\"i\":90,\"c\":" + std::to_string(n) + "}]");
        QVDM::sharedDM()->setItemS(doc.root());
    }
    GuildMake* openMake() {
        // Returns null if the page under the tag is not a GuildMake, so callers assert on the
        // result before using it.
        pickup->goMake();
        h.advance(0.5f);
        return dynamic_cast<GuildMake*>(page());
    }
    GuildPickup* pickup = nullptr;
};

TEST_F(GuildPickupTest, AnEmptyFirstListShowsItsLineWhileTheSecondShowsRows) {
    openPickup("\"gld\":[],\"lst\":[" + kRow + "]");
    // Tab 1 shows "gld" and tab 2 shows "lst"; filling just one of them proves that each tab reads
    // its own array.
    EXPECT_EQ(pickup->tab, 1);
    EXPECT_TRUE(h.hasText(GuildList::kMsgEmpty));
    pickup->goOffer();
    h.advance(0.5f);
    EXPECT_EQ(pickup->tab, 2);
    EXPECT_TRUE(h.hasText("蒼の旅団"));
    EXPECT_FALSE(h.hasText(GuildList::kMsgEmpty));
    EXPECT_EQ(effects().back(), "se/SE009.ogg");
    // Tapping the shown tab again does nothing.
    const size_t sounds = effects().size();
    pickup->goOffer();
    EXPECT_EQ(effects().size(), sounds);
}

TEST_F(GuildPickupTest, ARowOpensThatGuildsPageInPlaceOfTheList) {
    openPickup("\"gld\":[" + kRow + "],\"lst\":[]");
    tapRow(tableOf(page()), 0);
    h.advance(0.5f);
    auto* home = dynamic_cast<GuildHome*>(page());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->mode, GuildHome::kFromSearch);
    // The id sent is the row's "x" value, 501.
    EXPECT_NE(form("/guild/data").find("&token=tok&i=501"), std::string::npos);
    EXPECT_EQ(pickup->tab, 1); // the list's tab stays
}

// The members ring of a guild without a capacity neither divides by zero nor leaves 0 to 100.
TEST_F(GuildPickupTest, TheMembersRingStaysWithinItsBounds) {
    const struct {
        int m, mm, percent, step;
    } cases[] = {{4, 10, 40, 3}, {10, 10, 100, 7}, {0, 10, 0, 0},
                 {3, 0, 0, 0},   {15, 10, 100, 9}, {-2, 10, 0, 0}};
    for (const auto& c : cases) {
        eng::JsonDocument doc;
        doc.parse("{\"m\":" + std::to_string(c.m) + ",\"mm\":" + std::to_string(c.mm) + "}");
        eng::Ptr<QVGlist> row = QVGlist::create(doc.root());
        EXPECT_EQ(row->fillPercent(), c.percent) << c.m << "/" << c.mm;
        EXPECT_EQ(row->colourStep(), c.step) << c.m << "/" << c.mm;
    }
}

TEST_F(GuildPickupTest, WithoutAKeyTheFoundingPageOnlyExplains) {
    holdKeys(0);
    openPickup("\"gld\":[],\"lst\":[]");
    GuildMake* make = openMake();
    ASSERT_TRUE(make);
    // Without a key there is no name box at all, so code that reads it must check for null first.
    EXPECT_FALSE(make->nameBox());
    EXPECT_TRUE(h.hasText(GuildMake::kMsgNoKey));
}

// The minimum is three characters, not bytes: "竜の" takes six bytes in UTF-8 but is refused. A
// leading byte order mark is not counted, so the mark plus two characters still fails.
TEST_F(GuildPickupTest, TheNameRuleCountsCharacters) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"", false},
        {"ab", false},
        {"abc", true},
        {"竜の牙", true},
        {"竜の", false},
        {"\xEF\xBB\xBF"
         "竜の牙",
         true},
        {"\xEF\xBB\xBF"
         "竜の",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(GuildMake::isValidName(c.name), c.ok) << c.name;
}

TEST_F(GuildPickupTest, AShortNameIsRefusedBeforeAnyRequest) {
    holdKeys(1);
    openPickup("\"gld\":[],\"lst\":[]");
    GuildMake* make = openMake();
    ASSERT_TRUE(make && make->nameBox());
    make->nameBox()->setText("ab");
    make->checkMake();
    EXPECT_EQ(lastMessage(), GuildMake::kMsgShortName);
    // The message alone would not show that the request was held back, so the queue is checked
    // too.
    EXPECT_FALSE(pending("/guild/make"));
}

// The name goes out escaped; each founding reply has its effect and message.
TEST_F(GuildPickupTest, FoundingFormAndReplies) {
    const struct {
        const char* ret;
        const char* message;
        const char* sound;
        int keysAfter;
    } cases[] = {
        {"MAKE_OK", GuildMake::kMsgMade, "se/SE040.ogg", 0},
        {"MAKE_NG", GuildMake::kMsgRefused, "se/SE010.ogg", 1},
        {"MAKE_NG2", GuildMake::kMsgWithin72Hours, nullptr, 1},
        {"NOW_GVG", GuildMake::kMsgNowWar, nullptr, 1},
        {"XX", QVHttp::kMsgMismatch, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        // Restores the key on each pass, since the MAKE_OK case leaves the count at 0.
        holdKeys(1);
        openPickup("\"gld\":[],\"lst\":[]");
        GuildMake* make = openMake();
        ASSERT_TRUE(make && make->nameBox());
        make->nameBox()->setText("a%b&c+d");
        make->checkMake();
        // The question shows the name as typed; escaping applies only to the form, where % becomes
        // %25, & becomes %26 and + becomes %2b.
        EXPECT_EQ(lastMessage(), "\nギルド\n「a%b&c+d」\n\nを作成しますか？");
        ASSERT_TRUE(confirm());
        EXPECT_NE(form("/guild/make").find("&token=tok&n=a%25b%26c%2bd"), std::string::npos);
        // Drops the sounds of opening and confirming, so the search below sees only what the reply
        // played.
        h.audio().clear();
        // Every case carries the same item count of 0, but only MAKE_OK may apply it; after the
        // other replies the player still holds 1 key.
        ASSERT_TRUE(answer("/guild/make",
                           okBody(std::string("\"ret\":\"") + c.ret +
                                  "\",\"usr\":{\"x\":5,\"gx\":88},\"item\":{\"t\":2,\"i\":90,\"c\":0}")));
        EXPECT_EQ(lastMessage(), c.message);
        // A null sound means the case makes no claim about effects, not that silence is required.
        if (c.sound) {
            const std::vector<std::string> played = effects();
            EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end());
        }
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 90), c.keysAfter);
    }
}

// After founding, the OK replaces the whole guild screen, which sees the new guild id.
TEST_F(GuildPickupTest, FoundingEndsInANewGuildScreen) {
    holdKeys(1);
    openPickup("\"gld\":[],\"lst\":[]");
    GuildMake* make = openMake();
    ASSERT_TRUE(make && make->nameBox());
    make->nameBox()->setText("竜の牙団");
    // Calls the sending step directly, skipping the question that checkMake asks first, so the
    // request can be answered at once.
    make->goMake();
    ASSERT_TRUE(answer("/guild/make", okBody("\"ret\":\"MAKE_OK\",\"usr\":{\"x\":5,\"gx\":88}")));
    GuildLayer* old = guild.get();
    ASSERT_TRUE(confirm("sys.010.png"));
    h.advance(0.5f);
    auto* fresh = dynamic_cast<GuildLayer*>(hub->getLayer());
    ASSERT_TRUE(fresh);
    // The old address serves only for this comparison, which tells a replaced screen from one that
    // was refreshed in place.
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(pending("/guild/get"));
}

} // namespace
