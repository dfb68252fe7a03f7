#include "community/BookLayer.h"

#include <gtest/gtest.h>

#include "community/BinfoLayer.h"
#include "community/CommunityTestKit.h"
#include "support/MomentTestKit.h"

namespace {

using commtest::okBody;

std::vector<eng::Ptr<QVBook>> books(std::initializer_list<int> pictures) {
    std::vector<eng::Ptr<QVBook>> out;
    int n = 0;
    for (int picture : pictures) {
        auto b = eng::makeRef<QVBook>();
        b->n = ++n;
        b->i = picture;
        out.push_back(b);
    }
    return out;
}

// Arrows step to the next found species, wrapping at both ends; alone, a species comes back.
TEST(BinfoSteps, ArrowsSkipUnfoundSpeciesAndWrap) {
    const struct {
        std::vector<eng::Ptr<QVBook>> list;
        int from, step, to;
    } cases[] = {
        {books({1, 0, 3, 0}), 0, 1, 2},
        {books({1, 0, 3, 0}), 2, 1, 0},  // the last found wraps to the first
        {books({1, 0, 3, 0}), 0, -1, 2}, // and back
        {books({0, 5, 0}), 1, 1, 1},     // a single found species comes back
        {books({0, 0}), 0, 1, 0},        // none found: stays
        {books({}), 0, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BinfoLayer::stepFound(c.list, c.from, c.step), c.to) << c.from;
}

TEST(BinfoSteps, TheGridScrollsTheNewRowToTheTop) {
    EXPECT_EQ(BinfoLayer::gridOffsetFor(758, 1650, 600, 4, 0), -892);
    EXPECT_EQ(BinfoLayer::gridOffsetFor(758, 1650, 600, 4, 9), -892 + 2 * 150);
    EXPECT_EQ(BinfoLayer::gridOffsetFor(758, 1650, 600, 4, 40), 0); // past the end: the top is 0
}

constexpr const char* kTwoFound = R"("ret":"BOOK_OK","lst":[{"n":1,"i":3,"c":2},{"n":2,"i":5,"c":1}])";
constexpr const char* kSpecies = R"("ret":"BINFO_OK","prm":{"i":3,"n":"ガルム","c":7,"s":25})";

class BookLayerTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    BookLayerTest() {
        start();
        hub->changeLayerL(BookLayer::create());
        h.advance(0.4f);
        book = dynamic_cast<BookLayer*>(hub->getLayer());
    }
    BinfoLayer* detail() const {
        for (eng::Node* child : hub->getChildren())
            if (auto* d = dynamic_cast<BinfoLayer*>(child); d && d->isRunning()) return d;
        return nullptr;
    }
    BookLayer* book = nullptr;
};

TEST_F(BookLayerTest, AnEmptyListShowsNoGridAndNoRate) {
    ASSERT_TRUE(answer("/media/book", okBody("\"ret\":\"BOOK_OK\",\"lst\":[]")));
    EXPECT_FALSE(book->grid());
    EXPECT_FALSE(h.hasText("図鑑達成度"));
}

// The presentation holds the hub busy for 0.75 s: the toggle does nothing until then.
TEST_F(BookLayerTest, ADetailsPresentationRefusesTheToggleWhileItPlays) {
    ASSERT_TRUE(
        answer("/media/book",
               okBody("\"ret\":\"BOOK_OK\",\"lst\":[{\"n\":1,\"i\":3,\"c\":2},{\"n\":2,\"i\":0,\"c\":1}]")));
    EXPECT_TRUE(h.hasText("図鑑達成度 1/2 (50%)"));
    book->tableIconTouched(book->grid(), 1);
    h.stepFrames(2);
    EXPECT_FALSE(detail()); // not found: the detail removes itself
    EXPECT_FALSE(pending("/media/binfo"));
    book->tableIconTouched(book->grid(), 0);
    h.stepFrames(1);
    EXPECT_EQ(pendingFields("/media/binfo"), "i=3");
    ASSERT_TRUE(answer("/media/binfo",
                       okBody("\"ret\":\"BINFO_OK\",\"prm\":{\"i\":3,\"n\":\"ガルム\",\"c\":7,\"s\":25}")));
    BinfoLayer* d = detail();
    ASSERT_TRUE(d);
    EXPECT_TRUE(h.hasText("S"));
    EXPECT_TRUE(hub->isBusy());
    d->toggleView();
    EXPECT_TRUE(d->showsDetails());
    h.advance(0.8f);
    EXPECT_FALSE(hub->isBusy());
    d->toggleView();
    EXPECT_FALSE(d->showsDetails());
    // Gone in the middle of its toggle, the detail still hands the busy flag back.
    d->goBack();
    h.advance(1.0f);
    EXPECT_FALSE(hub->isBusy());
}

// The two reads fail: the standard dialog, a free hub, a screen with its way out, and the same
// read asked again.
TEST_F(BookLayerTest, FailedReadsLeaveTheBookAndTheDetailLive) {
    ASSERT_TRUE(answer("/media/book", okBody(kTwoFound)));
    momenttest::expectFailureRecovers(
        h, {.name = "book",
            .path = "/media/book",
            .send =
                [this] {
                    hub->changeLayerL(BookLayer::create());
                    h.advance(0.4f);
                },
            .live = [this] { EXPECT_TRUE(dynamic_cast<BookLayer*>(hub->getLayer())); }});
    hub->changeLayerL(BookLayer::create());
    h.advance(0.4f);
    book = dynamic_cast<BookLayer*>(hub->getLayer());
    ASSERT_TRUE(answer("/media/book", okBody(kTwoFound)));
    momenttest::expectFailureRecovers(h, {.name = "species",
                                          .path = "/media/binfo",
                                          .send =
                                              [this] {
                                                  if (BinfoLayer* d = detail()) d->removeFromParent();
                                                  book->tableIconTouched(book->grid(), 0);
                                                  h.stepFrames(1);
                                              },
                                          .live = [this] { EXPECT_TRUE(h.findPicture("sys.007.png")); }});
}

// The toggle and the arrows while the hub is busy: nothing moves, the back button stays, and the
// same tap works once the flag is free.
TEST_F(BookLayerTest, TheDetailsToggleAndArrowsWaitForAFreeHub) {
    ASSERT_TRUE(answer("/media/book", okBody(kTwoFound)));
    auto ready = [this] {
        for (eng::Node* child : std::vector<eng::Node*>(hub->getChildren().begin(), hub->getChildren().end()))
            if (dynamic_cast<BinfoLayer*>(child)) child->removeFromParent();
        book->tableIconTouched(book->grid(), 0);
        h.stepFrames(1);
        ASSERT_TRUE(answer("/media/binfo", okBody(kSpecies)));
        h.advance(1.0f); // the entrance and its hold of the hub are over
    };
    auto back = [this] { EXPECT_TRUE(h.findPicture("sys.007.png")); };
    // The details fade out at the toggle.
    auto faded = [this] {
        eng::Node* panel = h.findPicture("bok.003.png");
        return panel && panel->getOpacity() < 250;
    };
    const momenttest::BusyAction rows[] = {
        {"toggle", ready, [this] { h.tapPicture("prf.008.png"); }, "", back, faded},
        {"next", ready, [this] { h.tapPicture("hom/903.png"); }, "/media/binfo", back},
        {"previous", ready, [this] { h.tapPicture("hom/902.png"); }, "/media/binfo", back},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        if (pending("/media/binfo")) answer("/media/binfo", okBody(kSpecies));
        h.advance(1.0f);
    }
}

} // namespace
