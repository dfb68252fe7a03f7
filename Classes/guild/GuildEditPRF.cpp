/*
 * Edits the guild's profile text and sends it to the server. setProfile builds the screen shortly
 * after entry from the current guild record; each edit is mirrored in the preview, and goProfile
 * reads the text from the box, not from the preview. Only a successful reply replaces the guild
 * record.
 */
#include "guild/GuildEditPRF.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "guild/QVGuild.h"
#include "hub/MainScene.h"
#include "widgets/TextBox.h"

eng::Ptr<GuildEditPRF> GuildEditPRF::create() {
    eng::Ptr<GuildEditPRF> layer(new GuildEditPRF());
    return layer->init() ? layer : nullptr;
}

void GuildEditPRF::onFirstEnter() {
    if (!guildLayer.get()) return;
    scheduleOnce(
        "profile", [this](float) { setProfile(); }, 0.2f);
}

void GuildEditPRF::setProfile() {
    // The old children go first and both pointers are reset, so the method can run again without
    // doubling the screen, and without a guild it leaves nothing stale.
    removeAllChildren();
    profileBox = nullptr;
    previewLabel = nullptr;
    QVGuild* guild = getGuild();
    if (!guild) return;
    if (auto panel = picture("gld.004.png")) {
        panel->setPosition(QV::cpT(0, 240));
        openPanel(panel.get());
        if (auto text = QV::MakeLabel("ギルドのプロフィールを設定できます。\n200文字 まで入力可能です。", 26,
                                      {280, 75}, kGrey, 1)) {
            text->setDimensions({530, 140});
            panel->addChild(text.get(), 10);
        }
        addChild(panel.get(), 1);
    }
    profileBox = TextBox::create({.size = {560, 60},
                                  .at = QV::cpT(0, 100),
                                  .colour = kGrey,
                                  .maxLength = kMaxLength,
                                  .text = guild->p,
                                  .delegate = this});
    if (profileBox) addChild(profileBox, 10);
    previewLabel = QV::MakeLabel(guild->p, 30, QV::cpT(0, 50), {30, 30, 30}, 0);
    if (previewLabel) {
        previewLabel->setDimensions({560, 420});
        // Anchored at its top middle, the preview keeps its upper edge in place.
        previewLabel->setAnchorPoint({0.5f, 1});
        addChild(previewLabel.get(), 11);
    }
    if (auto button =
            SpriteMenuAtlas::create("sys.026.png", "sys.026_o.png", [this](eng::Node*) { goProfile(); })) {
        button->setPosition(QV::cpB(0, -140));
        addChild(button.get(), 5);
    }
}

void GuildEditPRF::editBoxTextChanged(eng::EditBox*, const std::string& text) {
    if (!previewLabel) return;
    QVSM::playEffect("SE009.caf");
    previewLabel->setString(text);
}

void GuildEditPRF::goProfile() {
    if (isBusy(hub())) return;
    QVSM::playEffect("SE008.caf");
    // A box that could not be created counts as empty text, so nothing is sent.
    const std::string text = profileBox ? profileBox->getText() : std::string();
    if (text.empty()) {
        AlertView::show(hub(), kMsgEmpty);
        return;
    }
    // The text is free input and has to be encoded before it joins the form body.
    QVGuildLayers::post(this, hub(), QVRequest("%s/guild/chprf", "p=" + QV::enURL(text)),
                        &GuildEditPRF::compRequest);
}

bool GuildEditPRF::compRequest(QVReply& reply) {
    if (!reply.is("CHPRF_OK")) return false;
    setGuild(reply["gld"]);
    AlertView::show(hub(), kMsgDone);
    return true;
}
