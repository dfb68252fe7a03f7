// Feeds an IconTable with its icons and hears its taps. Also told of every scroll.
#pragma once
#include "eng/Ref.h"
#include "eng/ScrollView.h"
#include "eng/Sprite.h"

class IconTable;

class IconTableDelegate : public eng::ScrollViewDelegate {
  public:
    // A released tap on icon `index` that did not scroll the grid.
    virtual void tableIconTouched(IconTable*, int /*index*/) {}
    // A single finger came down on icon `index`; Unhighlight follows before any Touched.
    virtual void tableIconHighlight(IconTable*, int /*index*/) {}
    virtual void tableIconUnhighlight(IconTable*, int /*index*/) {}
    // Asked at every fill, scroll and touch-down.
    virtual int tableIconMaxCount() = 0;
    // A new sprite for icon `index` as it scrolls into range, or null for none.
    virtual eng::Ptr<eng::Sprite> tableIconAtIndex(IconTable*, int index) = 0;
};
