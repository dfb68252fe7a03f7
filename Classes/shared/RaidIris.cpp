/*
 * Covers a screen with black through a clipping node whose stencil is the shrinking window. The
 * black fades in while the window closes, and the continuation runs as the last step of the same
 * sequence, so it cannot start before the closing time is over.
 */
#include "shared/RaidIris.h"

#include "core/QV.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Sprite.h"

eng::Ptr<eng::ClippingNode> RaidIris::close(eng::Node* parent, int depth, bool withLoader,
                                            std::function<void()> then) {
    // Without a parent nothing is scheduled, and `then` does not run.
    if (!parent) return nullptr;
    eng::Ptr<eng::Sprite> stencil = eng::Sprite::create("sys/002.png");
    eng::Ptr<eng::ClippingNode> iris = eng::ClippingNode::create(stencil.get());
    // Inverted, the black is drawn outside the stencil, so a window at scale 0 leaves the screen
    // fully covered.
    iris->setInverted(true);
    iris->setAlphaThreshold(0);
    eng::Ptr<eng::LayerColor> black = eng::LayerColor::create({0, 0, 0, 255});
    black->setOpacity(0);
    black->runAction(eng::FadeIn::create(kFadeSeconds));
    iris->addChild(black.get(), 0);
    if (withLoader) {
        // The sheet's first eight cells of 230 x 230.
        if (eng::Ptr<eng::Animation> cells =
                eng::Animation::createWithCells("bat/000.png", {230, 230}, 8, 0.05f)) {
            eng::Ptr<eng::Sprite> loader = eng::Sprite::create("bat/000.png", {0, 0, 230, 230});
            if (loader) {
                loader->setPosition(QV::cpB(-140, -300));
                loader->runAction(eng::RepeatForever::create(eng::Animate::create(cells.get())));
                // As a child of the black layer, the loader is clipped by the same window and
                // appears only where the black does.
                black->addChild(loader.get(), 285, kLoaderTag);
            }
        }
    }
    parent->addChild(iris.get(), depth);
    eng::Ptr<eng::FiniteTimeAction> shrink =
        eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(kCloseSeconds, 0));
    eng::Ptr<eng::FiniteTimeAction> done = eng::CallFunc::create(std::move(then));
    if (stencil) {
        stencil->setPosition(QV::cp(0, 0));
        stencil->setScale(10);
        stencil->runAction(eng::Sequence::create({shrink, done}));
    } else {
        // Without the window picture the iris node itself waits the same 1.2 s, so the caller's
        // next step still comes.
        iris->runAction(eng::Sequence::create({eng::DelayTime::create(kCloseSeconds), done}));
    }
    return iris;
}
