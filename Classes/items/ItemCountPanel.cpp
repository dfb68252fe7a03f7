/*
 * Builds a framed panel with a text and, when limits are given, a number picker inside the frame.
 * The owner reads the chosen number through value() and ends the panel with fold(), which shrinks
 * it, runs a callback and then removes it.
 */
#include "items/ItemCountPanel.h"

#include "core/QV.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
} // namespace

eng::Ptr<ItemCountPanel> ItemCountPanel::create(float height, std::string_view text, float textSize,
                                                eng::Vec2 textAt, const Limits* limits, eng::Vec2 counterAt) {
    eng::Ptr<ItemCountPanel> panel(new ItemCountPanel());
    if (!panel->init()) return nullptr;
    panel->info_ = InfoView::create(height, 0.2f);
    // The frame is required, since addLine adds its labels to info_ without a test.
    if (!panel->info_) return nullptr;
    panel->addChild(panel->info_.get());
    panel->addLine(text, textSize, textAt);
    if (limits) {
        panel->counter_ = CounterObject::create(counterAt, limits->digits);
        // If the picker cannot be made the panel still opens, and value() then gives -1 as it does
        // without limits.
        if (panel->counter_) {
            panel->counter_->fixedZeros = limits->fixedZeros;
            panel->counter_->minCount = limits->minCount;
            panel->counter_->maxCount = limits->maxCount;
            panel->counter_->unitType = limits->unitType;
            panel->counter_->touchPriority = TouchOrder::kSheetButton;
            panel->info_->addChild(panel->counter_.get(), 10);
        }
    }
    return panel;
}

void ItemCountPanel::addLine(std::string_view text, float textSize, eng::Vec2 at) {
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, textSize, at, kGrey, 1))
        info_->addChild(label.get(), 5);
}

int ItemCountPanel::value() const {
    return counter_ ? counter_->getCount() : -1;
}

void ItemCountPanel::fold(std::function<void()> then) {
    // The action holds the panel until the callback has run, so `then` can still read the picker's
    // value even if the panel has been detached meanwhile.
    eng::Ptr<ItemCountPanel> self(this);
    runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.1f, getScaleX(), 0), eng::CallFunc::create([self, then] {
             if (then) then();
             self->removeFromParent();
         })}));
}
