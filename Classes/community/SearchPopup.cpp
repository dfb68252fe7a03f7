#include "community/SearchPopup.h"

#include "community/MypageLayer.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

eng::Ptr<SearchPopup> SearchPopup::create(MainScene* hub) {
    eng::Ptr<SearchPopup> popup(new SearchPopup());
    if (!popup->init()) return nullptr;
    popup->hub_ = hub;
    return popup;
}

bool SearchPopup::init() {
    if (!PopupView::init()) return false;
    title = "友達を検索";
    popupHeight = 600;
    return true;
}

void SearchPopup::onEnter() {
    PopupView::onEnter();
    if (entered_) return;
    entered_ = true;
    scheduleOnce("view", [this](float) { setView(); }, kOpenSeconds);
}

void SearchPopup::setView() {
    if (getChildByTag(kContentTag)) return;
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    if (auto text = QV::MakeLabel("お友達の検索IDを\n入力してください。", 30, QV::cp(0, 180), {80, 80, 80}, 1))
        content->addChild(text.get());
    box_ = eng::EditBox::create({480, 60}, "gld/002.png");
    box_->setPosition(QV::cp(0, 40));
    box_->setFontColor({80, 80, 80});
    box_->setMaxLength(kMaxChars);
    box_->setTouchPriority(touchPriority - 1);
    box_->setInputMode(eng::EditBox::InputMode::SingleLine);
    box_->setReturnType(eng::EditBox::ReturnType::Done);
    box_->setDelegate(this);
    content->addChild(box_.get());
    if (auto search = SpriteMenuAtlas::create(
            "sys.026.png", "sys.026_o.png", [this](eng::Node*) { goSearch(); }, touchPriority - 1)) {
        search->setPosition(QV::cp(0, -170));
        content->addChild(search.get());
    }
    addChild(content.get(), kContentDepth, kContentTag);
}

void SearchPopup::goSearch() {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    const std::string text = box_ ? box_->getText() : std::string();
    if (text.empty()) return;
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
