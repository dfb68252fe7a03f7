// A picture is placed only when both it and its parent exist; a missing name adds nothing.
#include "core/PlacePicture.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"

namespace {

TEST(PlacePictureTest, AddsOnlyAPictureThatExists) {
    widgettest::addFrame("pic.001.png", 40, 40);
    eng::Ptr<eng::Node> parent = eng::Node::create();
    const struct {
        const char* name;
        bool withParent;
        bool placed;
    } cases[] = {
        {"pic.001.png", true, true},
        {"pic.unknown.png", true, false}, // e.g. a server-chosen name the sheets lack
        {"", true, false},
        {"pic.001.png", false, false},
    };
    for (const auto& c : cases) {
        parent->removeAllChildren();
        eng::Ptr<eng::Sprite> picture =
            placePicture(c.withParent ? parent.get() : nullptr, c.name, {12, 34}, 5, 7);
        EXPECT_EQ(static_cast<bool>(picture), c.placed) << c.name;
        EXPECT_EQ(parent->getChildrenCount(), c.withParent && c.placed ? 1u : 0u) << c.name;
        if (!picture || !c.withParent) continue;
        EXPECT_EQ(picture->getParent(), parent.get());
        EXPECT_EQ(picture->getPosition(), eng::Vec2(12, 34));
        EXPECT_EQ(picture->getZOrder(), 5);
        EXPECT_EQ(picture->getTag(), 7);
    }
}

} // namespace
