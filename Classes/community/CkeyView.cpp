/*
 * Lets the player read or set the hand-over password. Opening sends get_change and the entry
 * form's button sends set_change; both replies pass through compRequest, which stores the password
 * and its validity with takePassword and schedules setView shortly after. setView rebuilds the
 * whole content and picks the password or the entry form by showsPassword. Closing releases the
 * latest request's claim and cancels a scheduled rebuild.
 */
#include "community/CkeyView.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "widgets/TextBox.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kValue{155, 61, 77};

// The text hangs from the top edge of a 500 by 500 box centred on the given point, so it appears
// well above it: a centre of y 80 puts the top of the text at about 330.
eng::Ptr<eng::LabelTTF> heading(const char* text, eng::Vec2 centre) {
    eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, 30, centre, kText, 1);
    if (label) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setDimensions({500, 500});
        label->setHorizontalAlignment(eng::TextHAlign::Center);
        label->setVerticalAlignment(eng::TextVAlign::Top);
    }
    return label;
}

} // namespace

eng::Ptr<CkeyView> CkeyView::create(MainScene* hub) {
    return eng::initialized(new CkeyView(hub));
}

void CkeyView::onFirstEnter() {
    PopupView::onFirstEnter();
    send("%s/media/get_change", "");
}

bool CkeyView::send(const char* path, const std::string& fields) {
    MainScene* hub = hub_.get();
    // The hub is held weakly, so it may be gone by the time a request is wanted; then nothing is
    // sent.
    if (!hub) return false;
    // Each request gets its own claim, and claim_ keeps the latest for onClose to release.
    claim_ = std::make_shared<QVRequestClaim>();
    return QVHttp::request(this, QVRequest(path, fields).claim(claim_).overlayOn(hub),
                           [this](QVReply& r) { return compRequest(r); });
}

void CkeyView::takePassword(const eng::JsonValue& prm) {
    const eng::JsonValue cp = prm["cp"];
    // A reply without a text in "cp" clears the password, which makes setView show the entry form
    // whatever validity is held.
    if (cp.isString())
        password_ = cp.asString();
    else
        password_.reset();
    // A validity of 0 (or none) keeps the one held.
    if (const int ct = prm.getInt("ct"); ct != 0) remaining_ = ct;
}

bool CkeyView::compRequest(QVReply& reply) {
    if (reply.is("CHANGE_OK")) {
        takePassword(reply["prm"]);
        // The name "view" is what onClose uses to cancel this, so both must stay the same.
        scheduleOnce(
            "view", [this](float) { setView(); }, kViewDelay);
        return true;
    }
    if (reply.is("CHANGE_SET")) {
        takePassword(reply["prm"]);
        AlertView::show(this, kMsgSet);
        scheduleOnce(
            "view", [this](float) { setView(); }, kViewDelay);
        return true;
    }
    if (reply.is("CHANGE_NG")) {
        // Neither the password nor the content is touched, so the entry form stays up for another
        // try.
        AlertView::show(this, kMsgRefused);
        return true;
    }
    return false;
}

void CkeyView::setView() {
    // The old content goes first, as setView runs again after each accepted reply; box_ pointed
    // into it and is cleared with it.
    removeChildByTag(kContentTag);
    box_ = nullptr;
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    const QVUser* user = QVDM::sharedDM()->user.get();
    if (auto h = heading("データ引き継ぎID", QV::cp(0, 80))) content->addChild(h.get());
    if (auto id = QV::MakeLabel(user ? user->prmC : std::string(), 38, QV::cp(0, 260), kValue, 1))
        content->addChild(id.get());
    if (auto h = heading("引き継ぎパスワード", QV::cp(0, -40))) content->addChild(h.get());
    if (showsPassword()) {
        if (auto pass = QV::MakeLabel(*password_, 38, QV::cp(0, 140), kValue, 1))
            content->addChild(pass.get());
        // The remaining time is written into the text once and does not count down while the popup
        // stays open.
        const std::string note = QV::formatCs(
            "引き継ぎパスワードは\nあと %s 有効です\n有効期間を過ぎた場合は\n再度設定する必要があります",
            QV::toTimeString(remaining_, true));
        if (auto text = QV::MakeLabel(note, 30, QV::cp(0, -80), kText, 1)) content->addChild(text.get());
    } else {
        if (auto text = QV::MakeLabel("数字6桁で入力してください", 30, QV::cp(0, 140), kText, 1))
            content->addChild(text.get());
        // The box and the button below take a priority one lower than the popup's own, so that
        // they are offered a touch before it.
        box_ = TextBox::create({.size = {450, 80},
                                .at = QV::cp(0, 80),
                                .colour = kText,
                                .maxLength = kMaxDigits,
                                .priority = touchPriority - 1,
                                .mode = eng::EditBox::InputMode::PhoneNumber});
        content->addChild(box_);
        if (auto text = QV::MakeLabel(
                "引き継ぎパスワードは\n３日間 有効です\n有効期間を過ぎた場合は\n再度設定する必要があります",
                30, QV::cp(0, -80), kText, 1))
            content->addChild(text.get());
        if (auto set = SpriteMenuAtlas::create(
                "sys.026.png", "sys.026_o.png", [this](eng::Node*) { setcPass(); }, touchPriority - 1)) {
            set->setPosition(QV::cp(0, -260));
            content->addChild(set.get(), 10);
        }
    }
    addChild(content.get(), kContentDepth, kContentTag);
}

// Sends whatever the box holds, empty included: the server judges the password.
void CkeyView::setcPass() {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    // Encoding keeps a typed & or = from being read as part of the field syntax.
    send("%s/media/set_change", "p=" + QV::enURL(box_ ? box_->getText() : std::string()));
}

void CkeyView::onClose() {
    // The password set stays the server's: the next opening reads it back.
    if (claim_) claim_->release();
    // A rebuild still pending would otherwise put the content back after it is removed here.
    unschedule("view");
    removeChildByTag(kContentTag);
    box_ = nullptr;
    PopupView::onClose();
}
