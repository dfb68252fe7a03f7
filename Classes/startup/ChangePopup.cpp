/*
 * Takes a hand-over ID and password from two edit boxes, posts them and stores the account code
 * that comes back. The boxes are built once the popup has opened, and the popup's single button
 * then decides between closing and sending. While sending_ is set the button does nothing; the
 * reply clears it and either saves the code and leads to the title or shows why it failed. Closing
 * goes through dismiss, which clears the content before the base popup closes.
 */
#include "startup/ChangePopup.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "eng/UserDefault.h"
#include "eng/Weak.h"
#include "widgets/TextBox.h"

namespace {

constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Size kBoxSize{450, 80};
constexpr float kCaptionRise = 100; // points above the box's origin
constexpr const char* kCodeKey = "QV_AUTH_CODE";
// The escape-room game's progress mark; a hand-over sets it to 1.
constexpr const char* kAprilFoolKey = "QV_AUTH_APRILFOOL";

} // namespace

eng::Ptr<ChangePopup> ChangePopup::create() {
    return eng::initialized(new ChangePopup());
}

ChangePopup::ChangePopup() : PopupView({.title = "データ引き継ぎ", .height = 450, .buttonType = 0}) {}

void ChangePopup::buildContent() {
    // The content tag marks a finished build, so a repeated call adds no second pair of boxes.
    if (getChildByTag(kContentTag)) return;
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    if (eng::Ptr<eng::LabelTTF> text =
            QV::MakeLabel("データ引き継ぎIDと\n引き継ぎパスワードを\n入力してください。", 30, QV::cp(0, 160),
                          kTextColour, 1))
        content->addChild(text.get());
    idBox_ = makeBox(QV::cp(0, 0), kMaxIdLength, eng::EditBox::InputMode::SingleLine, "データ引き継ぎID");
    passwordBox_ = makeBox(QV::cp(0, -140), kMaxPasswordLength, eng::EditBox::InputMode::PhoneNumber,
                           "引き継ぎパスワード");
    content->addChild(idBox_.get());
    content->addChild(passwordBox_.get());
    addChild(content.get(), kContentDepth, kContentTag);
}

eng::Ptr<eng::EditBox> ChangePopup::makeBox(eng::Vec2 point, int maxLength, eng::EditBox::InputMode mode,
                                            const char* caption) {
    eng::Ptr<eng::EditBox> box = TextBox::create({.size = kBoxSize,
                                                  .at = point,
                                                  .colour = kTextColour,
                                                  .maxLength = maxLength,
                                                  .priority = kBoxPriority,
                                                  .mode = mode});
    if (!box) return nullptr;
    // The caption is a child of the box and moves with it. Half the box's width of 450 gives x
    // 225, and the rise of 100 clears the box's height of 80 by 20.
    if (eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(caption, 30, {kBoxSize.width / 2, kCaptionRise}, kTextColour, 1))
        box->addChild(label.get());
    return box;
}

void ChangePopup::onClose() {
    // A press while the request is out would otherwise post the same hand-over twice.
    if (sending_) return;
    if (!idBox_ || !passwordBox_) return; // the content is not built yet
    const std::string id = idBox_->getText();
    const std::string password = passwordBox_->getText();
    idBox_->setText(id);
    passwordBox_->setText(password);
    if (id.empty() || password.empty()) {
        dismiss();
        return;
    }
    // The first, empty post only wakes the server up; its reply is dropped.
    QVHttp::post(QV::getURL(kPath), "", this, [](const eng::HttpResponse&) {});
    // Typed text is escaped like every other typed form value, so that "&", "+" or "%" in an ID
    // or password reaches the server as typed.
    QVRequest request(kPath, "ckey=" + QV::enURL(id) + "&cpass=" + QV::enURL(password));
    request.withoutToken()
        .withoutHubBusy()
        .system(QVRequest::SystemCheck::HandOn)
        .onFailures(QVRequest::Failure::Close)
        .closeWith(eng::weakCall(this, &ChangePopup::dismiss));
    // Takes the result of the call itself, so a false leaves the button usable for another try.
    sending_ = QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

bool ChangePopup::compRequest(QVReply& r) {
    sending_ = false;
    auto close = eng::weakCall(this, &ChangePopup::dismiss);
    // Whatever the system check said, the result code decides.
    eng::JsonValue code = r["code"];
    // A CHANGE_OK without a non-empty string code is treated as a failure, so the stored account
    // code is never replaced by nothing.
    if (r.is("CHANGE_OK") && code.isString() && !code.asString().empty()) {
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setStringForKey(kCodeKey, code.asString());
        settings.setIntegerForKey(kAprilFoolKey, 1);
        // Written out before the message opens, so the new code is kept even if the app is ended
        // while the message is showing.
        settings.flush();
        r.alert(kMsgDone, eng::weakCall(this, &ChangePopup::goTitle));
        return true;
    }
    // Every result other than CHANGE_NG, including an unusable code, gets the message about wrong
    // input. Either way the popup closes after the alert.
    r.alert(r.is("CHANGE_NG") ? kMsgExpired : kMsgWrong, close);
    return true;
}

void ChangePopup::dismiss() {
    removeChildByTag(kContentTag);
    // The base version is named on purpose: this class's own onClose would read the boxes again
    // and send, or come straight back here.
    PopupView::onClose();
}

void ChangePopup::goTitle() {
    QV::goTitle();
}
