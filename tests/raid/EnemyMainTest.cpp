// The raid hub: the raids button's picture chain, the create button and ticker that the templates
// bring, the ticker's order and wrap, and the buttons refused while the hub is busy.
#include "raid/EnemyMain.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "eng/AssetCatalog.h"
#include "hub/QVMainLayers.h"
#include "raid/BossList.h"
#include "raid/ElistView.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace raidtest;

// Two templates are enough to bring the create button and the ticker window; their content is not
// checked.
const std::string kTemplates = R"([{"x":11,"n":"ゴブリン","l":10},{"x":12,"n":"竜","l":50,"ev":1}])";
// The null sits between real entries to show that it is skipped without ending the list. Names and
// counts all differ, so each ticker text tells which entry it came from.
const std::string kStreaks = R"([{"on":"たろう","c":5},null,{"on":"はなこ","c":3},{"on":"じろう","c":2}])";

class EnemyMainTest : public ::testing::Test, protected RaidFixture {
  protected:
    // The members are raw JSON without a leading comma, which is added here only when there are
    // any. An empty string therefore gives a reply with just the OK code.
    EnemyMain* openHub(const std::string& members) {
        eng::Ptr<EnemyMain> l = EnemyMain::create();
        screen = l.get();
        start(l.get());
        EXPECT_TRUE(answer("/pvp/get", okBody("\"ret\":\"OK\"" + (members.empty() ? "" : "," + members))));
        return screen;
    }
    // The texts that have run through the ticker window so far, in order.
    std::vector<std::string> tickerTexts() const {
        // Only labels still attached are found: a text that has finished and been removed is not
        // listed. A missing window also gives an empty list, so tests that care check the window
        // itself.
        std::vector<std::string> out;
        if (eng::Node* window = screen->getChildByTag(EnemyMain::kTickerTag))
            for (eng::Node* c : window->getChildren())
                if (auto* l = dynamic_cast<eng::LabelTTF*>(c)) out.push_back(l->getString());
        return out;
    }
    // The picture is the button's first child at z-order 1; the result is empty if there is none.
    // The button itself must exist.
    std::string raidPicture() const {
        eng::Node* button = screen->getChildByTag(EnemyMain::kFirstButtonTag);
        for (eng::Node* c : button->getChildren())
            if (c->getZOrder() == 1) return std::string(c->shownPicture());
        return "";
    }
    EnemyMain* screen = nullptr;
};

TEST_F(EnemyMainTest, TheRaidsPictureChain) {
    struct Case {
        int ee;
        bool eventFile, ownFile;
        const char* shown;
    };
    // The event picture needs both a nonzero flag and its file. With the flag at 0 it is passed
    // over though the file is there, and the own picture is used. With neither file, the built-in
    // emyv3.011.png is left.
    const Case cases[] = {
        {1, true, true, "evt/e.png"},
        {0, true, true, "emy/050.png"},
        {1, false, true, "emy/050.png"},
        {1, false, false, "emyv3.011.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Pictures registered by one case would still be found in the next and hide the fallback,
        // so the catalogue starts anew and the base art is added again.
        eng::AssetCatalog::resetInstance();
        addRaidArt();
        hubtest::addHubArt();
        if (c.eventFile) addPicture("evt/e.png", 400, 200);
        if (c.ownFile) addPicture("emy/050.png", 400, 200);
        QVDM::sharedDM()->sysEe = c.ee;
        openHub("");
        EXPECT_EQ(raidPicture(), c.shown);
    }
}

TEST_F(EnemyMainTest, TemplatesBringTheCreateButtonAndTheTicker) {
    struct Case {
        const char* lst; // nullptr: missing
        const char* pvp;
        bool create, ticker;
    };
    // Without templates, streaks alone bring neither button nor window. With them the button
    // appears, and the window depends on the pvp array being present: an empty one brings it, a
    // missing one does not.
    const Case cases[] = {{"[]", kStreaks.c_str(), false, false},
                          {nullptr, kStreaks.c_str(), false, false},
                          {kTemplates.c_str(), "[]", true, true},
                          {kTemplates.c_str(), nullptr, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lst ? c.lst : "no lst");
        // The filler "x":0 keeps the text from being empty, since the pvp part below is appended
        // with a leading comma and would otherwise make broken JSON.
        std::string members = c.lst ? std::string("\"lst\":") + c.lst : "\"x\":0";
        if (c.pvp) members += std::string(",\"pvp\":") + c.pvp;
        openHub(members);
        EXPECT_EQ(screen->getChildByTag(EnemyMain::kCreateTag) != nullptr, c.create);
        EXPECT_EQ(screen->getChildByTag(EnemyMain::kTickerTag) != nullptr, c.ticker);
        // Without a window nothing ticks, and nothing runs through an empty list.
        h.advance(7);
        // Seven seconds would cover three ticker steps at the pace of the next test, so an empty
        // result is not just a matter of waiting too little.
        EXPECT_TRUE(tickerTexts().empty());
    }
}

TEST_F(EnemyMainTest, TheTickerRunsThroughTheStreaksInACircle) {
    openHub("\"lst\":" + kTemplates + ",\"pvp\":" + kStreaks + ",\"act\":{\"i\":4,\"s\":1}");
    EXPECT_EQ(screen->streaks().size(), 3u); // the null element is skipped
    // The two checks bracket the first step: nothing at 0.75 seconds, the first text by 0.85.
    h.advance(0.75f);
    EXPECT_TRUE(tickerTexts().empty());
    h.advance(0.1f);
    EXPECT_EQ(tickerTexts(), std::vector<std::string>{"たろうが5連勝中！"});
    // Each text is gone before the next step.
    h.advance(2.95f);
    // This is at 3.8 seconds, one three-second step later. Comparing with a one-element list also
    // proves that the first text has been removed.
    EXPECT_EQ(tickerTexts(), std::vector<std::string>{"はなこが3連勝中！"});
    h.advance(3);
    EXPECT_EQ(tickerTexts(), std::vector<std::string>{"じろうが2連勝中！"});
    h.advance(3);
    // At 9.8 seconds the fourth step has run out of entries and begins again with the first.
    EXPECT_EQ(tickerTexts(), std::vector<std::string>{"たろうが5連勝中！"});
    // The index names the next entry, not the one showing. It went 1, 2, 3, then started over at 0
    // and moved on to 1.
    EXPECT_EQ(screen->tickerIndex(), 1);
    EXPECT_TRUE(h.findPicture("emyv3.052.png"));
}

TEST_F(EnemyMainTest, AnIndexPastTheEndStartsAgain) {
    openHub("\"lst\":" + kTemplates + ",\"pvp\":[{\"on\":\"あ\",\"c\":1}]");
    screen->updatePvp();
    // With one streak the first call leaves the index at 1, equal to the size. This call must go
    // back to 0 before reading, and ends at 1 again.
    screen->updatePvp();
    EXPECT_EQ(screen->tickerIndex(), 1);
    // Both labels are still there because no time was advanced between the calls.
    EXPECT_EQ(tickerTexts(), (std::vector<std::string>{"あが1連勝中！", "あが1連勝中！"}));
}

TEST_F(EnemyMainTest, EveryButtonWaitsWhileTheHubIsBusy) {
    // Started by hand instead of through openHub, which would answer the request and free the hub.
    eng::Ptr<EnemyMain> l = EnemyMain::create();
    screen = l.get();
    start(l.get());
    ASSERT_TRUE(hub->isBusy()); // "%s/pvp/get" still out
    h.advance(1);
    h.audio().clear();
    for (int tag = EnemyMain::kFirstButtonTag; tag < EnemyMain::kFirstButtonTag + 3; ++tag) {
        h.tap(h.worldCenter(screen->getChildByTag(tag)));
        h.stepFrames(2);
    }
    // Called directly, since the create button does not exist until templates arrive.
    screen->goEnemyMake();
    EXPECT_EQ(hub->getLayer(), screen);
    EXPECT_TRUE(h.audio().files("playEffect").empty());
    EXPECT_FALSE(hub->getChildByTag(ElistView::kTag));

    // Once answered, each leads where it says.
    ASSERT_TRUE(answer("/pvp/get", okBody("\"ret\":\"OK\",\"lst\":" + kTemplates)));
    screen->goEnemyMake();
    ASSERT_TRUE(hub->getChildByTag(ElistView::kTag));
    // The list is a child of the hub, so it is taken away by hand before the loop taps the
    // buttons.
    hub->getChildByTag(ElistView::kTag)->removeFromParent();
    struct Case {
        int tag;
        int layerId;
    };
    for (const Case c : {Case{12, QVMainLayers::kBossId}, Case{13, QVMainLayers::kPvpId},
                         Case{11, QVMainLayers::kEnemyListId}}) {
        // A successful tap leaves the hub screen, so each case needs a fresh one.
        eng::Ptr<EnemyMain> again = EnemyMain::create();
        screen = again.get();
        hub->changeLayerL(again.get());
        h.advance(0.5f);
        // Until this is answered the hub stays busy and the tap below would be refused.
        answer("/pvp/get", okBody("\"ret\":\"OK\""));
        h.advance(0.5f);
        h.tap(h.worldCenter(screen->getChildByTag(c.tag)));
        h.advance(0.5f);
        EXPECT_EQ(hub->getLayerID(), c.layerId) << c.tag;
        // Results are ignored on purpose here: each answer fits only the screen that asked. A
        // request left open would keep the hub busy into the next case.
        answer("/pvp/mypage", okBody("\"ret\":\"OK\"")); // the arena's my-page asks as it enters
        // The boss list asks for the brawl state as it enters.
        answer("/boss/get", okBody("\"ret\":\"OK\""));
    }
}

TEST_F(EnemyMainTest, AnotherCodeChangesNothing) {
    openHub("");
    eng::Ptr<EnemyMain> l = EnemyMain::create();
    screen = l.get();
    start(l.get());
    // The reply carries valid templates along with the other code, so an empty list shows that the
    // code is checked before the data is taken.
    ASSERT_TRUE(answer("/pvp/get", okBody("\"ret\":\"NG\",\"lst\":" + kTemplates)));
    EXPECT_TRUE(screen->templates().empty());
    EXPECT_FALSE(dialogs(hub).empty());
}

TEST_F(EnemyMainTest, AReplyAfterTheScreenHasLeftChangesNothing) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/pvp/get",
            .body = okBody("\"ret\":\"OK\",\"usr\":{\"n\":\"後\"},\"lst\":" + kTemplates),
            .send =
                [&] {
                    eng::Ptr<EnemyMain> l = EnemyMain::create();
                    screen = l.get();
                    start(l.get());
                },
            .leave =
                [&] {
                    hub->changeLayerL(BossList::create());
                    h.advance(0.5f);
                },
            .check = [&] { EXPECT_FALSE(QVDM::sharedDM()->user && QVDM::sharedDM()->user->n == "後"); }});
}

} // namespace
