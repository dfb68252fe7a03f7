/*
 * Checks the screen shown in place of the beast: the layer id it takes from the beast's state and
 * the scene it picks by a random draw. The id is settled by create(), the scene only once the
 * layer is started on the hub. FixedRandom replaces the shared random source, so a test sets it
 * before start().
 */
#include "startup/VisitedLayer.h"

#include <gtest/gtest.h>

#include "eng/Random.h"
#include "startup/HomeTestKit.h"

namespace {

// Always the same draw in [0, 1).
class FixedRandom : public eng::Random {
  public:
    explicit FixedRandom(double value) : value_(value) {}
    double next01() override { return value_; }

  private:
    double value_;
};

class VisitedLayerTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    // The random source is shared by the whole program, so the fixed one is taken out again before
    // other tests run.
    ~VisitedLayerTest() override { eng::Random::set(nullptr); }
};

TEST_F(VisitedLayerTest, IdFollowsTheBeastStateWhenCreated) {
    struct {
        int state; // -1: no current beast
        int id;
    } cases[] = {{0, 91}, {1, 29}, {2, 20}, {3, 20}, {4, 91}, {5, 91}, {6, 100}, {7, 91}, {-1, 91}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A new data manager has no current beast, which is what the case with -1 needs.
        QVDM::resetInstance();
        if (c.state >= 0) hubtest::setBeastState(c.state);
        eng::Ptr<VisitedLayer> away = VisitedLayer::create();
        EXPECT_EQ(away->getLayerID(), c.id);
        EXPECT_EQ(away->getTitle(), "");
        if (c.state >= 0) {
            // State 0 gave 91 and a layer created in state 1 would have 29, so an id read afresh
            // would show.
            QVDM::sharedDM()->mob->s = 1; // a later change of state keeps the id
            EXPECT_EQ(away->getLayerID(), c.id);
        }
    }
}

// One of three scenes, by an even split of the random draw.
TEST_F(VisitedLayerTest, ShowsOneOfThreeScenesByTheDraw) {
    for (const char* p : {"vit/0.png", "vit/1.1.png", "vit/1.2.png", "vit/2.1.png", "vit/2.2.png",
                          "vit/2.3.png", "vit/3.1.png", "vit/3.2.png"})
        hubtest::addPicture(p, 100, 100);
    struct {
        double draw;
        int scene;
        std::vector<const char*> pictures;
    } cases[] = {
        {0.0, 0, {"vit/0.png", "vit/1.1.png", "vit/1.2.png"}},
        {0.34, 1, {"vit/0.png", "vit/2.1.png", "vit/2.2.png", "vit/2.3.png"}},
        {0.99, 2, {"vit/0.png", "vit/3.1.png", "vit/3.2.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        // The draw times three, without its fraction, is the scene: 0.34 gives 1.02 and so scene
        // 1, 0.99 gives 2.97 and so scene 2.
        eng::Random::set(std::make_shared<FixedRandom>(c.draw));
        eng::Ptr<VisitedLayer> away = VisitedLayer::create();
        EXPECT_EQ(away->sceneShown(), -1);
        start(away.get());
        h.advance(3); // a round of the loops
        EXPECT_EQ(away->sceneShown(), c.scene);
        std::vector<std::string> shown;
        for (eng::Node* child : away->getChildren()) shown.emplace_back(child->shownPicture());
        // The count together with the search below means that these pictures are there and no
        // others.
        EXPECT_EQ(shown.size(), c.pictures.size());
        for (const char* p : c.pictures)
            EXPECT_NE(std::find(shown.begin(), shown.end(), p), shown.end()) << p;
    }
}

// The pictures are the app's: without them the screen is empty but works.
TEST_F(VisitedLayerTest, MissingPicturesLeaveAnEmptyScreen) {
    for (int scene = 0; scene < VisitedLayer::kSceneCount; ++scene) {
        // Draws from the middle of each third, about 0.17, 0.5 and 0.83, so rounding cannot tip
        // one into the next scene.
        eng::Random::set(std::make_shared<FixedRandom>((scene + 0.5) / VisitedLayer::kSceneCount));
        eng::Ptr<VisitedLayer> away = VisitedLayer::create();
        start(away.get());
        h.advance(1);
        EXPECT_EQ(away->sceneShown(), scene);
        EXPECT_EQ(away->getChildrenCount(), 0u);
    }
}

} // namespace
