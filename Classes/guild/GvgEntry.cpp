/*
 * Guides a guild from the status check to a sent pre-entry. Entering asks for the war's status;
 * compRequest then either draws the area buttons or shows a message and returns to the war top. A
 * tapped button stores its area in area_ and asks for confirmation, and goEntry checks the guild
 * once more before posting. The entry's reply comes back through the same compRequest.
 */
#include "guild/GvgEntry.h"

#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/AssetCatalog.h"
#include "guild/GuildLayer.h"
#include "guild/GvgCommon.h"
#include "guild/GvgTop.h"
#include "guild/QVGuild.h"
#include "hub/MainScene.h"

namespace {

constexpr eng::Color3B kText{53, 43, 41};
constexpr eng::Color3B kFill{155, 61, 77};
constexpr eng::Color3B kDisabled{166, 166, 166};

} // namespace

eng::Ptr<GvgEntry> GvgEntry::create() {
    return eng::initialized(new GvgEntry());
}

void GvgEntry::onFirstEnter() {
    if (!guildLayer.get() || !hub()) return;
    post(this, hub(), QVRequest("%s/gvg/status"), &GvgEntry::compRequest);
}

void GvgEntry::backToTop(const char* message) {
    AlertView::show(hub(), message);
    changeLayer(GvgTop::create());
}

bool GvgEntry::compRequest(QVReply& reply) {
    wait_ = false;
    if (reply.is("NO_ENTRY")) {
        // NO_ENTRY alone is not enough to show the form: the war must also be in state 2,
        // pre-entry.
        if (reply["gvgf"].asInt(0) != kPreEntry) {
            backToTop(GvgTop::kMsgEntryClosed);
            return true;
        }
        // The guild is stored now because goEntry later tests its values before sending.
        setGuild(reply["gld"]);
        setDisp(reply);
        return true;
    }
    if (reply.is("OK"))
        backToTop(GvgTop::kMsgAlreadyEntered);
    else if (reply.is("ENTRY_OK"))
        backToTop(kMsgDone);
    else if (reply.is("NG"))
        backToTop(GvgTop::kMsgEntryFailed);
    else if (reply.is("STATUS_NG"))
        backToTop(GvgTop::kMsgEntryClosed);
    else if (reply.is("ENTRY_NG")) {
        AlertView::show(hub(), kMsgAreaFull);
        // A fresh layer asks for the status again, so the new buttons carry current fill levels.
        changeLayer(GvgEntry::create());
    } else {
        return false;
    }
    return true;
}

void GvgEntry::setDisp(QVReply& reply) {
    // Clears the earlier form first, so a repeated reply does not stack a second one on top.
    removeAllChildren();
    GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("gvg/108.png"), QV::cp(50, 330), 10));
    eng::Ptr<eng::Texture> banner = eng::AssetCatalog::getInstance().getTexture("evt/gv.png");
    // The event banner covers the standard picture, one depth lower at the same spot, once its
    // real texture is present.
    if (banner && !banner->isPlaceholder())
        GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("evt/gv.png"), QV::cp(50, 330), 11));
    GvgCommon::slideIn(GvgCommon::place(
        this,
        QV::MakeLabel("事前エントリー受付中です。\n最初に陣を置きたいエリアを選択してください。", 25, {0, 0},
                      kText, 1),
        QV::cp(50, 200), 11));
    GvgCommon::slideIn(
        GvgCommon::place(this,
                         QV::MakeLabel("エントリー〆　残り　" + QV::toTimeString(reply["time"].asInt(0)), 25,
                                       {0, 0}, kText, 1),
                         QV::cp(50, 150), 30, kDeadlineTag));
    const eng::JsonValue fill = reply["area"];
    const std::vector<eng::Ptr<SpriteMenu>> buttons = GvgCommon::addAreaButtons(
        this, {.frameY = 120, .buttonY = 140, .step = 130, .oddX = -100, .priority = -131, .markerDepth = 7},
        [this](eng::Node* b) { checkEntry(b); });
    for (size_t k = 0; k < buttons.size(); ++k) {
        SpriteMenu* button = buttons[k].get();
        if (!button) continue;
        // Reply keys count from one: button 0 reads "1". The label shows a clamped value, but the
        // cut-off uses the raw one, so 99 stays open and 100 or more is disabled.
        const int percent = fill[std::to_string(k + 1)].asInt(0);
        GvgCommon::place(
            button, QV::MakeLabel(QV::toS(GvgCommon::clampPercent(percent)) + "％", 15, {0, 0}, kFill, 1),
            {270, 5}, 8);
        if (percent > kFullAbove) {
            button->setEnable(false);
            button->setColor(kDisabled);
        }
    }
}

void GvgEntry::checkEntry(eng::Node* button) {
    if (isBusy(hub()) || wait_ || !button) return;
    wait_ = true;
    QVSM::playEffect("SE008.caf");
    area_ = button->getTag() + 1;
    AlertView::ask(hub(), QV::formatCs(kMsgAsk, GvgCommon::areaName(area_)),
                   [self = eng::WeakPtr<GvgEntry>(this)] {
                       if (GvgEntry* me = self.get()) me->goEntry();
                   });
    // The timer frees the buttons even if the question is dismissed. goEntry does not test wait_,
    // so confirming works before and after that.
    scheduleOnce(
        "wait", [this](float) { wait_ = false; }, GvgCommon::kWaitSeconds);
}

void GvgEntry::goEntry() {
    if (isBusy(hub())) return;
    wait_ = true;
    QVGuild* guild = getGuild();
    // A missing guild is refused with the too-small message.
    if (const char* refused = guild ? GvgTop::refusal(guild->l, guild->m, guild->pw) : GvgTop::kMsgTooSmall) {
        backToTop(refused);
        return;
    }
    // The choice is copied before it is cleared, so the request keeps the area while chosenArea()
    // goes back to 0.
    const int area = area_;
    area_ = 0;
    QVRequest entry("%s/gvg/entry", "i=" + std::to_string(area));
    entry.onFailed([this] { wait_ = false; });
    if (!post(this, hub(), std::move(entry), &GvgEntry::compRequest)) wait_ = false;
}

void GvgEntry::changeLayer(const eng::Ptr<QVGuildLayers>& sub) {
    if (GuildLayer* owner = guildLayer.get()) owner->changeLayer(sub);
}
