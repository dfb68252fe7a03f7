/*
 * Fills a modal frame with two buttons, the question and a row of coins, and runs the caller's
 * action on OK. Both handlers ask beginClose first and stop when it refuses, then play their
 * sounds and end in closeWith. The coin count is only read here, never changed.
 */
#include "shared/EcoinView.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Size kFrameFallback{540, 400}; // only when the frame picture is missing
constexpr eng::Size kButtonFallback{230, 80}; // a button's hit size when its frame is missing
constexpr float kCoinY = 263;

} // namespace

eng::Ptr<EcoinView> EcoinView::create(std::string_view text, std::function<void()> onOk) {
    eng::Ptr<EcoinView> view(new EcoinView());
    if (!view->init()) return nullptr;
    view->text_ = text;
    view->onOk_ = std::move(onOk);
    return view;
}

EcoinView::EcoinView() : ModalPanel("emy.035.png", kFrameFallback, false) {}

void EcoinView::buildContent() {
    eng::Sprite* frame = panel();
    // Each entry carries its handler as a member pointer, so one loop can build both buttons.
    struct Button {
        const char* normal;
        const char* pressed;
        eng::Vec2 at;
        void (EcoinView::*action)(eng::Node*);
    };
    const Button buttons[] = {{"sys.011.png", "sys.011_o.png", {405, 55}, &EcoinView::setOK},
                              {"sys.012.png", "sys.012_o.png", {135.5f, 55}, &EcoinView::setCancel}};
    for (const Button& b : buttons) {
        // Without its frame a button still takes its touches: the dialog must stay answerable.
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::createOrBlank(
            b.normal, b.pressed, kButtonFallback, this, b.action, kButtonPriority);
        if (!button) continue;
        button->setPosition(b.at);
        frame->addChild(button.get(), 2);
        button->innerPosition();
    }
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text_, 28, {270, 110}, kTextColour, 1)) {
        label->setDimensions({480, 220});
        frame->addChild(label.get());
    }
    // Read once while the content is built, so a later change of the count does not alter the
    // pictures shown.
    const int coins = QVDM::sharedDM()->coin;
    for (int i = 0; i < coins; ++i) {
        eng::Ptr<eng::Sprite> coin = eng::Sprite::createWithSpriteFrameName("emy.036.png");
        // Each coin uses the same frame, so if one fails the rest would too.
        if (!coin) break;
        // Three coins sit at x 146, 207 and 268.
        coin->setPosition({kFirstCoinX + kCoinStep * static_cast<float>(i), kCoinY});
        frame->addChild(coin.get(), 10);
    }
}

void EcoinView::setOK(eng::Node*) {
    if (!beginClose()) return;
    QVSM::playEffect("SE008.caf");
    QVSM::playEffect("window_close.caf");
    // The copy is captured by the closing callback, which therefore does not reach back into this
    // view. An empty action is passed on as an empty function, because calling an empty
    // std::function throws.
    std::function<void()> action = onOk_;
    closeWith(action ? [action](eng::Node*) { action(); } : std::function<void(eng::Node*)>());
}

void EcoinView::setCancel(eng::Node*) {
    if (!beginClose()) return;
    QVSM::playEffect("SE010.caf");
    QVSM::playEffect("window_close.caf");
    closeWith(nullptr);
}
