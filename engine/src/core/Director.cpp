/*
 * Owns the running scene and drives one frame at a time through mainLoop. A scene change is only
 * queued by replaceScene; mainLoop hands it to setNextScene, which sends the exit and enter
 * callbacks in order and treats a TransitionScene specially. gInstance owns the shared director,
 * while gCurrent is a plain pointer to the director built last, which may be a different one. The
 * view functions map between frame pixels and the design area, fitted whole and centred, with y
 * counted upwards.
 */
#include "eng/Director.h"

#include <algorithm>

namespace eng {

namespace {
Director* gCurrent = nullptr;
std::unique_ptr<Director> gInstance;
} // namespace

Director& Director::getInstance() {
    if (!gInstance) {
        gInstance = std::make_unique<Director>();
    }
    return *gInstance;
}

Director* Director::current() {
    return gCurrent;
}

void Director::resetInstance() {
    // The old director is destroyed before the new one is built. Plain assignment would build
    // first, so nodes dying with the old director would find the new one through current().
    gInstance.reset();
    gInstance = std::make_unique<Director>();
}

Director::Director() : renderer_(std::make_shared<HeadlessRenderer>()) {
    gCurrent = this;
}

Director::~Director() {
    end();
    // Callbacks and actions may hold the last references to nodes whose destructors call back in;
    // drop them while this director still answers.
    {
        Scheduler oldScheduler = std::move(scheduler_);
        ActionManager oldActions = std::move(actions_);
        std::vector<Hook> oldHooks = std::move(hooks_);
        // Fresh members stand in before the old ones die at the closing brace, so calls from dying
        // nodes reach usable objects rather than ones in mid-destruction.
        scheduler_ = Scheduler();
        actions_ = ActionManager();
    }
    if (gCurrent == this) gCurrent = nullptr;
}

void Director::setDesignResolution(Size design) {
    design_ = design;
}
void Director::setFrameSize(Size frame) {
    frame_ = frame;
}

float Director::getViewScale() const {
    // An unset or degenerate design size gives scale 1 instead of a division by zero.
    if (design_.width <= 0 || design_.height <= 0) return 1;
    // The smaller ratio keeps the whole design area visible. Design 400x300 in frame 800x900 gives
    // ratios 2 and 3, so scale 2 and an offset of (0, 150).
    return std::min(frame_.width / design_.width, frame_.height / design_.height);
}

Vec2 Director::getViewOffset() const {
    float s = getViewScale();
    return {(frame_.width - design_.width * s) / 2, (frame_.height - design_.height * s) / 2};
}

Vec2 Director::convertViewToDesign(Vec2 px) const {
    float s = getViewScale();
    Vec2 off = getViewOffset();
    if (s <= 0) return {};
    // Pixel y grows downwards and design y upwards, hence the subtraction. With the 400x300
    // example, pixel (200, 150) becomes (100, 300), on the top edge.
    return {(px.x - off.x) / s, design_.height - (px.y - off.y) / s};
}

void Director::runWithScene(const Ptr<Scene>& scene) {
    replaceScene(scene);
}

void Director::replaceScene(const Ptr<Scene>& scene) {
    // If several scenes are queued before the next frame, the last wins; null leaves the queue as
    // it is.
    if (scene) next_ = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::setNextScene() {
    // The queue is emptied before callbacks run, so a scene they ask for waits in next_ instead of
    // being lost.
    Ptr<Scene> next = std::move(next_);
    next_.reset();
    if (!next || next == running_) return;
    auto* newTransition = dynamic_cast<TransitionScene*>(next.get());
    auto* runningTransition = dynamic_cast<TransitionScene*>(running_.get());
    if (newTransition && runningTransition) {
        // A transition asked for during another one: finish the first at once.
        finishTransition(running_.get());
        runningTransition = nullptr;
    }
    Ptr<Scene> old = running_;
    if (newTransition) {
        // The outgoing scene gets no exit callbacks here; it is handed to the transition.
        newTransition->setOutScene(old.get());
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToOld_) old->cleanup();
    }
    running_ = next;
    touches_.setEnabled(!newTransition);
    // A scene that takes over from a transition, as in finishTransition, gets no enter callbacks
    // here.
    if (!runningTransition) {
        running_->onEnter();
        if (!newTransition) running_->onEnterTransitionDidFinish();
    }
}

void Director::finishTransition(Scene* transition) {
    // Only the running scene is accepted. The static_cast below trusts the caller that it is a
    // TransitionScene.
    if (!transition || transition != running_.get()) return;
    auto* t = static_cast<TransitionScene*>(transition);
    // The queued scene is set aside, because setNextScene reads next_, and put back afterwards for
    // a later frame.
    Ptr<Scene> waiting = std::move(next_);
    next_ = t->inScene();
    setNextScene();
    next_ = std::move(waiting);
}

void Director::end() {
    next_.reset();
    if (running_) {
        Ptr<Scene> old = std::move(running_);
        running_.reset();
        // A scene that has already left gets no second round of exit callbacks, but cleanup still
        // runs.
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
}

int Director::addFrameStartHook(FrameHook hook) {
    hooks_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void Director::removeFrameStartHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Director::setRenderer(std::shared_ptr<Renderer> r) {
    // Null falls back to a headless renderer, since mainLoop uses renderer_ without a check.
    renderer_ = r ? std::move(r) : std::make_shared<HeadlessRenderer>();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    ++frames_;
    totalTime_ += dt;
    for (size_t i = 0; i < hooks_.size(); ++i) hooks_[i].fn();
    // Hooks run before the switch, so a scene queued by a hook takes over in this frame; one
    // queued by an action or scheduled callback waits for the next.
    if (next_) setNextScene();
    actions_.update(dt);
    scheduler_.update(dt);
    if (running_ && renderer_->wantsDraw()) {
        renderer_->beginFrame();
        running_->visit(*renderer_);
        renderer_->endFrame();
    }
}

} // namespace eng
