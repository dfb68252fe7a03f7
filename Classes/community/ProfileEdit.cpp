/*
 * Builds the profile form when the popup opens and carries its text to the server and back into
 * the player's data. The preview label doubles as the memory of the last accepted text, against
 * which each change in the box is settled. OK sends the box's text, and the reply is handled
 * twice: applyProfile, which does not touch the popup, updates the data and the own profile, while
 * compRequest shows the result and closes.
 */
#include "community/ProfileEdit.h"

#include "community/OtherLayer.h"
#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "widgets/TextBox.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};

} // namespace

eng::Ptr<ProfileEdit> ProfileEdit::create(MainScene* hub) {
    return eng::initialized(new ProfileEdit(hub));
}

void ProfileEdit::onOpened() {
    setView();
}

void ProfileEdit::setView() {
    // The content's tag marks the form as built, so a second call cannot stack another box over
    // the first.
    if (getChildByTag(kContentTag)) return;
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    if (auto hint = QV::MakeLabel("200文字 まで入力できます。", 28, QV::cp(0, 260), kText, 1))
        content->addChild(hint.get());
    // Without a user record the box and the preview both start empty; otherwise both start from
    // the same stored text.
    const QVUser* user = QVDM::sharedDM()->user.get();
    const std::string text = user ? user->prmP : std::string();
    box_ = TextBox::create(
        {.at = QV::cp(0, 190), .colour = kText, .priority = kTouchPriority, .text = text, .delegate = this});
    content->addChild(box_, 10);
    preview_ = QV::MakeLabel(text, 30, QV::cp(0, 130), {30, 30, 30}, 0);
    if (preview_) {
        preview_->setAnchorPoint({0.5f, 1});
        preview_->setDimensions({480, 420});
        preview_->setHorizontalAlignment(eng::TextHAlign::Left);
        preview_->setVerticalAlignment(eng::TextVAlign::Top);
        content->addChild(preview_.get(), 10);
    }
    addChild(content.get(), kContentDepth, kContentTag);
}

std::string ProfileEdit::previewText() const {
    return preview_ ? preview_->getString() : std::string();
}

// Too long a text, typed or pasted, is refused whole: the box goes back to the last one that fitted.
void ProfileEdit::editBoxTextChanged(eng::EditBox* box, const std::string& text) {
    if (!preview_) return;
    QVSM::playEffect("SE009.caf");
    // A text of exactly 200 characters becomes the new preview; one of 201 leaves the preview
    // alone and is replaced in the box by it.
    if (QV::countChars(text) <= static_cast<size_t>(kMaxChars))
        preview_->setString(text);
    else
        box->setText(preview_->getString());
}

void ProfileEdit::onOk() {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy() || !isEnabled()) return;
    QVSM::playEffect("SE008.caf");
    const std::string text = box_ ? box_->getText() : std::string();
    if (text.empty()) {
        AlertView::show(hub, kMsgEmpty);
        return;
    }
    // Each request gets its own claim, kept in the member so that onClose can release it while the
    // reply is still out.
    claim_ = std::make_shared<QVRequestClaim>();
    // The data part holds the hub weakly and never captures this, since it may run when the popup
    // is gone.
    eng::WeakPtr<MainScene> weakHub(hub);
    QVHttp::request(this,
                    QVRequest("%s/media/chprf", "p=" + QV::enURL(text))
                        .claim(claim_)
                        .overlayOn(hub)
                        .applies([weakHub](QVReply& r) { applyProfile(weakHub.get(), r); }),
                    [this](QVReply& r) { return compRequest(r); });
}

void ProfileEdit::applyProfile(MainScene* hub, QVReply& reply) {
    if (!reply.is("CHPRF_OK")) return;
    QVDM* dm = QVDM::sharedDM();
    const eng::JsonValue prm = reply["prm"];
    // The record must change before updateProfile is called, because that redraws from the
    // record's text.
    if (prm.isObject() && dm->user) dm->user->setProfile(prm);
    // The my page's own profile, found by its tag and checked to be one.
    if (hub)
        if (auto* own = dynamic_cast<OtherLayer*>(hub->getChildByTag(OtherLayer::kOwnProfileTag)))
            own->updateProfile();
}

bool ProfileEdit::compRequest(QVReply& reply) {
    MainScene* hub = hub_.get();
    // The dialog hangs on the hub, not on this popup, so closing the popup on success does not
    // take the message away; after a failure the form stays open with its text.
    AlertView::show(hub, reply.is("CHPRF_OK") ? kMsgDone : kMsgFailed);
    if (reply.is("CHPRF_OK")) onClose();
    return true;
}

void ProfileEdit::onClose() {
    // A reply still out after the close only updates the data and the own profile.
    if (claim_) claim_->release();
    removeChildByTag(kContentTag);
    // Dropping the pointers with the content makes previewText return an empty text again.
    box_ = nullptr;
    preview_ = nullptr;
    PopupView::onClose();
}
