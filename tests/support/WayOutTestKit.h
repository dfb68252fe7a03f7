// The row "no screen loses its way out for a missing picture", for the screens that claim every
// touch and leave by one picture button: without that picture, a touch where the button stands
// still takes the player out, and what lies under the screen answers touches again.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/AssetCatalog.h"
#include "eng/testing/Harness.h"

namespace wayouttest {

struct Row {
    std::string screen;
    std::function<void()> open;  // from a fresh start or again: the screen on stage, its opening over
    std::function<bool()> shown; // whether the screen is on the stage
    // The way out's pictures; all are taken away for the second pass.
    std::vector<std::string> pictures = {"sys.007.png", "sys.007_o.png"};
    // What shows where the way out stands, with its pictures; by default the first picture.
    std::function<eng::Node*()> find = nullptr;
    // Once the screen has gone: the screen under it (or the hub) takes a touch again.
    std::function<void()> live = nullptr;
};

// The hub takes touches again: its menu button opens the menu (needs the menu's panel picture).
inline void expectHubMenuOpens(eng::test::Harness& h) {
    ASSERT_TRUE(h.tapPicture("sys.013.png")) << "no menu button on the hub";
    h.advance(0.5f);
    EXPECT_TRUE(h.findPicture("sys/005.png")) << "the hub's menu does not open";
}

// First with its pictures: the way out is drawn and leads out, which tells where it stands. Then
// without them: the same touch there leads out as well. The pictures stay withheld for the rest
// of the test, so each row runs in a test of its own.
inline void expectWayOutWithoutPicture(eng::test::Harness& h, const Row& row) {
    SCOPED_TRACE(row.screen + ": the way out without its picture");
    row.open();
    ASSERT_TRUE(row.shown()) << "the screen does not open";
    eng::Node* button = row.find ? row.find() : h.findPicture(row.pictures.front());
    ASSERT_NE(button, nullptr) << "no way out drawn";
    const eng::Vec2 at = eng::test::Harness::worldCenter(button);
    h.tap(at);
    h.advance(1.0f);
    ASSERT_FALSE(row.shown()) << "the way out does not lead out even with its picture";

    for (const std::string& picture : row.pictures) eng::AssetCatalog::getInstance().withholdPicture(picture);
    row.open();
    ASSERT_TRUE(row.shown()) << "the screen does not open without the picture";
    EXPECT_EQ(h.findPicture(row.pictures.front()), nullptr) << "the picture is still drawn";
    h.tap(at);
    h.advance(1.0f);
    EXPECT_FALSE(row.shown()) << "a touch where the way out stands does not lead out";
    if (row.live) row.live();
}

} // namespace wayouttest
