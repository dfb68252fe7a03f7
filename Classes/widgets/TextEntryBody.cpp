/*
 * Stacks a hint, a text box and an optional send button on one layer, and returns the layer
 * together with the box. Each part is left out if it cannot be made, so callers must allow for a
 * null box.
 */
#include "widgets/TextEntryBody.h"

#include "core/QV.h"
#include "core/SpriteMenuAtlas.h"

TextEntryBody::Built TextEntryBody::create(const Spec& spec) {
    Built built{eng::Layer::create(), nullptr};
    if (!built.layer) return built;
    if (auto hint = QV::MakeLabel(spec.hint, spec.hintSize, QV::cp(0, spec.hintY), spec.box.colour, 1))
        built.layer->addChild(hint);
    // Copied because `spec` is const and the box's own position is replaced by one from boxY.
    TextBox::Spec box = spec.box;
    box.at = QV::cp(0, spec.boxY);
    built.box = TextBox::create(box);
    if (built.box) built.layer->addChild(built.box, spec.boxDepth);
    if (spec.send) {
        // The button keeps its own copy of the function, as `spec` may be gone by the time it is
        // tapped.
        std::function<void()> send = spec.send;
        if (auto button = SpriteMenuAtlas::create(
                "sys.026.png", "sys.026_o.png", [send](eng::Node*) { send(); }, spec.sendPriority)) {
            button->setPosition(QV::cp(0, spec.sendY));
            built.layer->addChild(button, spec.sendDepth);
        }
    }
    return built;
}
