/*
 * Shows a text box with a search button and hands the typed id to the profile screen. The button
 * calls goSearch, which opens that screen through the Navigator and then closes the popup; no
 * request is sent from here.
 */
#include "community/SearchPopup.h"

#include "community/MypageLayer.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/TextEntryBody.h"

eng::Ptr<SearchPopup> SearchPopup::create(MainScene* hub) {
    return eng::initialized(new SearchPopup(hub));
}

void SearchPopup::onOpened() {
    setView();
}

void SearchPopup::setView() {
    if (getChildByTag(kContentTag)) return;
    TextEntryBody::Built body = TextEntryBody::create({
        .hint = "お友達の検索IDを\n入力してください。",
        .hintY = 180,
        .box = {.maxLength = kMaxChars, .priority = touchPriority - 1, .delegate = this},
        .boxY = 40,
        .send = [this] { goSearch(); },
        .sendPriority = touchPriority - 1,
    });
    box_ = body.box;
    addChild(body.layer, kContentDepth, kContentTag);
}

void SearchPopup::goSearch() {
    MainScene* hub = hub_.get();
    // Without a hub, or while it is busy, the tap does nothing and the popup stays open.
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    const std::string text = box_ ? box_->getText() : std::string();
    // An empty box also leaves the popup open, after the sound.
    if (text.empty()) return;
    // An otherId of 0 makes the profile screen go by searchId, which it expects already escaped.
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = 0, .searchId = QV::enURL(text), .ownProfile = false},
                    {.sound = nullptr, .depth = MypageLayer::kSearchProfileDepth});
    onClose();
}

void SearchPopup::onClose() {
    removeChildByTag(kContentTag);
    box_ = nullptr;
    PopupView::onClose();
}
