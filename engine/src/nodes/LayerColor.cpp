/*
 * Draws one filled rectangle the size of the node, by default as large as the design size. The
 * colour given at creation is split into node colour and opacity, and draw() joins the displayed
 * values of both again, so later changes to either show up.
 */
#include "eng/LayerColor.h"

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

Ptr<LayerColor> LayerColor::create(Color4B color) {
    Size s = director().getDesignSize();
    return create(color, s.width, s.height);
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    Ptr<LayerColor> l = makeRef<LayerColor>();
    if (!l->init()) return nullptr;
    l->setContentSize({width, height});
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    return l;
}

void LayerColor::draw(Renderer& r) {
    Color3B c = getDisplayedColor();
    Size s = getContentSize();
    r.drawRect(nodeToWorldTransform(), Rect(0, 0, s.width, s.height),
               Color4B(c.r, c.g, c.b, getDisplayedOpacity()));
}

} // namespace eng
