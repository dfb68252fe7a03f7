// The tutorial script: which segment a layer starts at, and one walk through every segment by
// taps, asserting its texts in order, its pointing hands, the exploration shortcut it sends and
// the tutorial steps it writes.
#include "core/TutorialLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHub.h"
#include "core/TalkLayer.h"
#include "dungeon/DungWait.h"
#include "eng/FakeHttpClient.h"
#include "eng/Scene.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"

namespace {

// A hub that records where it is asked to show its tutorial hand.
class TutorialHub : public eng::Layer, public QVHub {
  public:
    static eng::Ptr<TutorialHub> create() {
        eng::Ptr<TutorialHub> hub(new TutorialHub());
        return hub->init() ? hub : nullptr;
    }
    eng::Node* hubNode() override { return this; }
    bool isBusy() const override { return busy; }
    void setBusy(bool b) override { busy = b; }
    eng::Node* getLayer() const override { return layer.get(); }
    int getLayerID() const override { return layerId; }
    void finishPurchaseSuccess(const std::string&, const std::string&) override {}
    void finishPurchaseFailed() override {}
    void finishPurchaseFailedWithMessage() override {}
    void setPurchaseFailureMessage(std::string) override {}
    void setPushInfo(std::string_view) override {}
    void setPendingRoomId(int) override {}
    void goDayOut() override {}
    void fetchCoin() override {}
    void showTutorialIcon(eng::Vec2 point) override { hands.push_back(point); }

    bool busy = false;
    int layerId = 1;
    eng::Ptr<eng::Node> layer;
    std::vector<eng::Vec2> hands;
};

constexpr const char* kHand = "<the talk's hand>";

class TutorialLayerTest : public ::testing::Test {
  protected:
    TutorialLayerTest() {
        for (const char* p : {"tlk/012.png", "tlk/013.png", "tlk/011.png", "sys/101.png"})
            widgettest::addPicture(p, 100, 100);
        widgettest::addPicture("tlk/010.png", 153, 87);
        widgettest::addPicture("sys/000.png", 2304, 256);
        scene = eng::Scene::create();
        hub = TutorialHub::create();
        scene->addChild(hub.get(), 0, QVHub::kHubTag);
        QVDM::sharedDM()->sceneKind = QVDM::kSceneHub;
        QVDM::sharedDM()->token = "tok";
        h.run(scene.get());
    }

    eng::Ptr<TutorialLayer> open(int trial, int preset, eng::Node* parent = nullptr, bool withHub = true) {
        QVDM::sharedDM()->setMyTrial(trial);
        eng::Ptr<TutorialLayer> layer = TutorialLayer::create();
        layer->hubScene = withHub ? hub.get() : nullptr;
        layer->presetStep = preset;
        (parent ? parent : hub.get())->addChild(layer.get(), TutorialLayer::kDepth, TutorialLayer::kDepth);
        h.stepFrames(1);
        return layer;
    }
    static TalkLayer* talkOf(TutorialLayer* layer) {
        return dynamic_cast<TalkLayer*>(layer->getChildByTag(TutorialLayer::kTalkTag));
    }
    static std::string shownText(TutorialLayer* layer) {
        TalkLayer* talk = talkOf(layer);
        eng::Node* balloon = talk ? talk->getChildByTag(TalkLayer::kBalloonTag) : nullptr;
        if (!balloon) return {};
        for (eng::Node* n : balloon->getChildren())
            if (!n->shownText().empty()) return std::string(n->shownText());
        return {};
    }
    // Waits out the talk's 0.4 s and taps.
    void next() {
        h.advance(TalkLayer::kReadyDelay);
        h.tap(10, 10);
    }
    static int storedTrial() { return eng::UserDefault::getInstance().getIntegerForKey("QV_AUTH_TRIAL", -1); }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<TutorialHub> hub;
};

TEST_F(TutorialLayerTest, StartStepTable) {
    struct Case {
        int trial, preset, start;
        const char* firstText;
    };
    const Case cases[] = {
        {3, 0, 0, "遅かったわね\n「ぽんすけ」さん。"},
        {3, 150, 150, "あら、お久しぶりね。"},
        {4, 150, 6, "ちゃんとできたわね。"},
        {5, 101, 20, "「ダンジョン」から帰ってくると"},
        {6, 0, 30, "あなたの幻獣をタップすると"},
        {7, 111, 40, "ここが「ステータス」画面よ。"},
        {8, 0, 50, "あ。そうそう、"},
        {9, 101, 60, "無事に「変化」できたわね。"},
        {0, 101, 101, "いいモノを手にいれたようね。"},
        {0, 111, 111, "なんだかすごくお久しぶりね。"},
        {0, 0, 0, "遅かったわね"},
        {2, -5, 0, "遅かったわね"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trial " << c.trial << " preset " << c.preset);
        EXPECT_EQ(TutorialLayer::startStepFor(c.trial, c.preset), c.start);
        eng::Ptr<TutorialLayer> layer = open(c.trial, c.preset);
        EXPECT_EQ(layer->scriptStep(), c.start + 1);
        EXPECT_NE(shownText(layer.get()).find(c.firstText), std::string::npos) << shownText(layer.get());
        layer->removeFromParent();
    }
}

struct Segment {
    const char* name;
    int trialBefore, preset;
    std::vector<const char*> texts; // a distinctive part of each text in order, or kHand
    int trialAfter;
    std::vector<eng::Vec2> hubHands;
    bool sendsShortcut;
};

// Every segment from its first text to its close, the way the player taps through it.
TEST_F(TutorialLayerTest, WalkThroughEverySegment) {
    const Segment segments[] = {
        {"arrival",
         3,
         0,
         {"遅かったわね", "蒼角紀行２の世界よ", "先に「ダンジョン」の", "「ダンジョン」アイコンを"},
         3,
         {QV::cpB(-15, -310)},
         false},
        {"first exploration",
         4,
         0,
         {"鰹節をあげるわ", "本当は探索が終了するまで", "すぐに帰ってこさせて", "覚えておいて。",
          "いくわよ...", "えいっ"},
         5,
         {},
         true},
        {"after the first result",
         5,
         0,
         {"アイテムや経験値が手に入るわ", "「変化」について説明するわ", "...。", "ほら、早く！"},
         6,
         {},
         false},
        {"home", 6, 0, {"ステータス画面が表示されるわ", "やってみて。"}, 7, {}, false},
        {"status",
         7,
         0,
         {"「ステータス」画面よ", "ステータスを上げる", "変化アイテムが", "「変化」は絶対",
          "「変化」ボタンがあるわ"},
         7,
         {QV::cpB(100, -290)},
         false},
        {"transformation list", 8, 0, {"前の幻獣には戻れないから", "じっくり考えてね"}, 8, {}, false},
        {"after the first transformation",
         9,
         0,
         {"無事に「変化」できたわね", "強く育てて", "ひとまずお別れね", "気楽に頑張りなさい。"},
         0,
         {},
         false},
        {"grade 2",
         0,
         101,
         {"いいモノを手にいれた", "少し成長したわね", "Gradeが 2 になった", "マーケットにアイテムを出品",
          "トレードショップが増えたり", "アイテムをプレゼントできる", "ほかにもいろんなことが",
          "常夏のビーチ"},
         0,
         {},
         false},
        {"a second beast",
         0,
         111,
         {"すごくお久しぶりね", "元気だったかしら", "仲間を増やしたのね", "楽しみだわ", "やがて訪れる大舞台",
          "...。\n", "もち上げるのも", "鰹節狩りで忙しい"},
         0,
         {},
         false},
        {"the inn",
         0,
         150,
         {"元気にしていたかしら", "有名な温泉宿よ", "宿泊料は少々張る", "ここをタップしてちょうだい", kHand,
          "素敵な出会いがあるみたいね"},
         0,
         {},
         false},
    };
    eng::Ptr<DungWait> wait = DungWait::create();
    for (const Segment& s : segments) {
        SCOPED_TRACE(s.name);
        hub->hands.clear();
        hub->layer = s.sendsShortcut ? eng::Ptr<eng::Node>(wait.get()) : nullptr;
        hub->layerId = s.sendsShortcut ? TutorialLayer::kDungWaitLayerId : 1;
        size_t requestsBefore = h.http().requests().size();
        eng::Ptr<TutorialLayer> layer = open(s.trialBefore, s.preset);
        for (size_t i = 0; i < s.texts.size(); ++i) {
            SCOPED_TRACE(i);
            if (i > 0) next();
            TalkLayer* talk = talkOf(layer.get());
            ASSERT_TRUE(talk);
            if (s.texts[i] == kHand) {
                eng::Node* hand = talk->getChildByTag(TalkLayer::kBalloonTag);
                ASSERT_TRUE(hand);
                EXPECT_EQ(hand->shownPicture(), "tlk/011.png");
                const eng::Vec2 at = QV::cpT(140, 180); // it hops up to 20 points above
                EXPECT_EQ(hand->getPositionX(), at.x);
                EXPECT_GE(hand->getPositionY(), at.y);
                EXPECT_LE(hand->getPositionY(), at.y + 20);
                EXPECT_FALSE(talk->getChildByTag(TalkLayer::kDimTag)); // the inn shows through
            } else {
                EXPECT_NE(shownText(layer.get()).find(s.texts[i]), std::string::npos)
                    << shownText(layer.get());
                EXPECT_TRUE(talk->getChildByTag(TalkLayer::kDimTag));
            }
        }
        next(); // the segment's last step
        EXPECT_EQ(hub->hands, s.hubHands);
        EXPECT_EQ(h.http().requests().size() - requestsBefore, s.sendsShortcut ? 1u : 0u);
        if (s.sendsShortcut) {
            const eng::FakeHttpClient::Request* sent = h.http().findPending("/dung/result");
            ASSERT_TRUE(sent);
            EXPECT_NE(sent->body.find("&token=tok&is=1&tuto=true"), std::string::npos) << sent->body;
            EXPECT_TRUE(hub->busy);
            h.http().answer(sent->id, R"({"sys":{"m":0},"ret":"RES_BACK"})");
            h.stepFrames(1);
            EXPECT_FALSE(hub->busy);
        }
        EXPECT_TRUE(layer->getParent()); // the close comes 0.2 s later
        h.advance(TutorialLayer::kCloseDelay);
        EXPECT_FALSE(layer->getParent());
        EXPECT_EQ(layer->getChildrenCount(), 0u);
        EXPECT_EQ(QVDM::sharedDM()->myTrial, s.trialAfter);
        EXPECT_EQ(storedTrial(), s.trialAfter);
    }
}

// Leaving the app during the last texts must not repeat the tutorial: the step is 0 already.
TEST_F(TutorialLayerTest, TheLastSegmentEndsTheTutorialBeforeItsFirstText) {
    eng::Ptr<TutorialLayer> layer = open(9, 0);
    EXPECT_EQ(storedTrial(), 0);
    EXPECT_NE(shownText(layer.get()).find("無事に「変化」"), std::string::npos);
}

TEST_F(TutorialLayerTest, WithoutAHubNoHandShowsAndTheSegmentStillCloses) {
    for (int trial : {3, 7}) {
        SCOPED_TRACE(trial);
        eng::Ptr<TutorialLayer> layer = open(trial, 0, scene.get(), false);
        for (int i = 0; i < 5; ++i) next();
        h.advance(TutorialLayer::kCloseDelay);
        EXPECT_FALSE(layer->getParent());
        EXPECT_TRUE(hub->hands.empty());
    }
}

TEST_F(TutorialLayerTest, NoShortcutOnceTheResultHasCome) {
    eng::Ptr<DungWait> wait = DungWait::create();
    hub->layer = wait;
    hub->layerId = TutorialLayer::kDungWaitLayerId;
    eng::Ptr<TutorialLayer> layer = open(4, 0);
    for (int i = 0; i < 5; ++i) next();
    QVDM::sharedDM()->setMyTrial(5); // the exploration's own reply came meanwhile
    next();
    h.advance(TutorialLayer::kCloseDelay);
    EXPECT_FALSE(layer->getParent());
    EXPECT_TRUE(h.http().requests().empty());
}

TEST_F(TutorialLayerTest, NoShortcutWhenTheHubShowsAnotherScreen) {
    hub->layer = DungWait::create();
    hub->layerId = 20; // the dungeon list, although a wait screen is at hand
    eng::Ptr<TutorialLayer> layer = open(4, 0);
    for (int i = 0; i < 6; ++i) next();
    EXPECT_TRUE(h.http().requests().empty());
}

} // namespace
