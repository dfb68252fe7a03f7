/*
 * Drives the hub scene from outside: taps on its pictures, direct calls, store callbacks and
 * server replies go in, and the tests read back the shown screen, the dialogs, the sounds, the
 * requests and the shared QVDM data. Time moves only when a test advances it, so slides, retries
 * and the coin check are stepped to exact moments. QVDM outlives a single hub, so the loops that
 * build several hubs reset it first, then set the state a case needs, and mostly call start()
 * after that, because the hub reads part of it on entering. The purchase tests add the store's
 * side, where a lock stops the frames until an answer comes.
 */
#include "hub/MainScene.h"

#include <gtest/gtest.h>

#include "core/AlertView.h"
#include "core/QVDelegate.h"
#include "core/QVHttp.h"
#include "core/QVNatives.h"
#include "core/ZptUpdateDelegate.h"
#include "eng/Clock.h"
#include "eng/JavaNatives.h"
#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/testing/AllocationCounter.h"
#include "raid/EnemyEntry.h"
#include "startup/AppDelegate.h"
#include "startup/HomeLayer.h"
#include "support/AnswerKind.h"
#include "support/HubTestKit.h"
#include "support/ReplyTestKit.h"
#include "support/ScreenTestKit.h"

namespace {

using hubtest::okBody;

constexpr const char* kFailedSys = "{\"sys\":{\"m\":1}}"; // maintenance: the system check refuses

// A hub screen that is no button's own.
eng::Ptr<QVMainLayers> plainScreen(int id = QVMainLayers::kNoId, const char* title = "") {
    // With the default id no bar button takes this screen for its own, so a press leads away from
    // it. Tests that need the press ignored pass one of the buttons' own ids instead.
    eng::Ptr<QVMainLayers> layer(new QVMainLayers());
    layer->init();
    layer->setLayerID(id);
    layer->setTitle(title);
    return layer;
}

// The hub's dialogs, newest last.
std::vector<AlertView*> dialogs(const MainScene* hub) {
    // Only direct children of the hub are looked at, and a dialog that is still closing counts
    // until it is removed from the hub.
    std::vector<AlertView*> out;
    for (eng::Node* child : hub->getChildren())
        if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}

// The hub fixture supplies the running hub, the test harness and the request helpers; this class
// adds the dialogs' OK pictures and a title scene that counts its creations. A test sees that the
// hub went to the title by the counter, without building the real title screen.
class MainSceneTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    MainSceneTest() {
        hubtest::addFrame("sys.010.png", 200, 80); // the dialogs' OK
        hubtest::addFrame("sys.010_o.png", 200, 80);
        screentest::setTitle(&titleScene);
        // The counter is static, so it would carry over from the test before if it were not set
        // back here.
        titles = 0;
    }
    static eng::Ptr<eng::Scene> titleScene() {
        ++titles;
        return eng::Scene::create();
    }
    // Taps the OK of the newest dialog once its opening has ended.
    bool tapOk() {
        // A tap before the opening has ended would not count as a press on the OK, so the wait
        // comes first. The result is false when no OK picture could be tapped, which is why
        // callers assert on it.
        h.advance(0.35f);
        if (!h.tapPicture("sys.010.png")) return false;
        h.advance(0.2f); // the button's callback and the dialog's close run in later frames
        return true;
    }
    AlertView* lastDialog() const {
        std::vector<AlertView*> all = dialogs(hub);
        // Null when no dialog is up, so callers assert on the pointer before they read the
        // message.
        return all.empty() ? nullptr : all.back();
    }
    // Counts the effects played since the last audio clear(). The name is matched anywhere in the
    // file name, so "SE008" is enough without folder or ending.
    size_t sounds(const char* name) {
        size_t n = 0;
        for (const std::string& f : h.audio().files("playEffect"))
            if (f.find(name) != std::string::npos) ++n;
        return n;
    }
    bool tapBar(const char* frame) {
        // The result tells whether the picture was there to be tapped, not whether the hub
        // reacted: a press the hub ignores still gives true.
        bool tapped = h.tapPicture(frame);
        h.advance(0.3f); // the slides end
        return tapped;
    }
    // Static because titleScene is handed over as a plain function and has no fixture object to
    // count in.
    static inline int titles = 0;
};

// --- bottom bar ---

// The dungeon and raid buttons lead by the current beast's state; the away screen's id follows
// the state, so a second press does nothing where that id is the button's own.
TEST_F(MainSceneTest, BarRoutesByBeastState) {
    // The id decides what a second press does. In state 4 the dungeon button shows a screen with
    // id 91, which is not its own, so pressing again switches again; the raid button shows id 81,
    // which is its own, so pressing again does nothing.
    struct {
        int state; // -1: no current beast
        const char* frame;
        const char* kind;
        int id;
        bool againSwitches;
    } cases[] = {
        {0, "sys.003.png", "DungLayer", 20, false},     {0, "sys.004.png", "EnemyMain", 29, false},
        {1, "sys.003.png", "DungWait", 21, false},      {1, "sys.004.png", "VisitedLayer", 29, false},
        {2, "sys.003.png", "VisitedLayer", 20, false},  {2, "sys.004.png", "EnemyEntry", 29, false},
        {3, "sys.003.png", "VisitedLayer", 20, false},  {3, "sys.004.png", "PvpWaitLayer", 29, false},
        {4, "sys.003.png", "VisitedLayer", 91, true},   {4, "sys.004.png", "GvgDefense", 81, false},
        {5, "sys.003.png", "VisitedLayer", 91, true},   {5, "sys.004.png", "EnemyEntry", 81, false},
        {6, "sys.003.png", "VisitedLayer", 100, false}, {6, "sys.004.png", "VisitedLayer", 100, false},
        {9, "sys.003.png", "VisitedLayer", 91, true},   {9, "sys.004.png", "VisitedLayer", 91, true},
        {-1, "sys.003.png", "VisitedLayer", 91, true},  {-1, "sys.004.png", "VisitedLayer", 91, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.frame);
        // Each case needs fresh data: for state -1 no beast is set at all, and the beast of the
        // case before would otherwise still be the current one.
        QVDM::resetInstance();
        if (c.state >= 0) hubtest::setBeastState(c.state);
        start();
        ASSERT_TRUE(tapBar(c.frame));
        QVMainLayers* first = hub->getLayer();
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->kindName(), c.kind);
        EXPECT_EQ(hub->getLayerID(), c.id);
        EXPECT_EQ(first->getHub(), hub);
        ASSERT_TRUE(tapBar(c.frame));
        // Compares the screen objects, not their kinds or ids. In state 9 the second press
        // replaces one VisitedLayer by another with the same id 91, which only the pointer shows.
        EXPECT_EQ(hub->getLayer() != first, c.againSwitches);
    }
}

// During the tutorial only the home and dungeon buttons work, and at step 7 only home.
TEST_F(MainSceneTest, TutorialStepGuardsTheButtons) {
    struct {
        int step;
        bool home, dung, enemy, item, shop, menu;
    } cases[] = {
        {0, true, true, true, true, true, true},
        {1, true, true, false, false, false, false},
        {3, true, true, false, false, false, false},
        {7, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // Called directly: at step 3 the tutorial's talk lies over the bar.
        const std::pair<void (MainScene::*)(), bool> buttons[] = {{&MainScene::goHome, c.home},
                                                                  {&MainScene::goDung, c.dung},
                                                                  {&MainScene::goEnemy, c.enemy},
                                                                  {&MainScene::goItem, c.item},
                                                                  {&MainScene::goShop, c.shop}};
        int index = 0;
        for (const auto& [go, opens] : buttons) {
            SCOPED_TRACE(index++);
            QVDM::resetInstance();
            // With the beast in state 0 the dungeon and raid buttons both have a screen to open,
            // so a refusal in this table can come only from the tutorial step.
            hubtest::setBeastState(0);
            QVDM::sharedDM()->myTrial = c.step;
            start(plainScreen());
            // Sounds from building the hub must not count, since the check below expects exactly
            // one or none from this press.
            h.audio().clear();
            QVMainLayers* before = hub->getLayer();
            (hub->*go)();
            // The switch and the sound go together: a refused button leaves the same screen object
            // in place and is silent too.
            EXPECT_EQ(hub->getLayer() != before, opens);
            EXPECT_EQ(sounds("SE008"), opens ? 1u : 0u);
        }
        // The shop top's list request may still be out; the menu is asked of an idle hub.
        hub->setBusy(false);
        hub->hideMenu();
        hub->showMenu();
        EXPECT_EQ(h.byTagPath({MainScene::kMenuTag}) != nullptr, c.menu);
    }
}

TEST_F(MainSceneTest, DungeonButtonAtStepThreeRemovesTheTutorialHand) {
    hubtest::setBeastState(0);
    QVDM::sharedDM()->myTrial = 3;
    start(plainScreen());
    hub->showTutorialIcon({100, 100});
    // The hand must be there before the press, or its absence afterwards would prove nothing.
    ASSERT_NE(hub->getChildByTag(MainScene::kTutorialIconTag), nullptr);
    hub->goDung();
    EXPECT_EQ(hub->getChildByTag(MainScene::kTutorialIconTag), nullptr);
    EXPECT_STREQ(hub->getLayer()->kindName(), "DungLayer");
}

// A button does nothing, and plays nothing, while the hub is busy or its own screen shows.
TEST_F(MainSceneTest, ButtonsDoNothingWhileBusyOrOnTheirOwnScreen) {
    hubtest::setBeastState(0);
    start(plainScreen());
    hub->setBusy(true);
    QVMainLayers* before = hub->getLayer();
    h.audio().clear();
    for (const char* frame :
         {"sys.002.png", "sys.003.png", "sys.004.png", "sys.005.png", "sys.006.png", "sys.013.png"}) {
        SCOPED_TRACE(frame);
        // The tap must have found its picture; otherwise an unchanged screen could come from a
        // missed tap and not from the busy flag.
        ASSERT_TRUE(tapBar(frame));
        EXPECT_EQ(hub->getLayer(), before);
    }
    EXPECT_EQ(h.byTagPath({MainScene::kMenuTag}), nullptr);
    EXPECT_TRUE(h.audio().files("playEffect").empty());

    hub->setBusy(false);
    struct {
        const char* frame;
        int ownId;
    } own[] = {{"sys.002.png", 1},  {"sys.003.png", 20}, {"sys.003.png", 21}, {"sys.004.png", 29},
               {"sys.004.png", 81}, {"sys.005.png", 40}, {"sys.006.png", 50}};
    for (const auto& c : own) {
        SCOPED_TRACE(std::to_string(c.ownId));
        // The button goes by the id alone: a plain screen that carries id 20 is enough to make the
        // dungeon button idle. The dungeon and raid buttons each know two such ids, 20 and 21, and
        // 29 and 81.
        hub->changeLayerL(plainScreen(c.ownId));
        h.advance(0.3f);
        QVMainLayers* shown = hub->getLayer();
        // Cleared after the switch so that only the press that follows can leave a sound in the
        // list.
        h.audio().clear();
        ASSERT_TRUE(tapBar(c.frame));
        EXPECT_EQ(hub->getLayer(), shown);
        EXPECT_TRUE(h.audio().files("playEffect").empty());
    }
}

TEST_F(MainSceneTest, UnregisteredScreenIsNotSwitchedIn) {
    // An empty entry means the registry has nothing to build for the item button. The hub then
    // keeps its present screen, just as it does below when it is handed a null screen.
    ScreenRegistry::set(ScreenId::ItemLayer, {});
    start(plainScreen(0, "前"));
    QVMainLayers* before = hub->getLayer();
    ASSERT_TRUE(tapBar("sys.005.png"));
    EXPECT_EQ(hub->getLayer(), before);
    EXPECT_EQ(hub->titleText(), "ホーム"); // a hub built with a screen keeps the home title
    hub->changeLayerL(nullptr);
    EXPECT_EQ(hub->getLayer(), before);
}

// --- switching, title, background, popup ---

TEST_F(MainSceneTest, TwoQuickSwitchesSlideEachOutgoingScreenAway) {
    start();
    eng::Node* scene = h.stage();
    QVMainLayers* home = hub->getLayer();
    ASSERT_STREQ(home->kindName(), "HomeLayer");
    EXPECT_EQ(hub->titleLabel()->getString(), "ホーム");

    eng::Ptr<QVMainLayers> a = plainScreen(7, "A"), b = plainScreen(8, "B");
    hub->changeLayerL(a.get());
    EXPECT_EQ(hub->getLayerID(), 7); // at once
    // A switch to the left starts the new screen one width to the right, at 640, and slides it to
    // 0; changeLayerR starts it at -640.
    EXPECT_EQ(a->getPositionX(), 640);
    // Only 0.05 s pass, so the first slide is still under way when the second switch begins and
    // two screens are leaving at once.
    h.advance(0.05f);
    hub->changeLayerR(b.get());
    EXPECT_EQ(a->getTag(), MainScene::kLeavingLayerTag);
    EXPECT_EQ(a->getZOrder(), MainScene::kLeavingLayerTag);
    // Both leaving screens carry the leaving tag, so a lookup by kLayerTag can find only the
    // screen that came in last.
    EXPECT_EQ(home->getTag(), MainScene::kLeavingLayerTag); // still sliding out
    EXPECT_EQ(b->getPositionX(), -640);
    EXPECT_EQ(hub->titleLabel()->getString(), "B");
    h.advance(0.25f);
    EXPECT_EQ(b->getPositionX(), 0);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(scene->getChildByTag(MainScene::kLayerTag), b.get());
    // Counting every screen in the scene catches a leaving one that stayed attached, which the
    // lookup by tag would not show.
    size_t screens = 0;
    for (eng::Node* child : scene->getChildren())
        if (dynamic_cast<QVMainLayers*>(child)) ++screens;
    EXPECT_EQ(screens, 1u);

    hub->changeLayerL(plainScreen(9, "C"), false);
    // With false as the second argument the screen changes but the title does not: "B" stays
    // although the new screen is titled "C".
    EXPECT_EQ(hub->titleLabel()->getString(), "B");
}

TEST_F(MainSceneTest, TitleTextSetBeforeTheHubShowsIsTheLabelsText) {
    eng::Ptr<eng::Scene> scene = MainScene::scene(plainScreen(29, "幻獣討伐"));
    // The hub is fetched by its tag from a scene that is not running yet, because the text has to
    // be set before the hub is shown.
    auto* built = dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kHubTag));
    ASSERT_NE(built, nullptr);
    built->setTitleText("幻獣討伐");
    eng::director().runWithScene(eng::TransitionCrossFade::create(0.3f, scene));
    // Half a second covers the 0.3 s cross-fade, so the label is read after the hub has fully
    // entered.
    h.advance(0.5f);
    ASSERT_NE(built->titleLabel(), nullptr);
    EXPECT_EQ(built->titleLabel()->getString(), "幻獣討伐");
}

TEST_F(MainSceneTest, SwitchReturnsTheBackgroundAndClosesMenuAndPopup) {
    hubtest::addPicture("inn/bg.png", 640, 1136);
    start();
    eng::Node* scene = h.stage();
    hub->changeBackground("inn/bg.png");
    h.advance(0.2f);
    EXPECT_EQ(scene->getChildByTag(MainScene::kBackgroundTag)->shownPicture(), "inn/bg.png");
    hub->showMenu();
    hub->showPopup();
    ASSERT_NE(scene->getChildByTag(MainScene::kMenuTag), nullptr);
    ASSERT_NE(scene->getChildByTag(MainScene::kPopupTag), nullptr);
    h.advance(0.35f); // the menu cannot close in its first 0.3 s
    // Nothing here closes the menu or the popup or asks for the old background; this one switch
    // has to do all three.
    hub->changeLayerL(plainScreen(5));
    h.advance(0.5f); // the menu keeps its tag through its 0.45 s exit
    EXPECT_EQ(hub->backgroundName(), MainScene::kBackground);
    EXPECT_EQ(scene->getChildByTag(MainScene::kBackgroundTag)->shownPicture(), MainScene::kBackground);
    EXPECT_EQ(scene->getChildByTag(MainScene::kMenuTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(MainScene::kPopupTag), nullptr);
}

TEST_F(MainSceneTest, MoneyButtonTogglesThePopupWithTheValuesAtOpening) {
    eng::JsonDocument usr;
    // The two sums share one popup: m is shown in qv and p in Zpt, both with a comma at every
    // third digit, and the minus sign of p is kept.
    usr.parse("{\"m\":1234567,\"p\":-1500}");
    QVDM::sharedDM()->setUser(usr.root());
    start();
    ASSERT_TRUE(h.tapPicture("sys.028.png"));
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("1,234,567 qv"));
    EXPECT_TRUE(h.hasText("-1,500 Zpt"));
    // The popup takes its sums when it opens. A later change of the user's money leaves the open
    // text alone, so the old sum must still stand two frames later.
    QVDM::sharedDM()->user->m = 5;
    h.stepFrames(2);
    EXPECT_TRUE(h.hasText("1,234,567 qv"));
    ASSERT_TRUE(h.tapPicture("sys.028.png"));
    // The popup's tag is free in the same moment as the tap, while its texts are looked for only
    // 0.2 s later.
    EXPECT_EQ(h.stage()->getChildByTag(MainScene::kPopupTag), nullptr); // closed at once
    h.advance(0.2f);
    EXPECT_FALSE(h.hasText(" qv"));
    // One opening and one closing give each of the two sounds exactly once.
    EXPECT_EQ(sounds("SE009"), 1u);
    EXPECT_EQ(sounds("SE010"), 1u);
}

TEST_F(MainSceneTest, HubMusicFollowsTheEventKind) {
    struct {
        int ve;
        const char* music;
    } cases[] = {{0, "se/BG01.ogg"}, {3, "se/BG09.ogg"}, {4, "se/BG01.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ve);
        QVDM::resetInstance();
        // Set before start() because the hub chooses its music when it is built. Only kind 3 of
        // the three leads to another track.
        QVDM::sharedDM()->sysVe = c.ve;
        h.audio().clear();
        start();
        // The whole list is compared, so a second preload of any track would fail here as well.
        EXPECT_EQ(h.audio().files("preloadBackgroundMusic"), std::vector<std::string>{c.music});
        EXPECT_EQ(h.audio().currentMusic(), c.music);
        // bgmId is 1 in every case, so it does not tell which of the two tracks is playing.
        EXPECT_EQ(QVDM::sharedDM()->bgmId, 1);
        EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneHub);
    }
}

// --- lock ---

// While locked a tap shows the tap effect and reaches nothing below; a dialog shown during the
// lock still takes its OK.
TEST_F(MainSceneTest, LockSwallowsTouchesButNotLaterDialogs) {
    start(plainScreen());
    hub->setLock(true);
    // The lock also stops the director, so without the restart on the next line no frame would run
    // and neither the tap effect nor the dialog could be checked.
    EXPECT_FALSE(eng::director().isAnimating());
    eng::director().startAnimation(); // the frames of this test only
    QVMainLayers* before = hub->getLayer();
    // Tapped by position, since the touch has to land on whatever lies on top at the home button's
    // place, which is the lock.
    h.tap(QV::cpB(-256, -420)); // home
    h.advance(0.3f);
    EXPECT_EQ(hub->getLayer(), before);
    EXPECT_NE(h.findPicture("sys/100.png"), nullptr) << h.dump();

    bool ok = false;
    // The dialog is added after the lock was set, which is the order in which a purchase's
    // messages come up.
    AlertView::show(hub, "x", [&ok] { ok = true; });
    EXPECT_TRUE(tapOk());
    EXPECT_TRUE(ok);
    hub->setLock(false);
    EXPECT_TRUE(eng::director().isAnimating());
    ASSERT_TRUE(tapBar("sys.002.png"));
    EXPECT_STREQ(hub->getLayer()->kindName(), "HomeLayer");
}

// --- raid coins ---

// The coin count on a fake clock; a due interval switch applies before counting.
TEST_F(MainSceneTest, CoinCountAcrossIntervalSwitches) {
    // The check runs one second after the set-up, so 1 is added to ago. "Carry over": 1250 s at
    // 600 s each give 2 coins and leave 50 s, so 3 becomes 5 and coinUptime is now 50 s back. At
    // 599 s nothing is added, at 600 s one coin with no rest. "Switch then count": 700 s at the
    // new 300 s give 2 coins and leave 100; with the switch not yet due, the same 700 s at 600 s
    // give 1 coin and leave 100.
    struct {
        const char* name;
        int coin, interval, ago;    // coinUptime = now - ago
        int switchIn, nextInterval; // nextCoinTime = now + switchIn; no switch without an interval
        int coinAfter, agoAfter, intervalAfter; // one second later
    } cases[] = {
        {"carry over", 3, 600, 1249, 0, 0, 5, 50, 600},
        {"below one interval", 4, 600, 598, 0, 0, 4, 599, 600},
        {"at the interval", 4, 600, 599, 0, 0, 5, 0, 600},
        {"full", 5, 600, 5000, 0, 0, 5, 5001, 600},
        {"over full", 6, 600, 5000, 0, 0, 6, 5001, 600},
        {"interval 0", 0, 0, 5000, 0, 0, 0, 5001, 0},
        {"negative interval", 2, -60, 5000, 0, 0, 2, 5001, -60},
        // The switch to 300 s applies first and counts the whole time since coinUptime.
        {"switch then count", 0, 600, 699, 1, 300, 2, 100, 300},
        {"switch not yet due", 0, 600, 699, 5, 300, 1, 100, 600},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM* dm = QVDM::sharedDM();
        // All cases share one hub, so the clock and every coin field are set again each time. The
        // clock goes to a whole second, which makes the one-second step and the rests exact.
        h.clock().set(1767230000.0);
        const int now = QV::getTime();
        dm->coin = c.coin;
        dm->coinInterval = c.interval;
        dm->coinUptime = now - c.ago;
        // An entry left from the case before could switch the interval in the middle of this one.
        dm->futureCoins.clear();
        dm->nextCoinTime = 0;
        if (c.nextInterval) {
            dm->nextCoinTime = now + c.switchIn;
            dm->nextCoinInterval = c.nextInterval;
            // The table is keyed by the time of the switch, and nextCoinTime with nextCoinInterval
            // repeats its earliest entry, so all three must agree.
            dm->futureCoins[dm->nextCoinTime] = c.nextInterval;
        }
        h.clock().advance(1);
        hub->checkCoin();
        EXPECT_EQ(dm->coin, c.coinAfter);
        // coinUptime moves on by whole intervals only, so the seconds towards the next coin are
        // kept. With 5 coins or more, or an interval of 0 or less, it does not move at all.
        EXPECT_EQ(dm->coinUptime, now + 1 - c.agoAfter);
        EXPECT_EQ(dm->coinInterval, c.intervalAfter);
        // After a switch that was the last in the table, nextCoinTime goes back to 0, which stands
        // for no further switch.
        EXPECT_EQ(dm->nextCoinTime, c.switchIn == 1 ? 0 : dm->nextCoinTime);
    }
}

TEST_F(MainSceneTest, CoinCheckRunsOnceASecondWhileTheHubShows) {
    start();
    QVDM* dm = QVDM::sharedDM();
    dm->coin = 0;
    dm->coinInterval = 10;
    // 35 s at 10 s a coin make 3 coins, and the second that passes before the check does not
    // change that.
    dm->coinUptime = QV::getTime() - 35;
    h.advance(0.5f);
    // Half a second in, no check has run yet; 0.7 s later the first one has, and it updates the
    // icon along with the count.
    EXPECT_EQ(dm->coin, 0);
    h.advance(0.7f);
    EXPECT_EQ(dm->coin, 3);
    EXPECT_EQ(hub->getChildByTag(MainScene::kCoinIconTag)->shownPicture(), "sys.114.png");
}

TEST_F(MainSceneTest, FutureTableSwitchesInTurn) {
    start();
    QVDM* dm = QVDM::sharedDM();
    const int t0 = QV::getTime();
    dm->coin = 5; // no counting: only the switches
    dm->coinInterval = 600;
    eng::JsonDocument doc;
    doc.parse("{\"future_coins\":[{\"enable_time\":" + std::to_string(t0 + 10) + ",\"coin_interval\":300}," +
              "{\"enable_time\":" + std::to_string(t0 + 20) + ",\"coin_interval\":120}]}");
    dm->setFutureCoins(doc.root());
    ASSERT_EQ(dm->nextCoinTime, t0 + 10);
    // One second past the first switch: its interval is now in force and the second entry has
    // moved up as the next one. Ten seconds later that one is used up too, and nextCoinTime is 0.
    h.advance(11);
    EXPECT_EQ(dm->coinInterval, 300);
    EXPECT_EQ(dm->nextCoinTime, t0 + 20);
    h.advance(10);
    EXPECT_EQ(dm->coinInterval, 120);
    EXPECT_EQ(dm->nextCoinTime, 0);
}

TEST_F(MainSceneTest, CoinIconShowsTheCoinsHeld) {
    // The frame number is 111 plus the coins, with the coins held between 0 and 5 for the picture:
    // 3 gives 114, 6 gives 116 like 5, and -2 gives 111 like 0.
    struct {
        int coin;
        const char* frame;
    } cases[] = {{0, "sys.111.png"}, {1, "sys.112.png"}, {3, "sys.114.png"},
                 {5, "sys.116.png"}, {6, "sys.116.png"}, {-2, "sys.111.png"}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coin);
        eng::JsonDocument doc;
        doc.parse("{\"coin\":" + std::to_string(c.coin) + "}");
        // The call takes the coins from the reply into QVDM and draws the icon in one go, so it
        // works on any reply that carries these keys.
        hub->setCoinIcon(doc.root());
        eng::Node* icon = hub->getChildByTag(MainScene::kCoinIconTag);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->shownPicture(), c.frame);
    }
    // Missing keys keep their values.
    QVDM::sharedDM()->coinInterval = 450;
    eng::JsonDocument doc;
    doc.parse("{\"coin\":2,\"coin_uptime\":77}");
    hub->setCoinIcon(doc.root());
    EXPECT_EQ(QVDM::sharedDM()->coinUptime, 77);
    EXPECT_EQ(QVDM::sharedDM()->coinInterval, 450);
}

// A refresh refused by the system check is asked again 0.5 s later, five times; the sixth
// refusal shows the resume-failure message, whose OK leads to the title.
TEST_F(MainSceneTest, FiveFailedRefreshesLeadToTheTitle) {
    start();
    hub->fetchCoin();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(answer("/enemy/coin", kFailedSys));
        // The busy flag is given back at each refusal and not held through the half second of
        // waiting.
        EXPECT_FALSE(hub->isBusy());
        EXPECT_EQ(titles, 0);
        if (i < 5) {
            EXPECT_EQ(hub->coinRetryCount(), i + 1);
            h.advance(0.4f);
            // Checked at 0.4 s and again at 0.55 s, which brackets the 0.5 s delay from both
            // sides.
            EXPECT_EQ(pending("/enemy/coin"), nullptr);
            h.advance(0.15f);
            ASSERT_NE(pending("/enemy/coin"), nullptr);
        }
    }
    size_t refreshes = 0;
    for (const auto& r : h.http().requests()) refreshes += r.url.ends_with("/enemy/coin");
    // Six in all: the first request and five repeats.
    EXPECT_EQ(refreshes, 6u);
    AlertView* alert = lastDialog();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), MainScene::kMsgResumeFailed);
    // This message has a depth of its own, while its tag is the one the other dialogs use.
    EXPECT_EQ(alert->getZOrder(), MainScene::kResumeFailureDepth);
    EXPECT_EQ(alert->getTag(), MainScene::kDialogDepth);
    h.advance(1);
    // The sixth refusal ends the series: no further request goes out while the message waits for
    // its OK.
    EXPECT_EQ(pending("/enemy/coin"), nullptr);
    ASSERT_TRUE(tapOk());
    EXPECT_EQ(titles, 1);
}

TEST_F(MainSceneTest, RefreshSuccessResetsTheRetriesAndTakesTheCoins) {
    start();
    hub->fetchCoin();
    ASSERT_TRUE(hub->isBusy());
    ASSERT_TRUE(answer("/enemy/coin", kFailedSys));
    EXPECT_EQ(hub->coinRetryCount(), 1);
    // Lets the repeat go out, so the success below answers the second request and not the first.
    h.advance(0.55f);
    const int t = QV::getTime();
    ASSERT_TRUE(
        answer("/enemy/coin", okBody("\"token\":\"t2\",\"coin\":2,\"coin_uptime\":" + std::to_string(t) +
                                     ",\"coin_interval\":900,\"future_coins\":[{\"enable_time\":" +
                                     std::to_string(t + 50) + ",\"coin_interval\":60}]")));
    QVDM* dm = QVDM::sharedDM();
    // A success sets the counter back, so a later series of refusals has all five repeats again.
    EXPECT_EQ(hub->coinRetryCount(), 0);
    EXPECT_EQ(dm->coin, 2);
    EXPECT_EQ(dm->coinInterval, 900);
    EXPECT_EQ(dm->nextCoinTime, t + 50);
    EXPECT_EQ(dm->token, "t2");
    // The icon follows the reply at once, without waiting for the next coin check: 2 coins give
    // frame 113.
    EXPECT_EQ(hub->getChildByTag(MainScene::kCoinIconTag)->shownPicture(), "sys.113.png");
    h.advance(1);
    EXPECT_EQ(pending("/enemy/coin"), nullptr);
}

TEST_F(MainSceneTest, RefreshWithoutReplyShowsTheErrorAndIsNotRetried) {
    start();
    QVDM::sharedDM()->coin = 3;
    hub->fetchCoin();
    // A missing reply is handled apart from a refused system check: the player gets the connection
    // message, and neither the counter nor the coins change.
    ASSERT_TRUE(answerNoBody("/enemy/coin"));
    ASSERT_NE(lastDialog(), nullptr);
    EXPECT_EQ(lastDialog()->message(), QVHttp::kMsgConnection);
    hub->fetchCoin();
    h.http().answerGarbage(pending("/enemy/coin")->id);
    h.stepFrames(1);
    // The second failure, an unreadable reply, leaves one dialog on the hub and not two.
    EXPECT_EQ(dialogs(hub).size(), 1u);
    h.advance(1);
    EXPECT_EQ(pending("/enemy/coin"), nullptr);
    EXPECT_EQ(hub->coinRetryCount(), 0);
    EXPECT_EQ(QVDM::sharedDM()->coin, 3);
}

// The refresh waits for another screen's request instead of clearing its busy flag.
TEST_F(MainSceneTest, RefreshWaitsWhileTheHubIsBusy) {
    start();
    hub->setBusy(true);
    // The call is not dropped while the flag is held: once the flag is free the request goes out
    // within 0.5 s, with no second call to fetchCoin. The flag stays the other request's own until
    // then.
    hub->fetchCoin();
    h.advance(1);
    EXPECT_EQ(pending("/enemy/coin"), nullptr);
    EXPECT_TRUE(hub->isBusy());
    hub->setBusy(false);
    h.advance(0.5f);
    EXPECT_NE(pending("/enemy/coin"), nullptr);
}

// A chat link opens its raid room after a successful refresh with the beast at home; elsewhere
// the away screen shows and the link waits; in a raid room nothing happens.
TEST_F(MainSceneTest, ChatLinkOpensTheRoomOnceTheRefreshSucceeds) {
    // -1 means that no room is waiting any more, so only the first case uses the link up. Tutorial
    // step 2 holds it back even with the beast in state 0, and in state 2 the home screen stays.
    struct {
        int state, trial;
        const char* kind;
        int pendingAfter;
    } cases[] = {
        {0, 0, "EnemyEntry", -1},
        {1, 0, "VisitedLayer", 42},
        {2, 0, "HomeLayer", 42},
        {0, 2, "HomeLayer", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.trial));
        QVDM::resetInstance();
        hubtest::setBeastState(c.state);
        QVDM::sharedDM()->myTrial = c.trial;
        start();
        hub->setPendingRoomId(42);
        hub->fetchCoin();
        // The link is acted on when the reply arrives. Setting the room id and sending the refresh
        // do not open anything by themselves.
        ASSERT_TRUE(answer("/enemy/coin", okBody("\"coin\":1")));
        h.advance(0.3f);
        EXPECT_STREQ(hub->getLayer()->kindName(), c.kind);
        EXPECT_EQ(hub->pendingRoomId(), c.pendingAfter);
        EXPECT_EQ(hub->titleText(), c.state == 1 ? "" : "ホーム"); // the room keeps the title
        if (auto* room = dynamic_cast<EnemyEntry*>(hub->getLayer())) {
            EXPECT_EQ(room->getRoomId(), 42);
        }
    }
}

TEST_F(MainSceneTest, ChatLinkWaitsForTheBeastToComeHome) {
    hubtest::setBeastState(1);
    start();
    hub->setPendingRoomId(7);
    // Two refreshes in a row show that the link is not used up by leading to the away screen.
    for (int i = 0; i < 2; ++i) {
        hub->fetchCoin();
        ASSERT_TRUE(answer("/enemy/coin", okBody("")));
        EXPECT_STREQ(hub->getLayer()->kindName(), "VisitedLayer");
    }
    // Only the data changes here. The hub notices it at the next successful refresh and opens the
    // room then.
    QVDM::sharedDM()->mob->s = 0;
    hub->fetchCoin();
    ASSERT_TRUE(answer("/enemy/coin", okBody("")));
    EXPECT_STREQ(hub->getLayer()->kindName(), "EnemyEntry");
    EXPECT_EQ(hub->pendingRoomId(), -1);
}

// --- day change ---

TEST_F(MainSceneTest, DayChangeMessageLeadsToTheTitle) {
    start();
    hub->goDayOut();
    AlertView* alert = lastDialog();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), MainScene::kMsgDayChanged);
    EXPECT_EQ(alert->getZOrder(), MainScene::kDialogDepth);
    // Showing the message does not leave the hub yet; the title is built only after the OK.
    EXPECT_EQ(titles, 0);
    ASSERT_TRUE(tapOk());
    EXPECT_EQ(titles, 1);
}

// Back from the background on a new day: the day message, and the coins are refreshed.
TEST_F(MainSceneTest, ReturnOnANewDayShowsTheMessageAndRefreshes) {
    AppDelegate app;
    start();
    QV::checkDate();
    app.applicationDidEnterBackground();
    // 86400 s is one full day, so the date differs on return while the time of day is the same.
    h.clock().advance(86400);
    app.applicationWillEnterForeground();
    h.advance(0.15f);
    ASSERT_NE(lastDialog(), nullptr);
    EXPECT_EQ(lastDialog()->message(), MainScene::kMsgDayChanged);
    // The message does not hold back the refresh: both are there together, and the reply is still
    // taken while the dialog is up.
    EXPECT_NE(pending("/enemy/coin"), nullptr);
    ASSERT_TRUE(answer("/enemy/coin", okBody("\"coin\":4")));
    EXPECT_EQ(QVDM::sharedDM()->coin, 4);
}

// --- point purchase ---

class Listener : public ZptUpdateDelegate {
  public:
    void zptUpdateEvent() override { ++told; }
    int told = 0;
};

// Plays the store's part around a running hub. The native callbacks are registered as in the app,
// so an answer travels the same way to the delegate and the hub, and the account code and token
// are set because the receipt's request carries them.
class PurchaseTest : public MainSceneTest {
  protected:
    PurchaseTest() {
        QVNatives::registerAll();
        eng::UserDefault::getInstance().setStringForKey("QV_AUTH_CODE", "acct");
        QVDM::sharedDM()->token = "tok";
        QVDM::sharedDM()->zptDelegate = &listener;
        // A plain screen sends no requests of its own, which lets the tests count requests and
        // expect only the purchase's.
        start(plainScreen());
    }
    // The registered callbacks live outside the fixture, so they are removed before the next test.
    ~PurchaseTest() override { eng::JavaNatives::clear(); }
    // The shop's purchase; the store's sheet sends the app away until it answers.
    void buy() {
        hub->startPurchase("pack.1");
        ASSERT_TRUE(hub->isLocked());
        // The stopped director is how the tests know the app as being away, so a test that needs
        // frames afterwards has to get them started again.
        ASSERT_FALSE(eng::director().isAnimating());
    }
    void storeAnswers(const char* native, std::vector<std::string> args) {
        eng::JavaNatives::deliver(native, std::move(args));
    }
    void comeBack() {
        // The return of the app starts the frames again. After a store failure nothing else in the
        // test does, and its dialog could not come up without them.
        eng::director().startAnimation();
        h.stepFrames(1);
    }
    bool hasOverlay() const { return hub->getChildByTag(QV::kLoadingTag) != nullptr; }

    // Receives the store's answers and keeps those receipts that find no hub to post them.
    QVDelegate delegate;
    Listener listener;
};

TEST_F(PurchaseTest, StartLocksAndAsksTheStore) {
    buy();
    EXPECT_TRUE(hasOverlay());
    ASSERT_EQ(h.java().count("startPurchase"), 1u);
    // While the first purchase is open a second one is ignored and not queued: the store is asked
    // once.
    hub->startPurchase("pack.2"); // one at a time
    EXPECT_EQ(h.java().count("startPurchase"), 1u);
}

// The receipt goes out unchanged, field by field; "ZPT_OK" stores the user, tells the
// listener, thanks the player and unlocks.
TEST_F(PurchaseTest, SuccessCreditsThePointsAndUnlocks) {
    buy();
    // Both values contain characters that have a meaning in a form body, so any escaping or
    // splitting on the way would show in the request.
    storeAnswers(QVNatives::kPurchaseSuccess, {"r&1+x", "s+2="});
    ASSERT_TRUE(eng::director().isAnimating()); // the receipt's reply must arrive
    const eng::FakeHttpClient::Request* r = pending("/zpt/android");
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->body.find("&code=acct&token=tok&receipt=r&1+x&sign=s+2="), std::string::npos) << r->body;
    // A find from position 0 backwards matches only at the start, so key must be the first field.
    EXPECT_EQ(r->body.rfind("key=", 0), 0u);
    // The receipt does not use the busy flag; the lock alone keeps the player from acting
    // meanwhile.
    EXPECT_FALSE(hub->isBusy());
    ASSERT_TRUE(answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"token\":\"tok2\",\"usr\":{\"p\":900}}"));
    EXPECT_EQ(QVDM::sharedDM()->user->p, 900);
    EXPECT_EQ(QVDM::sharedDM()->token, "tok2");
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(sounds("SE017"), 1u);
    ASSERT_NE(lastDialog(), nullptr);
    EXPECT_EQ(lastDialog()->message(), MainScene::kMsgPurchaseThanks);
    EXPECT_FALSE(hub->isLocked());
    EXPECT_TRUE(eng::director().isAnimating());
    h.advance(0.3f);
    // The lock goes with the reply, but the loading overlay is only expected to be gone 0.3 s
    // later.
    EXPECT_FALSE(hasOverlay());
}

// No body or an unreadable one, and any code but "ZPT_OK": the matching dialog, whose OK sends
// the same receipt again, locked all along.
TEST_F(PurchaseTest, ReceiptIsSentAgainUntilTheServerTakesIt) {
    buy();
    storeAnswers(QVNatives::kPurchaseSuccess, {"rcpt", "sig"});
    // The whole body is copied to compare each repeat with it, so the token and the other fields
    // must stay the same along with the receipt.
    const std::string first = pending("/zpt/android")->body;
    using enum testsupport::AnswerKind;
    struct {
        const char* name;
        testsupport::AnswerKind kind;
        const char* body;
        const char* message;
    } failures[] = {
        {"no body", NoBody, "", MainScene::kMsgReceiptNoReply},
        {"garbage", Garbage, "", MainScene::kMsgReceiptNoReply},
        {"wrong code", Body, "{\"ret\":\"ZPT_NG\"}", MainScene::kMsgReceiptRefused},
        {"no code", Body, "{}", MainScene::kMsgReceiptRefused},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        const eng::FakeHttpClient::Request* r = pending("/zpt/android");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->body, first);
        testsupport::answerAs(h.http(), r->id, f.kind, f.body);
        h.stepFrames(1);
        ASSERT_NE(lastDialog(), nullptr);
        EXPECT_EQ(lastDialog()->message(), f.message);
        EXPECT_TRUE(hub->isLocked());
        EXPECT_TRUE(hasOverlay());
        // Nothing is sent again by itself: the next request exists only after the OK at the end of
        // the loop.
        EXPECT_EQ(pending("/zpt/android"), nullptr);
        ASSERT_TRUE(tapOk());
    }
    ASSERT_TRUE(answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"usr\":{\"p\":5}}"));
    EXPECT_FALSE(hub->isLocked());
    EXPECT_EQ(listener.told, 1);
    // Four failed posts and the one that was accepted.
    EXPECT_EQ(h.http().requests().size(), 5u);
}

// Store successes that come while a receipt is out wait their turn: each paid receipt is posted,
// oldest first, and the hub stays locked until the last is credited.
TEST_F(PurchaseTest, ReceiptsThatComeWhileOneIsOutAreEachPosted) {
    buy();
    // All three answers arrive before any reply, so the first is posted and the other two have to
    // wait in the queue.
    storeAnswers(QVNatives::kPurchaseSuccess, {"first", "s1"});
    storeAnswers(QVNatives::kPurchaseSuccess, {"second", "s2"});
    storeAnswers(QVNatives::kPurchaseSuccess, {"third", "s3"});
    const char* order[] = {"receipt=first&sign=s1", "receipt=second&sign=s2", "receipt=third&sign=s3"};
    int points = 100;
    for (const char* expected : order) {
        SCOPED_TRACE(expected);
        // One request at a time: the next receipt goes out only when the reply to the one before
        // has been taken.
        ASSERT_EQ(h.http().pending().size(), 1u);
        const eng::FakeHttpClient::Request* r = pending("/zpt/android");
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->body.find(expected), std::string::npos) << r->body;
        EXPECT_TRUE(hub->isLocked());
        // The sums grow by 100, giving 200, 300 and 400, so each reply can be told apart in the
        // user's points.
        points += 100;
        ASSERT_TRUE(
            answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"usr\":{\"p\":" + std::to_string(points) + "}}"));
        EXPECT_EQ(QVDM::sharedDM()->user->p, points);
    }
    EXPECT_EQ(pending("/zpt/android"), nullptr);
    // The listener is told once for each credited receipt, not once for the whole queue.
    EXPECT_EQ(listener.told, 3);
    EXPECT_FALSE(hub->isLocked());
}

// A second receipt that comes while the first one's error dialog is up is posted after it.
TEST_F(PurchaseTest, AReceiptThatFailsIsPostedAgainBeforeTheNextOne) {
    buy();
    storeAnswers(QVNatives::kPurchaseSuccess, {"first", "s1"});
    ASSERT_TRUE(answerNoBody("/zpt/android"));
    // No OK is tapped in this test. The arrival of the second receipt sends the waiting first one
    // out again, and the second goes behind it.
    storeAnswers(QVNatives::kPurchaseSuccess, {"second", "s2"});
    h.stepFrames(1);
    const eng::FakeHttpClient::Request* r = pending("/zpt/android");
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->body.find("receipt=first"), std::string::npos) << r->body;
    ASSERT_TRUE(answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"usr\":{\"p\":1}}"));
    r = pending("/zpt/android");
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->body.find("receipt=second"), std::string::npos) << r->body;
    ASSERT_TRUE(answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"usr\":{\"p\":2}}"));
    EXPECT_FALSE(hub->isLocked());
}

TEST_F(PurchaseTest, StoreFailureUnlocksWithItsMessage) {
    struct {
        const char* native;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {QVNatives::kPurchaseFailed, {}, MainScene::kMsgPurchaseFailed},
        {QVNatives::kPurchaseFailedWithMessage, {"残高不足"}, "残高不足"},
        {QVNatives::kPurchaseFailedWithMessage, {""}, MainScene::kMsgPurchaseFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each round buys anew, which works only because the failure before has unlocked the hub.
        buy();
        storeAnswers(c.native, c.args);
        comeBack();
        h.advance(0.15f);
        ASSERT_NE(lastDialog(), nullptr);
        EXPECT_EQ(lastDialog()->message(), c.message);
        EXPECT_FALSE(hub->isLocked());
        // A failed purchase has no receipt, so the server is not asked and the listener hears
        // nothing.
        EXPECT_TRUE(h.http().requests().empty());
        EXPECT_EQ(listener.told, 0);
        ASSERT_TRUE(tapOk());
    }
}

// A purchase that the store reported while no hub ran is posted by the next hub.
TEST_F(PurchaseTest, KeptPurchaseIsPostedByTheNextHub) {
    eng::director().replaceScene(eng::Scene::create());
    h.stepFrames(2);
    // The empty scene does not set this itself, so the test marks that no hub is running.
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    storeAnswers(QVNatives::kPurchaseSuccess, {"kept", "sg"});
    EXPECT_TRUE(delegate.hasKeptPurchase());
    start();
    h.stepFrames(1);
    const eng::FakeHttpClient::Request* r = pending("/zpt/android");
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->body.find("receipt=kept&sign=sg"), std::string::npos);
    // No purchase was started on this hub; taking over a kept receipt locks it just the same until
    // the credit comes.
    EXPECT_TRUE(hub->isLocked());
    ASSERT_TRUE(answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"usr\":{\"p\":1}}"));
    EXPECT_FALSE(hub->isLocked());
}

// A receipt whose reply finds the hub gone is kept, not lost.
TEST_F(PurchaseTest, ReceiptRefusedAfterTheHubLeftIsKept) {
    buy();
    storeAnswers(QVNatives::kPurchaseSuccess, {"late", "sg"});
    // The hub goes while its request is still out, so the failing reply has no hub left that could
    // show a dialog and send again.
    eng::director().replaceScene(eng::Scene::create());
    h.stepFrames(2);
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    ASSERT_TRUE(answerNoBody("/zpt/android"));
    EXPECT_TRUE(delegate.hasKeptPurchase());
}

// Receipts queued behind one whose reply finds the hub gone are all kept, and the next hub posts
// each of them.
TEST_F(PurchaseTest, EveryQueuedReceiptOutlivesTheHub) {
    buy();
    storeAnswers(QVNatives::kPurchaseSuccess, {"one", "s1"});
    // Only the first receipt has been posted at this point; the second exists nowhere but in the
    // queue, and would be lost with the hub if it were not handed over too.
    storeAnswers(QVNatives::kPurchaseSuccess, {"two", "s2"});
    eng::director().replaceScene(eng::Scene::create());
    h.stepFrames(2);
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    ASSERT_TRUE(answerNoBody("/zpt/android"));
    EXPECT_TRUE(delegate.hasKeptPurchase());
    start();
    h.stepFrames(1);
    // The new hub keeps the old order and posts the second only after the first has been credited.
    for (const char* receipt : {"receipt=one", "receipt=two"}) {
        const eng::FakeHttpClient::Request* r = pending("/zpt/android");
        ASSERT_NE(r, nullptr) << receipt;
        EXPECT_NE(r->body.find(receipt), std::string::npos) << r->body;
        ASSERT_TRUE(answer("/zpt/android", "{\"ret\":\"ZPT_OK\",\"usr\":{\"p\":1}}"));
    }
    EXPECT_FALSE(hub->isLocked());
    EXPECT_FALSE(delegate.hasKeptPurchase());
}

} // namespace

namespace {

// Once the home screen has entered and its requests are answered, the hub's frames (the coin
// check once a second included) allocate nothing while the coin count stays the same.
TEST_F(MainSceneTest, SteadyHubFramesAllocateNothing) {
    // At 5 coins the count stands still, so the checks have nothing new to store or draw during
    // the measured time.
    QVDM::sharedDM()->coin = 5;
    start();
    h.advance(3); // slides, fades and the first coin checks settle
    eng::test::AllocationScope allocations;
    // The scope counts from where it is declared, and five seconds take in several coin checks
    // besides the plain frames.
    h.advance(5);
    EXPECT_EQ(allocations.count(), 0);
}

// The three steps run in order: the refresh goes out, an empty scene replaces the hub, then the
// good reply arrives. The 4 coins in it must not be taken, so the count set before the request, 1,
// has to stand.
TEST_F(MainSceneTest, CoinRefreshAnsweredAfterTheHubHasLeft) {
    replytest::expectNothingAfterLeaving(h, {.path = "/enemy/coin",
                                             .body = okBody("\"coin\":4"),
                                             .send =
                                                 [&] {
                                                     start();
                                                     QVDM::sharedDM()->coin = 1;
                                                     hub->fetchCoin();
                                                 },
                                             .leave = [&] { h.run(eng::Scene::create()); },
                                             .check = [] { EXPECT_EQ(QVDM::sharedDM()->coin, 1); }});
    // The late reply must not lead to the title either.
    EXPECT_EQ(titles, 0);
}

} // namespace
