// The modal pad on which the player enters the four-digit PIN of a raid room: eight keys, 1 to 8,
// in a ring around a dial. The fourth digit hands the PIN to the delegate and closes the pad; a
// touch outside the keys and the dial cancels it without a PIN. The caller adds it at depth 290.
#pragma once
#include <string>

#include "core/SpriteMenuDelegate.h"
#include "eng/Scene.h"
#include "eng/Weak.h"
#include "raid/ElockViewDelegate.h"

class SpriteMenuAtlas;

class ElockView : public eng::Layer, public SpriteMenuDelegate {
  public:
    static constexpr int kTouchPriority = -159;
    static constexpr int kDialPriority = -160;
    static constexpr int kKeyPriority = -161;
    static constexpr int kDialTag = 5;
    static constexpr int kFirstKeyTag = 11; // digit = tag - 10
    static constexpr size_t kPinLength = 4;
    static constexpr const char* kSheet = "emy/002.plist";

    // `delegate` is not owned; a delegate that has gone hears nothing.
    static eng::Ptr<ElockView> create(ElockViewDelegate* delegate);
    void setDelegate(ElockViewDelegate* delegate) { delegate_ = delegate; }

    // A digit key (tags 11 to 18).
    void menuSelected(SpriteMenuD* key, int tag) override;
    // Hands a non-empty PIN over and closes.
    void goFinish();

    const std::string& pin() const { return pin_; }
    bool isCancelled() const { return cancelled_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    // Reached by every touch that no key and not the dial took: cancels once.
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "ElockView"; }

  private:
    ElockView() = default;
    bool init() override;
    void build();

    eng::Weak<ElockViewDelegate> delegate_;
    std::string pin_;
    bool cancelled_ = false;
    bool finished_ = false; // the PIN has been handed over
    eng::WeakPtr<SpriteMenuAtlas> dial_;
};
