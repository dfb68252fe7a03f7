/*
 * Checks the list of footprints and the picker that leaves one. The fixture writes a small kinds
 * file and starts the hub; each list test then opens the screen, feeds it a server reply and looks
 * at the texts drawn or at the next request sent. The kinds file links the two screens: it names
 * the footprints in the list and supplies the choices of the picker on a profile.
 */
#include "community/FootLayer.h"

#include <gtest/gtest.h>

#include "community/CommunityTestKit.h"
#include "community/FootPush.h"
#include "community/OtherLayer.h"
#include "hub/Navigator.h"

namespace {

using commtest::okBody;

class FootLayerTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    // The kinds file is written before the hub starts, so it is in place when a list or a picker
    // opens. The key 0 is there for the picker test.
    FootLayerTest() {
        commtest::writeFootKinds(h.writablePath(), commtest::kind(1, "また来ます") +
                                                       commtest::kind(2, "よろしく") +
                                                       commtest::kind(0, "ゼロ"));
        start();
    }
    // The local Ptr ends with this function, so the returned pointer is good only while the scene
    // holds the list.
    FootLayer* openList() {
        eng::Ptr<eng::Node> node = Navigator::open(ScreenId::FootLayer);
        h.stepFrames(1);
        return dynamic_cast<FootLayer*>(node.get());
    }
};

TEST_F(FootLayerTest, KindsAreNamedFromTheKindsFile) {
    FootLayer* foot = openList();
    ASSERT_TRUE(foot);
    // Kind 3 is not in the file and -1 is below the range; both give an empty text.
    const struct {
        int kind;
        const char* text;
    } cases[] = {{1, "また来ます"}, {2, "よろしく"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(foot->getFootType(c.kind), c.text) << c.kind;
}

// A plain TEST with its own fixture, because FootLayerTest would write the kinds file.
TEST(FootLayerKinds, AMissingKindsFileNamesNothing) {
    commtest::CommunityFixture f;
    EXPECT_TRUE(FootLayer::loadKinds().empty());
}

TEST_F(FootLayerTest, RowsOpenTheVisitorsProfileAboveTheList) {
    openList();
    // The first row has kind 2, drawn as よろしく, and 120 seconds, drawn as 2 minutes ago. The second
    // has kind 9, which the file lacks, and no time at all.
    ASSERT_TRUE(
        answer("/media/foot", okBody("\"ret\":\"FOOT_OK\",\"fot\":[{\"x\":31,\"n\":\"訪問者\",\"tp\":2,"
                                     "\"t\":120,\"mi\":3},{\"x\":32,\"n\":\"謎\",\"tp\":9}]")));
    EXPECT_TRUE(h.hasText("よろしく"));
    EXPECT_TRUE(h.hasText("2分前"));
    ASSERT_TRUE(h.tapText("訪問者"));
    h.stepFrames(2);
    EXPECT_EQ(pendingFields("/media/other"), "i=31&all=1");
}

TEST_F(FootLayerTest, NoFootprintsShowTheFixedText) {
    openList();
    ASSERT_TRUE(answer("/media/foot", okBody("\"ret\":\"FOOT_OK\",\"fot\":[]")));
    EXPECT_TRUE(h.hasText("現在、足あとの履歴は"));
}

TEST_F(FootLayerTest, ClosingBeforeTheReplyLeavesTheHubUsable) {
    FootLayer* foot = openList();
    h.advance(0.3f);
    foot->onClose();
    EXPECT_FALSE(hub->isBusy());
    // Stands for a request of another screen; the late reply of the closed list must leave this
    // flag set.
    hub->setBusy(true);
    ASSERT_TRUE(answer("/media/foot", okBody("\"ret\":\"FOOT_OK\",\"fot\":[{\"x\":31,\"n\":\"訪問者\"}]")));
    EXPECT_TRUE(hub->isBusy());
    EXPECT_FALSE(h.hasText("訪問者"));
}

// The picker of a profile lists the kinds; a key of 0 or below is no kind.
TEST_F(FootLayerTest, ThePickerLeavesAFootprintOfTheChosenKind) {
    eng::Ptr<OtherLayer> profile = OtherLayer::create();
    profile->hubScene = hub;
    profile->otherId = 9;
    hub->addChild(profile.get(), 120);
    h.stepFrames(1);
    ASSERT_TRUE(answer("/media/other", okBody("\"ret\":\"OTHER_OK\",\"oth\":{\"x\":9,\"n\":\"ライバル\"}")));
    profile->showFoot();
    h.advance(0.5f);
    // The row is drawn and takes the tap, so it is its key 0 that keeps the request from being
    // sent.
    ASSERT_TRUE(h.tapText("ゼロ"));
    h.stepFrames(1);
    EXPECT_FALSE(pending("/media/fprint"));
    ASSERT_TRUE(h.tapText("また来ます"));
    h.stepFrames(1);
    // i is the profile's otherId and f is the key of the chosen kind.
    EXPECT_EQ(pendingFields("/media/fprint"), "i=9&f=1");
}

} // namespace
