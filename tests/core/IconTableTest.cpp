// The icon grid: its row, range and hit arithmetic, which icons exist as nodes, and the taps it
// turns into delegate calls.
#include "core/IconTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

// Stands in for the grid's owner. Touch calls are kept as text in one list so that their order can
// be compared, while the indices the grid asks icons for go to `asked`.
class FakeIcons : public IconTableDelegate {
  public:
    void scrollViewDidScroll(eng::ScrollView*) override { ++scrolls; }
    void tableIconTouched(IconTable*, int i) override { calls.push_back("touched " + std::to_string(i)); }
    void tableIconHighlight(IconTable*, int i) override { calls.push_back("highlight " + std::to_string(i)); }
    void tableIconUnhighlight(IconTable*, int i) override {
        calls.push_back("unhighlight " + std::to_string(i));
    }
    int tableIconMaxCount() override { return count; }
    eng::Ptr<eng::Sprite> tableIconAtIndex(IconTable*, int i) override {
        asked.push_back(i);
        return eng::Sprite::create("icon.png");
    }
    int count = 0;
    int scrolls = 0;
    std::vector<int> asked;
    std::vector<std::string> calls;
};

class IconTableTest : public ::testing::Test {
  protected:
    IconTableTest() {
        widgettest::addPicture("icon.png", 100, 100);
        widgettest::addPicture("itm/002.png", 110, 110);
        scene = eng::Scene::create();
        // Lies behind the grid and counts the touches that the grid refuses.
        below = TouchCatcher::create(100);
        scene->addChild(below.get());
        h.run(scene.get());
    }

    // Sets the count before the grid is created and leaves `updateTableIcon` to the caller, who
    // can first change `columns` or `backgroundFile`. The grid's lower left corner is at (20,
    // 100), which the release outside the box relies on.
    eng::Ptr<IconTable> grid(int count, eng::Size view = {600, 600}) {
        icons.count = count;
        eng::Ptr<IconTable> t = IconTable::create(&icons, view);
        t->setPosition(20, 100);
        scene->addChild(t.get());
        return t;
    }
    static int iconsShown(IconTable* t) {
        int n = 0;
        // Icons carry their index as tag, so index 0 counts too, and a child with a negative tag
        // does not.
        for (eng::Node* c : t->getContainer()->getChildren()) n += c->getTag() >= 0;
        return n;
    }
    // Scrolls `points` down from the top of the content.
    static void scrollTo(IconTable* t, float points) {
        // The minimum offset shows the top of the content; adding to y moves the content up and
        // brings lower rows into view.
        t->setContentOffset(t->minContainerOffset() + eng::Vec2(0, points));
    }
    eng::Vec2 iconOnScreen(IconTable* t, int index) {
        eng::Node* icon = t->getContainer()->getChildByTag(index);
        EXPECT_TRUE(icon);
        // The check above does not stop the test, so a missing icon gives the zero point instead
        // of a null access.
        return icon ? eng::test::Harness::worldCenter(icon) : eng::Vec2();
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<TouchCatcher> below;
    FakeIcons icons;
};

TEST_F(IconTableTest, RowsAndContentHeight) {
    struct Case {
        int count;
        float columns;
        bool extra;
        int rows;
        float height; // view 600 wide
    };
    // The height is rows times the cell size plus 75, and a cell is 600 divided by the columns: 2
    // rows of 120 give 315, and 3 rows of 150 give 525. The extra space adds 160, so 315 becomes
    // 475. A partly filled row counts as a whole one: 5 icons in 5 columns need 1 row, 6 need 2.
    const Case cases[] = {
        {1, 5, false, 1, 195},  {5, 5, false, 1, 195},  {6, 5, false, 2, 315}, {7, 5, false, 2, 315},
        {10, 5, false, 2, 315}, {11, 5, false, 3, 435}, {7, 5, true, 2, 475},  {4, 4, false, 1, 225},
        {5, 4, false, 2, 375},  {8, 4, false, 2, 375},  {9, 4, false, 3, 525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " icons in " << c.columns);
        eng::Ptr<IconTable> t = grid(c.count);
        // Has to come before `updateTableIcon`, which sizes the content from it.
        t->columns = c.columns;
        EXPECT_EQ(t->rowsFor(c.count), c.rows);
        t->updateTableIcon(c.extra);
        EXPECT_FLOAT_EQ(t->getContainer()->getContentSize().height, c.height);
        t->removeFromParent();
    }
}

TEST_F(IconTableTest, IconCentres) {
    eng::Ptr<IconTable> t = grid(12);
    t->updateTableIcon(false);
    const float top = t->getContainer()->getContentSize().height; // 3 rows: 435
    struct Case {
        int index;
        eng::Vec2 centre;
    };
    // Index 11 is row 2, column 1: x is 50 + 120 = 170, and y lies 70 + 2 * 120 = 310 below the
    // top.
    const Case cases[] = {
        {0, {50, top - 70}}, {4, {530, top - 70}}, {5, {50, top - 190}}, {11, {170, top - 310}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(t->iconCentre(c.index), c.centre);
        eng::Node* icon = t->getContainer()->getChildByTag(c.index);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getPosition(), c.centre);
        EXPECT_EQ(icon->getZOrder(), IconTable::kIconDepth);
    }
    // `iconCentre` reads `columns` at each call, so the new spacing shows without another update:
    // 62 + 3 * 150 = 512 for index 3.
    t->columns = 4; // 150-point cells
    EXPECT_EQ(t->iconCentre(0).x, 62);
    EXPECT_EQ(t->iconCentre(3).x, 512);
}

TEST_F(IconTableTest, RangeFollowsTheScroll) {
    eng::Ptr<IconTable> t = grid(200); // 40 rows
    t->updateTableIcon(false);
    struct Case {
        float scrolled;
        // `last` is one past the final icon in range, so `last - first` icons exist and the one
        // tagged `last` does not.
        int first, last;
    };
    // (600 + 200) / 120 gives 6 rows in range; the first row leaves at 170 points, each next 120 later.
    const Case cases[] = {{0, 0, 30},   {169, 0, 30},  {170, 5, 35},
                          {289, 5, 35}, {290, 10, 40}, {1000, 35, 65}};
    // At 1000 points the first row went at 170 and six more followed by 890, so seven rows are
    // gone: first is 7 * 5 = 35 and last is 35 + 6 * 5 = 65.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled);
        scrollTo(t.get(), c.scrolled);
        IconTable::Range r = t->rangeInView();
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
        EXPECT_EQ(iconsShown(t.get()), c.last - c.first);
        EXPECT_TRUE(t->getContainer()->getChildByTag(c.first));
        EXPECT_FALSE(t->getContainer()->getChildByTag(c.last));
    }
}

TEST_F(IconTableTest, IconsLeavingTheRangeAreDroppedAndAskedForAgain) {
    eng::Ptr<IconTable> t = grid(120);
    t->backgroundFile = "itm/002.png";
    t->updateTableIcon(false);
    eng::Node* batch = t->getContainer()->getChildByTag(IconTable::kBackgroundTag);
    ASSERT_TRUE(batch);
    // The batch holds one background for each icon in range, and both are dropped and made
    // together as the grid scrolls.
    EXPECT_EQ(batch->getChildrenCount(), 30u);
    EXPECT_EQ(icons.asked.size(), 30u);
    scrollTo(t.get(), 170);
    EXPECT_FALSE(t->getContainer()->getChildByTag(0));
    EXPECT_FALSE(batch->getChildByTag(0));
    EXPECT_TRUE(batch->getChildByTag(34));
    // Forgets the earlier requests, so that scrolling back shows just the icons made anew. Only
    // the first row had left, so 0 to 4 are asked for and icons 5 to 29 are kept.
    icons.asked.clear();
    scrollTo(t.get(), 0);
    EXPECT_EQ(icons.asked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_GT(icons.scrolls, 0);
}

TEST_F(IconTableTest, WithoutABackgroundOnlyIconsExist) {
    eng::Ptr<IconTable> t = grid(40);
    t->updateTableIcon(false);
    EXPECT_FALSE(t->getContainer()->getChildByTag(IconTable::kBackgroundTag));
    scrollTo(t.get(), 400);
    EXPECT_FALSE(t->getContainer()->getChildByTag(0));
    // With no batch in the container, the plain child count and the count of tagged icons must
    // agree.
    EXPECT_EQ(static_cast<int>(t->getContainer()->getChildrenCount()), iconsShown(t.get()));
}

TEST_F(IconTableTest, HitTest) {
    eng::Ptr<IconTable> t = grid(12, {640, 600});
    t->updateTableIcon(false);
    const float top = t->getContainer()->getContentSize().height;
    struct Case {
        eng::Vec2 p;
        int index;
    };
    // The view is 640 wide but the columns still end at 600. A point 161 below the top is already
    // in the second row, and 281, another 120 down, is in the third: 2 * 5 + 0 = 10. At x 290 the
    // column is 2, which makes 12, one more than the last of 12 icons.
    const Case cases[] = {
        {{50, top - 70}, 0},    {{599, top - 70}, 4},
        {{600, top - 70}, -1},                       // right of the last column in a view wider than 600
        {{639, top - 70}, -1},  {{50, top - 10}, 0}, // the top margin counts as the first row
        {{50, top - 161}, 5},   {{50, top - 281}, 10},
        {{290, top - 281}, -1}, // index 12: past the last icon
        {{-1, top - 70}, -1},   {{50, top + 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(t->indexAt(c.p, 12), c.index);
    }
}

TEST_F(IconTableTest, ATapHighlightsThenTouches) {
    eng::Ptr<IconTable> t = grid(12);
    t->updateTableIcon(false);
    h.tap(iconOnScreen(t.get(), 6));
    // The highlight is taken away before the touch is reported, so an owner that changes the
    // screen on "touched" has no highlight left to clear.
    EXPECT_EQ(icons.calls, (std::vector<std::string>{"highlight 6", "unhighlight 6", "touched 6"}));
    EXPECT_EQ(t->selectedIndex(), -1);
}

TEST_F(IconTableTest, WhatIsNotATap) {
    eng::Ptr<IconTable> t = grid(60);
    t->updateTableIcon(false);
    // A fixed screen point, taken while the grid is at the top; it lies over icon 7 only at that
    // scroll position.
    const eng::Vec2 at = iconOnScreen(t.get(), 7);

    // A drag past the threshold.
    h.drag(at, at + eng::Vec2(0, 60), 0.2f);
    EXPECT_EQ(icons.calls, (std::vector<std::string>{"highlight 7", "unhighlight 7"}));

    // A second finger.
    icons.calls.clear();
    // The drag moved the content, so the grid goes back to the top to bring icon 7 under `at`
    // again.
    scrollTo(t.get(), 0);
    h.touchDown(at, 0);
    // The second finger, 100 points to the right, cancels the press of the first, and neither
    // release counts as a touch.
    h.touchDown(at + eng::Vec2(100, 0), 1);
    h.touchUp(at + eng::Vec2(100, 0), 1);
    h.touchUp(at, 0);
    EXPECT_EQ(icons.calls, (std::vector<std::string>{"highlight 7", "unhighlight 7"}));

    // A release outside the grid's box: neither call, and the selection goes.
    icons.calls.clear();
    h.touchDown(at, 0);
    // The grid starts at y 100, so y 50 lies below it.
    h.touchUp({at.x, 50}, 0);
    EXPECT_EQ(icons.calls, std::vector<std::string>{"highlight 7"});
    EXPECT_EQ(t->selectedIndex(), -1);
}

TEST_F(IconTableTest, NoIconsChangeNothingAndRefuseTouches) {
    eng::Ptr<IconTable> t = grid(3);
    t->updateTableIcon(false);
    ASSERT_EQ(iconsShown(t.get()), 3);
    // An empty count leaves the old icons standing instead of clearing them, but the grid stops
    // claiming touches, so the tap on icon 1 falls through to the catcher.
    icons.count = 0;
    t->updateTableIcon(false);
    EXPECT_EQ(iconsShown(t.get()), 3);
    h.tap(iconOnScreen(t.get(), 1));
    EXPECT_EQ(below->began, 1);
    EXPECT_TRUE(icons.calls.empty());
}

} // namespace
