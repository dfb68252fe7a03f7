// A full-screen layer's scene: the layer as its one child, or no scene for a layer that failed.
#include "core/SceneHolding.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneHoldingTest, HoldsTheLayerOrNothing) {
    eng::Ptr<eng::Layer> layer = eng::Layer::create();
    eng::Ptr<eng::Scene> scene = sceneHolding(layer);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getParent(), scene.get());

    EXPECT_FALSE(sceneHolding(nullptr)) << "a layer whose init failed makes no empty scene";
}

} // namespace
