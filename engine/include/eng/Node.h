// The scene-graph node: geometry, colour, children sorted by depth then arrival, lifecycle,
// actions, schedules and an optional targeted touch handler.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Action;
class Renderer;
struct QuadDraw;
struct Touch;

// A three-component camera used for the perspective tilt of a few presentations.
struct Camera {
    float centerX = 0, centerY = 0, centerZ = 0;
    bool isSet() const { return centerX != 0 || centerY != 0 || centerZ != 0; }
};

class Node : public Ref {
  public:
    static Ptr<Node> create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- geometry (design points, degrees clockwise) ---
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    // The anchor point in points of the content size.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    // Scenes and layers place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float s);
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    // Turn around the vertical axis in degrees (orbit presentations); drawn as an x squash.
    void setOrbitAngle(float degrees) { orbit_ = degrees; }
    float getOrbitAngle() const { return orbit_; }
    Camera& getCamera() { return camera_; }
    const Camera& getCamera() const { return camera_; }

    // --- colour ---
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // When on, this node's opacity/colour multiplies into its children's.
    void setCascadeOpacityEnabled(bool v) { cascadeOpacity_ = v; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool v) { cascadeColor_ = v; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour after the cascades of the ancestors.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode getBlendMode() const { return blend_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // --- tree ---
    // The parent takes a reference; a child made in the call (`addChild(Sprite::create(...))`) lives on.
    void addChild(const Ptr<Node>& child);
    void addChild(const Ptr<Node>& child, int z);
    void addChild(const Ptr<Node>& child, int z, int tag);
    // Removal stops the child's actions, schedules and touch handler when `cleanup` is set.
    // Safe inside the child's own action, schedule or touch handler.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // Some screens answer this with their hub; engine code uses realParent().
    virtual Node* getParent() const { return parent_; }
    Node* realParent() const { return parent_; }
    void reorderChild(Node* child, int z);
    void setZOrder(int z);
    int getZOrder() const { return z_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    uint32_t getOrderOfArrival() const { return arrival_; }
    // Lets a game object hang on to a pointer of its own choosing.
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

    // --- lifecycle ---
    virtual void onEnter();
    // Runs once, at the end of the node's first onEnter (after its children have entered): the
    // place to build what a node draws only once it stands on the stage. A child added here
    // enters at once.
    virtual void onFirstEnter() {}
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules, unregisters touches and observers, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ---
    // The action starts at the next action step of the frame loop.
    Action* runAction(const Ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduler (seconds) ---
    using Callback = std::function<void(float dt)>;
    // Calls virtual update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float) {}
    // Calls fn every `interval` seconds (0: every frame); `repeat` more times after the first call
    // (kRepeatForever: until unscheduled); the first call after `delay` when delay > 0.
    // Scheduling a key again replaces its interval and keeps it running.
    void schedule(std::string_view key, Callback fn, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(std::string_view key, Callback fn, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Freezes the actions and schedules present now; what is given to the node later runs.
    // Virtual so that a node may follow its own pause (and tests the order of a scene-wide one).
    virtual void pause();
    virtual void resume();
    // Pauses every node below, depth first, then this one.
    void pauseRecursive();
    void resumeRecursive();

    // --- touches ---
    // Registers this node's targeted handler: lower priority is asked first; a swallowing handler
    // keeps a touch it claimed (by answering began) from those after it.
    void registerTouch(int priority, bool swallow);
    void unregisterTouch();
    void setTouchPriority(int priority);
    bool isTouchRegistered() const { return touchRegistered_; }
    virtual bool onTouchBegan(Touch&) { return false; }
    virtual void onTouchMoved(Touch&) {}
    virtual void onTouchEnded(Touch&) {}
    virtual void onTouchCancelled(Touch&) {}

    // --- coordinates ---
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    Vec2 convertTouchToNodeSpace(const Touch& t) const;
    // Content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- drawing and inspection ---
    virtual void draw(Renderer&) {}
    // Walks visible nodes in drawing order and calls draw.
    virtual void visit(Renderer& r);
    virtual const char* kindName() const { return "Node"; }
    // What the harness and the script show of a node.
    virtual std::string_view shownText() const { return {}; }
    virtual std::string_view shownPicture() const { return {}; }

  protected:
    void setRunningFlag(bool r) { running_ = r; }
    // A quad in this node's look (world transform, displayed colour and opacity, flips, blend);
    // the caller fills in what it draws: texture, source, size and offset.
    QuadDraw lookQuad() const;
    // Node kinds that need to react after the tree changes below them.
    virtual void childrenChanged() {}

  private:
    void insertChild(Node* child);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, orbit_ = 0;
    Camera camera_;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    bool visible_ = true, flipX_ = false, flipY_ = false, ignoreAnchor_ = false;
    bool entered_ = false;
    bool running_ = false, touchRegistered_ = false;
    BlendMode blend_ = BlendMode::Normal;
    int z_ = 0, tag_ = -1;
    uint32_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_; // owned: retained on add, released on removal
    void* userData_ = nullptr;
};

inline constexpr int kInvalidTag = -1;

// The two-phase factory written once: holds `fresh` and hands it back once its init() has
// passed, null otherwise. A class calls it from its own create() (its constructor and init may be
// private): `return eng::initialized(new HomeLayer());`.
template <class T> Ptr<T> initialized(T* fresh) {
    Ptr<T> held(fresh);
    return held && static_cast<Node&>(*held).init() ? held : nullptr;
}
// The same with an init that takes arguments: `eng::initialized(new X(), [&](X& x) { return x.init(id); })`.
template <class T, class Init> Ptr<T> initialized(T* fresh, Init&& init) {
    Ptr<T> held(fresh);
    return held && init(*held) ? held : nullptr;
}

} // namespace eng
