// A vertically scrolling grid of square icon cells, filled row by row from the top. Only the icons
// of the rows in range (the view and about 200 points below it) exist as nodes: the delegate is
// asked for an icon when its row comes into range and the icon is dropped when it leaves.
#pragma once
#include <string>

#include "core/IconTableDelegate.h"
#include "eng/ScrollView.h"
#include "eng/SpriteBatchNode.h"
#include "eng/Weak.h"

class IconTable : public eng::ScrollView, public eng::ScrollViewDelegate {
  public:
    static constexpr int kBackgroundTag = -99;
    static constexpr int kIconDepth = 2;
    // Extra height below the last row when updateTableIcon(true).
    static constexpr float kExtraHeight = 160;

    // `delegate` is not owned. `viewSize` in points. No content until updateTableIcon.
    static eng::Ptr<IconTable> create(IconTableDelegate* delegate, eng::Size viewSize);

    // Rebuilds the grid from the delegate and scrolls to the top; a count of 0 or less keeps
    // what is there. `extraSpace` adds kExtraHeight below the last row.
    void updateTableIcon(bool extraSpace);

    // Side of a square cell in points.
    float cellSize() const { return 600 / columns; }
    // Number of rows for `count` icons.
    int rowsFor(int count) const;
    // The icons that exist for the current offset: [first, last).
    struct Range {
        int first, last;
    };
    Range rangeInView() const;
    // The icon under a point of the content (content coordinates), or -1.
    int indexAt(eng::Vec2 contentPoint, int count) const;
    // Centre of icon `index` in content coordinates.
    eng::Vec2 iconCentre(int index) const;
    int selectedIndex() const { return selected_; }

    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    void onTouchCancelled(eng::Touch& touch) override;
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;
    const char* kindName() const override { return "IconTable"; }

    // Picture drawn under every icon; set before the first fill. Empty: none.
    std::string backgroundFile;
    // Icons per row; set before the first fill.
    float columns = 5;

  protected:
    IconTable() = default;

  private:
    void placeIconsInRange();
    void clearSelection(bool unhighlight);
    eng::Weak<IconTableDelegate> delegate_; // not owned
    eng::SpriteBatchNode* batch_ = nullptr; // a child of the content while it lives
    int selected_ = -1;
    bool filling_ = false;
};
