/*
 * Checks the two screens that spend an item on the current beast, UnlimitScene and TransScene,
 * which share FormChangeLayer and differ in paths, codes and texts. A table holds these
 * differences, so one test body can run for both. The usual path is fixed: open() brings the scene
 * up with its list request out, list() answers it, useFirst() picks a row and confirms, and the
 * reply to the use request starts a timed presentation. A touch after its end brings the
 * congratulation, whose OK leads to the hub. Rows exist only once the list is answered, so these
 * steps cannot be swapped.
 */
#include "startup/FormChangeLayer.h"

#include <gtest/gtest.h>

#include "BeastTestKit.h"
#include "core/QVHttp.h"
#include "core/TutorialLayer.h"
#include "eng/Director.h"
#include "eng/Transition.h"
#include "startup/TransScene.h"
#include "startup/UnlimitScene.h"
#include "support/AnswerKind.h"
#include "support/ReplyTestKit.h"
#include "support/RowTestKit.h"
#include "support/ScreenTestKit.h"

namespace {

using beasttest::beast;
using beasttest::reply;

enum class Twin { Unlimit, Trans };

// What sets one twin apart from the other. A reply counts as accepted only with the code named
// here: ULIST_NG in place of ULIST_OK ends in the mismatch message.
struct TwinCase {
    Twin twin;
    const char* listPath;
    const char* listCode;
    const char* usePath;
    const char* useCode;
    const char* emptyText;
};
const TwinCase kTwins[] = {
    {Twin::Unlimit, "/mob/ulist", "ULIST_OK", "/mob/unlimit", "UNLIMIT_OK",
     "Lv上限開放できるアイテムを\n持っていません。"},
    {Twin::Trans, "/mob/tlist", "TLIST_OK", "/mob/trans", "TRANS_OK",
     "現在、変化できるアイテムを\n持っていません。"},
};

// The BeastFixture base is built before this constructor's body runs, so the placeholder art and
// the token are in place by then. One test may call open() several times; each call replaces the
// scene and the layer pointer.
class FormChangeLayerTest : public ::testing::Test, protected beasttest::BeastFixture {
  protected:
    FormChangeLayerTest() { screentest::setTitle(&startuptest::titleStandIn); }

    // The scene for a current beast with `extra` keys, holding items 501 and 900 (kind 3).
    FormChangeLayer* open(Twin twin, const std::string& extra = {}, int step = 0) {
        // Step, party and items are set before the scene is built, so it finds them from its first
        // frame. A tutorial step given later would come after the list request had already gone
        // out.
        QVDM* dm = QVDM::sharedDM();
        dm->myTrial = step;
        // Slot 1 is current by default, so the extra members go to the beast the screen works on.
        beasttest::setBeasts({beast(1, extra), beast(2)});
        eng::JsonDocument items;
        // One piece of item 501 and two of 900. Item 502 is left out on purpose, so that list()
        // can offer one the player lacks.
        items.parse(R"([{"t":3,"i":501,"c":1},{"t":3,"i":900,"c":2}])");
        dm->setItemT(items.root());
        eng::Ptr<eng::Scene> scene = twin == Twin::Unlimit ? UnlimitScene::scene() : TransScene::scene();
        h.run(scene.get());
        layer = dynamic_cast<FormChangeLayer*>(scene->getChildren()[0]);
        h.advance(1.3f); // the beast arrives, the list popup opens
        return layer;
    }
    // Answers the list request with items 501, 502 (not held) and 900.
    void list(const TwinCase& c,
              const char* lst = R"([{"i":501,"n":"A","mi":7},{"i":502,"n":"B"},{"i":900,"n":"C"}])") {
        ASSERT_TRUE(answer(c.listPath, reply(c.listCode, std::string("\"lst\":") + lst)));
        h.advance(0.3f);
    }
    // Null when there is no popup, and also when its content is something other than a table. The
    // tests read the second case as the sign of the empty text.
    eng::TableView* table() const {
        PopupView* popup = dynamic_cast<PopupView*>(layer->getChildByTag(FormChangeLayer::kPopupTag));
        return popup ? dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag)) : nullptr;
    }
    // Succeeds even if the layer ignores the tap, so it also serves for taps that must have no
    // effect.
    void tapRow(int row) {
        ASSERT_TRUE(rowtest::tapRow(h, table(), row));
        h.stepFrames(2);
    }
    // Taps the first row and answers every question with Yes.
    void useFirst(Twin twin) {
        tapRow(0);
        ASSERT_TRUE(confirm(true));
        // The release asks twice and the transformation once; a second confirm() for the latter
        // would find no Yes to tap.
        if (twin == Twin::Unlimit) {
            ASSERT_TRUE(confirm(true)); // the caution
        }
    }
    // The hub scene runs, its cross-fade over.
    bool hubArrived() {
        // A current MainScene is not enough, as it may exist while the cross-fade still runs, so
        // the running scene must also be no transition. Gives up after 120 frames.
        return h.runUntil(
            [] {
                eng::Scene* running = eng::director().getRunningScene();
                return !dynamic_cast<eng::TransitionScene*>(running) && MainScene::current();
            },
            120);
    }
    // Tells by the congratulation dialog whether the touch was taken. It can be called before the
    // end too, where false is the expected answer.
    bool touchAfterEnd(eng::Vec2 p) {
        h.tap(p);
        h.stepFrames(2);
        return layer->getChildByTag(FormChangeLayer::kCongratulationTag) != nullptr;
    }

    // Not owned: the scene holds the layer, so the pointer is good only until another scene takes
    // over.
    FormChangeLayer* layer = nullptr;
};

// A held row shows its frame pressed and, in the transformation list, lights the target beast.
TEST_F(FormChangeLayerTest, AHeldRowShowsItsPress) {
    struct Case {
        const TwinCase& twin;
        const char* frame;
        const char* pressed;
        bool target;
    };
    const Case cases[] = {{kTwins[0], "shp.091.png", "shp.091_o.png", false},
                          {kTwins[1], "sts.030.png", "sts.030_o.png", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        open(c.twin.twin);
        list(c.twin);
        ASSERT_TRUE(table() && table()->cellAtIndex(0));
        eng::TableViewCell* cell = table()->cellAtIndex(0);
        eng::Node* frame = cell->getChildByTag(FormChangeLayer::kCellFrameTag);
        ASSERT_TRUE(frame);
        const eng::Vec2 at = eng::test::Harness::worldCenter(frame);
        // The touch is held without a release, because the pressed look exists only in between.
        h.touchDown(at);
        EXPECT_EQ(frame->shownPicture(), c.pressed);
        // Only the transformation row has a target beast to light: grey 50 while held, and black
        // again after the release.
        if (c.target) {
            EXPECT_EQ(cell->getChildByTag(2)->getColor(), (eng::Color3B{50, 50, 50}));
        }
        h.touchMove(at + eng::Vec2{0, 60}); // dragged off: no tap
        h.touchUp(at + eng::Vec2{0, 60});
        EXPECT_EQ(frame->shownPicture(), c.frame);
        if (c.target) {
            EXPECT_EQ(cell->getChildByTag(2)->getColor(), eng::colors::kBlack);
        }
        // The release after the drag must not have chosen a row.
        EXPECT_EQ(layer->chosen(), -1);
    }
}

// Only held items are listed; none held shows the empty text and no table.
TEST_F(FormChangeLayerTest, ListShowsOnlyHeldItems) {
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.listPath);
        open(c.twin);
        EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneOther);
        ASSERT_NE(pending(c.listPath), nullptr);
        list(c);
        ASSERT_NE(table(), nullptr);
        // Of the three items in the reply, 501 and 900 are held and 502 is not, which leaves two
        // rows.
        EXPECT_EQ(table()->numberOfCells(), 2);
        EXPECT_TRUE(h.hasText("A"));
        EXPECT_FALSE(h.hasText("B"));

        // The same screen again, with a reply that names only the missing item, so nothing is left
        // to list.
        open(c.twin);
        list(c, R"([{"i":502,"n":"B"}])");
        EXPECT_EQ(table(), nullptr);
        EXPECT_TRUE(h.hasText(c.emptyText));
    }
}

// The present cap is 200 plus the case's value, so 0, 10 and 30 give 200, 210 and 230. The next
// step adds 10 the first time and 20 after that. The item's name in the question comes from the
// list reply.
TEST_F(FormChangeLayerTest, ReleaseQuestionShowsTheNextCap) {
    struct Case {
        int u;
        const char* steps;
    } cases[] = {{0, "200 >> 210"}, {10, "210 >> 230"}, {30, "230 >> 250"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        open(Twin::Unlimit, ",\"u\":" + std::to_string(c.u));
        list(kTwins[0]);
        tapRow(0);
        EXPECT_NE(beasttest::lastMessage(layer).find(c.steps), std::string::npos);
        EXPECT_NE(beasttest::lastMessage(layer).find("「A」"), std::string::npos);
    }
}

// The use request, the presentation, the congratulation and the new hub, for both twins.
TEST_F(FormChangeLayerTest, UseRunsThePresentationAndEndsInTheHubWithTheNewForm) {
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.usePath);
        open(c.twin, ",\"r\":12");
        list(c);
        useFirst(c.twin);
        const auto* use = pending(c.usePath);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(startuptest::fieldValue(startuptest::formFields(use->body), "i"), "501");
        tapRow(1); // ignored while the request is out
        // Each twin has its own path, so requests of the earlier pass do not count here.
        EXPECT_EQ(posts(c.usePath), 1u);

        // beast() gives slot 1 the value 11 for "i", and the extra members replace it with 42, so
        // a 42 seen later can only come from this reply.
        ASSERT_TRUE(
            answer(c.usePath,
                   reply(c.useCode,
                         "\"mob\":" + beast(1, ",\"u\":10,\"i\":42,\"r\":12") +
                             ",\"mpr\":{\"n\":\"newform\",\"c\":5},\"item\":{\"t\":3,\"i\":501,\"c\":0}")));
        // The reply's data are taken over at once, before the presentation has run: the beast, its
        // form's name and the item count, now 0.
        QVMob* mob = QVDM::sharedDM()->mob.get();
        EXPECT_EQ(mob->i, 42);
        EXPECT_EQ(mob->prN, "newform");
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(3, 501), 0);

        // The whole takes 7 s from the reply, one of waiting and six of presentation. At 4 s a
        // touch must be ignored; another 3.1 s puts the test just past the end.
        h.advance(1.0f + 3.0f);
        EXPECT_FALSE(touchAfterEnd({320, 600})); // mid-presentation
        h.advance(3.1f);
        ASSERT_TRUE(layer->isFinished());
        // The glow of rebirth 12 takes the colour of rarity 9.
        bool glow = false;
        for (eng::Node* n : layer->getChildren())
            glow = glow ||
                   (n->getBlendMode() == eng::BlendMode::Additive && n->getColor() == QV::getRareColor(9));
        EXPECT_TRUE(glow);
        EXPECT_FALSE(touchAfterEnd({320, 100})); // below the touch area
        ASSERT_TRUE(touchAfterEnd({320, 600}));
        const std::string text = beasttest::lastMessage(layer);
        // The release names the new cap, 200 plus the 10 from the reply. The transformation names
        // the new form instead.
        EXPECT_NE(text.find(c.twin == Twin::Unlimit ? "Lv上限 >> Lv210" : "「newform」"), std::string::npos);
        ASSERT_TRUE(confirm());
        ASSERT_TRUE(hubArrived());
        // The layer is gone with its scene by now, so only the shared data can be asked.
        EXPECT_EQ(QVDM::sharedDM()->mob->i, 42);
    }
}

// The presentation's sounds keep their times from the use reply (a second of wait, then six
// seconds), and the new form is shown fully once it ends.
TEST_F(FormChangeLayerTest, ThePresentationKeepsItsTimeline) {
    const TwinCase& c = kTwins[1];
    open(c.twin);
    list(c);
    useFirst(c.twin);
    h.audio().clear();
    ASSERT_TRUE(
        answer(c.usePath,
               reply(c.useCode, "\"mob\":" + beast(1, ",\"u\":10,\"i\":42") +
                                    ",\"mpr\":{\"n\":\"newform\"},\"item\":{\"t\":3,\"i\":501,\"c\":0}")));
    const struct {
        const char* sound;
        float at;
    } expected[] = {{"se/SE042.ogg", 1.0f},
                    {"se/SE028.ogg", 3.0f},
                    {"se/SE029.ogg", 3.9f},
                    {"se/SE030.ogg", 5.3f},
                    {"se/SE031.ogg", 6.3f}};
    h.stepFrames(1);
    h.audio().clear(); // the popup's closing
    std::vector<std::pair<std::string, float>> heard;
    // Starts at 2 because one frame has been stepped since the reply; the frame number divided by
    // 60 is then the time since the reply. The limit of 420 frames is the full 7 s and keeps the
    // loop finite if the end never comes.
    for (int frame = 2; frame <= 60 * 7 && !layer->isFinished(); ++frame) {
        h.stepFrames(1);
        for (const std::string& file : h.audio().files("playEffect"))
            heard.emplace_back(file, static_cast<float>(frame) / 60);
        // Emptied after each frame, so a sound is noted once, with the frame it began in.
        h.audio().clear();
    }
    // The count has to match before the loop, or expected[k] could be read past its end. It also
    // rules out extra sounds.
    ASSERT_EQ(heard.size(), std::size(expected));
    for (size_t k = 0; k < heard.size(); ++k) {
        EXPECT_EQ(heard[k].first, expected[k].sound);
        // One and a half frames, 25 ms, of leeway for rounding to whole frames.
        EXPECT_NEAR(heard[k].second, expected[k].at, 1.5f / 60) << expected[k].sound;
    }
    // The loop also stops at its frame limit, so this tells which of the two ended it.
    EXPECT_TRUE(layer->isFinished());
    eng::Node* form = nullptr;
    for (eng::Node* n : layer->getChildren())
        if (n->getZOrder() == 110) form = n;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getOpacity(), 255) << "the new form is shown";
}

// Closing the popup while a request is out would let the reply spend the item unseen.
TEST_F(FormChangeLayerTest, PopupCannotCloseWhileARequestIsOut) {
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.usePath);
        open(c.twin);
        // First try, with the list still unanswered. The half second leaves time for a closing
        // popup to disappear, so one that is still there has really stayed.
        h.tapPicture("sys.044.png"); // list request out
        h.advance(0.5f);
        EXPECT_NE(layer->getChildByTag(FormChangeLayer::kPopupTag), nullptr);
        list(c);
        useFirst(c.twin);
        // Second try, now with the use request out, where closing would also lead away to the hub.
        h.tapPicture("sys.044.png");
        h.advance(0.5f);
        EXPECT_NE(layer->getChildByTag(FormChangeLayer::kPopupTag), nullptr);
        EXPECT_EQ(MainScene::current(), nullptr);
        // The reply carries only the beast, without form or item, and the presentation still has
        // to run to its end.
        ASSERT_TRUE(answer(c.usePath, reply(c.useCode, "\"mob\":" + beast(1))));
        h.advance(8.0f);
        EXPECT_TRUE(layer->isFinished());
    }
}

// The counterpart to the test above: the same button works as soon as the list has been answered.
TEST_F(FormChangeLayerTest, CloseWithNothingOutReturnsToTheHub) {
    open(Twin::Trans);
    list(kTwins[1]);
    h.tapPicture("sys.044.png");
    ASSERT_TRUE(hubArrived());
}

// A missing reply leads to the title. An unreadable or refused one leads only back to the hub, and
// each has its own message.
TEST_F(FormChangeLayerTest, FailedRepliesLeadToTheTitleOrBackToTheHub) {
    using enum testsupport::AnswerKind;
    struct Case {
        testsupport::AnswerKind answer; // a body is the refusal
        const char* message;
        bool title;
    } cases[] = {
        {NoBody, QVHttp::kMsgConnection, true},
        {Garbage, QVHttp::kMsgSystem, false},
        {Body, QVHttp::kMsgMismatch, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        open(Twin::Unlimit);
        const auto* request = pending("/mob/ulist");
        ASSERT_NE(request, nullptr);
        testsupport::answerAs(h.http(), request->id, c.answer, reply("ULIST_NG"));
        h.stepFrames(1);
        EXPECT_EQ(beasttest::lastMessage(layer), c.message);
        ASSERT_TRUE(confirm());
        if (c.title) {
            EXPECT_TRUE(h.runUntil([] { return startuptest::titleStandInArriving(); }, 120));
        } else {
            EXPECT_TRUE(hubArrived());
        }
    }
}

// Items 900 and 901 need the beast bare: a piece worn by another beast does not count.
TEST_F(FormChangeLayerTest, TransformationToLevelOneNeedsTheEquipmentOff) {
    // The number is the slot of the wearer: 1 is the current beast and is refused, 3 is another
    // slot, and 0 is no beast's.
    struct Case {
        int worn;
        bool refused;
    } cases[] = {{1, true}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        open(Twin::Trans);
        eng::JsonDocument equipment;
        equipment.parse("[{\"x\":1,\"i\":1,\"et\":1,\"s\":" + std::to_string(c.worn) + "}]");
        // Set before the row is tapped, since the tap decides between question and refusal.
        QVDM::sharedDM()->setItemE(equipment.root());
        list(kTwins[1], R"([{"i":900,"n":"C"}])");
        tapRow(0);
        AlertView* dialog = beasttest::dialogs(layer).back();
        // A refusal has only an OK, so the item cannot be used from there; otherwise the usual
        // Yes/No question comes up.
        EXPECT_EQ(dialog->isYesNo(), !c.refused);
        EXPECT_EQ(dialog->message().find("装備アイテムを全てはずしておく") != std::string::npos, c.refused);
    }
}

// Step 7 shows the fixed list without a request and moves to 8; 8 keeps the popup open; the
// use moves to 9, where the touch after the presentation goes on with the script.
TEST_F(FormChangeLayerTest, TransformationTutorialMovesItsSteps) {
    open(Twin::Trans, {}, 7);
    EXPECT_EQ(pending("/mob/tlist"), nullptr);
    EXPECT_EQ(QVDM::sharedDM()->myTrial, 8);
    h.advance(0.3f);
    ASSERT_NE(table(), nullptr);
    // Only two kinds of item are held, so three rows show that the fixed list is not cut down to
    // held items.
    EXPECT_EQ(table()->numberOfCells(), 3);
    EXPECT_TRUE(h.hasText("旅立ちの剣"));
    // Walks over a copy, because removing a child changes the layer's own list during the loop.
    for (eng::Node* child : std::vector<eng::Node*>(layer->getChildren()))
        if (dynamic_cast<TutorialLayer*>(child))
            child->removeFromParent(); // the script's own talk is tested with the script

    h.tapPicture("sys.044.png");
    h.advance(0.5f);
    EXPECT_NE(layer->getChildByTag(FormChangeLayer::kPopupTag), nullptr);

    useFirst(Twin::Trans);
    ASSERT_TRUE(answer("/mob/trans", reply("TRANS_OK", "\"mob\":" + beast(1))));
    // The step moves with the reply, not with the end of the presentation.
    EXPECT_EQ(QVDM::sharedDM()->myTrial, 9);
    // Just past the 7 s of wait and presentation, so the tap counts as the touch after the end.
    h.advance(7.2f);
    h.tap(320, 600);
    h.stepFrames(2);
    EXPECT_EQ(layer->getChildByTag(FormChangeLayer::kCongratulationTag), nullptr);
    size_t talks = 0;
    // The earlier talks were removed above, so the one counted here was started by this touch, in
    // place of the congratulation.
    for (eng::Node* child : layer->getChildren()) talks += dynamic_cast<TutorialLayer*>(child) != nullptr;
    EXPECT_EQ(talks, 1u);
}

// Another scene takes over while the list request is out. No check of the layer follows, as it may
// be gone with its scene.
TEST_F(FormChangeLayerTest, ListAnsweredAfterTheSceneHasLeft) {
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.listPath);
        replytest::expectNothingAfterLeaving(h, {.path = c.listPath,
                                                 .body = reply(c.listCode, R"("lst":[{"i":501,"n":"A"}])"),
                                                 .send = [&] { open(c.twin); },
                                                 .leave = [&] { h.run(eng::Scene::create()); },
                                                 .check = {}});
    }
}

} // namespace
