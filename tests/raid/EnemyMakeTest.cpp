// Raid creation: the form each kind tab and PIN give, the PIN buttons, the hidden rewards, the
// creation's answer, and the refusals while the hub is busy.
#include "raid/EnemyMake.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "core/QVHttp.h"
#include "core/SpriteMenuD.h"
#include "eng/Random.h"
#include "raid/ElistView.h"
#include "raid/ElockView.h"
#include "raid/EnemyEntry.h"
#include "shared/EcoinView.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"

namespace {

using namespace raidtest;

// The fixture gives each test a hub and opens the creation screen on it for one enemy template.
// The tests then tap pictures or call the screen's handlers directly, read the form of the waiting
// request, answer it by hand and look at what the hub holds afterwards. A request stays pending
// until a test answers it, so the form has to be read before the answer.
class EnemyMakeTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override { start(); }
    // The hub's child list keeps the screen alive once the local pointer is gone, so the returned
    // raw pointer is good only until the screen is removed from its parent. The r and ep values
    // come back in the reward labels as "1,200qv" and "3,000Exp".
    EnemyMake* open(int enemyId = 11) {
        eng::JsonDocument doc;
        doc.parse("{\"x\":" + std::to_string(enemyId) +
                  ",\"n\":\"ゴブリン\",\"t\":1,\"l\":10,\"r\":1200,\"ep\":3000}");
        eng::Ptr<EnemyMake> make = EnemyMake::create(hub, QVEMake::create(doc.root()));
        hub->addChild(make.get(), MainScene::kDetailDepth);
        h.advance(0.4f);
        return make.get();
    }
    // Looks at direct children only and keeps their order, so the expected lists depend on the
    // order in which the screen adds its bitmap labels, and another such label on the screen would
    // show up here too.
    static std::vector<std::string> rewardTexts(const EnemyMake* make) {
        std::vector<std::string> texts;
        for (eng::Node* child : make->getChildren())
            if (auto* l = dynamic_cast<eng::LabelBMFont*>(child)) texts.push_back(l->getString());
        return texts;
    }
    // With no request waiting this gives an empty form, so a creation that was never sent fails
    // the caller's checks instead of dereferencing null.
    testsupport::Form sentForm() {
        const auto* r = pending("/enemy/make");
        return r ? testsupport::formFields(r->body) : testsupport::Form{};
    }
};

// On the tab for a raid alone c follows the party number, 3 for party 3 and 2 for party 2. On the
// other tabs c is 4 whatever the party and l tells them apart, but not in tag order: 31 gives 0,
// 32 gives 2 and 33 gives 1.
TEST_F(EnemyMakeTest, TheFormByTabAndPin) {
    struct Case {
        int tag;
        const char* pin; // "" none
        int party;
        std::vector<std::string> tail; // the fields after token and i
    };
    const Case cases[] = {
        {30, "", 3, {"c=3"}},        {30, "1234", 3, {"c=3"}}, // alone: a PIN is not sent
        {99, "", 2, {"c=2"}},                                  // an unknown tab acts like the first
        {31, "", 3, {"c=4", "l=0"}}, {31, "8811", 3, {"c=4", "l=0", "p=8811"}},
        {32, "", 3, {"c=4", "l=2"}}, {33, "2468", 1, {"c=4", "l=1", "p=2468"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.pin);
        setParty(c.party);
        EnemyMake* make = open();
        make->menuSelected(nullptr, c.tag);
        // Rows without a PIN skip the call altogether, so they cover a screen whose lock was never
        // touched.
        if (*c.pin) make->setLockPass(c.pin);
        make->goMake();
        const testsupport::Form form = sentForm();
        std::vector<std::string> fields;
        for (const auto& [name, value] : form) fields.push_back(name + "=" + value);
        // Guards the three indexed reads and the begin() + 3 below, which would run past the end
        // of a shorter form.
        ASSERT_GE(fields.size(), 3u);
        EXPECT_EQ(fields[0].substr(0, 4), "key=");
        EXPECT_EQ(fields[1], "token=tok");
        EXPECT_EQ(fields[2], "i=11");
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 3, fields.end()), c.tail);
        // The refusal uses up this row's request, so the next row reads its own. It also leaves
        // the screen and a dialog standing, which is why both are taken away by hand before the
        // next round.
        ASSERT_TRUE(answer("/enemy/make", okBody("\"ret\":\"MAKE_NG\"")));
        for (AlertView* d : dialogs(hub)) d->removeFromParent();
        make->removeFromParent();
    }
}

TEST_F(EnemyMakeTest, TheTabsTheTemplatesRewardsAndTheCaption) {
    EnemyMake* make = open();
    EXPECT_EQ(make->kind(), EnemyMake::kAlone);
    // Goes through a real tap rather than menuSelected, which ties this picture to tag 32 and so
    // to variant 2.
    ASSERT_TRUE(h.tapPicture("emy/202.png"));
    h.stepFrames(2);
    EXPECT_EQ(make->kind(), EnemyMake::kFourSlots);
    EXPECT_EQ(make->variant(), 2);
    auto* panel = make->getChildByTag(EnemyMake::kPanelTag);
    auto* chosen = dynamic_cast<SpriteMenuD*>(panel->getChildByTag(32));
    auto* first = dynamic_cast<SpriteMenuD*>(panel->getChildByTag(30));
    ASSERT_TRUE(chosen && first);
    // The chosen tab is the disabled one, and the tab that was chosen at the start has to become
    // tappable again.
    EXPECT_FALSE(chosen->isEnabled());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(rewardTexts(make), (std::vector<std::string>{"1,200qv", "3,000Exp"}));
    make->removeFromParent();

    // The caption's size and height come from the random source.
    struct Fixed : eng::Random {
        // A constant draw makes the caption's random font size predictable: 0.5 has to give 55.
        double next01() override { return 0.5; }
    };
    // The source is shared by the whole process, so it is set back with null at the end of the
    // test; otherwise later tests would draw 0.5 as well.
    eng::Random::set(std::make_shared<Fixed>());
    // Enemy 900 carries the same r and ep as before, so the question marks come from its id and
    // not from missing values.
    make = open(900);
    h.advance(1.8f);
    eng::Node* caption = nullptr;
    for (eng::Node* child : make->getChildren())
        if (auto* l = dynamic_cast<eng::LabelTTF*>(child); l && l->getString() == "討伐受注") caption = l;
    ASSERT_TRUE(caption);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(caption)->getFontSize(), 55);
    EXPECT_EQ(rewardTexts(make), (std::vector<std::string>{"???qv", "???Exp"}));
    eng::Random::set(nullptr);
}

TEST_F(EnemyMakeTest, TheLockButtonsAndThePad) {
    EnemyMake* make = open();
    ASSERT_TRUE(h.tapPicture("emy.023.png"));
    h.stepFrames(2);
    ASSERT_TRUE(childOf<ElockView>(hub));
    // The pad's digit keys are tagged 10 + digit, so 1 to 4 send tags 11 to 14. The fourth digit
    // completes the PIN with no further key.
    for (int digit : {1, 2, 3, 4}) childOf<ElockView>(hub)->menuSelected(nullptr, 10 + digit);
    EXPECT_EQ(make->pin(), "1234");
    eng::Node* panel = make->getChildByTag(EnemyMake::kPanelTag);
    EXPECT_TRUE(panel->getChildByTag(EnemyMake::kLockMarkTag));
    // The PIN and the lock mark are there at once, while the pad itself may take up to this long
    // to go.
    h.advance(1.2f);
    EXPECT_FALSE(childOf<ElockView>(hub));
    // A second lock does nothing while a PIN is set; the unlock clears both, and the lock works again.
    make->goLock();
    EXPECT_FALSE(childOf<ElockView>(hub));
    make->goUnLock();
    EXPECT_EQ(make->pin(), "");
    EXPECT_FALSE(panel->getChildByTag(EnemyMake::kLockMarkTag));
    make->goLock();
    EXPECT_TRUE(childOf<ElockView>(hub));
}

TEST_F(EnemyMakeTest, ACreationThroughTheConfirmationOpensTheRoomAndClosesTheList) {
    eng::JsonDocument doc;
    doc.parse(R"([{"x":11,"n":"ゴブリン"}])");
    std::vector<eng::Ptr<QVEMake>> templates{QVEMake::create(doc.root()[0])};
    // The list is opened underneath first, so that the end of the test can check that a successful
    // creation closes it as well as the creation screen.
    ElistView::open(hub, hub->getLayer(), templates);
    EnemyMake* make = open();
    make->menuSelected(nullptr, 31);
    make->setLockPass("5566");
    ASSERT_TRUE(h.tapPicture("emy.030.png"));
    h.stepFrames(2);
    EcoinView* coin = childOf<EcoinView>(hub);
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->text(), EnemyMake::kMsgConfirm);
    h.advance(0.35f);
    ASSERT_TRUE(h.tapPicture("sys.011.png"));
    h.stepFrames(2);
    EXPECT_EQ(testsupport::fieldValue(sentForm(), "p"), "5566");
    // The room id comes as the string "5001" and has to be read as the number 5001. The coins and
    // the mob record differ from what the test expects to find unless the reply is applied to the
    // data manager.
    ASSERT_TRUE(answer(
        "/enemy/make",
        okBody(R"("ret":"MAKE_OK",)" + coinFields(4) +
               R"(,"mob":{"x":1,"s":2},)"
               R"("rom":{"x":"5001","en":"ゴブリン","pm":4,"p":1,"bx":"g"},"act":[{"x":1},{"x":0}])")));
    h.advance(0.5f);
    EXPECT_EQ(QVDM::sharedDM()->coin, 4);
    EXPECT_EQ(QVDM::sharedDM()->mob->s, 2);
    auto* room = dynamic_cast<EnemyEntry*>(hub->getLayer());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getRoomId(), 5001);
    EXPECT_EQ(room->acts().size(), 2u);
    EXPECT_FALSE(childOf<EnemyMake>(hub));
    // The list may still be a child of the hub at this moment. It counts as closed when it is
    // gone, no longer running or disabled.
    EXPECT_FALSE(hub->getChildByTag(ElistView::kTag) && hub->getChildByTag(ElistView::kTag)->isRunning() &&
                 dynamic_cast<ElistView*>(hub->getChildByTag(ElistView::kTag))->isEnabled());
}

TEST_F(EnemyMakeTest, ARefusedCreationKeepsTheScreenAndABusyHubRefuses) {
    EnemyMake* make = open();
    make->menuSelected(nullptr, 33);
    make->goMake();
    ASSERT_TRUE(answer("/enemy/make", okBody("\"ret\":\"MAKE_NG\"")));
    ASSERT_FALSE(dialogs(hub).empty());
    EXPECT_EQ(dialogs(hub).back()->message(), QVHttp::kMsgMismatch);
    EXPECT_TRUE(make->isRunning());
    // The refused creation keeps the chosen tab, here tag 33 with variant 1, so the player can try
    // again without choosing anew.
    EXPECT_EQ(make->variant(), 1);

    hub->setBusy(true);
    const size_t sent = h.http().requests().size();
    // Both ways in are tried: checkMakeC must not open the confirmation, and goMake, which would
    // skip the confirmation, must not send.
    make->checkMakeC();
    make->goMake();
    EXPECT_EQ(h.http().requests().size(), sent);
    EXPECT_FALSE(childOf<EcoinView>(hub));
    hub->setBusy(false);
}

TEST_F(EnemyMakeTest, HiddenRewardsForTheSpecialEnemies) {
    // 900 and 901 are the hidden ids and 902 just past them is not. A template with nothing but an
    // id is enough to decide it.
    for (int id : {900, 901}) {
        eng::JsonDocument doc;
        doc.parse("{\"x\":" + std::to_string(id) + "}");
        EXPECT_TRUE(QVEMake::create(doc.root())->hidesRewards());
    }
    eng::JsonDocument doc;
    doc.parse("{\"x\":902}");
    EXPECT_FALSE(QVEMake::create(doc.root())->hidesRewards());
}

// A creation that fails gives the hub back with the standard dialog and the creation button live;
// one tapped while the hub is busy asks nothing, and goes once the flag is free.
TEST_F(EnemyMakeTest, TheMomentsOfACreation) {
    // The confirmation is optional here because a tap on a busy hub opens none; the lambda then
    // ends without a request, which is what the busy check needs to see.
    auto tapMake = [&] {
        if (!h.tapPicture("emy.030.png")) return;
        h.stepFrames(2);
        if (childOf<EcoinView>(hub)) confirm(h);
    };
    auto button = [&] { EXPECT_TRUE(h.findPicture("emy.030.png")); };
    momenttest::expectFailureRecovers(h, {.name = "creation",
                                          .path = "/enemy/make",
                                          .send =
                                              [&] {
                                                  // The screen is opened only if it is not there, so a
                                                  // repeated attempt runs on the screen that went
                                                  // through the failure.
                                                  if (!childOf<EnemyMake>(hub)) open();
                                                  tapMake();
                                              },
                                          .live = button});
    momenttest::expectBusyThenWorks(h, {.name = "creation",
                                        .ready =
                                            [&] {
                                                // A new start gives the busy check its own hub
                                                // instead of the one used for the failures above.
                                                start();
                                                open();
                                            },
                                        .act = tapMake,
                                        .path = "/enemy/make",
                                        .wayOut = button});
}

} // namespace
