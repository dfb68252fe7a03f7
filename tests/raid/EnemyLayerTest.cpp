// The raid lobby: its lists kept on a missing or empty array, the tab rules, the rows (slot marks,
// lock, guild war), the empty label, a row's tap into the raid room, and the busy hub.
#include "raid/EnemyLayer.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "core/SpriteMenu.h"
#include "raid/BossList.h"
#include "raid/ElistView.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyRoom.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace raidtest;

// The tests index these three by position. Row 0 has its id as the string "1234", which must read
// as the number 1234, and four slot flags of which two are 1. Row 1 carries "p":1 and is the one
// expected tinted. Row 2 carries "bx":"g9", the mark its room must later copy. Reordering them
// breaks the row checks.
const std::string kRooms =
    R"([{"x":"1234","pm":4,"s1":1,"s2":0,"s3":1,"s4":0,"en":"ゴブリン","el":10,"un":"たろう"},)"
    R"({"x":77,"p":1,"en":"竜","el":50,"c":2},)"
    R"({"x":78,"bx":"g9","gc":1,"ex":3,"en":"砦"}])";

class EnemyLayerTest : public ::testing::Test, protected RaidFixture {
  protected:
    // The three arguments are raw JSON array texts pasted straight into the reply. The local Ptr
    // ends with this function, so the returned pointer lasts only while the hub holds the layer.
    EnemyLayer* openLobby(const std::string& rom, const std::string& act = "[]",
                          const std::string& emy = "[]") {
        eng::Ptr<EnemyLayer> l = EnemyLayer::create();
        lobby = l.get();
        start(l.get());
        EXPECT_TRUE(answer("/enemy/get_v3", okBody("\"ret\":\"OK\"," + coinFields(3) + ",\"rom\":" + rom +
                                                   ",\"act\":" + act + ",\"emy\":" + emy)));
        h.advance(0.3f);
        return lobby;
    }
    // Null when nothing stands under the tag or it is of another type. During a switch the
    // outgoing table sits under kLeavingTableTag, so this finds the incoming one.
    EnemyRoom* table() const { return dynamic_cast<EnemyRoom*>(lobby->getChildByTag(EnemyLayer::kTableTag)); }
    // Dereferences table() unchecked, so call it only once a table is known to exist.
    eng::TableViewCell* row(int idx) const {
        auto* view = dynamic_cast<eng::TableView*>(table()->getChildByTag(EnemyRoom::kTableTag));
        return view ? view->cellAtIndex(idx) : nullptr;
    }
    // Positions come in child order, and callers compare the whole vector, so an extra, missing or
    // swapped mark fails.
    std::vector<eng::Vec2> marks(int idx) const {
        std::vector<eng::Vec2> out;
        for (eng::Node* c : row(idx)->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c); s && s->shownPicture() == "emy.005.png")
                out.push_back(s->getPosition());
        return out;
    }
    // A plain pointer that owns nothing; it must not be used once the hub has moved to another
    // layer.
    EnemyLayer* lobby = nullptr;
};

TEST_F(EnemyLayerTest, TheReplyShowsThePublicRoomsUnderTheFirstTab) {
    openLobby(kRooms);
    EXPECT_EQ(QVDM::sharedDM()->coin, 3);
    EXPECT_EQ(lobby->tab(), EnemyLayer::kRoomTab);
    // The selected tab is the disabled button, so the enabled states tell which tab looks chosen.
    EXPECT_FALSE(lobby->tabButton(1)->isEnabled());
    EXPECT_TRUE(lobby->tabButton(2)->isEnabled());
    // Stops here on failure, because row() and marks() below go through table() without a check.
    ASSERT_TRUE(table());
    ASSERT_EQ(lobby->rooms().size(), 3u);
    EXPECT_EQ(lobby->rooms()[0]->x, 1234);
    EXPECT_EQ(marks(0), (std::vector<eng::Vec2>{{496, 109}, {566, 109}}));
    EXPECT_TRUE(h.hasText("Lv.10"));

    auto* locked = dynamic_cast<eng::Sprite*>(row(1)->getChildByTag(EnemyRoom::kFrameTag));
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->getColor(), (eng::Color3B{50, 80, 80}));
    EXPECT_EQ(locked->getOpacity(), 150);

    auto* war = dynamic_cast<eng::Sprite*>(row(2)->getChildByTag(EnemyRoom::kFrameTag));
    ASSERT_TRUE(war);
    EXPECT_EQ(war->shownPicture(), "emy/009.png");
    EXPECT_TRUE(h.hasText("大将"));
}

TEST_F(EnemyLayerTest, AnEmptyListShowsTheLabelAndAMissingOrEmptyArrayKeepsTheOldList) {
    openLobby("[]");
    EXPECT_TRUE(h.hasText("現在、公開されている討伐は"));
    EXPECT_TRUE(lobby->rooms().empty());

    eng::JsonDocument doc;
    doc.parse("{\"rom\":" + kRooms + ",\"empty\":[],\"nulls\":[null,3]}");
    lobby->setRoom(doc.root()["rom"]);
    lobby->setFriend(doc.root()["rom"]);
    lobby->setEmake(doc.root()["rom"]);
    // Each list holds three rooms by now, so a setter that cleared on an empty or absent array
    // would show 0 instead of 3.
    for (const char* key : {"empty", "missing"}) {
        lobby->setRoom(doc.root()[key]);
        lobby->setFriend(doc.root()[key]);
        lobby->setEmake(doc.root()[key]);
        EXPECT_EQ(lobby->rooms().size(), 3u) << key;
        EXPECT_EQ(lobby->friends().size(), 3u) << key;
        EXPECT_EQ(lobby->templates().size(), 3u) << key;
    }
    // Null elements are skipped: an array of them empties the room lists.
    lobby->setRoom(doc.root()["nulls"]);
    // The array [null,3] has two elements, so it is not taken for an empty one: the old three
    // rooms go, and neither the null nor the bare number becomes a room.
    EXPECT_TRUE(lobby->rooms().empty());
}

TEST_F(EnemyLayerTest, TabRules) {
    // Three public rooms against one friend room, so a table of size 1 can only come from the
    // friend list.
    openLobby(kRooms, R"([{"x":9,"en":"友"}])", R"([{"x":11,"n":"ゴブリン"}])");
    // Drops the effects recorded while opening, so the list compared further down starts from
    // nothing.
    h.audio().clear();
    EnemyRoom* first = table();
    lobby->goRoom(); // already showing
    EXPECT_EQ(table(), first);
    EXPECT_TRUE(h.audio().files("playEffect").empty());

    lobby->goFriend();
    h.advance(0.3f);
    EXPECT_EQ(lobby->tab(), EnemyLayer::kFriendTab);
    // The old table is still attached while the new one is built, so two different addresses do
    // prove a rebuild.
    ASSERT_NE(table(), first);
    EXPECT_EQ(table()->rooms().size(), 1u);
    // The outgoing table lives only for the length of the switch; 0.3 seconds is enough for it to
    // be gone.
    EXPECT_FALSE(lobby->getChildByTag(EnemyLayer::kLeavingTableTag));
    EXPECT_FALSE(lobby->tabButton(2)->isEnabled());
    EXPECT_TRUE(lobby->tabButton(1)->isEnabled());

    // The template list leaves the buttons alone, so the tab that looks selected builds anew.
    lobby->goMake();
    // The template list opens as a child of the hub, not inside the lobby's table.
    EXPECT_TRUE(hub->getChildByTag(ElistView::kTag));
    EXPECT_EQ(lobby->tab(), EnemyLayer::kMakeTab);
    EXPECT_FALSE(lobby->tabButton(2)->isEnabled());
    EnemyRoom* second = table();
    // The friend button is still disabled here, but tab() is kMakeTab, so this is not a repeat of
    // the current tab and a new table is built.
    lobby->goFriend();
    EXPECT_NE(table(), second);
    EXPECT_EQ(lobby->getChildByTag(EnemyLayer::kLeavingTableTag), second);
    // One effect for the first goFriend, two for goMake (tap, then window), one for the second
    // goFriend. The goRoom on the showing tab added none.
    EXPECT_EQ(
        h.audio().files("playEffect"),
        (std::vector<std::string>{"se/SE009.ogg", "se/SE009.ogg", "se/window_open.ogg", "se/SE009.ogg"}));

    // A busy hub refuses every tab, silently.
    h.advance(0.3f);
    h.audio().clear();
    hub->setBusy(true);
    lobby->goRoom();
    lobby->goMake();
    EXPECT_EQ(lobby->tab(), EnemyLayer::kFriendTab);
    EXPECT_TRUE(h.audio().files("playEffect").empty());
    hub->setBusy(false);
}

TEST_F(EnemyLayerTest, ARowOpensItsRoomWithACopyOfTheGuildWarMark) {
    openLobby(kRooms);
    h.advance(0.5f);
    // Not while another request is out: the room would ask the server at once.
    hub->setBusy(true);
    // The tap wants world coordinates, so a point inside the row is converted first.
    h.tap(row(2)->convertToWorldSpace({320, 70}));
    h.stepFrames(2);
    EXPECT_EQ(hub->getLayer(), lobby);
    hub->setBusy(false);
    h.tap(row(2)->convertToWorldSpace({320, 70}));
    h.stepFrames(2);
    // From here the hub shows the room, and the lobby pointer is no longer to be used.
    auto* room = dynamic_cast<EnemyEntry*>(hub->getLayer());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getRoomId(), 78);
    // The lobby and its lists go; the room keeps its own copy.
    h.advance(1);
    // "g9" is the bx of the room with id 78. It is read a second after the switch, so a reference
    // into the lobby's list would no longer do.
    EXPECT_EQ(room->guildWarMark(), std::optional<std::string>("g9"));
}

TEST_F(EnemyLayerTest, AFailedRequestLeavesNoTableAndTheTabsShowWhatExists) {
    eng::Ptr<EnemyLayer> l = EnemyLayer::create();
    lobby = l.get();
    start(l.get());
    ASSERT_TRUE(answerNoBody("/enemy/get_v3"));
    // The table is built by the reply, not by creating the layer, so a request without a body
    // leaves none.
    EXPECT_FALSE(table());
    // A tab can still build a table afterwards; with no friend rooms received, it shows the empty
    // label.
    lobby->goFriend();
    h.advance(0.3f);
    ASSERT_TRUE(table());
    EXPECT_TRUE(h.hasText("現在、公開されている討伐は"));
}

TEST_F(EnemyLayerTest, AReplyAfterTheScreenHasLeftChangesNothing) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/enemy/get_v3",
            .body = okBody("\"ret\":\"OK\"," + coinFields(1) + ",\"rom\":" + kRooms),
            .send =
                [&] {
                    // A marker value: the late reply carries 1 coin, so finding 5 afterwards shows
                    // it was not applied.
                    QVDM::sharedDM()->coin = 5;
                    eng::Ptr<EnemyLayer> l = EnemyLayer::create();
                    lobby = l.get();
                    start(l.get());
                },
            .leave =
                [&] {
                    hub->changeLayerL(BossList::create());
                    // Lets the change to the boss list finish before the late reply is delivered.
                    h.advance(0.5f);
                },
            .check = [&] { EXPECT_EQ(QVDM::sharedDM()->coin, 5); }});
}

} // namespace
