/*
 * Runs the top screen of the guild war: it asks the server for the war's state and draws a main
 * button whose effect depends on that state. compRequest handles the replies to both the status
 * and the entry request, and either redraws this layer or moves on to another screen. warState_
 * and entered_ carry the answer from the reply to the later tap. wait_ blocks the main button from
 * the tap on, so a path that stays on this screen has to clear it again.
 */
#include "guild/GvgTop.h"

#include <string>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenu.h"
#include "eng/AssetCatalog.h"
#include "guild/GuildLayer.h"
#include "guild/GvgCommon.h"
#include "guild/GvgEntry.h"
#include "guild/GvgResult.h"
#include "guild/QVGuild.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr int kPreEntry = 2, kPreparation = 3, kWar = 4, kResults = 7;
constexpr int kBattleRoomState = 5;

// A picture file that exists (not a stand-in for a missing one).
bool pictureExists(const std::string& name) {
    eng::Ptr<eng::Texture> t = eng::AssetCatalog::getInstance().getTexture(name);
    return t && !t->isPlaceholder();
}

int beastState() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    // Without a beast the state is 0, which never equals kBattleRoomState.
    return mob ? mob->s : 0;
}

} // namespace

eng::Ptr<GvgTop> GvgTop::create() {
    return eng::initialized(new GvgTop());
}

// The guild's size is tested before the player's power: level 9 with power 3 gives kMsgTooSmall,
// and only level 10 with 5 members and power 3 gives kMsgNotMaster.
const char* GvgTop::refusal(int level, int members, int power) {
    if (level <= 9 || members <= 4) return kMsgTooSmall;
    if (power <= 7) return kMsgNotMaster;
    return nullptr;
}

void GvgTop::onFirstEnter() {
    // Needs the owner set before the entry; QVGuildLayers::onEnter takes the hub from it. Without
    // either nothing is asked and the screen stays empty.
    if (!guildLayer.get() || !hub()) return;
    post(this, hub(), QVRequest("%s/gvg/status"), &GvgTop::compRequest);
}

void GvgTop::takeGuild(QVReply& reply) {
    // A reply without the key gives state 0, for which checkStat does nothing.
    warState_ = reply["gvgf"].asInt(0);
    setGuild(reply["gld"]);
}

bool GvgTop::compRequest(QVReply& reply) {
    // A status reply to the entry redraws the top; its main button works again.
    if (reply.is("NO_ENTRY")) {
        wait_ = false;
        takeGuild(reply);
        setDisp();
        return true;
    }
    if (reply.is("OK")) {
        warState_ = reply["gvgf"].asInt(0);
        entered_ = 1;
        // Tested before the war state, so a beast in a battle room leads there even while the war
        // runs. Both jumps leave before setDisp, as this screen is not needed then.
        if (beastState() == kBattleRoomState) {
            Navigator::open(ScreenId::GvgRoom, {}, {.whileBusy = true, .sound = nullptr});
            return true;
        }
        if (warState_ == kWar) {
            Navigator::open(ScreenId::GvgAction, {}, {.whileBusy = true, .sound = nullptr});
            return true;
        }
        wait_ = false;
        takeGuild(reply);
        setDisp();
        return true;
    }
    if (reply.is("ENTRY_OK")) {
        Navigator::open(ScreenId::GvgAction, {}, {.whileBusy = true, .sound = nullptr});
        return true;
    }
    if (reply.is("NG")) {
        AlertView::show(hub(), kMsgEntryFailed);
        // The new top starts with wait_ false and asks for the status again on its first entry.
        changeLayer(GvgTop::create());
        return true;
    }
    if (reply.is("STATUS_NG")) {
        // The main button works again once the message has shown.
        tell(kMsgEntryClosed);
        return true;
    }
    wait_ = false;
    return false;
}

void GvgTop::setDisp() {
    removeAllChildren();
    const bool preparation = warState_ == kPreparation;
    eng::Ptr<SpriteMenu> main = SpriteMenu::create(
        "gvg/093.png", "gvg/093.png", [this](eng::Node*) { checkStat(); }, 0);
    // The state picture is a child of the button and needs its size, so it is built only when the
    // button could be placed.
    if (GvgCommon::place(this, main, QV::cp(50, 180), 10, kMainButtonTag)) {
        GvgCommon::slideIn(main.get());
        // State 3 looks for "evt/gv3.png"; a state without a picture of its own falls back to the
        // common one.
        const std::string state = "evt/gv" + std::to_string(warState_) + ".png";
        eng::Ptr<eng::Sprite> picture =
            eng::Sprite::create(pictureExists(state) ? state : std::string("gvg/201.png"));
        const eng::Size size = main->getContentSize();
        if (GvgCommon::place(main.get(), picture, {size.width / 2 + 1, size.height / 2 - 1}, 11))
            GvgCommon::fadeIn(picture.get(), 0.13f, 0.2f);
    }
    auto help = [this](eng::Node*) { goHelp(); };
    // During the preparation the result button stands at the right, so help moves left to make
    // room, from x 50 to -90.
    if (preparation) {
        eng::Ptr<SpriteMenu> button = SpriteMenu::create("gvg/092.png", "gvg/092_o.png", help);
        if (GvgCommon::place(this, button, QV::cp(-90, -200), 12)) GvgCommon::slideIn(button.get());
        eng::Ptr<SpriteMenu> result =
            SpriteMenu::create("gvg/147.png", "gvg/147_o.png", [this](eng::Node*) { goResult(); });
        if (GvgCommon::place(this, result, QV::cp(220, -200), 13)) GvgCommon::slideIn(result.get());
    } else {
        eng::Ptr<SpriteMenu> button = SpriteMenu::create("gvg/091.png", "gvg/091_o.png", help);
        if (GvgCommon::place(this, button, QV::cp(50, -200), 12)) GvgCommon::slideIn(button.get());
    }
}

void GvgTop::checkStat() {
    if (isBusy(hub()) || wait_) return;
    // Set before the state is looked at, so a second tap does nothing until the chosen path clears
    // it: tell and goResult by a timer, the default case at once.
    wait_ = true;
    switch (warState_) {
    case kPreEntry:
    case kWar:
        QVSM::playEffect("SE008.caf");
        checkEntry();
        return;
    case kPreparation:
        QVSM::playEffect("SE008.caf");
        if (entered_) {
            Navigator::open(ScreenId::GvgMylist, {}, {.sound = nullptr});
        } else {
            tell(kMsgNotEntered);
        }
        return;
    case kResults:
        goResult();
        return;
    default:
        wait_ = false;
        return;
    }
}

void GvgTop::checkEntry() {
    QVGuild* guild = getGuild();
    // A missing guild record counts as a guild that is too small.
    const char* refused = guild ? refusal(guild->l, guild->m, guild->pw) : kMsgTooSmall;
    if (warState_ == kPreEntry) {
        // Comes before the refusal, so a member without the power to enter still learns that the
        // guild is already in.
        if (entered_) {
            tell(kMsgAlreadyEntered);
            return;
        }
        if (refused) {
            tell(refused);
            return;
        }
        changeLayer(GvgEntry::create());
        return;
    }
    if (refused) {
        tell(refused);
        return;
    }
    QVRequest entry("%s/gvg/entry");
    // No reply reaches compRequest when the request fails, and none is due when post refuses it.
    // Both cases have to free the main button here, or it would stay blocked.
    entry.onFailed([this] { wait_ = false; });
    if (!post(this, hub(), std::move(entry), &GvgTop::compRequest)) wait_ = false;
}

void GvgTop::goHelp() {
    if (isBusy(hub())) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kHelpPage);
}

void GvgTop::goResult() {
    // Reached from the main button and from the result button of the preparation; the timer clears
    // wait_ in both cases, which changes nothing when it was not set.
    MainScene* h = hub();
    if (isBusy(h)) return;
    QVSM::playEffect("SE008.caf");
    GvgResult::open(h);
    scheduleOnce(
        "wait", [this](float) { wait_ = false; }, GvgCommon::kWaitSeconds);
}

void GvgTop::tell(const char* message) {
    AlertView::show(hub(), message);
    scheduleOnce(
        "wait", [this](float) { wait_ = false; }, GvgCommon::kWaitSeconds);
}

void GvgTop::changeLayer(const eng::Ptr<QVGuildLayers>& sub) {
    if (GuildLayer* owner = guildLayer.get()) owner->changeLayer(sub);
}
