// The slot board under the finger: the lift after 0.35 s, the slide, the drop that swaps and the
// one near home that sends nothing, the answers to a swap, a second finger during a move, and the
// taps on empty places.
#include "raid/MobBoard.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "raid/EnemyEntry.h"
#include "shared/MlistView.h"
#include "support/PostedForm.h"

namespace {

using namespace raidtest;

std::string actsJson(int filled, int places) {
    std::string acts = "[";
    for (int k = 0; k < places; ++k)
        acts +=
            std::string(k ? "," : "") + (k < filled ? "{\"x\":1,\"ow\":1,\"mi\":0,\"ml\":5}" : "{\"x\":0}");
    return acts + "]";
}

class MobBoardTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        for (const char* p : {"emy/100.png", "emy/101.png", "emy/102.png", "emy/103.png"})
            addPicture(p, 140, 200);
        start();
        QVDM::sharedDM()->mob->s = 2;
    }
    // A room of three places with `status`, the first filled, shown at once (the beast is in it).
    EnemyEntry* openRoom(int status, bool owner = true, int places = 3, int acts = 3) {
        eng::JsonDocument doc;
        doc.parse("{\"rom\":{\"x\":77,\"s\":" + std::to_string(status) + ",\"pm\":" + std::to_string(places) +
                  ",\"ow\":" + (owner ? "1" : "0") + ",\"en\":\"ゴブリン\"},\"act\":" + actsJson(1, acts) +
                  "}");
        eng::Ptr<EnemyEntry> room = EnemyEntry::create();
        room->setRoom(doc.root()["rom"]);
        room->setActs(doc.root()["act"]);
        hub->changeLayerL(room.get());
        h.advance(0.5f);
        return room.get();
    }
    static MobBoard* board(EnemyEntry* room, int place) {
        return dynamic_cast<MobBoard*>(
            room->content()->getChildByTag(EnemyEntry::kFirstBoardTag + place - 1));
    }
    static eng::Vec2 centre(const MobBoard* b) { return eng::test::Harness::worldCenter(b); }
    testsupport::Form swapForm() {
        const auto* r = pending("/enemy/swap");
        return r ? testsupport::formFields(r->body) : testsupport::Form{};
    }
    // Presses board `place` and holds it past the lift.
    MobBoard* lift(EnemyEntry* room, int place) {
        MobBoard* b = board(room, place);
        h.touchDown(centre(b));
        h.advance(0.4f);
        return b;
    }
};

TEST_F(MobBoardTest, ADropOnAnotherBoardPostsTheSwap) {
    EnemyEntry* room = openRoom(0);
    MobBoard* first = lift(room, 1);
    ASSERT_TRUE(first->isMoving());
    const float y = first->getPosition().y;
    h.touchMove(centre(board(room, 3)));
    EXPECT_FLOAT_EQ(first->getPosition().y, y); // sideways only
    EXPECT_EQ(first->target(), board(room, 3));
    EXPECT_EQ(board(room, 3)->getColor().r, MobBoard::kTargetTint.r);
    h.touchUp(centre(board(room, 3)));
    EXPECT_EQ(testsupport::fieldValue(swapForm(), "rx"), "77");
    EXPECT_EQ(testsupport::fieldValue(swapForm(), "f"), "1");
    EXPECT_EQ(testsupport::fieldValue(swapForm(), "t"), "3");
}

TEST_F(MobBoardTest, ReleasesThatSendNothing) {
    struct Case {
        const char* name;
        float hold;      // seconds pressed before the finger moves
        float moveBy;    // points to the right
        bool leaveFirst; // the finger leaves the board before the lift
    };
    const Case cases[] = {
        {"released near home", 0.4f, 20, false},
        {"left the board before the lift", 0.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyEntry* room = openRoom(0);
        MobBoard* first = board(room, 1);
        const eng::Vec2 at = centre(first);
        h.touchDown(at);
        if (c.leaveFirst) h.touchMove(at + eng::Vec2(0, 400));
        h.advance(c.leaveFirst ? 0.5f : c.hold);
        h.touchMove(at + eng::Vec2(c.moveBy, 0));
        h.touchUp(at + eng::Vec2(c.moveBy, 0));
        h.advance(0.2f);
        EXPECT_FALSE(first->isMoving());
        EXPECT_EQ(pending("/enemy/swap"), nullptr);
        EXPECT_EQ(first->getPosition(), first->home());
    }
}

TEST_F(MobBoardTest, ATapOnAFilledBoardOpensThatPlayersProfile) {
    EnemyEntry* room = openRoom(0);
    MobBoard* first = board(room, 1);
    const eng::Vec2 at = centre(first);
    h.touchDown(at);
    h.advance(0.2f);
    h.touchUp(at);
    h.advance(0.2f);
    EXPECT_FALSE(first->isMoving());
    EXPECT_EQ(pending("/enemy/swap"), nullptr);
    EXPECT_EQ(first->getPosition(), first->home());
    const eng::FakeHttpClient::Request* profile = pending("/media/other");
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(profile->body.find("&i="), std::string::npos);
}

TEST_F(MobBoardTest, TheSwapsAnswers) {
    EnemyEntry* room = openRoom(0);
    MobBoard* first = lift(room, 1);
    const eng::Vec2 home = first->home();
    h.touchMove(centre(board(room, 2)));
    h.touchUp(centre(board(room, 2)));
    ASSERT_TRUE(answer("/enemy/swap", okBody("\"ret\":\"SWAP_NG\"")));
    h.advance(0.2f);
    EXPECT_FALSE(first->isMoving());
    EXPECT_EQ(first->getPosition(), home);
    EXPECT_TRUE(dialogs(hub).empty()); // no message

    first = lift(room, 1);
    h.touchMove(centre(board(room, 2)));
    h.touchUp(centre(board(room, 2)));
    // The answer's list: the filled place is now the second.
    ASSERT_TRUE(answer("/enemy/swap",
                       okBody("\"ret\":\"SWAP_OK\",\"act\":[{\"x\":0},{\"x\":1,\"ow\":1},{\"x\":0}]")));
    h.advance(0.2f);
    ASSERT_EQ(room->acts().size(), 3u);
    EXPECT_FALSE(room->acts()[0]->isFilled());
    EXPECT_TRUE(room->acts()[1]->isFilled());
    EXPECT_NE(board(room, 1), first); // redrawn from the list
}

TEST_F(MobBoardTest, ASecondFingerDuringAMoveChangesNothing) {
    EnemyEntry* room = openRoom(0);
    MobBoard* first = lift(room, 1);
    h.touchMove(centre(board(room, 2)));
    h.touchDown(centre(board(room, 3)), 1);
    h.touchUp(centre(board(room, 3)), 1);
    EXPECT_TRUE(first->isMoving());
    EXPECT_EQ(first->target(), board(room, 2));
    EXPECT_EQ(pending("/enemy/swap"), nullptr);
}

TEST_F(MobBoardTest, MorePlacesThanBoardsAndNoLiftForAGuest) {
    // "pm" beyond the list: only the boards that exist take part.
    EnemyEntry* room = openRoom(0, true, 4, 2);
    MobBoard* first = lift(room, 1);
    ASSERT_TRUE(first->isMoving());
    h.touchMove(centre(board(room, 2)));
    h.touchUp(centre(board(room, 2)));
    EXPECT_EQ(testsupport::fieldValue(swapForm(), "t"), "2");

    room = openRoom(0, false);
    first = lift(room, 1);
    EXPECT_FALSE(first->isMoving());
    h.touchUp(centre(first));
}

TEST_F(MobBoardTest, TapsOnEmptyPlaces) {
    // The owner's unopened room: the picker for that place.
    EnemyEntry* room = openRoom(0);
    h.tap(centre(board(room, 3)));
    auto* picker = dynamic_cast<MlistView*>(hub->getChildByTag(MlistView::kTag));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->callerTag, 3);
    picker->removeFromParent(); // its buttons would take the next taps
    h.stepFrames(1);

    // An open room while the beast is away: nothing, not even a sound.
    room = openRoom(1, false);
    h.audio().clear();
    h.tap(centre(board(room, 2)));
    EXPECT_EQ(h.audio().count("playEffect"), 0u);
    EXPECT_EQ(pending("/enemy/join"), nullptr);
}

} // namespace
