// The OK dialog: the message and one OK button; swallows every touch while shown.
#pragma once
#include <functional>
#include <string_view>

#include "eng/LabelTTF.h"
#include "eng/Node.h"

class AlertView : public eng::Node {
public:
    static constexpr int kTouchPriority = -160;

    // `onOk` (may be empty) runs when OK is tapped; the dialog then closes.
    static eng::Ptr<AlertView> create(std::string_view message, std::function<void()> onOk = nullptr);

    // Runs the OK callback once and closes the dialog.
    void pressOk();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    void onTouchEnded(eng::Touch& touch) override;
    const char* kindName() const override { return "AlertView"; }

private:
    bool init(std::string_view message, std::function<void()> onOk);
    std::function<void()> onOk_;
    eng::Ptr<eng::LabelTTF> ok_;
    bool closed_ = false;
};
