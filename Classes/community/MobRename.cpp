/*
 * Takes a new name from a text box through three steps: checkRename tests the length and asks for
 * confirmation, goRename sends the name, and the reply is used twice. applyRename writes it into
 * the shared player data without touching the popup, while compRequest reports the result and
 * closes the popup on success.
 */
#include "community/MobRename.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "widgets/TextEntryBody.h"

eng::Ptr<MobRename> MobRename::create(MainScene* hub) {
    return eng::initialized(new MobRename(hub));
}

void MobRename::onOpened() {
    setView();
}

void MobRename::setView() {
    // A second call keeps the existing box, and with it what the user has typed.
    if (getChildByTag(kContentTag)) return;
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    TextEntryBody::Built body = TextEntryBody::create({
        .hint = "幻獣のなまえを入力してください。\n2文字 以上 10文字 以内で\n入力してください。",
        .hintSize = 28,
        .hintY = 210,
        .box = {.maxLength = kMaxChars,
                .priority = touchPriority - 1,
                .text = mob ? mob->n : std::string(),
                .delegate = this},
        .boxY = 100,
        .boxDepth = 10,
        .send = [this] { checkRename(); },
        .sendPriority = touchPriority - 1,
        .sendDepth = 10,
    });
    box_ = body.box;
    addChild(body.layer, kContentDepth, kContentTag);
}

void MobRename::checkRename() {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy()) return;
    const std::string text = box_ ? box_->getText() : std::string();
    // The length goes through countChars because size() counts bytes: a single Japanese character
    // in UTF-8 takes three and would pass a minimum of 2.
    if (text.empty() || QV::countChars(text) < static_cast<size_t>(kMinChars)) {
        AlertView::show(hub, kMsgShort);
        return;
    }
    // The question may be answered after the popup has gone, so the callback holds it weakly.
    eng::WeakPtr<MobRename> self(this);
    AlertView::ask(this, QV::formatCs(kMsgConfirm, text), [self] {
        if (MobRename* s = self.get()) s->goRename();
    });
}

void MobRename::goRename() {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    // Read again after the confirmation. onClose sets box_ to null, which gives an empty text
    // here, so a late answer sends nothing.
    const std::string text = box_ ? box_->getText() : std::string();
    if (text.empty()) return;
    claim_ = std::make_shared<QVRequestClaim>();
    // The name is encoded so that characters such as & or = cannot break up the parameter.
    QVRequest request("%s/mob/rename", "mn=" + QV::enURL(text));
    request.claim(claim_).overlayOn(hub).applies(&applyRename);
    QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

// Static, so it needs no popup to exist. Any status but RENAME_OK leaves the data alone.
void MobRename::applyRename(QVReply& reply) {
    if (!reply.is("RENAME_OK")) return;
    QVDM* dm = QVDM::sharedDM();
    const eng::JsonValue prm = reply["prm"];
    if (prm.isObject() && dm->user) dm->user->setProfile(prm);
    dm->setMob(reply["mob"]);
}

bool MobRename::compRequest(QVReply& reply) {
    const bool done = reply.is("RENAME_OK");
    AlertView::show(hub_.get(), done ? kMsgDone : kMsgFailed);
    // On any other status the popup stays open with its text, ready for another try.
    if (done) onClose();
    return true;
}

void MobRename::onClose() {
    // A reply still out after the close only updates the data.
    if (claim_) claim_->release();
    removeChildByTag(kContentTag);
    box_ = nullptr;
    PopupView::onClose();
}
