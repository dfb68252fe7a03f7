// The community screens that claim every touch (a player's profile, a book entry's detail) leave
// by their back button also when its picture is missing: a touch where it stands closes them, and
// what lies under them answers touches again.
#include <gtest/gtest.h>

#include "community/BinfoLayer.h"
#include "community/BookLayer.h"
#include "community/CommunityTestKit.h"
#include "community/OtherLayer.h"
#include "support/TestArt.h"
#include "support/WayOutTestKit.h"

namespace {

using commtest::okBody;

// Returns the first direct child of this type that is running, or null when there is none. A layer
// that is attached but not running does not count as shown.
template <class T> T* childOf(const eng::Node* parent) {
    for (eng::Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c); t && t->isRunning()) return t;
    return nullptr;
}

// The reply for player 9, the same id that row() puts in otherId.
const std::string kProfile = okBody(
    R"("ret":"OTHER_OK","mob":[{"x":1,"i":3,"r":2,"l":10,"n":"一"}],"oth":{"x":9,"n":"ライバル","mi":3,"ml":40,"mr":12,"g":5,"p":"よろしく"},)"
    R"("log":[[{"ml":10,"mn":"甲","mi":3}]],"lst":[[]])");

class CommunityWayOutTest : public ::testing::TestWithParam<const char*>, public commtest::CommunityFixture {
  public:
    // Placeholder art is in use before row() starts the hub, so the pictures the tests tap, such
    // as mbi/3.png, do not depend on real art.
    CommunityWayOutTest() { testsupport::usePlaceholderArt(); }

    // The book's one found entry, tapped on its grid: the detail opens once its data is in.
    void tapBookEntry() {
        ASSERT_TRUE(h.tapPicture("mbi/3.png"));
        h.stepFrames(1);
        ASSERT_TRUE(
            answer("/media/binfo", okBody(R"("ret":"BINFO_OK","prm":{"i":3,"n":"ガルム","c":7,"s":25})")));
        h.advance(1.0f);
    }

    // Builds the case for one screen name; a name other than "OtherLayer" gives the book entry.
    // The functions capture this fixture, so a row must not be used after the test ends.
    wayouttest::Row row(std::string_view screen) {
        if (screen == "OtherLayer")
            return {.screen = "a player's profile",
                    .open =
                        [this] {
                            // The hub starts only once, so the profile can be opened again on the
                            // hub it was closed on.
                            if (!hub) start();
                            eng::Ptr<OtherLayer> layer = OtherLayer::create();
                            layer->hubScene = hub;
                            layer->otherId = 9;
                            hub->addChild(layer.get(), 120);
                            h.stepFrames(1);
                            ASSERT_TRUE(answer("/media/other", kProfile));
                            h.advance(0.5f);
                        },
                    .shown = [this] { return childOf<OtherLayer>(hub) != nullptr; },
                    .live = [this] { wayouttest::expectHubMenuOpens(h); }};
        return {.screen = "a book entry's detail",
                .open =
                    [this] {
                        // The book is set up together with the hub; a later call finds it still
                        // lying under the closed detail and only taps the entry.
                        if (!hub) {
                            start();
                            hub->changeLayerL(BookLayer::create());
                            h.advance(0.4f);
                            ASSERT_TRUE(answer("/media/book",
                                               okBody(R"("ret":"BOOK_OK","lst":[{"n":1,"i":3,"c":2}])")));
                            h.advance(0.5f);
                        }
                        tapBookEntry();
                    },
                .shown = [this] { return childOf<BinfoLayer>(hub) != nullptr; },
                .live =
                    [this] {
                        // Proves that the book takes touches again: the tap must send a new
                        // /media/binfo request, or the answer inside fails.
                        tapBookEntry();
                        EXPECT_TRUE(childOf<BinfoLayer>(hub)) << "the book does not open the detail again";
                    }};
    }
};

TEST_P(CommunityWayOutTest, ATouchWhereTheBackButtonStandsLeavesWithoutItsPicture) {
    wayouttest::expectWayOutWithoutPicture(h, row(GetParam()));
}

// Each value is both the argument of row() and the end of the test's name, so it may hold only
// characters that gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Screens, CommunityWayOutTest, ::testing::Values("OtherLayer", "BinfoLayer"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
