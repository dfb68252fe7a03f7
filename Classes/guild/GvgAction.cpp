/*
 * Shows the running war round: entering starts the war music and asks the server for the areas,
 * and the reply either draws the whole screen or, when the round is over, leads back to the war
 * top. The buttons open the list of an area, the own bases or the result. Nothing but the music
 * changes until the reply has come.
 */
#include "guild/GvgAction.h"

#include <vector>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "guild/GvgCommon.h"
#include "guild/GvgResult.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

eng::Ptr<GvgAction> GvgAction::create() {
    return eng::initialized(new GvgAction());
}

GvgAction::GvgAction() : QVMainLayers(kGvgId, GvgCommon::kTitle) {}

std::string GvgAction::timeText(int seconds) {
    if (seconds <= 0) return "0";
    if (seconds <= 300) return "残り僅かです！";
    const float t = static_cast<float>(seconds);
    // The added 0.0164 carries the hour over when the minutes below would round up to 60. With
    // 3550 seconds, 0.986 + 0.0164 gives 1 hour, while the minutes come to 59.17 + 0.99, cut to
    // 60, which is left out: the text says 1 hour. With 3540 seconds the hour stays 0 and the
    // minutes are 59.
    const int hours = static_cast<int>(t / 3600.0f + 0.0164f);
    // Adding 0.99 before the cut rounds a begun minute up: 301 seconds give 5.02 + 0.99, so 6
    // minutes.
    const int minutes = static_cast<int>(static_cast<float>(seconds % 3600) / 60.0f + 0.99f);
    std::string text = "残り ";
    if (hours > 0) text += QV::toS(hours) + "時間";
    if (minutes >= 1 && minutes <= 59) text += QV::toS(minutes) + "分";
    return text;
}

void GvgAction::onEnter() {
    QVMainLayers::onEnter();
    GvgCommon::startMusic();
    if (MainScene* hub = getHub())
        QVGuildLayers::post(this, hub, QVRequest("%s/gvg/area"), &GvgAction::compRequest);
}

void GvgAction::onExit() {
    GvgCommon::endMusic(getHub());
    QVMainLayers::onExit();
}

bool GvgAction::compRequest(QVReply& reply) {
    if (reply.is("OK")) {
        setDisp(reply);
        return true;
    }
    if (reply.is("STATUS_NG")) {
        MainScene* hub = getHub();
        AlertView::show(hub, kMsgRoundOver);
        GvgCommon::openWarTop(hub);
        return true;
    }
    return false;
}

void GvgAction::setDisp(QVReply& reply) {
    // Starts from an empty layer, so a further reply does not draw over the old elements.
    removeAllChildren();
    GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("gvg/149.png"), QV::cp(50, 320), 10));
    GvgCommon::slideIn(GvgCommon::place(
        this, QV::MakeLabel(timeText(reply["time"].asInt(0)), 30, {0, 0}, GvgCommon::kGrey, 1),
        QV::cp(50, 230), 11, kTimeTag));
    const eng::JsonValue marks = reply["area"];
    const std::vector<eng::Ptr<SpriteMenu>> buttons = GvgCommon::addAreaButtons(
        this, {.frameY = 170, .buttonY = 190, .step = 150, .oddX = -110, .priority = 0, .markerDepth = 13},
        [this](eng::Node* b) { goList(b); });
    // The marks are keyed by area number as text, from "1", while the buttons count from 0. A
    // value of 3 under "1" puts "gvg/143.png" on the first button; 0 or a missing key draws no
    // mark.
    for (size_t k = 0; k < buttons.size(); ++k)
        if (const int v = marks[std::to_string(k + 1)].asInt(0); v != 0 && buttons[k])
            GvgCommon::place(buttons[k].get(), eng::Sprite::create("gvg/14" + std::to_string(v) + ".png"),
                             {270, 10}, 14);
    GvgCommon::slideIn(GvgCommon::place(
        this, SpriteMenu::create("gvg/146.png", "gvg/146_o.png", [this](eng::Node*) { goMylist(); }),
        QV::cp(-90, -370), 18));
    if (reply["base"].asInt(0) != 0)
        GvgCommon::slideIn(
            GvgCommon::place(this, eng::Sprite::create("gvg/148.png"), QV::cp(-200, -320), 19));
    GvgCommon::slideIn(GvgCommon::place(
        this, SpriteMenu::create("gvg/147.png", "gvg/147_o.png", [this](eng::Node*) { goResult(); }),
        QV::cp(220, -370), 20));
}

void GvgAction::goList(eng::Node* button) {
    // Tags count from 0 and areas from 1, so the button tagged 0 opens area 1.
    if (button) Navigator::open(ScreenId::GvgList, button->getTag() + 1);
}

void GvgAction::goMylist() {
    Navigator::open(ScreenId::GvgMylist);
}

void GvgAction::goResult() {
    MainScene* hub = getHub();
    if (QVGuildLayers::isBusy(hub)) return;
    QVSM::playEffect("SE008.caf");
    GvgResult::open(hub);
}
