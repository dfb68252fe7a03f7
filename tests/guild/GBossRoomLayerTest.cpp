// The guild raid room: the action button and clock by entry state, the stage, phase and bar, the
// ten-second poll, the attack cycle up to the cleared popup, the join's coin check, the slots,
// and that no failed reply leaves the player locked in the room.
#include "guild/GBossRoomLayer.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/OtherLayerArgs.h"
#include "core/PictureButton.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVMob.h"
#include "eng/LabelTTF.h"
#include "eng/ProgressTimer.h"
#include "guild/GBossAttack.h"
#include "guild/GBossResult.h"
#include "guild/GBossTopLayer.h"
#include "hub/Navigator.h"
#include "shared/EcoinView.h"
#include "shared/RaidCoinCheck.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace guildtest;
using Room = GBossRoomLayer;
using momenttest::posts;

// Builds the reply of /guild/check. `act` is pasted in as raw JSON, so it has to be an array text.
// The coin fields are fixed at 3 coins, which is why tests that need another number set QVDM's
// coin only after this answer has been given.
std::string checkOk(int ent, int cd, int count = 0, int stm = 500, int mstm = 1000,
                    const std::string& act = "[]") {
    return okBody("\"ret\":\"CHECK_OK\",\"boss\":{\"t_stm\":" + std::to_string(stm) +
                  ",\"m_stm\":" + std::to_string(mstm) + ",\"count\":" + std::to_string(count) +
                  "},\"act\":" + act + ",\"ent\":" + std::to_string(ent) + ",\"cd\":" + std::to_string(cd) +
                  ",\"coin\":3,\"coin_uptime\":0,\"coin_interval\":600");
}

// Hands the shared data both coin items as entries of type 2, a count of 0 included. With 0 of
// item 802 and 2 of item 808 the room's join ends in the message naming 討伐コイン(M); with one 802
// alone the tests go on to /item/used.
void holdCoinItems(int c802, int c808) {
    eng::JsonDocument doc;
    doc.parse("[{\"t\":2,\"i\":802,\"c\":" + std::to_string(c802) +
              "},{\"t\":2,\"i\":808,\"c\":" + std::to_string(c808) + "}]");
    QVDM::sharedDM()->setItemS(doc.root());
}

// `top` and `room` are plain pointers that each openRoom() sets anew. Tests that loop open a fresh
// room per round, so a pointer kept from an earlier round must not be used after that call.
class GBossRoomLayerTest : public ::testing::Test, protected GuildFixture {
  protected:
    // A guild screen showing the raid top of boss 12, and the room opened over it.
    Room* openRoom() {
        openGuild(5);
        top = show(GBossTopLayer::create());
        EXPECT_TRUE(answer("/guild/boss",
                           okBody(R"("ret":"BOSS_OK","ei":12,"en":"竜","et":3,"ti":"攻略戦","p":10)")));
        // Entering the room sends its first /guild/check by itself. openRoom() leaves that request
        // unanswered, so each test picks the entry state, the count and the stamina the room
        // starts with.
        top->goRoom();
        h.stepFrames(1);
        room = onHub<Room>();
        EXPECT_TRUE(room);
        return room;
    }
    // Asks the room at every call instead of keeping the button, because each answer builds the
    // panels afresh. It is null when the entry state has no button, as for entry -1 with flag 0,
    // so tests assert it before use.
    PictureButton* action() const { return room->actionButton(); }
    bool hasClock() const { return room->getChildByTag(Room::kClockHandTag) != nullptr; }
    // Gives an empty text when no label carries the clock's number tag, so a missing clock fails a
    // comparison with "10" or "-1" rather than crashing the test.
    std::string clockText() const {
        auto* label = dynamic_cast<eng::LabelTTF*>(room->getChildByTag(Room::kClockNumberTag));
        return label ? label->getString() : "";
    }
    GBossTopLayer* top = nullptr;
    Room* room = nullptr;
};

// The rows pin down this rule: entry 0 shows picture 250 and no clock whatever the flag. Otherwise
// flag 1 shows 251 without a clock, and flag 0 starts the clock, with 251 for entry 1 and 252 from
// entry 2 up. Entry -1 with flag 0 gets neither button nor clock.
TEST_F(GBossRoomLayerTest, TheActionButtonAndClockFollowTheEntryStateAndFlag) {
    const struct {
        int ent, cd;
        const char* button; // nullptr: none
        bool clock;
    } cases[] = {
        {0, 0, "gldb/250.png", false}, {0, 1, "gldb/250.png", false},  {1, 0, "gldb/251.png", true},
        {1, 1, "gldb/251.png", false}, {2, 1, "gldb/251.png", false},  {2, 0, "gldb/252.png", true},
        {5, 0, "gldb/252.png", true},  {-1, 1, "gldb/251.png", false}, {-1, 0, nullptr, false},
    };
    openRoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ent) + "/" + std::to_string(c.cd));
        // Clears what the previous row left, so that the checks below speak of this row's answer
        // alone. Without it {5, 0} could pass on the clock started by {2, 0}, and {1, 1} could
        // fail on the one from {1, 0}.
        room->removeChildByTag(Room::kClockHandTag);
        room->countdown = 0;
        room->goCheck();
        ASSERT_TRUE(answer("/guild/check", checkOk(c.ent, c.cd)));
        if (!c.button) {
            EXPECT_FALSE(action());
        } else {
            ASSERT_TRUE(action());
            EXPECT_EQ(action()->shownPicture(), c.button);
        }
        EXPECT_EQ(hasClock(), c.clock);
        if (c.clock) {
            // The field runs one ahead of the label: right after an answer the clock reads "10"
            // while countdown already holds 9, the number that the next tick shows.
            EXPECT_EQ(room->countdown, 9);
        }
    }
    // The check names the top's boss, under the small overlay once the player takes part.
    room->goCheck();
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(form("/guild/check")), "ei"), "12");
    h.advance(0.2f);
    EXPECT_TRUE(h.findPicture("sys/000m.png"));
}

// Four counts make a stage: the stage is count / 4 + 1 and the phase is the remainder. Count 7
// gives 7 / 4 = 1, so stage 2 and phase 3. Count 76 reaches stage 20, beyond which the stage does
// not rise, and a negative count is drawn like 0.
TEST_F(GBossRoomLayerTest, StagePhaseAndBarAreClamped) {
    const struct {
        int count, stage, phase;
    } stages[] = {{0, 1, 0},   {3, 1, 3},   {4, 2, 0},    {7, 2, 3},
                  {75, 19, 3}, {76, 20, 0}, {500, 20, 0}, {-5, 1, 0}};
    for (const auto& s : stages) {
        EXPECT_EQ(Room::stageOf(s.count), s.stage) << s.count;
        EXPECT_EQ(Room::phaseOf(s.count), s.phase) << s.count;
    }
    // The full bar is 241 wide, so 50 of 200 gives 241 * 0.25 = 60.25. More stamina than the
    // maximum stays at 241, negative stamina gives 0, and a maximum of 0 gives 0 as well instead
    // of a division by zero.
    const struct {
        int stm, mstm;
        float scale;
    } bars[] = {{50, 200, 60.25f}, {300, 200, 241}, {200, 200, 241}, {10, 0, 0}, {-5, 100, 0}};
    for (const auto& b : bars)
        EXPECT_FLOAT_EQ(Room::barScale(b.stm, b.mstm), b.scale) << b.stm << "/" << b.mstm;

    // Drawn: count 7 shows stage 2, the gauge at 25 % and the phase picture of phase 3.
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(0, 0, 7, 50, 200)));
    h.advance(0.5f);
    EXPECT_TRUE(h.findPicture("gldb/213.png"));
    auto* gauge = room->getChildByTag(Room::kGaugeTag);
    ASSERT_TRUE(gauge);
    // The ring is found by its type among the gauge's children. Should the panel ever hold a
    // second progress timer, the loop would keep the last one and the percentage below could
    // belong to the wrong node.
    eng::ProgressTimer* ring = nullptr;
    for (eng::Node* child : gauge->getChildren())
        if (auto* p = dynamic_cast<eng::ProgressTimer*>(child)) ring = p;
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 25);
    auto* stage = room->getChildByTag(Room::kStageTag);
    ASSERT_TRUE(stage);
    // Collects the horizontal scale of every sprite directly under the stage panel, in child
    // order: first the full-width one at 241, then the filled part at 60.25. Adding a sprite to
    // the panel or changing the order breaks this comparison even if the bar itself is right.
    std::vector<float> scales;
    for (eng::Node* child : stage->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child)) scales.push_back(s->getScaleX());
    EXPECT_EQ(scales, (std::vector<float>{241, 60.25f}));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("2"));
    // A reply without the boss keeps what the room holds.
    room->goCheck();
    ASSERT_TRUE(answer("/guild/check", okBody(R"("ret":"CHECK_OK","boss":{},"act":[],"ent":0,"cd":0)")));
    EXPECT_EQ(room->count, 7);
    EXPECT_EQ(room->maxStamina, 200);
}

// Each answer builds the room's panels afresh: the floor and the boss scale in every time, the
// other panels slide in only when they are new to the room and are otherwise drawn in place.
TEST_F(GBossRoomLayerTest, ARefreshRedrawsThePanelsInPlace) {
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 1, 0, 500, 1000, R"([{"mob_id":30}])")));
    // These panels enter by fading, so they are checked for opacity 0 straight after the answer,
    // before any time passes. The plate is not in the list because it enters by moving, and is
    // checked by its position instead.
    const int entering[] = {Room::kStageTag, Room::kGaugeTag, Room::kSlotTag, Room::kIconTag,
                            Room::kActionTag};
    for (int tag : entering) {
        ASSERT_TRUE(room->getChildByTag(tag)) << tag;
        EXPECT_EQ(room->getChildByTag(tag)->getOpacity(), 0) << tag << " fades in";
    }
    EXPECT_GT(room->getChildByTag(Room::kPlateTag)->getPositionX(), QV::cpT(320, 390).x)
        << "the plate slides in";
    // Lets the entrances finish, so the positions stored next are the resting ones. Read earlier,
    // they would be points on the way and the comparison after the refresh would mean nothing.
    h.advance(1);
    const int panels[] = {Room::kStageTag, Room::kPlateTag, Room::kGaugeTag,
                          Room::kSlotTag,  Room::kIconTag,  Room::kActionTag};
    std::vector<eng::Vec2> settled;
    for (int tag : panels) settled.push_back(room->getChildByTag(tag)->getPosition());

    room->goCheck();
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 1, 5, 400, 1000, R"([{"mob_id":30}])")));
    // No time has passed since the second answer, so a panel that started its entrance again would
    // be caught here with opacity 0 or away from its resting place.
    for (size_t k = 0; k < std::size(panels); ++k) {
        eng::Node* now = room->getChildByTag(panels[k]);
        ASSERT_TRUE(now) << panels[k];
        EXPECT_EQ(now->getOpacity(), 255) << panels[k];
        EXPECT_FLOAT_EQ(now->getPositionX(), settled[k].x) << panels[k];
        EXPECT_FLOAT_EQ(now->getPositionY(), settled[k].y) << panels[k];
    }
    // The boss is the opposite case: its scale has to be small again at this moment, which shows
    // that it was restarted and not merely left standing from the first answer.
    EXPECT_LT(room->getChildByTag(Room::kBossTag)->getScale(), 0.5f) << "the boss scales in again";
    // Count 5 is 5 / 4 + 1 = stage 2, where the first answer with count 0 gave stage 1.
    EXPECT_TRUE(h.hasText("2")) << "the new stage number";
}

TEST_F(GBossRoomLayerTest, TheClockAsksAgainTenSecondsAfterEachAnswer) {
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 0)));
    EXPECT_EQ(clockText(), "10");
    // The extra 0.05 s keeps all later readings just past a tick rather than on its edge. From
    // here the clock stands at 1.05, 9.05 and 10.05 s after the answer, so "9", "1" and the second
    // request each fall clearly on one side.
    h.advance(1.05f);
    EXPECT_EQ(clockText(), "9");
    h.advance(8.0f);
    EXPECT_EQ(clockText(), "1");
    EXPECT_EQ(posts("/guild/check"), 1u);
    h.advance(1.0f);
    EXPECT_EQ(posts("/guild/check"), 2u);
    // Unanswered, the next tick shows -1 and the clock stops.
    h.advance(1.0f);
    EXPECT_EQ(clockText(), "-1");
    h.advance(3.0f);
    EXPECT_EQ(clockText(), "-1");
    // A late answer is enough to start a stopped clock again at 10. The ten seconds are therefore
    // counted from the answer and not from the request.
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 0)));
    EXPECT_EQ(clockText(), "10");

    // At 0 with another request out the room redraws from what it holds; the next tick shows 8.
    h.advance(9.05f);
    hub->setBusy(true);
    h.advance(1.0f);
    EXPECT_EQ(posts("/guild/check"), 2u);
    EXPECT_EQ(clockText(), "10");
    hub->setBusy(false);
    h.advance(1.0f);
    EXPECT_EQ(clockText(), "8");
}

// What opens the popup is crossing a multiple of four, not the size of the step. 7 -> 8 goes from
// stage 2 to 3 and 3 -> 4 from stage 1 to 2, while 5 -> 7 gains more but stays in stage 2.
TEST_F(GBossRoomLayerTest, AnAttackPlaysRefreshesOnceAndOpensTheClearedPopupWhenTheStageGrew) {
    const struct {
        int before, after;
        bool popup;
    } cases[] = {{7, 8, true}, {5, 7, false}, {3, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        openRoom();
        ASSERT_TRUE(answer("/guild/check", checkOk(1, 1, c.before)));
        ASSERT_TRUE(action());
        // Requests add up over the rounds of this loop, so the later checks compare with the
        // number at this point and not with a fixed count.
        const size_t checks = posts("/guild/check");
        h.audio().clear();
        room->goAttack();
        // The button is off and the clock gone as soon as the attack is sent, before any reply.
        // That keeps a second attack or a poll from running alongside this one.
        EXPECT_FALSE(action()->isEnabled());
        EXPECT_FALSE(hasClock());
        EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(form("/guild/attack")), "ei"), "12");
        ASSERT_TRUE(answer("/guild/attack", okBody(R"("ret":"ATTACK_OK","mob":{"x":1,"s":0},"damage":0)")));
        ASSERT_TRUE(onHub<GBossAttack>());
        // The flag is set by the attack's reply and cleared by the answer to the check that
        // follows the presentation, the one that decides about the popup.
        EXPECT_TRUE(room->attacked);
        // Taps during the presentation reach nothing: the back button stays.
        h.advance(1.5f);
        EXPECT_TRUE(h.hasText("0"));
        // The tap must find the back button's picture, otherwise the room's staying would prove
        // nothing about the presentation swallowing it.
        ASSERT_TRUE(h.tapPicture("sys.007.png"));
        h.stepFrames(2);
        EXPECT_EQ(onHub<Room>(), room);
        // Together with the steps above this stops a little after 2.7 s, still without a request.
        // The next 0.2 s cross the 2.85 s at which the presentation asks the room to refresh.
        h.advance(1.2f);
        EXPECT_EQ(posts("/guild/check"), checks);
        h.advance(0.2f);
        EXPECT_EQ(posts("/guild/check"), checks + 1);
        EXPECT_FALSE(onHub<GBossAttack>());
        ASSERT_TRUE(answer("/guild/check", checkOk(2, 0, c.after)));
        EXPECT_EQ(onHub<GBossResult>() != nullptr, c.popup);
        EXPECT_FALSE(room->attacked);
        EXPECT_TRUE(action()->isEnabled());
        // This answer started the clock, whose own request comes only after ten seconds. Three
        // seconds therefore stay clear of it, and any further request here would be a second
        // refresh from the presentation.
        h.advance(3.0f);
        EXPECT_EQ(posts("/guild/check"), checks + 1);
    }
}

TEST_F(GBossRoomLayerTest, NoFailedReplyLeavesTheRoomLocked) {
    // The three ways a reply can fail: nothing arrives, what arrives is not JSON, or it is well
    // formed but carries a result other than ATTACK_OK.
    enum class Fail { NoBody, Garbage, OtherCode };
    for (Fail fail : {Fail::NoBody, Fail::Garbage, Fail::OtherCode}) {
        SCOPED_TRACE(static_cast<int>(fail));
        openRoom();
        ASSERT_TRUE(answer("/guild/check", checkOk(1, 1)));
        // Taken before going back, because leaving the room over a living top asks for /guild/boss
        // once more.
        const size_t tops = posts("/guild/boss");
        room->goAttack();
        ASSERT_FALSE(action()->isEnabled());
        const eng::FakeHttpClient::Request* r = pending("/guild/attack");
        ASSERT_TRUE(r);
        if (fail == Fail::NoBody)
            h.http().answerNoBody(r->id);
        else if (fail == Fail::Garbage)
            h.http().answer(r->id, "<html>");
        else
            h.http().answer(r->id, okBody(R"("ret":"ATTACK_NG")"));
        h.stepFrames(2);
        EXPECT_FALSE(dialogs().empty());
        // The button is live while the message is still showing. The failed coin refresh differs:
        // there it comes back only with the message's OK.
        EXPECT_TRUE(action()->isEnabled());
        ASSERT_TRUE(confirm("sys.010.png"));
        // The way back works again.
        room->goBack();
        h.stepFrames(2);
        EXPECT_FALSE(onHub<Room>());
        EXPECT_EQ(posts("/guild/boss"), tops + 1);
    }
    // The check after the presentation failing leaves the button usable as well.
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 1)));
    room->goAttack();
    ASSERT_TRUE(answer("/guild/attack", okBody(R"("ret":"ATTACK_OK","damage":10)")));
    // Just past 2.85 s, so the presentation has ended and its check is waiting for an answer.
    h.advance(2.9f);
    ASSERT_TRUE(answerNoBody("/guild/check"));
    EXPECT_TRUE(action()->isEnabled());
}

TEST_F(GBossRoomLayerTest, JoiningRunsTheCoinCheckWithTheRoomsTexts) {
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(0, 0)));
    hubtest::setBeastState(3);
    // One coin is enough for the offer to appear at once. Without coins the join asks /enemy/coin
    // first, as the next test shows.
    QVDM::sharedDM()->coin = 1;
    room->checkJoinC();
    auto* offer = onHub<EcoinView>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->text(), Room::kMsgJoin);
    EXPECT_EQ(offer->getTag(), Room::kDialogTag);
    // The offer does not switch the button off; what holds back and a second join is the dialog
    // found under the room's tag.
    EXPECT_TRUE(action()->isEnabled());
    // While the dialog shows, back and a second join do nothing.
    room->goBack();
    h.advance(0.3f);
    room->checkJoinC();
    EXPECT_EQ(onHub<Room>(), room);
    // The beast is in the arena: the away message, and no entry is sent.
    offer->setOK();
    h.advance(0.5f);
    EXPECT_EQ(lastMessage(), Room::kMsgAway);
    EXPECT_FALSE(pending("/guild/entry"));
    // Takes away whatever messages are left, so that no dialog stands in the way of the second
    // join.
    for (AlertView* d : dialogs()) d->removeFromParent();

    // At home: the entry, then the room asks again.
    hubtest::setBeastState(0);
    h.advance(0.3f);
    room->checkJoinC();
    ASSERT_TRUE(onHub<EcoinView>());
    onHub<EcoinView>()->setOK();
    h.advance(0.5f);
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(form("/guild/entry")), "ei"), "12");
    ASSERT_TRUE(answer(
        "/guild/entry",
        okBody(R"("ret":"ENTRY_OK","mob":{"x":1,"s":0},"coin":0,"coin_uptime":0,"coin_interval":600)")));
    // The coin count comes with the entry's reply. It is read before the check is answered,
    // because checkOk() carries 3 coins of its own.
    EXPECT_EQ(QVDM::sharedDM()->coin, 0);
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 0)));
    EXPECT_EQ(action()->shownPicture(), "gldb/251.png");
}

// With no coin the join does not trust the local count but asks the server first. The button stays
// off until that answer, and only then do the held items decide which message appears.
TEST_F(GBossRoomLayerTest, WithoutCoinsTheRefreshKeepsTheButtonOffUntilItsAnswer) {
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(0, 0)));
    QVDM::sharedDM()->coin = 0;
    holdCoinItems(0, 2);
    room->checkJoinC();
    EXPECT_TRUE(pending("/enemy/coin"));
    EXPECT_FALSE(action()->isEnabled());
    // The reply confirms 0 coins and gives the present time as coin_uptime, so none of the 600
    // interval has passed yet.
    ASSERT_TRUE(
        answer("/enemy/coin", okBody(R"("ret":"COIN_OK","usr":{"x":5,"gx":77},"coin":0,"coin_uptime":)" +
                                     std::to_string(QV::getTime()) + R"(,"coin_interval":600)")));
    EXPECT_EQ(lastMessage(), QV::formatCs(RaidCoinCheck::kMsgUseItem, "討伐コイン(M)"));
    EXPECT_EQ(dialogs().back()->getTag(), Room::kDialogTag);
    EXPECT_TRUE(action()->isEnabled());
    for (AlertView* d : dialogs()) d->removeFromParent();

    // A failed refresh gives the button back with its message's OK.
    h.advance(0.3f);
    room->checkJoinC();
    ASSERT_TRUE(answerNoBody("/enemy/coin"));
    EXPECT_EQ(lastMessage(), QVHttp::kMsgConnection);
    EXPECT_FALSE(action()->isEnabled());
    ASSERT_TRUE(confirm("sys.010.png"));
    EXPECT_TRUE(action()->isEnabled());
}

// The coin item's use answers with dialogs under the room's tag, so that back and the slots
// wait for them as for the offer.
TEST_F(GBossRoomLayerTest, TheItemUseDialogsCarryTheRoomsTag) {
    // Each round walks the whole path: the join without coins, the /enemy/coin answer, the item
    // offer, its confirmation and /item/used. Success and refusal end in different messages, and
    // both must carry the tag that makes back wait.
    for (const char* code : {"USE_OK", "USE_NG"}) {
        SCOPED_TRACE(code);
        openRoom();
        ASSERT_TRUE(answer("/guild/check", checkOk(0, 0)));
        QVDM::sharedDM()->coin = 0;
        holdCoinItems(1, 0);
        room->checkJoinC();
        ASSERT_TRUE(
            answer("/enemy/coin", okBody(R"("ret":"COIN_OK","usr":{"x":5,"gx":77},"coin":0,"coin_uptime":)" +
                                         std::to_string(QV::getTime()) + R"(,"coin_interval":600)")));
        ASSERT_TRUE(confirm());
        ASSERT_TRUE(answer("/item/used",
                           okBody(std::string("\"ret\":\"") + code + "\",\"usr\":{\"x\":5,\"gx\":77}")));
        EXPECT_EQ(lastMessage(),
                  std::string(code) == "USE_OK" ? RaidCoinCheck::kMsgUsed : RaidCoinCheck::kMsgUseFailed);
        EXPECT_EQ(dialogs().back()->getTag(), Room::kDialogTag);
        room->goBack();
        h.stepFrames(2);
        EXPECT_EQ(onHub<Room>(), room); // back waits for the dialog
        ASSERT_TRUE(confirm("sys.010.png"));
    }
}

TEST_F(GBossRoomLayerTest, TheRoomsRepliesAndTheCancel) {
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(2, 0)));
    EXPECT_EQ(action()->shownPicture(), "gldb/252.png");
    room->checkCancel();
    ASSERT_EQ(lastMessage(), Room::kMsgAskCancel);
    EXPECT_EQ(dialogs().back()->getTag(), Room::kDialogTag);
    // Asking again while the question shows must not stack a second dialog on the first.
    room->checkCancel();
    EXPECT_EQ(dialogs().size(), 1u);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(answer("/guild/cancel", okBody(R"("ret":"CANCEL_NG")")));
    EXPECT_EQ(lastMessage(), Room::kMsgCancelNg);
    // Even a refused cancel makes the room ask again, so that its button and clock follow the
    // server's state instead of the player's guess.
    EXPECT_TRUE(pending("/guild/check"));
    ASSERT_TRUE(answer("/guild/check", checkOk(2, 0)));
    for (AlertView* d : dialogs()) d->removeFromParent();

    // An ended event returns to the title from its message.
    int titles = 0;
    // Stands in for the title screen and counts how often it is built, so the test can tell that
    // the OK leads there exactly once.
    Navigator::addScene(ScreenId::Title,
                        [&] {
                            ++titles;
                            return eng::Scene::create();
                        },
                        {.sound = nullptr});
    // The entry state 2 with flag 0 left a clock running. It is removed so that the request below
    // comes from goCheck() alone.
    room->removeChildByTag(Room::kClockHandTag);
    room->countdown = 0;
    room->goCheck();
    ASSERT_TRUE(answer("/guild/check", okBody(R"("ret":"END_EVENT")")));
    EXPECT_EQ(lastMessage(), Room::kMsgEnded);
    ASSERT_TRUE(confirm("sys.010.png"));
    EXPECT_EQ(titles, 1);
}

TEST_F(GBossRoomLayerTest, SlotsOpenTheirParticipantsAndOnlyFourIconsShow) {
    std::vector<int> opened;
    openRoom();
    Navigator::addOverlay<OtherLayerArgs>(ScreenId::OtherLayer, [&](const OtherLayerArgs& a) {
        opened.push_back(a.otherId);
        return eng::Layer::create();
    });
    // Seven entries, of which the third is a bare number. Skipping it moves the later ones up, so
    // the six participants take the indices 0 to 5.
    const std::string six =
        R"([{"user_id":41,"mob_id":2},{"user_id":42,"mob_id":3},7,{"user_id":43},{"user_id":44},{"user_id":45},{"user_id":46}])";
    ASSERT_TRUE(answer("/guild/check", checkOk(0, 0, 0, 1, 1, six)));
    EXPECT_EQ(room->acts.size(), 6u); // the number is skipped
    // Draws the same list three more times. If a redraw left the old icons in the room, the count
    // below would grow from 4 to 16.
    for (int redraw = 0; redraw < 3; ++redraw) {
        room->goCheck();
        ASSERT_TRUE(answer("/guild/check", checkOk(0, 0, 0, 1, 1, six)));
    }
    int icons = 0;
    // Counts the whole tag range from kIconTag up to, but not including, kClockNumberTag, so an
    // icon for the fifth or sixth participant would show up too. A new child with a tag in that
    // range would also be counted.
    for (eng::Node* child : room->getChildren())
        if (child->getTag() >= Room::kIconTag && child->getTag() < Room::kClockNumberTag) ++icons;
    EXPECT_EQ(icons, 4);
    // The offset from kSlotTag is the index into the participants: slot 1 is the second entry,
    // user 42.
    room->menuSelected(nullptr, Room::kSlotTag + 1);
    EXPECT_EQ(opened, std::vector<int>{42});

    room->goCheck();
    ASSERT_TRUE(answer("/guild/check", checkOk(0, 0, 0, 1, 1, R"([{"user_id":41}])")));
    // With one participant left, slot 2 no longer has an entry and slot 7 lies beyond even the
    // longer list. Both must be ignored, so the record still holds only the 42 from before.
    room->menuSelected(nullptr, Room::kSlotTag + 2);
    room->menuSelected(nullptr, Room::kSlotTag + 7);
    EXPECT_EQ(opened, std::vector<int>{42});
}

// The raid top leaves under the room (the guild screen shows another page): the room goes on
// polling and attacking through the hub, and back removes it without asking for the gone top.
TEST_F(GBossRoomLayerTest, TheRoomAfterItsTopHasGone) {
    openRoom();
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 1)));
    // From here `top` must not be used any more; the room has to manage without it too.
    top->removeFromParent();
    h.stepFrames(2);
    room->goAttack();
    ASSERT_TRUE(answer("/guild/attack", okBody(R"("ret":"ATTACK_OK","mob":{"x":1,"s":0},"damage":3)")));
    h.advance(3.0f);
    // The count goes from 0 to 4, stage 1 to 2, so the popup opens without the top. Flag 0 also
    // starts the clock, which the ten seconds below rely on for the next request.
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 0, 4)));
    EXPECT_TRUE(onHub<GBossResult>()); // the stage grew
    for (eng::Node* child : hub->getChildren())
        if (auto* popup = dynamic_cast<GBossResult*>(child)) popup->removeFromParent();
    h.advance(10.0f);
    ASSERT_TRUE(answer("/guild/check", checkOk(1, 1, 4)));
    ASSERT_TRUE(action());
    EXPECT_TRUE(action()->isEnabled());
    const size_t tops = posts("/guild/boss");
    ASSERT_TRUE(h.tapPicture("sys.007.png"));
    h.stepFrames(2);
    EXPECT_FALSE(onHub<Room>());
    // With the top in place this number would have risen by one.
    EXPECT_EQ(posts("/guild/boss"), tops);
    EXPECT_TRUE(dialogs().empty());
}

// openRoom() leaves the first check unanswered, which is the request needed here: the reply
// arrives once the room is gone and must neither open a popup nor touch the removed room.
TEST_F(GBossRoomLayerTest, RepliesAfterTheRoomLeftDoNothing) {
    replytest::expectNothingAfterLeaving(h, {.path = "/guild/check",
                                             .body = checkOk(1, 0),
                                             .send = [&] { openRoom(); },
                                             .leave = [&] { room->removeFromParent(); },
                                             .check = [&] { EXPECT_FALSE(onHub<GBossResult>()); }});
}

// The hub busy (the foreground's coin refresh) when an action runs or the attack presentation
// ends: a tap is refused and leaves the room as it was, the presentation's check waits for the
// flag, and either way the room comes back with a live button and back.
TEST_F(GBossRoomLayerTest, TheHubBusyWhenAnActionRunsOrThePresentationEnds) {
    // Entry and flag pick the button under test: 1/1 the attack, 2/0 the cancel, 0/0 the join.
    // Count 3 is used in each later answer as well, so no stage grows and no popup gets in the
    // way.
    auto roomAt = [&](int ent, int cd) {
        openRoom();
        ASSERT_TRUE(answer("/guild/check", checkOk(ent, cd, 3)));
        h.advance(0.5f);
    };
    auto roomAsBefore = [&] {
        EXPECT_EQ(onHub<Room>(), room);
        ASSERT_TRUE(action());
        EXPECT_TRUE(action()->isEnabled());
    };
    const momenttest::BusyAction rows[] = {
        {.name = "the attack presentation ends",
         .ready =
             [&] {
                 roomAt(1, 1);
                 room->goAttack();
                 ASSERT_TRUE(
                     answer("/guild/attack", okBody(R"("ret":"ATTACK_OK","mob":{"x":1,"s":0},"damage":7)")));
                 // Stops at 2.6 s with the presentation still up. The 0.4 s of the action then
                 // carry it past 2.85 s, so its end falls inside the action.
                 h.advance(2.6f);
                 ASSERT_TRUE(onHub<GBossAttack>());
             },
         .act = [&] { h.advance(0.4f); },
         .path = "/guild/check",
         .wayOut = [&] { EXPECT_FALSE(onHub<GBossAttack>()); }},
        {.name = "attack",
         .ready = [&] { roomAt(1, 1); },
         .act = [&] { EXPECT_TRUE(h.tapPicture("gldb/251.png")); },
         .path = "/guild/attack",
         .wayOut = roomAsBefore},
        {.name = "cancel",
         .ready = [&] { roomAt(2, 0); },
         .act =
             [&] {
                 EXPECT_TRUE(h.tapPicture("gldb/252.png"));
                 // A refused tap opens no question, so there may be nothing to confirm. This lets
                 // the same action serve both when the hub is busy and when it is free.
                 if (!dialogs().empty()) confirm();
             },
         .path = "/guild/cancel",
         .wayOut =
             [&] {
                 roomAsBefore();
                 EXPECT_TRUE(dialogs().empty());
             }},
        {.name = "back",
         .ready = [&] { roomAt(0, 0); },
         .act = [&] { EXPECT_TRUE(h.tapPicture("sys.007.png")); },
         .path = "/guild/boss",
         .wayOut = roomAsBefore},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        // The back row ends with the room gone, and nothing is left to answer for it.
        if (!onHub<Room>()) continue;
        // The step finished: the room answers and then lets the player act or leave.
        if (pending("/guild/check")) {
            // Answers whatever the row left open, so that the room is idle before back is tried.
            // The cancel needs two answers, since its success makes the room send another check.
            ASSERT_TRUE(answer("/guild/check", checkOk(1, 1, 3)));
        }
        if (pending("/guild/attack")) {
            ASSERT_TRUE(answer("/guild/attack", okBody(R"("ret":"ATTACK_NG")")));
            ASSERT_TRUE(confirm("sys.010.png"));
        }
        if (pending("/guild/cancel")) {
            ASSERT_TRUE(answer("/guild/cancel", okBody(R"("ret":"CANCEL_OK","mob":{"x":1,"s":0})")));
            ASSERT_TRUE(answer("/guild/check", checkOk(0, 0, 3)));
        }
        h.advance(0.5f);
        ASSERT_TRUE(action());
        EXPECT_TRUE(action()->isEnabled());
        EXPECT_TRUE(h.tapPicture("sys.007.png"));
        h.stepFrames(2);
        EXPECT_FALSE(onHub<Room>()) << row.name << ": back does not work";
    }
}

} // namespace
