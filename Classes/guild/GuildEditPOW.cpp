/*
 * Lets a guild administrator change one member's power or remove the member, through a single
 * request whose power value says which. The content appears once the popup has opened, and its
 * buttons lead through goEdit or goKick to post, where 0 stands for removal. The reply is then
 * used twice: applyChange updates the member list and needs no popup, while compRequest shows the
 * message and closes the popup.
 */
#include "guild/GuildEditPOW.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"

namespace {

// One power button as plain data. The handler is a member pointer, so the table can be constant
// and is bound to a popup only in setEdit.
struct PowerButton {
    const char* icon;
    const char* text;
    int power;
    float y;
    void (GuildEditPOW::*action)();
};
// The rows lie 100 apart, at 130, 30 and -70; the kick button, built separately, continues the
// series at -170.
constexpr PowerButton kButtons[] = {
    {"gld.024.png", "管理者。\n管理用機能が使用できます。", QVGuildMenu::kAdmin, 130,
     &GuildEditPOW::goEditAdmin},
    {"gld.025.png", "メンバー。\n一般機能が使用できます。", QVGuildMenu::kMember, 30,
     &GuildEditPOW::goEditMember},
    {"gld.026.png", "見習い。\n一部機能が制限されます。", QVGuildMenu::kApprentice, -70,
     &GuildEditPOW::goEditBigin},
};

// Builds a button with its label and, unless icon is null, a picture. Returns null if the button
// itself cannot be made, so callers test the result.
eng::Ptr<SpriteMenuAtlas> makeButton(const char* frame, const char* pressed, eng::Vec2 at, const char* icon,
                                     const char* text, std::function<void()> action) {
    eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
        frame, pressed, [action = std::move(action)](eng::Node*) { action(); },
        GuildEditPOW::kPowerButtonPriority);
    if (!button) return nullptr;
    button->setPosition(at);
    if (icon)
        if (auto i = QVGuildLayers::picture(icon)) {
            i->setPosition({70, 40});
            button->addChild(i.get());
        }
    if (auto l = QV::MakeLabel(text, 24, {160, 40}, QVGuildLayers::kGrey, 0)) button->addChild(l.get());
    return button;
}

} // namespace

eng::Ptr<GuildEditPOW> GuildEditPOW::create(GuildMember* memberScreen, QVGuildMemb* member) {
    eng::Ptr<GuildEditPOW> popup(new GuildEditPOW());
    if (!popup->init()) return nullptr;
    popup->memberScreen = eng::WeakPtr<GuildMember>(memberScreen);
    popup->member = eng::Ptr<QVGuildMemb>(member);
    return popup;
}

void GuildEditPOW::onEnter() {
    // The hub is taken over before the base class goes on, since onFirstEnter gives up without
    // one.
    if (GuildMember* screen = memberScreen.get()) hubScene = screen->hubScene;
    PopupView::onEnter();
}

void GuildEditPOW::onFirstEnter() {
    PopupView::onFirstEnter();
    if (!member || !hubScene.get()) return;
    // The content waits for the opening to finish; setEdit tests member again when it finally
    // runs.
    scheduleOnce(
        "content", [this](float) { setEdit(); }, kOpenSeconds);
}

void GuildEditPOW::setEdit() {
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    if (!content || !member) return;
    if (auto name = QV::MakeLabel(member->n, 32, QV::cp(0, 230), QVGuildLayers::kGrey, 1))
        content->addChild(name.get());
    for (const PowerButton& b : kButtons) {
        auto action = b.action;
        auto button = makeButton("gld.012.png", "gld.012_o.png", QV::cp(0, b.y), b.icon, b.text,
                                 [this, action] { (this->*action)(); });
        if (!button) continue;
        // The check mark goes on the button whose power equals the member's present one.
        if (member->p == b.power)
            if (auto check = QVGuildLayers::picture("gld.013.png")) {
                check->setPosition({255, 40});
                button->addChild(check.get());
            }
        content->addChild(button.get());
    }
    const char* kickText = member->p == QVGuildMenu::kApplicant ? "申請拒否。\n加入申請を削除します。"
                                                                : "強制脱退。\n強制的に脱退させます。";
    if (auto kick = makeButton("gld.027.png", "gld.027_o.png", QV::cp(0, -170), nullptr, kickText,
                               [this] { checkKick(); }))
        content->addChild(kick.get());
    // onClose finds the content again by this tag.
    addChild(content.get(), kContentDepth, kContentTag);
}

// This handler and the two below ignore a tap on the power the member already has, so no request
// is spent on it.
void GuildEditPOW::goEditAdmin() {
    if (!member || member->p == QVGuildMenu::kAdmin || QVGuildLayers::isBusy(hubScene.get())) return;
    goEdit(QVGuildMenu::kAdmin);
}

void GuildEditPOW::goEditMember() {
    if (!member || member->p == QVGuildMenu::kMember || QVGuildLayers::isBusy(hubScene.get())) return;
    goEdit(QVGuildMenu::kMember);
}

void GuildEditPOW::goEditBigin() {
    if (!member || member->p == QVGuildMenu::kApprentice || QVGuildLayers::isBusy(hubScene.get())) return;
    goEdit(QVGuildMenu::kApprentice);
}

void GuildEditPOW::goEdit(int power) {
    // A power below 1 is refused because post(0) would remove the member.
    if (QVGuildLayers::isBusy(hubScene.get()) || power < 1 || !member) return;
    QVSM::playEffect("SE008.caf");
    post(power);
}

void GuildEditPOW::checkKick() {
    // A member whose p is above 7 cannot be removed here; goKick applies the same limit.
    if (!member || QVGuildLayers::isBusy(hubScene.get()) || member->p > 7) return;
    QVSM::playEffect("SE008.caf");
    if (member->p == QVGuildMenu::kApplicant) {
        goKick();
        return;
    }
    AlertView::ask(hubScene.get(), kMsgAskKick, [self = eng::WeakPtr<GuildEditPOW>(this)] {
        if (GuildEditPOW* me = self.get()) me->goKick();
    });
}

void GuildEditPOW::goKick() {
    // The conditions are repeated because the confirmation may be answered much later, when the
    // hub may be busy with another request.
    if (!member || QVGuildLayers::isBusy(hubScene.get()) || member->p > 7) return;
    post(0);
}

void GuildEditPOW::post(int power) {
    // Each request gets its own claim, which onClose releases.
    claim_ = std::make_shared<QVRequestClaim>();
    QVRequest request("%s/guild/chpow", "i=" + QV::toS(member->x) + "&p=" + QV::toS(power));
    // The callback captures the list weakly and nothing of the popup, so it can run after the
    // popup has closed or the list has gone.
    request.claim(claim_).applies([list = eng::WeakPtr<GuildMember>(memberScreen.get())](QVReply& reply) {
        applyChange(list.get(), reply);
    });
    QVGuildLayers::post(this, hubScene.get(), std::move(request), &GuildEditPOW::compRequest);
}

// A refused change still brings a fresh member list, but only a successful one replaces the guild
// record. The war and raid replies change neither.
void GuildEditPOW::applyChange(GuildMember* list, QVReply& reply) {
    if (!list) return;
    if (reply.is("CHPOW_OK")) {
        list->refreshMemb(reply["lst"]);
        list->setGuild(reply["gld"]);
    } else if (reply.is("CHPOW_NG")) {
        list->refreshMemb(reply["lst"]);
    }
}

bool GuildEditPOW::compRequest(QVReply& reply) {
    const char* message = nullptr;
    if (reply.is("CHPOW_OK")) {
        message = kMsgChanged;
    } else if (reply.is("CHPOW_NG")) {
        message = kMsgFull;
    } else if (reply.is("NOW_GVG")) {
        message = kMsgNowWar;
    } else if (reply.is("NOW_GB")) {
        message = kMsgNowRaid;
    } else {
        return false;
    }
    // The message goes on the hub, not on the popup, because the popup closes in the next step.
    AlertView::show(hubScene.get(), message);
    onClose();
    return true;
}

void GuildEditPOW::onClose() {
    // No claim exists when the popup closes without having sent anything.
    if (claim_) claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
