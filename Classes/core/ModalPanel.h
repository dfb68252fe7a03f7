// The base of the dialogs that open and close alike: a dimmed screen and a panel that grows in
// over 0.3 s, claiming every touch while on stage. A guarded dialog ignores its buttons until
// the opening has ended; every dialog accepts only the first closing tap. Closing lowers the
// dialog by two (a dialog its action opens at the usual depth lies above it), runs the action,
// shrinks the panel away and removes the dialog.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "eng/Scene.h"
#include "eng/Sprite.h"

class ModalPanel : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -160;
    static constexpr int kButtonPriority = -161;
    static constexpr int kDimDepth = 1;
    static constexpr int kPanelDepth = 50;
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.1f;

    // Whether a closing tap counts now: open (when guarded) and not yet closing.
    bool isEnabled() const { return (opened_ || !guarded_) && !closing_; }
    bool isClosing() const { return closing_; }
    eng::Sprite* panel() const { return panel_.get(); }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch&) override { return true; }

  protected:
    // `frame`: the panel's sheet picture; `fallback`: its size when the picture is missing (the
    // dialog must still be answerable). `guarded`: buttons wait for the opening to end.
    ModalPanel(std::string_view frame, eng::Size fallback, bool guarded);
    // Adds the content to panel(); runs once, on the first entry.
    virtual void buildContent() = 0;
    // Takes the first closing tap: false when the tap does not count.
    bool beginClose();
    // Closes as above; `action` (may be empty) runs with the panel as the panel starts to shrink.
    void closeWith(std::function<void(eng::Node*)> action);

  private:
    void build();
    std::string frame_;
    eng::Size fallback_;
    bool guarded_;
    bool opened_ = false;
    bool closing_ = false;
    eng::Ptr<eng::Sprite> panel_;
};
