/*
 * Builds the dialog and routes its buttons to the caller's callback. The factories meet in make,
 * which stores the message, the kind of buttons and the callback for buildContent and the taps to
 * use. A tap must pass beginClose before closeWith gets the callback, or null for No. The exit
 * callback is separate: it is started from onExit, whichever button was used.
 */
#include "core/AlertView.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Size kPanelFallback{540, 400}; // used only when the panel's frame is missing

// The positions follow the panel's width: on one 540 wide, OK at 270 is in the middle, with No at
// 135.5 and Yes at 405 about a quarter in from either side.
struct ButtonSpec {
    const char* normal;
    const char* pressed;
    eng::Vec2 at;       // panel coordinates
    eng::Size fallback; // the hit size when the frame is missing
};
constexpr ButtonSpec kOk{"sys.010.png", "sys.010_o.png", {270, 55}, {240, 80}};
constexpr ButtonSpec kYes{"sys.011.png", "sys.011_o.png", {405, 55}, {230, 80}};
constexpr ButtonSpec kNo{"sys.012.png", "sys.012_o.png", {135.5f, 55}, {230, 80}};

} // namespace

AlertView::Callback AlertView::fromPlain(std::function<void()> fn) {
    // An empty function stays an empty callback; wrapped, it would look callable and throw
    // std::bad_function_call when run.
    if (!fn) return nullptr;
    return [fn = std::move(fn)](eng::Node*) { fn(); };
}

eng::Ptr<AlertView> AlertView::show(eng::Node* host, std::string_view message, std::function<void()> onOk,
                                    int depth) {
    // Checked before create, so no dialog is built that would have nowhere to go.
    if (!host) return nullptr;
    eng::Ptr<AlertView> view = create(message, std::move(onOk));
    if (view) host->addChild(view, depth);
    return view;
}

eng::Ptr<AlertView> AlertView::ask(eng::Node* host, std::string_view message, std::function<void()> onYes,
                                   int depth) {
    if (!host) return nullptr;
    eng::Ptr<AlertView> view = createYN(message, std::move(onYes));
    if (view) host->addChild(view, depth);
    return view;
}

eng::Ptr<AlertView> AlertView::make(std::string_view message, bool yesNo, Callback callback) {
    eng::Ptr<AlertView> view(new AlertView());
    if (!view->init()) return nullptr;
    // These are set only after init, so buildContent, which reads message_ and yesNo_, has to run
    // later than init.
    view->message_ = message;
    view->yesNo_ = yesNo;
    view->callback_ = std::move(callback);
    return view;
}

eng::Ptr<AlertView> AlertView::create(std::string_view message) {
    return make(message, false, nullptr);
}

eng::Ptr<AlertView> AlertView::create(std::string_view message, std::function<void()> onOk) {
    return make(message, false, fromPlain(std::move(onOk)));
}

eng::Ptr<AlertView> AlertView::createYN(std::string_view message, std::function<void()> onYes) {
    return make(message, true, fromPlain(std::move(onYes)));
}

AlertView::AlertView() : ModalPanel("sys.009.png", kPanelFallback, true) {}

void AlertView::buildContent() {
    eng::Sprite* panel = this->panel();
    auto addButton = [this, panel](const ButtonSpec& spec, void (AlertView::*action)(eng::Node*)) {
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::createOrBlank(
            spec.normal, spec.pressed, spec.fallback, this, action, kButtonPriority);
        if (!button) return;
        button->setPosition(spec.at);
        panel->addChild(button.get(), 2);
        button->innerPosition();
    };
    // Yes and OK share setOK; only the button pictures, the places and one sound differ.
    if (yesNo_) {
        addButton(kYes, &AlertView::setOK);
        addButton(kNo, &AlertView::setCancel);
    } else {
        addButton(kOk, &AlertView::setOK);
    }

    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(message_, 30, {270, 240}, kTextColour, 1)) {
        // The fixed box, narrower than the panel's 540, gives the message an area of its own above
        // the buttons.
        label->setDimensions({480, 220});
        panel->addChild(label.get(), 1);
    }
}

void AlertView::onExit() {
    if (eng::Node* target = exitCallback.target.get(); target && exitCallback.callback) {
        // The callback is copied into the action because the dialog may be destroyed before the
        // 0.1 s are over. The action runs on the target, since the dialog itself is leaving the
        // stage; when the target is already gone, nothing is started.
        std::function<void(eng::Node*)> callback = exitCallback.callback;
        target->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.1f),
            eng::CallFuncN::create([callback](eng::Node* n) { callback(n); }),
        }));
    }
    ModalPanel::onExit();
}

void AlertView::setOK(eng::Node*) {
    // This comes first so that a refused tap, such as a second one, makes no sound and cannot run
    // the callback again.
    if (!beginClose()) return;
    QVSM::playEffect("window_close.caf");
    QVSM::playEffect(yesNo_ ? "SE008.caf" : "SE009.caf");
    closeWith(callback_);
}

void AlertView::setCancel(eng::Node*) {
    if (!beginClose()) return;
    QVSM::playEffect("SE010.caf");
    QVSM::playEffect("window_close.caf");
    // The null callback closes the dialog by the same path as Yes, leaving callback_ unrun.
    closeWith(nullptr);
}
