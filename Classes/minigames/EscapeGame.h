// The escape-room game: a full-screen scene in which the player has ten minutes to get out of a
// suite of four rooms by finding items, combining them in a magic circle and using them on the
// right things. The opening tells the story, the countdown runs, an ending with pictures and an
// end roll follows, and the result message leads back to the hub. It runs on the device alone:
// the items exist only in the game, and the only thing kept is the setting "QV_AUTH_APRILFOOL".
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "eng/Scene.h"
#include "eng/Touch.h"

class EscapeGame : public eng::Layer {
  public:
    // States.
    static constexpr int kSetUp = 0;
    static constexpr int kOpening = 1;
    static constexpr int kPlaying = 2;
    static constexpr int kEscaped = 3;
    static constexpr int kEscapedSecret = 4;
    static constexpr int kTimeOver = 5;
    static constexpr int kExploded = 6;
    // Touch states.
    static constexpr int kIdle = 0;
    static constexpr int kPressed = 1;
    static constexpr int kMovedAway = 3;
    static constexpr int kWaiting = 4;

    static constexpr int kNoSlot = 5;
    static constexpr int kSlots = 5;
    static constexpr int kTimeLimit = 600; // seconds
    static constexpr const char* kSettingKey = "QV_AUTH_APRILFOOL";
    static constexpr int kSettingEntered = 1;
    static constexpr int kSettingEscaped = 2;
    static constexpr float kEndFade = 0.4f;
    // Tags of the layer's children.
    static constexpr int kRoomTag = 30;
    static constexpr int kViewPictureTag = 32;
    static constexpr int kOverlayTag = 33;
    static constexpr int kBeastTag = 34;
    static constexpr int kTopPanelTag = 50;
    static constexpr int kBottomPanelTag = 51;
    static constexpr int kLeftTag = 52;
    static constexpr int kRightTag = 53;
    static constexpr int kBackTag = 54;
    static constexpr int kTimeTag = 60;
    static constexpr int kTimeHeadTag = 61;
    static constexpr int kBoxTag = 70;
    static constexpr int kBoxTextTag = 71;
    static constexpr int kBoxMarkTag = 72;
    static constexpr int kInventoryTag = 80;
    static constexpr int kEndingTag = 90;
    static constexpr int kFlashTag = 95;

    struct Item {
        int kind = -1, id = -1;
        bool operator==(const Item&) const = default;
    };

    static eng::Ptr<eng::Scene> scene();
    static eng::Ptr<EscapeGame> create();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchMoved(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    const char* kindName() const override { return "EscapeGame"; }

    // --- the puzzle ---
    void roomView(int view, int digit);
    void showWhisperer();
    void showRoomBeast();
    void roomChangeR(eng::Node*);
    void roomChangeL(eng::Node*);
    void roomChangeB(eng::Node*);
    // The code of the first hit rectangle of the current view holding the touch, or 0.
    int touchCheck(const eng::Touch& touch) const;
    // Carries out the last hit code: the first transition for it and the held item.
    void touchAction();
    // A row of the touches' transition table and its parts, defined with the table.
    enum class Held : uint8_t;
    enum class Then : uint8_t;
    struct Transition;
    // Stores an item in a slot (slot -1: nothing stored) and redraws the inventory.
    void itemView(int slot, int kind, int id);
    void itemSelect(eng::Node* button);
    void itemUse();
    void openAnime();
    void getItem();
    void textView();
    void textChange(const std::string& text, float delay);
    void textChangeEnt();
    void setDisp();
    void touchReset();

    // --- the frame ---
    void openingScene();
    void goStart();
    void timeView();
    void endingScene();
    void endingSceneChange();
    void endRoll();
    void result();
    void goEnd(eng::Node*);

    // What tests look at.
    int state() const { return state_; }
    int touchState() const { return touchState_; }
    int timeLeft() const { return time_; }
    int view() const { return view_; }
    int progress(int room) const { return progress_[static_cast<size_t>(room - 1)]; }
    int selectedSlot() const { return selected_; }
    Item selectedItem() const { return selectedItem_; }
    Item slot(int k) const { return slots_[static_cast<size_t>(k)]; }
    int sequence() const { return sequence_; }
    int endRollStep() const { return endRollStep_; }
    eng::Node* roomLayer() const { return getChildByTag(kRoomTag); }
    const std::string& message() const { return message_; }

  private:
    EscapeGame();
    bool init() override;

    // The digit of `room`'s progress at `place` (1, 10 or 100).
    int digit(int room, int place) const;
    // The digit the current view is drawn with.
    int viewDigit() const;
    void redraw();
    void add(int room, int amount) { progress_[static_cast<size_t>(room - 1)] += amount; }
    // A frame of the sheet or a loose picture, anchored at its lower-left corner in the room.
    eng::Node* overlay(const char* name, float x, float y, int depth = 33, int tag = 33);
    float bottomHeight() const;
    float fadeInIfSettingUp(eng::Node* node);
    bool selected(int kind, int id) const { return selectedItem_ == Item{kind, id}; }
    void run(const Transition& t);
    void setSetting(int value);
    void shake();

    int state_ = kSetUp;
    int touchState_ = kWaiting;
    int time_ = 0;
    int view_ = 10;
    int hit_ = 0;
    int selected_ = kNoSlot;
    Item selectedItem_{0, 0};
    std::array<Item, kSlots> slots_{};
    int sequence_ = 0;
    std::array<int, 4> progress_{};
    eng::Vec2 down_;
    int endRollStep_ = 0;
    std::string message_;
    std::array<eng::WeakPtr<eng::Node>, kSlots> slotButtons_;
    eng::WeakPtr<eng::Node> inventoryLabel_;
};
