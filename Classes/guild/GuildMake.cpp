/*
 * Builds the page on which a player spends a guild key to found a guild. The entry step reads the
 * held key count and, without a key, leaves out the name box and button. With one, control runs
 * from the button through checkMake, a confirmation popup, goMake and the server request to
 * compRequest, which stores the returned player data and picks the message. The name lives only in
 * the text box and is read again at each step. Popup callbacks hold the page weakly, as it may be
 * gone before they run.
 */
#include "guild/GuildMake.h"

#include "core/AlertView.h"
#include "core/InfoView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/SlidingName.h"
#include "widgets/TextBox.h"

namespace {

// Scales a node up to 1 with a slight overshoot at the end. The caller must set the scale to 0
// first, or there is nothing to see.
eng::Ptr<eng::ActionInterval> grow(float seconds) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(seconds, 1));
}

} // namespace

eng::Ptr<GuildMake> GuildMake::create(GuildPickup* pickup) {
    eng::Ptr<GuildMake> page(new GuildMake());
    if (!page->init()) return nullptr;
    page->pickup = eng::WeakPtr<GuildPickup>(pickup);
    if (pickup) page->hubScene = pickup->hubScene;
    return page;
}

// The minimum is compared with countChars, not with the string's byte size, since one Japanese
// character takes several bytes in UTF-8. Two characters are refused and three pass. The upper
// limit of 12 is not tested here but handed to the text box.
bool GuildMake::isValidName(std::string_view name) {
    return !name.empty() && QV::countChars(name) >= static_cast<size_t>(kMinNameLength);
}

void GuildMake::onFirstEnter() {
    const int held = QVDM::sharedDM()->getItemCount(kKeyKind, kKeyId);
    if (auto title = SlidingName::create("ギルドの鍵", 46, QV::cpT(350, 210), {89, 146, 123}))
        addChild(title, 5);
    if (auto panel = QVGuildLayers::picture("sys.021.png")) {
        panel->setPosition(QV::cpT(110, 170));
        addChild(panel.get(), 1);
    }
    if (auto rays = QVGuildLayers::picture("itm.007.2.png")) {
        rays->setPosition(QV::cpT(-90, 115));
        rays->setScale(0);
        rays->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.1f, 1)));
        // Runs alongside the scaling above: one action ends after 0.1 seconds, the other keeps
        // turning the picture once every 14 seconds.
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        addChild(rays.get(), 2);
    }
    if (auto icon = QV::spriteItem(kKeyKind, kKeyId)) {
        icon->setPosition(QV::cpT(-90, 115));
        icon->setScale(0);
        icon->runAction(grow(0.3f));
        addChild(icon.get(), 3);
    }
    if (auto badge = QVGuildLayers::picture("itm.008.png")) {
        badge->setPosition(QV::cpT(40, 65));
        badge->setScale(0);
        badge->runAction(grow(0.3f));
        if (auto count = QV::MakeLabel(QV::toS(held), 46, {120, 36}, {255, 255, 255}, 1))
            badge->addChild(count.get());
        addChild(badge.get(), 4);
    }
    // Without a key the page ends with the explanation, so box_ stays null. The methods that read
    // the name therefore treat a null box as an empty name.
    if (held < 1) {
        if (eng::Ptr<InfoView> info = InfoView::create(130, 0.2f)) {
            info->setPosition(QV::cp(0, -170));
            if (auto text = QV::MakeLabel(kMsgNoKey, 30, {0, 0}, QVGuildLayers::kGrey, 1)) {
                text->setDimensions({560, 110});
                info->addChild(text.get(), 5);
            }
            addChild(info.get(), 5);
        }
        return;
    }
    if (auto panel = QVGuildLayers::picture("gld.004.png")) {
        panel->setPosition(QV::cp(0, -70));
        QVGuildLayers::openPanel(panel.get());
        if (auto text = QV::MakeLabel(
                "「ギルドの鍵」を１個使用して\nギルドを作成します。\nギルドの名前を入力してください。", 28,
                {300, 85}, QVGuildLayers::kGrey, 1)) {
            text->setDimensions({560, 140});
            panel->addChild(text.get());
        }
        addChild(panel.get(), 5);
    }
    box_ = TextBox::create({.size = {400, 60},
                            .at = QV::cp(0, -190),
                            .colour = QVGuildLayers::kGrey,
                            .maxLength = kMaxNameLength,
                            .delegate = this});
    if (box_) addChild(box_, 10);
    if (auto button =
            SpriteMenuAtlas::create("sys.026.png", "sys.026_o.png", [this](eng::Node*) { checkMake(); })) {
        button->setPosition(QV::cp(0, -300));
        addChild(button.get(), 10);
    }
}

void GuildMake::checkMake() {
    MainScene* h = hubScene.get();
    QVSM::playEffect("SE008.caf");
    const std::string name = box_ ? box_->getText() : std::string();
    if (!isValidName(name)) {
        AlertView::show(h, kMsgShortName);
        return;
    }
    // The answer arrives later, when the search screen may already have turned to another tab and
    // dropped this page. The weak pointer makes a late confirmation do nothing.
    AlertView::ask(h, QV::formatCs(kMsgAskMake, name), [self = eng::WeakPtr<GuildMake>(this)] {
        if (GuildMake* me = self.get()) me->goMake();
    });
}

// Reads and checks the name afresh instead of receiving it from the popup, so the request carries
// what the box holds at this moment. A name that no longer passes ends here without a message.
void GuildMake::goMake() {
    const std::string name = box_ ? box_->getText() : std::string();
    if (!isValidName(name)) return;
    // The name is URL-encoded because a raw & or = in it would otherwise be read as part of the
    // parameter syntax.
    QVGuildLayers::post(this, hubScene.get(), QVRequest("%s/guild/make", "n=" + QV::enURL(name)),
                        &GuildMake::compRequest);
}

void GuildMake::goGuild() {
    if (hubScene.get()) Navigator::open(ScreenId::GuildLayer, {}, {.whileBusy = true, .sound = nullptr});
}

// Returns true for the four codes it handles and false for any other, which leaves that reply to
// the caller. Only success refreshes the item counts.
bool GuildMake::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* h = hubScene.get();
    if (reply.is("MAKE_OK")) {
        dm->setUser(reply["usr"]);
        dm->setItemCounts(reply["item"]);
        QVSM::playEffect("SE040.caf");
        // The guild screen opens from the message's callback, so the player sees the success
        // message before the page changes.
        AlertView::show(h, kMsgMade, [self = eng::WeakPtr<GuildMake>(this)] {
            if (GuildMake* me = self.get()) me->goGuild();
        });
    } else if (reply.is("MAKE_NG")) {
        dm->setUser(reply["usr"]);
        QVSM::playEffect("SE010.caf");
        AlertView::show(h, kMsgRefused);
    } else if (reply.is("MAKE_NG2")) {
        dm->setUser(reply["usr"]);
        AlertView::show(h, kMsgWithin72Hours);
    } else if (reply.is("NOW_GVG")) {
        AlertView::show(h, kMsgNowWar);
    } else {
        return false;
    }
    return true;
}
