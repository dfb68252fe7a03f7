// The one modal message dialog: a dimmed screen and a panel with a message and either an OK
// button or Yes and No. `show` and `ask` put it above a screen at the dialog depth; callers forget
// it: it closes and removes itself. While on stage it claims every touch. Its buttons count only once
// the 0.3 s opening has ended, and only the first accepted tap of either button counts.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/ModalPanel.h"

class AlertView : public ModalPanel {
  public:
    static constexpr int kDialogDepth = 290;

    // Runs with the panel as its argument.
    using Callback = std::function<void(eng::Node*)>;

    // An OK dialog above `host` at the dialog depth (or `depth`); OK runs `onOk` (may be empty) as
    // the dialog starts closing. Null, and nothing shown, when `host` is null.
    static eng::Ptr<AlertView> show(eng::Node* host, std::string_view message,
                                    std::function<void()> onOk = {}, int depth = kDialogDepth);
    // A Yes/No dialog above `host`; Yes runs `onYes`, No only closes.
    static eng::Ptr<AlertView> ask(eng::Node* host, std::string_view message, std::function<void()> onYes,
                                   int depth = kDialogDepth);

    // An OK dialog; OK only closes.
    static eng::Ptr<AlertView> create(std::string_view message);
    // An OK dialog whose OK runs `onOk` (may be empty) as the dialog starts closing.
    static eng::Ptr<AlertView> create(std::string_view message, std::function<void()> onOk);
    template <class T>
    static eng::Ptr<AlertView> create(std::string_view message, T* target, void (T::*method)(eng::Node*)) {
        return make(message, false, bind(target, method));
    }
    // A Yes/No dialog whose Yes runs `onYes`; No only closes.
    static eng::Ptr<AlertView> createYN(std::string_view message, std::function<void()> onYes);
    template <class T>
    static eng::Ptr<AlertView> createYN(std::string_view message, T* target, void (T::*method)(eng::Node*)) {
        return make(message, true, bind(target, method));
    }

    // Run on `target` 0.1 s after the dialog has left the stage, whichever way it left, with the
    // target as the argument. Set after creation; empty by default.
    struct ExitCallback {
        eng::WeakPtr<eng::Node> target;
        std::function<void(eng::Node*)> callback;
    };
    ExitCallback exitCallback;
    template <class T> void setExitCallback(T* target, void (T::*method)(eng::Node*)) {
        exitCallback.target = target;
        exitCallback.callback = [method](eng::Node* n) { (static_cast<T*>(n)->*method)(n); };
    }

    bool isYesNo() const { return yesNo_; }
    const std::string& message() const { return message_; }

    void onExit() override;
    const char* kindName() const override { return "AlertView"; }

  private:
    template <class T> static Callback bind(T* target, void (T::*method)(eng::Node*)) {
        if (!target || !method) return nullptr;
        eng::WeakPtr<T> weak(target);
        return [weak, method](eng::Node* panel) {
            if (T* t = weak.get()) (t->*method)(panel);
        };
    }
    static Callback fromPlain(std::function<void()> fn);
    static eng::Ptr<AlertView> make(std::string_view message, bool yesNo, Callback callback);

    AlertView();
    void buildContent() override;
    // OK or Yes.
    void setOK(eng::Node*);
    // No.
    void setCancel(eng::Node*);

    bool yesNo_ = false;
    Callback callback_;
    std::string message_;
};
