/*
 * Requests the viewer's invitation when the popup asks for its first request, keeps the answer in
 * invite_ and builds the content from it. The share methods all read invite_ and do nothing while
 * it is null, which is the case before a valid reply and again after onExit.
 */
#include "community/InviteLayer.h"

#include "core/QV.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"

InviteLayer::InviteLayer(MainScene* hub)
    : SendOncePopup({.title = "友達を招待"}), hub_(hub), claim_(std::make_shared<QVRequestClaim>()) {}

eng::Ptr<InviteLayer> InviteLayer::create(MainScene* hub) {
    return eng::initialized(new InviteLayer(hub));
}

// Without a hub there is nothing to lay the waiting overlay on, so no request is handed over.
std::optional<QVRequest> InviteLayer::firstRequest() {
    MainScene* hub = hub_.get();
    if (!hub) return std::nullopt;
    return QVRequest("%s/media/invite").claim(claim_).overlayOn(hub);
}

void InviteLayer::onExit() {
    PopupView::onExit();
    invite_ = nullptr;
}

bool InviteLayer::compFirst(QVReply& reply) {
    if (!reply.is("INVITE_OK")) return false;
    // If no invitation can be made from the reply, invite_ and the content stay as they were; the
    // reply still counts as handled.
    if (eng::Ptr<QVInvite> invite = QVInvite::make(reply["prm"])) {
        invite_ = invite;
        setView();
    }
    return true;
}

void InviteLayer::setView() {
    if (!invite_) return;
    // Removing the old content first makes a second call replace the view instead of stacking
    // another on top.
    removeChildByTag(kContentTag);
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    if (auto text = QV::MakeLabel(kText, 30, QV::cp(0, -90), {80, 80, 80}, 1)) {
        text->setDimensions({500, 600});
        content->addChild(text.get(), 20);
    }
    // An id of AB12 is shown as "[ AB12 ]" under the heading. What is shared is the separate field
    // i, not this id.
    if (auto id =
            QV::MakeLabelD(QV::formatCs("友達検索ID\n[ %s ]", invite_->k), 38, QV::cp(0, 0), {0, 0, 0}, 1))
        content->addChild(id.get(), 21);
    if (auto line = SpriteMenuAtlas::create(
            "sys.050.png", "sys.050.png", [this](eng::Node*) { goLine(); }, touchPriority - 1)) {
        line->setPosition(QV::cp(0, -140));
        content->addChild(line.get(), 22);
    }
    addChild(content.get(), kContentDepth, kContentTag);
}

void InviteLayer::goLine() {
    if (!invite_) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openLine(invite_->i);
}

// No button leads to the two shares below.
void InviteLayer::goTwitter() {
    if (!invite_) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openTwitter(invite_->i, "");
}

void InviteLayer::goFacebook() {
    if (!invite_) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openFaceBook(invite_->i, "");
}

void InviteLayer::onClose() {
    // Released before the base class closes the popup, so the request's claim does not outlast the
    // view it was made for.
    claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
