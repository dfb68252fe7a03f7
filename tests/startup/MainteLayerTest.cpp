/*
 * Runs the layer in a real scene and checks that its pieces start away from their places, stand
 * exactly on them once the slide time has passed, and bring one sound effect with them.
 */
#include "startup/MainteLayer.h"

#include <gtest/gtest.h>

#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "support/HubTestKit.h"

namespace {

TEST(MainteLayerTest, ThreePiecesSlideIntoPlaceWithTheSound) {
    eng::test::Harness h;
    for (int i = 0; i < MainteLayer::kPieceCount; ++i)
        hubtest::addFrame(MainteLayer::pieceFrame(i), 200, 100);
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<MainteLayer> layer = MainteLayer::create();
    scene->addChild(layer.get());
    h.run(scene.get());
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE042.ogg"});
    // Stops the test on a wrong count, because the loops below index the children without a check.
    ASSERT_EQ(layer->getChildrenCount(), static_cast<size_t>(MainteLayer::kPieceCount));
    for (int i = 0; i < MainteLayer::kPieceCount; ++i)
        EXPECT_NE(layer->getChildren()[static_cast<size_t>(i)]->getPosition(), MainteLayer::piecePlace(i))
            << i;
    // The extra 0.05 s carries the clock past the slide's end, so exact positions can be compared.
    h.advance(MainteLayer::kSlideSeconds + 0.05f);
    for (int i = 0; i < MainteLayer::kPieceCount; ++i) {
        eng::Node* piece = layer->getChildren()[static_cast<size_t>(i)];
        EXPECT_EQ(piece->shownPicture(), MainteLayer::pieceFrame(i));
        EXPECT_EQ(piece->getPosition(), MainteLayer::piecePlace(i)) << i;
    }
}

} // namespace
