// The adventure event's platform game: a full-screen scene in which the hero walks and jumps
// across one-screen stages full of traps, read from the stage files "png/adv/stage1", 2, ... in
// turn until no further file exists. Five lives, a pause menu, a failure menu with continue, a
// scripted ending and a clear screen; it keeps nothing and leaves for the hub.
#pragma once
#include <string>
#include <vector>

#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "minigames/AdventurePhysics.h"

class AdventureGame : public eng::Layer, private AdventurePhysics::Reactor {
  public:
    class Object;
    class ObjectManager;

    // The hero: hit box, walk counter, vertical speed, jump state and the sprite it moves (a
    // child of the world node).
    struct CharMe {
        static constexpr int kStanding = AdventurePhysics::kStanding;
        static constexpr int kBoosting = AdventurePhysics::kBoosting;
        static constexpr int kRising = AdventurePhysics::kRising;
        static constexpr int kFalling = AdventurePhysics::kFalling;
        static constexpr int kDying = AdventurePhysics::kDying;

        // A new start: size 16 x 32, counter, speed and jump state 0.
        void start();
        // Speed 0, and a jump (3 or 4) back to standing.
        void reset();
        // Spins off: reset, state 7, speed 10, above the stage, facing left right of the middle.
        void die();
        // The 16 x 32 box centred on the sprite.
        eng::Rect rect() const;

        eng::Size size{16, 32};
        int walk = 0;
        float speed = 0; // design points a frame, upward positive
        int jump = kStanding;
        eng::WeakPtr<eng::Sprite> sprite;
    };

    // States.
    static constexpr int kIntro = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kPaused = 2;
    static constexpr int kDying = 3;
    static constexpr int kFailed = 4;
    static constexpr int kEnding = 5;
    static constexpr int kCleared = 6;
    // Horizontal input.
    static constexpr int kNoMove = AdventurePhysics::kNoMove;
    static constexpr int kLeft = AdventurePhysics::kLeft;
    static constexpr int kRight = AdventurePhysics::kRight;
    static constexpr int kJumpHeld = AdventurePhysics::kJumpHeld;
    static constexpr int kLives = 5;
    static constexpr float kControlStrip = 120; // the strip at the bottom that opens the pause
    static constexpr int kMenuTag = 10;
    static constexpr int kLifeTagBase = 20;
    static constexpr int kWorldDepth = 30;
    static constexpr int kHeroDepth = 10;
    static constexpr int kDyingHeroDepth = 31;
    static constexpr float kExitFade = 0.4f;

    // A new scene holding a new game layer; callers show it without a transition.
    static eng::Ptr<eng::Scene> scene();
    static eng::Ptr<AdventureGame> create();

    // "png/adv/stage%d".
    static std::string _getStageFilePath(int stage);
    // The rectangle of `size` centred on `centre`.
    static eng::Rect _makeRect(eng::Vec2 centre, eng::Size size);
    // The stage's objects with their container added to the world node; null when the file is
    // missing, empty or not JSON.
    eng::Ptr<ObjectManager> _createObjects(int stage);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    void onTouchCancelled(eng::Touch& touch) override { onTouchEnded(touch); }
    const char* kindName() const override { return "AdventureGame"; }

    // Controls: 1 on the left button's square, else 2 on the right one's, else 0.
    int _checkButtonMove(eng::Vec2 point) const;
    bool _checkButtonJump(eng::Vec2 point) const;

    // What tests and the fuzzer look at.
    int state() const { return state_; }
    bool frozen() const { return frozen_; }
    int stage() const { return stage_; }
    int lives() const { return lives_; }
    int moveInput() const { return move_; }
    int jumpInput() const { return jumpInput_; }
    const CharMe& hero() const { return me_; }
    ObjectManager* manager() const { return manager_.get(); }
    eng::Node* world() const { return world_.get(); }

  private:
    AdventureGame();
    bool init() override;

    void _startEnter();
    void _startReady();
    void _startGame();
    void _startPause();
    void _startFailure();
    void _startClear();
    void _resume(eng::Node*);
    void _restart(eng::Node*);
    void _exit(eng::Node*);
    void _continue(eng::Node*);
    void _die();
    void _next();
    void _ending();
    void _checkMove();

    // One frame: the physics step on a copy of the hero and the stage, each contact answered by
    // its object's kind as the scan reaches it.
    void frameStep();
    // A contact's answer; false ends the frame (the goal).
    using Reaction = bool (AdventureGame::*)(Object&);
    static Reaction reactionFor(int kind);
    bool touchDeadly(Object& o);
    bool touchSwitch(Object& o);
    bool touchTrigger(Object& o);
    bool touchGoal(Object& o);
    bool touchEnding(Object& o);
    bool touchFake(Object& o);
    bool onNote(AdventurePhysics::Frame& frame, const AdventurePhysics::Note& note) override;
    // The frame from the hero, its sprite and the stage's objects (into scan_).
    void loadFrame(const eng::Sprite& hero);
    // Around a reaction: the frame's hero and inputs to the game, then what the reaction changed
    // back into the frame, with the objects that joined the stage as unscanned bodies.
    void pushHero(const AdventurePhysics::Frame& frame);
    void pullFrame(AdventurePhysics::Frame& frame);
    // Leaves for the hub: the menu's EXIT, and a stage that cannot be built.
    void leave();
    void releaseJump(); // the jump button let go
    // The darkening layer of the menus, tag 10.
    eng::Node* addMenuLayer();
    void addMenuButton(eng::Node* menu, const char* picture, const char* text, eng::Vec2 at,
                       void (AdventureGame::*action)(eng::Node*));
    // The pause's and the failure screen's last two buttons.
    void addRestartAndExit(eng::Node* menu);
    void showLetters(eng::Node* menu, const char* letters, const float* xs, int count, float y,
                     eng::Color3B colour, int kind);
    // Takes the new stage's container in place of the old one's and puts the hero on its start.
    void restage(eng::Ptr<ObjectManager> fresh);

    bool frozen_ = true;
    int state_ = kIntro;
    int stage_ = 1;
    int lives_ = kLives;
    int endingStep_ = 0;
    int endingCount_ = 0;
    eng::Ptr<eng::Node> world_;
    eng::Ptr<eng::Sprite> left_, right_, jump_;
    CharMe me_;
    int move_ = kNoMove;
    int jumpInput_ = 0;
    eng::Ptr<ObjectManager> manager_;
    std::vector<eng::Ptr<Object>> scan_; // reused each frame: the list may change during a scan
    AdventurePhysics::Frame frame_;      // reused each frame; body k is scan_[k]
};
