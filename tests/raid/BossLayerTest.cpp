// The brawl-raid screen: its music, the stamina bar, the attack through the coin check and the
// presentation, each answer of its requests, the one result request at no stamina, and its rows.
#include "raid/BossLayer.h"

#include <gtest/gtest.h>

#include "BossTestKit.h"
#include "community/OtherLayer.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/Random.h"
#include "raid/BossAttack.h"
#include "raid/BossPopup.h"
#include "raid/BossResult.h"
#include "shared/EcoinView.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace bosstest;

// The tests open the screen with openBoss(), act on it by tap or by direct call, and hand in the
// server's reply with answer(). What they compare is the drawn stamina, the hub's busy flag, the
// hub's children and the number of requests posted.
class BossLayerTest : public ::testing::Test, protected BossFixture {
  protected:
    // Null when the tagged child is no sprite. The bar's horizontal scale serves as its width.
    eng::Sprite* bar(BossLayer* screen) const {
        return dynamic_cast<eng::Sprite*>(screen->getChildByTag(BossLayer::kStaminaBarTag));
    }
    // A missing label gives an empty text, so a comparison fails instead of the test crashing.
    std::string staminaText(BossLayer* screen) const {
        auto* l = dynamic_cast<eng::LabelTTF*>(screen->getChildByTag(BossLayer::kStaminaTextTag));
        return l ? l->getString() : "";
    }
    // Taps the attack button and OK of the confirmation.
    void attack() {
        // The clock runs on before each tap so that the button, and then the dialog's OK, can take
        // it. A failed ASSERT leaves this helper alone; the calling test goes on.
        h.advance(0.4f);
        ASSERT_TRUE(h.tapPicture("bos.017.png"));
        h.stepFrames(2);
        ASSERT_TRUE(childOf<EcoinView>(hub));
        h.advance(0.35f);
        ASSERT_TRUE(h.tapPicture("sys.011.png"));
        h.stepFrames(2);
    }
    // The body of an accepted attack, leaving 4 coins, the given stamina and a log of one row.
    // `atk` brings its own leading comma, so an empty text drops the record and the JSON stays
    // valid.
    static std::string attacked(int stamina, const std::string& atk = R"(,"atk":{"d":250,"s":1})") {
        return okBody(R"("ret":"ATK_OK",)" + coinFields(4) + R"(,"bos":)" + boss(stamina) +
                      R"(,"log":[{"x":9,"n":"じぶん","d":250,"t":0}])" + atk);
    }
};

TEST_F(BossLayerTest, ItsMusicPlaysWhileItShowsAndTheHubsComesBack) {
    openBoss(500);
    EXPECT_EQ(h.audio().currentMusic(), QVSM::getPath("BG05.m4a"));
    // The new list sends its own /boss/get, and a reply without a boss leaves it on the hub with
    // no raid screen to choose the music.
    hub->changeLayerL(BossList::create());
    h.advance(0.5f);
    answer("/boss/get", okBody(R"("ret":"OK")"));
    EXPECT_EQ(h.audio().currentMusic(), QVSM::getPath(MainScene::hubMusic()));
}

// The full bar is 500 wide, so 500 of 1000 gives 250 and 1 of 1000 gives 0.5. The colour index
// goes up as the stamina falls: 1 when full, 4 at half, 7 near the end and 8 for the empty bar.
TEST_F(BossLayerTest, TheStaminaBarByStaminaLeft) {
    struct Case {
        int st, mst;
        float width;
        int colour;
    };
    // A boss without a full stamina draws an empty bar instead of dividing by zero.
    const Case cases[] = {{1000, 1000, 500, 1}, {500, 1000, 250, 4}, {1, 1000, 0.5f, 7}, {10, 0, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.st);
        openList(R"("ret":"BOSS_OK","bos":)" + boss(c.st, c.mst));
        BossLayer* screen = list->bossLayer();
        ASSERT_TRUE(bar(screen));
        EXPECT_FLOAT_EQ(bar(screen)->getScaleX(), c.width);
        EXPECT_EQ(bar(screen)->getColor(), QV::getRareColor(c.colour));
        EXPECT_EQ(staminaText(screen), std::to_string(c.st) + " / " + std::to_string(c.mst));
    }
}

// The coins change as soon as the reply is in, while bar, text and log wait for the presentation,
// so that the result is not given away before the blow is seen.
TEST_F(BossLayerTest, AnAttackPlaysOverTheHubAndRedrawsOnlyAtItsEnd) {
    BossLayer* screen = openBoss(1000);
    attack();
    const auto* request = pending("/boss/atk");
    ASSERT_TRUE(request);
    EXPECT_EQ(field(request->body, "i"), "1");
    ASSERT_TRUE(answer("/boss/atk", attacked(750)));
    EXPECT_EQ(QVDM::sharedDM()->coin, 4);
    EXPECT_TRUE(hub->isBusy());
    ASSERT_TRUE(childOf<BossAttack>(hub));
    EXPECT_FLOAT_EQ(bar(screen)->getScaleX(), 500);
    EXPECT_EQ(staminaText(screen), "1000 / 1000");
    // Still inside the presentation, which ends at 2.85 s; the next step goes to 3.0 s.
    h.advance(2.7f);
    EXPECT_TRUE(hub->isBusy());
    h.advance(0.3f);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(childOf<BossAttack>(hub));
    // 750 of 1000 on a bar of 500 is 375.
    EXPECT_FLOAT_EQ(bar(screen)->getScaleX(), 375);
    EXPECT_EQ(staminaText(screen), "750 / 1000");
    // The reply's single row has replaced the two rows the screen opened with.
    EXPECT_EQ(screen->log().size(), 1u);
    EXPECT_EQ(posts("/boss/result"), 0u);
}

// With no record there is no presentation whose end could redraw the screen or free the hub, so
// both must happen straight from the reply.
TEST_F(BossLayerTest, AnAcceptedAttackWithoutItsRecordDoesNotHoldTheHub) {
    BossLayer* screen = openBoss(1000);
    attack();
    ASSERT_TRUE(answer("/boss/atk", attacked(750, "")));
    h.stepFrames(2);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_FALSE(childOf<BossAttack>(hub));
    EXPECT_EQ(staminaText(screen), "750 / 1000");
}

TEST_F(BossLayerTest, TheLastBlowLeadsToOneResultRequestAndTheResult) {
    openBoss(100);
    holdCoinItems(1, -1);
    attack();
    ASSERT_TRUE(answer("/boss/atk", attacked(0)));
    // The presentation is over by now, but with the boss at no stamina the hub stays held through
    // a short wait, until the result request has gone out and been answered.
    h.advance(2.9f);
    EXPECT_TRUE(hub->isBusy());
    EXPECT_EQ(posts("/boss/result"), 0u);
    h.advance(0.3f);
    EXPECT_EQ(posts("/boss/result"), 1u);
    // Time enough for a repeated request to show itself.
    h.advance(2);
    EXPECT_EQ(posts("/boss/result"), 1u);
    ASSERT_TRUE(answer("/boss/result", okBody(R"("ret":"RES_OK","res":{"1":{"x":7,"n":"たろう","v":900}},)"
                                              R"("get":[{"t":2,"i":802,"c":3}])")));
    EXPECT_FALSE(hub->isBusy());
    ASSERT_TRUE(childOf<BossResult>(hub));
    EXPECT_EQ(childOf<BossResult>(hub)->entries().size(), 1u);
    // The prize in "get" (t 2, i 802, c 3) has been added to the player's items.
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 802), 3);
}

// A boss opened at no stamina holds the hub before its request is sent. Leaving in that wait must
// cancel the request and also release the hub, or the next screen would stay locked.
TEST_F(BossLayerTest, LeavingBeforeTheResultRequestGivesTheHubBack) {
    openBoss(0);
    EXPECT_TRUE(hub->isBusy());
    hub->changeLayerL(BossList::create());
    h.advance(0.5f);
    EXPECT_EQ(posts("/boss/result"), 0u);
    EXPECT_FALSE(hub->isBusy());
}

TEST_F(BossLayerTest, TheAnswersThatRefuseAnAttack) {
    // "ATK_NG" draws the reply's boss after OK, and a spent boss then asks for the result.
    BossLayer* screen = openBoss(500);
    // Sends the attack directly, without the coin check and the confirmation, since the replies
    // are the subject here.
    screen->goAttack();
    ASSERT_TRUE(answer("/boss/atk", okBody(R"("ret":"ATK_NG","bos":)" + boss(0) + R"(,"log":[])")));
    EXPECT_FALSE(hub->isBusy());
    EXPECT_TRUE(h.hasText("終了してしまったようです"));
    // The reply's boss is kept back while the dialog is open, so the old stamina still stands.
    EXPECT_EQ(staminaText(screen), "500 / 1000");
    // The empty log of the reply has not cleared the two rows.
    EXPECT_EQ(screen->log().size(), 2u);
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    EXPECT_EQ(staminaText(screen), "0 / 1000");
    h.advance(0.4f);
    EXPECT_EQ(posts("/boss/result"), 1u);

    // "ATK_NG2" leads back to a fresh list after OK.
    screen = openBoss(500);
    screen->goAttack();
    ASSERT_TRUE(answer("/boss/atk", okBody(R"("ret":"ATK_NG2")")));
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    h.advance(0.5f);
    // The hub shows another list than the one openBoss() made, and that one has sent a request of
    // its own.
    EXPECT_NE(hub->getLayer(), list);
    EXPECT_TRUE(answer("/boss/get", okBody(R"("ret":"OK")")));

    // Anything else: the mismatch message, the hub free again.
    screen = openBoss(500);
    // A "ret" the screen does not know must not leave the hub held or alter the stamina.
    screen->goAttack();
    ASSERT_TRUE(answer("/boss/atk", okBody(R"("ret":"WHAT")")));
    EXPECT_TRUE(h.hasText("データの整合性"));
    EXPECT_FALSE(hub->isBusy());
    EXPECT_EQ(staminaText(screen), "500 / 1000");
}

// Having no coin does not settle the matter locally: the server is asked for the current count,
// and its answer decides between offering the item and confirming the attack.
TEST_F(BossLayerTest, WithoutCoinsTheCheckAsksTheServerThenOffersTheItem) {
    BossLayer* screen = openBoss(500);
    QVDM::sharedDM()->coin = 0;
    // Some of the item must be in hand for the offer to come up.
    holdCoinItems(0, 2);
    h.advance(0.4f);
    screen->checkAttackC();
    screen->checkAttackC(); // a second tap at once opens nothing more
    EXPECT_EQ(posts("/enemy/coin"), 1u);
    // The refresh still says 0 coins, so the one dialog is the item's and no confirmation opens.
    ASSERT_TRUE(answer("/enemy/coin", okBody(R"("ret":"COIN_OK",)" + coinFields(0))));
    EXPECT_TRUE(h.hasText("「討伐コイン(M)」"));
    EXPECT_EQ(dialogs(hub).size(), 1u);
    EXPECT_FALSE(childOf<EcoinView>(hub));

    // A refresh that brings a coin goes straight on to the confirmation.
    screen = openBoss(500);
    // Emptied again, because openBoss() and the earlier reply should have no say in where this
    // second half starts.
    QVDM::sharedDM()->coin = 0;
    h.advance(0.4f);
    screen->checkAttackC();
    ASSERT_TRUE(answer("/enemy/coin", okBody(R"("ret":"COIN_OK",)" + coinFields(1))));
    ASSERT_TRUE(childOf<EcoinView>(hub));
    EXPECT_EQ(childOf<EcoinView>(hub)->text(), BossLayer::kMsgAttack);
}

TEST_F(BossLayerTest, TheAttackAndPrizeButtonsWaitForTheHub) {
    BossLayer* screen = openBoss(500);
    h.advance(0.4f);
    hub->setBusy(true);
    // Both handlers are called directly, so it is their own look at the busy flag that is tested
    // and not the way touches arrive.
    screen->checkAttackC();
    screen->goItem();
    EXPECT_FALSE(childOf<EcoinView>(hub));
    EXPECT_FALSE(childOf<BossPopup>(hub));
    hub->setBusy(false);
    ASSERT_TRUE(h.tapPicture("bos.016.png"));
    h.stepFrames(1);
    ASSERT_TRUE(childOf<BossPopup>(hub));
    EXPECT_EQ(childOf<BossPopup>(hub)->mode, BossPopup::kPrizes);
    EXPECT_EQ(childOf<BossPopup>(hub)->touchPriority, BossLayer::kPopupPriority);
    EXPECT_TRUE(pending("/boss/item"));
}

// The screen opens with two log rows; the first has its age, 120 seconds, turned into a time text.
// A row's tap obeys the busy flag just as the buttons do.
TEST_F(BossLayerTest, ALogRowOpensThatPlayersProfileAndALaterEmptyLogKeepsTheRows) {
    BossLayer* screen = openBoss(500);
    auto* table = dynamic_cast<eng::TableView*>(screen->getChildByTag(BossLayer::kLogTableTag));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), 2);
    EXPECT_TRUE(holdsText(table->cellAtIndex(0), "たろう が 300 のダメージを与えました！"));
    EXPECT_TRUE(holdsText(table->cellAtIndex(0), QV::toTimeString(120) + "前"));
    h.advance(0.5f); // the list has slid in
    // The second row's top, above the hub's menu.
    const eng::Vec2 second = table->cellAtIndex(1)->convertToWorldSpace({320, 140});
    // The same point is tapped twice, so the busy flag is the one thing that differs between no
    // profile and a profile.
    hub->setBusy(true);
    h.tap(second);
    h.stepFrames(1);
    EXPECT_FALSE(childOf<OtherLayer>(hub));
    hub->setBusy(false);
    h.tap(second);
    h.stepFrames(1);
    ASSERT_TRUE(childOf<OtherLayer>(hub));
    // The id belongs to the second row, which shows that the tapped cell's index picks the log
    // entry.
    EXPECT_EQ(childOf<OtherLayer>(hub)->otherId, 8);

    // An empty array is a valid log, yet it must not wipe rows already shown.
    eng::JsonDocument doc;
    doc.parse("[]");
    screen->setLog(doc.root());
    EXPECT_EQ(screen->log().size(), 2u);
}

TEST_F(BossLayerTest, RumbleMarksComeEvery22SecondsAndGo) {
    // A constant draw makes the place of each mark predictable.
    struct Fixed : eng::Random {
        double next01() override { return 0.75; }
    };
    // Set before the screen opens so that its marks draw from it. The generator is shared by the
    // whole program, hence the reset at the end of the test.
    eng::Random::set(std::make_shared<Fixed>());
    BossLayer* screen = openBoss(500);
    // Finds the marks by their picture among the screen's direct children, afresh on each call,
    // since marks come and go.
    auto marks = [&] {
        std::vector<eng::Node*> out;
        for (eng::Node* c : screen->getChildren())
            if (c->shownPicture() == "bos.020.png") out.push_back(c);
        return out;
    };
    h.advance(2.1f);
    EXPECT_TRUE(marks().empty());
    // Now at 2.25 s, just past the first mark at 2.2 s.
    h.advance(0.15f);
    ASSERT_EQ(marks().size(), 1u);
    // Drawn from (0.75 x 400 - 200, 0.75 x 200 + 30), already drifting up to the right.
    EXPECT_NEAR(marks()[0]->getPosition().x, QV::cp(100, 180).x, 5);
    EXPECT_NEAR(marks()[0]->getPosition().y, QV::cp(100, 180).y, 5);
    // Now at 22.25 s: the tenth mark came at 22.0 s, and the ninth, from 19.8 s, went at 21.6 s,
    // so one is left.
    h.advance(20);
    EXPECT_EQ(marks().size(), 1u); // each goes 1.8 s after it came
    // Takes the constant generator away again, or later tests would go on drawing 0.75.
    eng::Random::set(nullptr);
}

TEST_F(BossLayerTest, AnAnswerAfterTheScreenHasLeftChangesNothing) {
    // The late reply is an accepted last blow with its record, the one with the most to do: acted
    // on, it would start a presentation and hold the hub with no screen left to release it.
    replytest::expectNothingAfterLeaving(h, {.path = "/boss/atk",
                                             .body = attacked(0),
                                             .send = [&] { openBoss(500)->goAttack(); },
                                             .leave =
                                                 [&] {
                                                     hub->changeLayerL(BossList::create());
                                                     h.advance(0.5f);
                                                 },
                                             .check =
                                                 [&] {
                                                     EXPECT_FALSE(childOf<BossAttack>(hub));
                                                     EXPECT_FALSE(hub->isBusy());
                                                 }});
}

// An attack that fails gives the hub back with the standard dialog and the attack button live;
// one tapped while the hub is busy asks nothing, and goes once the flag is free.
TEST_F(BossLayerTest, TheMomentsOfAnAttack) {
    // Declared outside the lambdas because the sending and checking steps must speak of the same
    // screen.
    BossLayer* screen = nullptr;
    // Gives up quietly when the button is not found and confirms only if the confirmation has
    // opened, so the same steps serve a busy hub, where the tap leads to nothing.
    auto tapAttack = [&] {
        h.advance(0.4f);
        if (!h.tapPicture("bos.017.png")) return;
        h.stepFrames(2);
        if (childOf<EcoinView>(hub)) confirm(h);
    };
    momenttest::expectFailureRecovers(h, {.name = "attack",
                                          .path = "/boss/atk",
                                          .send =
                                              [&] {
                                                  // Opened once and then kept, so a further attack is
                                                  // sent from the very screen that went through the
                                                  // failure.
                                                  if (!screen) screen = openBoss(1000);
                                                  tapAttack();
                                              },
                                          .live =
                                              [&] {
                                                  EXPECT_TRUE(h.findPicture("bos.017.png"));
                                                  // A failed attack brings no boss to draw, so the
                                                  // stamina must read as before.
                                                  EXPECT_EQ(staminaText(screen), "1000 / 1000");
                                              }});
    // Here `ready` opens a new screen, so nothing is carried over from the failures above.
    momenttest::expectBusyThenWorks(h, {.name = "attack",
                                        .ready = [&] { screen = openBoss(1000); },
                                        .act = tapAttack,
                                        .path = "/boss/atk",
                                        .wayOut =
                                            [&] {
                                                EXPECT_TRUE(h.findPicture("bos.017.png"));
                                                // No confirmation may be left waiting from the tap
                                                // made while the hub was busy.
                                                EXPECT_FALSE(childOf<EcoinView>(hub));
                                            }});
}

} // namespace
