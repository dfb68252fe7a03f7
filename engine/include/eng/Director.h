// The director runs the frame loop: it delivers queued work, runs schedules and actions,
// switches scenes and draws. One director exists at a time; tests make a fresh one.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "eng/ActionManager.h"
#include "eng/Notification.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Scheduler.h"
#include "eng/TouchDispatcher.h"
#include "eng/Transition.h"

namespace eng {

class Director {
  public:
    static Director& getInstance();
    // Destroys the current director (its scenes and queues) and makes a new one.
    static void resetInstance();
    // The director now alive, or null (before the first use and during teardown).
    static Director* current();
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- view: design size with the show-all policy (letterboxed) ---
    void setDesignResolution(Size design);
    void setFrameSize(Size frame);
    Size getDesignSize() const { return design_; }
    Size getFrameSize() const { return frame_; }
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Scale from design points to frame pixels, and the letterbox offset in pixels.
    float getViewScale() const;
    Vec2 getViewOffset() const;
    // Frame pixel (origin top left) to design point (origin bottom left).
    Vec2 convertViewToDesign(Vec2 framePixel) const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // --- scenes ---
    void runWithScene(const Ptr<Scene>& scene);
    // Takes effect at the start of the next frame. The scene may be a transition.
    void replaceScene(const Ptr<Scene>& scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }
    bool isInTransition() const;
    // Ends the running scene (exit and cleanup) and drops any pending one.
    void end();

    // --- frame loop ---
    // One frame of dt seconds: pending scene, queued deliveries, schedules, actions, drawing.
    void mainLoop(float dt);
    // While stopped, mainLoop does nothing at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    uint64_t frameCount() const { return frames_; }
    // Seconds of game time stepped so far.
    double totalTime() const { return totalTime_; }
    // Work run at the start of each frame on the main thread (the HTTP client's deliveries).
    using FrameHook = std::function<void()>;
    int addFrameStartHook(FrameHook hook);
    void removeFrameStartHook(int id);

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }
    NotificationCenter& getNotificationCenter() { return notifications_; }
    void setRenderer(std::shared_ptr<Renderer> r);
    Renderer& getRenderer() { return *renderer_; }

    // Hands out increasing arrival numbers for the children order.
    uint32_t nextArrival() { return ++arrival_; }

    // Called by a transition when its time is up: its new scene becomes the running one now.
    void finishTransition(Scene* transition);

  private:
    void setNextScene();
    Size design_{640, 1136}, frame_{640, 1136};
    float contentScale_ = 1;
    double interval_ = 1.0 / 60;
    Ptr<Scene> running_, next_;
    bool animating_ = true;
    bool sendCleanupToOld_ = true;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    uint32_t arrival_ = 0;
    struct Hook {
        int id;
        FrameHook fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    NotificationCenter notifications_;
    std::shared_ptr<Renderer> renderer_;
};

inline Director& director() {
    return Director::getInstance();
}

} // namespace eng
