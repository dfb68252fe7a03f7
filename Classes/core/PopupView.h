// The base of every popup window: a dimmed screen and a frame that opens vertically from the
// middle over 0.2 s, with a title on the top cap and one or two buttons on the bottom cap. It
// swallows every touch while in the scene and ignores its buttons until the frame is open.
// Subclasses give their look at construction (or set the public fields before it enters the
// scene), add their content to the popup itself (as a rule one node at kContentTag /
// kContentDepth, built in onOpened()) and remove that node before calling the base onClose().
#pragma once
#include <string>
#include <string_view>

#include "core/PopupViewDelegate.h"
#include "eng/Scene.h"
#include "eng/Touch.h"
#include "eng/Weak.h"

class PopupView : public eng::Layer {
  public:
    static constexpr int kDimTag = 1;
    static constexpr int kFrameTag = 2;
    static constexpr int kTopCapTag = 3;
    static constexpr int kTitleTag = 1; // in the top cap
    static constexpr int kContentTag = 10;
    static constexpr int kContentDepth = 10;
    static constexpr int kButtonDepth = 100;
    static constexpr float kOpenSeconds = 0.2f;
    static constexpr float kCloseSeconds = 0.3f;

    // What a subclass fixes once: its title, the frame's middle height, buttons and priority.
    struct Look {
        std::string title;
        float height = 500;
        int buttonType = 1;
        int touchPriority = -130;
    };

    static eng::Ptr<PopupView> create();
    bool init() override;

    // Closes the popup (unless a subclass decides to stay open): no more buttons, the closing
    // sounds, the frame collapses over 0.2 s, the dim fades over 0.3 s and the popup removes itself.
    // Overrides call the base at their end.
    virtual void onClose();
    // The OK button of button type 2; by default the same as the close button.
    virtual void onOk();
    // The close button and the single button: ignored until open, then asks the delegate.
    void goClose();
    // Replaces the title label on the top cap (the title field is left as it was).
    void changeTitle(std::string_view title);
    // Accept the buttons from now on; run when the opening ends.
    void setEnable();
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "PopupView"; }

    // Asked by goClose before closing; not owned; none by default.
    eng::Weak<PopupViewDelegate> delegate; // not owned; never called once gone
    // 0: one button "sys.043.png"; 1: one button "sys.044.png"; 2: close at the left, OK at the right.
    int buttonType = 1;
    // Height of the frame's middle part, points.
    float popupHeight = 500;
    // Shown on the top cap; empty: no title label.
    std::string title;
    // The popup's own priority; its buttons use one less.
    int touchPriority = -130;

  protected:
    PopupView() = default;
    explicit PopupView(const Look& look);
    // Run once, when the frame has opened (kOpenSeconds after the first entry): where a subclass
    // builds its content or sends its first request.
    virtual void onOpened() {}

  private:
    void build();
    void tapClose(eng::Node* button);
    void tapOk(eng::Node* button);
    bool enabled_ = false;
};
