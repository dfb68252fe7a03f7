/*
 * Shows the change from one scene to another as a scene of its own. While it is on stage, touches
 * are off and a scheduled tick gathers time; when the duration is reached, finish hands over to
 * the director. onExit turns touches back on and tells the incoming scene that the transition is
 * done.
 */
#include "eng/Transition.h"

#include "eng/Director.h"

namespace eng {

bool TransitionScene::initWith(float duration, Scene* in) {
    if (!in || !Scene::init()) return false;
    duration_ = duration;
    in_ = in;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    director().getTouchDispatcher().setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    schedule("transition", [this](float dt) { tick(dt); });
}

void TransitionScene::tick(float dt) {
    // finish must run only once, as it hands this transition to the director.
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ + 1e-5f >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unschedule("transition");
    director().finishTransition(this);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) out_->onExit();
    director().getTouchDispatcher().setEnabled(true);
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only the outgoing scene is cleaned up and released; the incoming one lives on after the
    // transition.
    if (out_) out_->cleanup();
    out_.reset();
}

void TransitionScene::visit(Renderer& r) {
    if (out_) out_->visit(r);
    in_->visit(r);
}

Ptr<TransitionCrossFade> TransitionCrossFade::create(float duration, const Ptr<Scene>& in) {
    Ptr<TransitionCrossFade> t = makeRef<TransitionCrossFade>();
    return t->initWith(duration, in.get()) ? t : nullptr;
}

void TransitionCrossFade::visit(Renderer& r) {
    if (out_) out_->visit(r);
    r.pushGroupOpacity(static_cast<uint8_t>(255 * progress()));
    in_->visit(r);
    r.popGroupOpacity();
}

Ptr<TransitionFade> TransitionFade::create(float duration, const Ptr<Scene>& in, Color3B color) {
    Ptr<TransitionFade> t = makeRef<TransitionFade>();
    if (!t->initWith(duration, in.get())) return nullptr;
    t->color_ = color;
    return t;
}

uint8_t TransitionFade::coverOpacity() const {
    // Rises to full cover at the halfway point, where visit swaps the scenes unseen, then falls:
    // progress 0.25 gives 127, 0.5 gives 255, 0.75 gives 127.
    float p = progress();
    float a = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(255 * a);
}

void TransitionFade::visit(Renderer& r) {
    if (progress() < 0.5f) {
        if (out_) out_->visit(r);
    } else {
        in_->visit(r);
    }
    Size s = director().getWinSize();
    r.drawRect(Affine::identity(), Rect(0, 0, s.width, s.height),
               Color4B(color_.r, color_.g, color_.b, coverOpacity()));
}

} // namespace eng
