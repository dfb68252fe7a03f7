// The raid-template list: its table 0.3 s after entry in the opener's order, the event badge, and
// a tap that opens the creation above the list.
#include "raid/ElistView.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "raid/EnemyMake.h"

namespace {

using namespace raidtest;

class ElistViewTest : public ::testing::Test, protected RaidFixture {};

TEST_F(ElistViewTest, RowsInOrderAfterTheOpeningAndATapOpensTheCreation) {
    start();
    eng::JsonDocument doc;
    // Only ev 1 earns the badge; the first template has ev 2 and must stay without one.
    doc.parse(R"([{"x":11,"n":"ゴブリン","l":10,"ev":2},{"x":12,"n":"竜","l":50,"ev":1}])");
    std::vector<eng::Ptr<QVEMake>> templates{QVEMake::create(doc.root()[0]), QVEMake::create(doc.root()[1])};
    ElistView* list = ElistView::open(hub, hub->getLayer(), templates);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getZOrder(), 89);
    // Checked on both sides of the 0.3 s opening: no table at 0.25 s, a table at 0.35 s.
    h.advance(0.25f);
    EXPECT_FALSE(list->getChildByTag(ElistView::kTableTag));
    h.advance(0.1f);
    auto* table = dynamic_cast<eng::TableView*>(list->getChildByTag(ElistView::kTableTag));
    ASSERT_TRUE(table);
    // Counts the badges instead of looking for one, so a badge drawn twice fails too.
    auto badges = [&](int idx) {
        int n = 0;
        for (eng::Node* c : table->cellAtIndex(idx)->getChildren()) n += c->shownPicture() == "shp.090.png";
        return n;
    };
    EXPECT_EQ(badges(0), 0);
    EXPECT_EQ(badges(1), 1);
    EXPECT_TRUE(h.hasText("Lv.50"));

    // The point is given inside the cell and converted, so the tap follows the row wherever the
    // table lies.
    h.tap(table->cellAtIndex(1)->convertToWorldSpace({250, 70}));
    h.stepFrames(2);
    EnemyMake* make = childOf<EnemyMake>(hub);
    ASSERT_TRUE(make);
    EXPECT_EQ(make->enemyTemplate()->x, 12);
    EXPECT_TRUE(list->isRunning());
    // Going back removes only the creation; the list underneath has kept running.
    make->goBack();
    h.stepFrames(2);
    EXPECT_FALSE(childOf<EnemyMake>(hub));
    EXPECT_TRUE(list->isRunning());
}

TEST_F(ElistViewTest, WithoutTemplatesOnlyTheFrame) {
    start();
    ElistView* list = ElistView::open(hub, hub->getLayer(), {});
    // Waits well past the opening, so a missing table means there was nothing to list and not that
    // it was too early.
    h.advance(0.5f);
    EXPECT_FALSE(list->getChildByTag(ElistView::kTableTag));
    EXPECT_EQ(list->title, ElistView::kTitle);
}

} // namespace
