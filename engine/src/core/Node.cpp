/*
 * The scene tree: nodes hold counted references to their children, pass lifecycle calls down to
 * them and combine transforms, colour and opacity from their parents. Entering a running parent
 * resumes a node's actions and callbacks, leaving pauses them, and cleanup removes them for good.
 * Actions, timers and touches live in queues of the current director, so a node must be taken out
 * of them before it dies. Children stay sorted by depth, and visit relies on that to draw some
 * behind their parent and some in front.
 */
#include "eng/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/Action.h"
#include "eng/Director.h"
#include "eng/Renderer.h"
#include "eng/Touch.h"

namespace eng {

namespace {
// The director whose queues a node lives in; null while none exists (program exit).
Director* liveDirector() {
    return Director::current();
}
} // namespace

Ptr<Node> Node::create() {
    Ptr<Node> n = makeRef<Node>();
    // A failed init yields null, so callers must check the result.
    return n->init() ? n : nullptr;
}

Node::Node() = default;

Node::~Node() {
    for (Node* c : children_) {
        // A child kept alive by another reference must not go on pointing at a dead parent.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (Director* d = liveDirector()) {
        d->getScheduler().unscheduleAll(this);
        d->getActionManager().removeAllFor(this, false);
        if (touchRegistered_) d->getTouchDispatcher().remove(this);
        d->getNotificationCenter().removeAllObservers(this);
    }
}

void Node::setPosition(Vec2 p) {
    position_ = p;
}

void Node::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
}

uint8_t Node::getDisplayedOpacity() const {
    // Multiplies up the tree until a parent does not cascade. Opacity 128 under a parent showing
    // 128 gives 128 * 128 / 255, cut to 64.
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                static_cast<uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

// --- tree ---

void Node::addChild(const Ptr<Node>& child) {
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : kInvalidTag);
}
void Node::addChild(const Ptr<Node>& child, int z) {
    addChild(child, z, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(const Ptr<Node>& held, int z, int tag) {
    Node* child = held.get();
    // Null, the node itself and a child that already has a parent are ignored without notice;
    // remove the child from its old parent first.
    if (!child || child == this || child->parent_) return;
    // children_ holds raw pointers, so this reference is taken by hand. detachChild or the
    // destructor gives it back.
    child->retain();
    child->z_ = z;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    // If this node is not running yet, the child gets these calls later, when the parent passes on
    // its own.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    childrenChanged();
}

void Node::insertChild(Node* child) {
    child->arrival_ = director().nextArrival();
    // Children stay sorted by depth, then by arrival: a new child goes after its equals.
    auto it = std::upper_bound(children_.begin(), children_.end(), child,
                               [](const Node* a, const Node* b) { return a->z_ < b->z_; });
    // With depths 0, 0, 1, a new child of depth 0 goes to index 2. reorderChild also comes through
    // here, so giving a child the depth it already has moves it behind its equals in the list, and
    // it is drawn after them.
    children_.insert(it, child);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    Ptr<Node> keep(child); // the child may be running its own callback
    // Exit and cleanup run while the child is still attached, so its callbacks can still reach the
    // parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Callbacks above may have changed the list.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a callback already removed the child, its reference was given back then; a second release
    // would take one that belongs to someone else.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    childrenChanged();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

// Takes the last child and looks at the list again each time, so children added by exit callbacks
// are removed as well.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference, so the node may no longer exist when this returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The reference and parent stay as they are, and no exit or enter callbacks run; only the
    // position in the list changes.
    children_.erase(it);
    child->z_ = z;
    insertChild(child);
}

void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

// --- lifecycle ---
// Children lists are walked by index against a snapshot size: a callback may add or remove nodes.

void Node::onEnter() {
    // Set before the children enter, so a callback that starts an action or timer on this node
    // does not get it paused.
    running_ = true;
    resume();
    // The size is read on each pass, so the index stays in range if a callback shortens the list.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnter();
    // Runs once in the node's life, after its children have entered; leaving and entering again
    // does not repeat it.
    if (!entered_) {
        entered_ = true;
        onFirstEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    // Children leave before this node pauses, the reverse of onEnter.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExit();
    pause();
    running_ = false;
}

// Without this call a removed node keeps its actions and timers, merely paused by onExit, and they
// resume if it is added again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unregisterTouch();
    director().getNotificationCenter().removeAllObservers(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// --- actions ---

Action* Node::runAction(const Ptr<Action>& action) {
    if (!action) return nullptr;
    // Starts paused on a node that is not running; onEnter resumes it. The returned pointer
    // carries no reference of its own.
    director().getActionManager().add(action.get(), this, !running_);
    return action.get();
}

void Node::stopAllActions() {
    director().getActionManager().removeAllFor(this);
}
void Node::stopAction(Action* action) {
    director().getActionManager().remove(action);
}
void Node::stopActionByTag(int tag) {
    director().getActionManager().removeByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return director().getActionManager().getByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return director().getActionManager().countFor(this);
}

// --- scheduler ---

void Node::scheduleUpdate() {
    director().getScheduler().scheduleUpdate(this);
    if (!running_) director().getScheduler().pauseTarget(this);
}
void Node::unscheduleUpdate() {
    director().getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::string_view key, Callback fn, float interval, unsigned repeat, float delay) {
    Scheduler& s = director().getScheduler();
    s.schedule(this, key, std::move(fn), interval, repeat, delay);
    // A timer set up before the node enters must not fire yet; the resume in onEnter starts it.
    if (!running_) s.pauseTarget(this);
}

void Node::scheduleOnce(std::string_view key, Callback fn, float delay) {
    schedule(key, std::move(fn), 0, 0, delay);
}
void Node::unschedule(std::string_view key) {
    director().getScheduler().unschedule(this, key);
}
bool Node::isScheduled(std::string_view key) const {
    return director().getScheduler().isScheduled(this, key);
}
void Node::unscheduleAllCallbacks() {
    director().getScheduler().unscheduleAll(this);
}

void Node::pause() {
    director().getScheduler().pauseTarget(this);
    director().getActionManager().pauseTarget(this);
}

void Node::resume() {
    director().getScheduler().resumeTarget(this);
    director().getActionManager().resumeTarget(this);
}

void Node::pauseRecursive() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->pauseRecursive();
    // pause alone affects just this node, so each descendant needs its own call.
    pause();
}

void Node::resumeRecursive() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->resumeRecursive();
    resume();
}

// --- touches ---

void Node::registerTouch(int priority, bool swallow) {
    director().getTouchDispatcher().add(this, priority, swallow);
    touchRegistered_ = true;
}

void Node::unregisterTouch() {
    // The flag lets cleanup and the destructor both ask for removal while the dispatcher is called
    // only once.
    if (!touchRegistered_) return;
    director().getTouchDispatcher().remove(this);
    touchRegistered_ = false;
}

void Node::setTouchPriority(int priority) {
    if (touchRegistered_) director().getTouchDispatcher().setPriority(this, priority);
}

// --- coordinates ---

Affine Node::nodeToParentTransform() const {
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float sx = scaleX_;
    // An orbit turn is shown by narrowing the width: 60 degrees halves it, 90 makes it vanish, and
    // beyond that the node is mirrored.
    if (orbit_ != 0) sx *= std::cos(orbit_ * std::numbers::pi_v<float> / 180.0f);
    Affine t;
    t.a = c * sx;
    // The sign makes positive rotation clockwise with y pointing up: at 90 degrees, local (1, 0)
    // maps to (0, -1).
    t.b = -s * sx;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 base = position_;
    // With the anchor ignored, position_ places the unscaled, unrotated node's lower left corner,
    // yet scaling and turning still happen about the anchor.
    if (ignoreAnchor_) base += ap;
    // Chosen so the anchor lands on base. With anchor (50, 50), position (200, 100), scale 2 and
    // no rotation, the origin goes to (100, 0) and the anchor to (200, 100).
    t.tx = base.x - (t.a * ap.x + t.c * ap.y);
    t.ty = base.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Walks up to the root, wrapping each parent's transform around the result so far; the order
    // matters because transforms do not commute.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    // Measures from the anchor point instead of the node's origin; convertToWorldSpaceAR adds the
    // same offset back.
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch& t) const {
    return convertToNodeSpace(t.location);
}

Rect Node::boundingBox() const {
    // The result is in the parent's space and covers only this node's own size, not its children.
    return nodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

QuadDraw Node::lookQuad() const {
    QuadDraw q;
    q.world = nodeToWorldTransform();
    q.color = getDisplayedColor();
    q.opacity = getDisplayedOpacity();
    q.flipX = isFlipX();
    q.flipY = isFlipY();
    q.blend = getBlendMode();
    return q;
}

void Node::visit(Renderer& r) {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    size_t i = 0;
    // Children with negative depth are drawn first, behind this node, and i carries on into the
    // second loop. Depths -1, 0, 2 give: -1, the node itself, 0, 2.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r);
    draw(r);
    for (; i < children_.size(); ++i) children_[i]->visit(r);
}

} // namespace eng
