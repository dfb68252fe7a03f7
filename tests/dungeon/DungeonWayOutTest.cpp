// The dungeon screens that claim every touch (the detail and the result) leave by their back
// button also when its picture is missing: a touch where it stands takes the player back, and the
// list answers touches again.
#include <gtest/gtest.h>

#include "DungTestKit.h"
#include "dungeon/DungDetail.h"
#include "dungeon/DungLayer.h"
#include "dungeon/DungResult.h"
#include "dungeon/DungWait.h"
#include "eng/TableView.h"
#include "support/RowTestKit.h"
#include "support/TestArt.h"
#include "support/WayOutTestKit.h"

namespace {

using namespace dungtest;

// The reply carries a single dungeon, so row 0 is the one row that tapRow can touch once this has
// been answered.
const std::string kList = okBody("\"ret\":\"OK\",\"usr\":{\"gx\":77},\"dun\":[" + dun(0) + "]");

// Looks at direct children only and returns the first whose dynamic type fits, or null when there
// is none. The rows below use it on the hub to tell whether a screen is still up.
template <class T> T* childOf(const eng::Node* parent) {
    for (eng::Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

class DungeonWayOutTest : public ::testing::TestWithParam<const char*>, public hubtest::HubFixture {
  public:
    DungeonWayOutTest() {
        addDungeonArt();
        testsupport::usePlaceholderArt();
        setBeast(2, 0);
        setSpecialItems("[]");
        QVDM::sharedDM()->token = "tok";
    }

    // The list's one row opens the detail.
    void tapRow() {
        // The cast gives null when the hub shows another layer, so this also checks that the
        // player is back on the list. A failed ASSERT leaves only tapRow; the calling lambda runs
        // on.
        auto* list = dynamic_cast<DungLayer*>(hub->getLayer());
        ASSERT_TRUE(list);
        ASSERT_TRUE(
            rowtest::tapRow(h, dynamic_cast<eng::TableView*>(list->getChildByTag(DungLayer::kTableTag)), 0));
        h.advance(0.5f);
    }
    void openList() {
        if (!hub)
            start(DungLayer::create());
        else
            hub->changeLayerR(DungLayer::create());
        h.stepFrames(1);
        ASSERT_TRUE(answer("/dung/get", kList));
        h.advance(1.0f);
    }

    // Compares the parameter by content; every name other than "DungDetail" gets the result row.
    // The lambdas capture this, so a row must not outlive its fixture.
    wayouttest::Row row(std::string_view screen) {
        if (screen == "DungDetail")
            return {.screen = "the dungeon detail",
                    .open =
                        [this] {
                            // The detail lies over the list as a child of the hub, so a later pass
                            // reuses the list already loaded and needs no second reply.
                            if (!hub) openList();
                            tapRow();
                        },
                    .shown = [this] { return childOf<DungDetail>(hub) != nullptr; },
                    .live =
                        [this] {
                            tapRow();
                            EXPECT_TRUE(h.findPicture("dun.004.png"))
                                << "the list does not open the detail again";
                        }};
        // The result over the exploration wait; its back button is a picture with a text on it.
        return {.screen = "the exploration result",
                .open =
                    [this] {
                        // A fresh hub: nothing left out from the first pass.
                        for (const eng::FakeHttpClient::Request& r : h.http().pending())
                            h.http().answerNoBody(r.id);
                        // Runs a frame after the old requests are answered and before the new hub
                        // starts, so that lastRequest below belongs to the new wait screen.
                        h.stepFrames(1);
                        setBeast(2, 1);
                        start(DungWait::create());
                        h.http().answerNoBody(h.http().lastRequest().id);
                        h.stepFrames(1);
                        while (!dialogs(hub).empty()) dialogs(hub).back()->removeFromParent();
                        // The result is built by hand instead of being reached through a server
                        // reply. The hub holds it once r goes out of scope.
                        eng::Ptr<DungResult> r = DungResult::create();
                        hub->addChild(r.get(), MainScene::kDetailDepth);
                        eng::JsonDocument doc;
                        doc.parse(okBody("\"ret\":\"RES_BACK\",\"dun\":" + dun(0) +
                                         ",\"mob\":{\"x\":2,\"s\":0,\"l\":10}"));
                        r->setDung_v2(doc.root());
                        h.advance(6.0f);
                    },
                .shown = [this] { return childOf<DungResult>(hub) != nullptr; },
                .pictures = {"sys/300.png"},
                .find = [this] { return h.findText("戻る"); },
                .live =
                    [this] {
                        // Unlike the detail, leaving the result loads the list anew: its request
                        // must be answered before there is a row to tap.
                        ASSERT_TRUE(answer("/dung/get", kList));
                        h.advance(1.0f);
                        tapRow();
                        EXPECT_TRUE(h.findPicture("dun.004.png")) << "the list does not open the detail";
                    }};
    }
};

TEST_P(DungeonWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

// The parameter doubles as the test name suffix, as in
// Screens/DungeonWayOutTest.<test>/DungResult, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, DungeonWayOutTest, ::testing::Values("DungDetail", "DungResult"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
