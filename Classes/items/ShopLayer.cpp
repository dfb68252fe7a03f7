/*
 * Draws the shop top as one scrolling page and routes its taps to other screens, popups or web
 * pages. onEnter builds the page first and then sends the list request; a good reply goes through
 * compRequest to setData, which lays marks over the buttons already standing. Both build and
 * setData work on content_, the node inside the scroll view. Screen changes go through Navigator,
 * while popups and pages first ask tap whether the hub is free.
 */
#include "items/ShopLayer.h"

#include <string>

#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenu_v3.h"
#include "eng/AssetCatalog.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "items/QVShopList.h"
#include "items/ShopList.h"
#include "items/ZptLog.h"
#include "shared/ShopArt.h"

namespace {

constexpr float kContentWidth = 640, kContentHeight = 1200;
// Heights of the three button rows from the top down. The marks in setData sit 60 above a row (705
// + 60 = 765, 545 + 60 = 605), so a moved row needs its marks moved too.
constexpr float kRowY[] = {705, 545, 385};
constexpr eng::Color3B kWhite{255, 255, 255};

// The two buttons of each row.
struct Row {
    void (ShopLayer::*left)();
    void (ShopLayer::*right)();
};
// Entry r - 1 belongs to the pictures numbered r: for r = 2 the frames shpv3.022.png and
// shpv3.023.png get goMarket and goMyList. Reordering the entries changes what a picture opens.
constexpr Row kRows[] = {
    {&ShopLayer::goShopList, &ShopLayer::goStrong},
    {&ShopLayer::goMarket, &ShopLayer::goMyList},
    {&ShopLayer::goAuction, &ShopLayer::goAuctionMyList},
};

// Transparent, fading in over 0.2 s after `delay`.
void fadeInAfter(eng::Node* node, float delay, eng::Ptr<eng::FiniteTimeAction> with = nullptr) {
    if (!node) return;
    node->setOpacity(0);
    eng::Ptr<eng::FiniteTimeAction> fade = eng::FadeIn::create(0.2f);
    // The extra action starts together with the fade, after the delay, not once the fade is over.
    if (with) fade = eng::Spawn::create({fade, with});
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay), fade}));
}

} // namespace

eng::Ptr<ShopLayer> ShopLayer::create() {
    return eng::initialized(new ShopLayer());
}

ShopLayer::ShopLayer() : QVMainLayers(kShopId, "ショップ") {}

void ShopLayer::onEnter() {
    QVMainLayers::onEnter();
    // Each entry rebuilds the page, which also drops the marks of an earlier reply. The new
    // content_ has to exist before the reply comes, or setData has nowhere to put its marks.
    build();
    // Switched in while another request holds the hub: it asks once the flag is free.
    goList();
}

bool ShopLayer::goList() {
    return QVHttp::request(
        this, QVRequest("%s/shop/get_v3").overlay(QVRequest::Overlay::Mini).overlayOn(getHub()).waitForHub(),
        [this](QVReply& reply) { return compRequest(reply); });
}

void ShopLayer::build() {
    removeAllChildren();
    content_ = eng::Node::create();
    content_->setContentSize({kContentWidth, kContentHeight});
    eng::Ptr<eng::ScrollView> scroll =
        eng::ScrollView::create({640, QVDM::sharedDM()->isTall ? 934.0f : 758.0f}, content_.get());
    if (!scroll) return;
    scroll->setDirection(eng::ScrollView::Direction::Vertical);
    scroll->setDelegate(this);
    // -111 puts the scroll view just ahead of the buttons at -110, so it also sees a drag that
    // begins on a button.
    scroll->setTouchPriority(kScrollPriority);
    scroll->setSwallowTouches(false); // the menu's buttons come after it
    scroll->setPosition({0, 100});
    // Opens at the top of the page: in the short view the offset is 758 - 1200 = -442, whereas 0
    // would show the bottom end.
    scroll->setContentOffset(scroll->minContainerOffset());
    addChild(scroll.get());
    eng::Node* c = content_.get();

    // The flag alone is not enough: without the event picture in the catalog the plain banner,
    // which is no button, is shown.
    const bool eventBanner =
        QVDM::sharedDM()->sysEs == 1 && eng::AssetCatalog::getInstance().hasPicture("evt/s3.png");
    eng::Ptr<eng::Node> banner;
    if (eventBanner)
        banner = SpriteMenu_v3::create("evt/s3.png", [this](eng::Node*) { goZptShopEvent(); });
    else
        banner = ShopArt::picture("shpv3.001.png");
    if (auto* menu = dynamic_cast<PictureButton*>(banner.get())) menu->setTouchPriority(kButtonPriority);
    fadeInAfter(banner.get(), 0.1f);
    ShopArt::add(c, banner, {320, 1060}, 10);

    eng::Ptr<SpriteMenu_v3> point = SpriteMenu_v3::create("shp/071.png", [this](eng::Node*) { goZptShop(); });
    if (point) point->setTouchPriority(kButtonPriority);
    fadeInAfter(point.get(), 0.2f);
    ShopArt::add(c, point, {320, 870}, 10);

    for (int r = 1; r <= 3; ++r) {
        const float y = kRowY[r - 1];
        // Each row starts 0.05 s after the one above: row 3 has its plate at 0.40 s, its icon at
        // 0.45 s and its buttons at 0.55 s.
        const float step = 0.05f * static_cast<float>(r - 1);
        eng::Ptr<eng::Sprite> plate = ShopArt::picture(QV::formatCd("shpv3.0%d1.png", r));
        fadeInAfter(plate.get(), 0.30f + step);
        ShopArt::add(c, plate, {320, y}, 3);
        eng::Ptr<eng::Sprite> icon = ShopArt::picture(QV::formatCd("shpv3.0%d0.png", r));
        fadeInAfter(icon.get(), 0.35f + step, eng::MoveBy::create(0.2f, {50, 0}));
        ShopArt::add(c, icon, {70, y}, 5);
        const Row& row = kRows[r - 1];
        const struct {
            const char* frame;
            void (ShopLayer::*go)();
            float x;
        } buttons[] = {{"shpv3.0%d2.png", row.left, 320}, {"shpv3.0%d3.png", row.right, 530}};
        for (const auto& b : buttons) {
            // The pointer is copied because the callback outlives the buttons array, which ends
            // with this pass of the loop.
            auto go = b.go;
            eng::Ptr<SpriteMenu_v3> button = SpriteMenu_v3::createAtlas(
                QV::formatCd(b.frame, r), [this, go](eng::Node*) { (this->*go)(); });
            if (!button) continue;
            button->setTouchPriority(kButtonPriority);
            button->setScale(0.9f);
            fadeInAfter(button.get(), 0.45f + step,
                        eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1)));
            ShopArt::add(c, button, {b.x, y}, 10);
        }
    }
    eng::Ptr<SpriteMenu_v3> info2 =
        SpriteMenu_v3::createAtlas("shp.016.png", [this](eng::Node*) { goAgree2(); });
    if (info2) info2->setTouchPriority(kButtonPriority);
    ShopArt::add(c, info2, {220, 200}, 10);
    eng::Ptr<SpriteMenu_v3> info1 = SpriteMenu_v3::create("shp/002.png", [this](eng::Node*) { goAgree(); });
    if (info1) info1->setTouchPriority(kButtonPriority);
    ShopArt::add(c, info1, {510, 200}, 10);
}

bool ShopLayer::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setData(reply.root());
    return true;
}

void ShopLayer::setData(const eng::JsonValue& reply) {
    eng::Node* c = content_.get();
    if (!c) return;
    const eng::JsonValue shp = reply["shp"];
    // fill also refreshes the list that the chooser reads, so it has to run whether or not a mark
    // results.
    if (!shp.isMissing() && QVShopList::fill(shp))
        ShopArt::add(c, ShopArt::newMark("shp.090.png", 0.5f), {320, 765}, 20);
    if (QVDM::sharedDM()->sysEn == 1) ShopArt::add(c, ShopArt::newMark("shp.090.png", 0.5f), {530, 765}, 20);
    // A reply without the count reads as 0 and shows no badge.
    const int soldOut = reply["lst"].asInt(0);
    if (soldOut >= 1) {
        eng::Ptr<eng::Sprite> badge = ShopArt::picture("shpv3.003.png");
        eng::Ptr<eng::LabelTTF> count =
            QV::MakeLabel(QV::formatCd(kSoldOutFormat, soldOut), 19, {530, 605}, kWhite, 1);
        for (eng::Node* n : {static_cast<eng::Node*>(badge.get()), static_cast<eng::Node*>(count.get())})
            if (n) {
                n->setOpacity(0);
                n->runAction(eng::FadeIn::create(0.3f));
            }
        ShopArt::add(c, badge, {530, 605}, 20);
        ShopArt::put(c, count, 21);
    }
}

// Checks and plays in one step, so a refused tap stays silent. A true result also means there is a
// hub, which lets goShopList pass getHub() on unchecked.
bool ShopLayer::tap(const char* sound) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return false;
    QVSM::playEffect(sound);
    return true;
}

void ShopLayer::goZptShopEvent() {
    Navigator::open(ScreenId::ZptLayer, true);
}
void ShopLayer::goZptShop() {
    Navigator::open(ScreenId::ZptLayer, false);
}
void ShopLayer::goStrong() {
    Navigator::open(ScreenId::ShopEquip);
}
void ShopLayer::goMarket() {
    Navigator::open(ScreenId::MarketLayer);
}
void ShopLayer::goMyList() {
    Navigator::open(ScreenId::MarketMylist);
}
void ShopLayer::goAuction() {
    Navigator::open(ScreenId::AuctionLayer);
}
void ShopLayer::goAuctionMyList() {
    Navigator::open(ScreenId::AuctionMyList);
}

void ShopLayer::goShopList() {
    if (tap("SE008.caf")) ShopList::open(getHub(), this);
}

void ShopLayer::goAgree() {
    if (tap("SE009.caf")) QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kPageAgree);
}

void ShopLayer::goAgree2() {
    if (tap("SE009.caf")) QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kPageAgree2);
}

void ShopLayer::goZptLog() {
    if (tap("SE008.caf")) ZptLog::open(getHub());
}

// Runs from ShopList::tapRow, which has already played the tap sound, hence none here. A null shop
// leaves the chooser open; otherwise it closes after the screen change has been asked for.
void ShopLayer::shopSelected(ShopList* list, QVShop* shop) {
    if (!shop) return;
    Navigator::open(ScreenId::ShopTrade, shop->i, {.whileBusy = true, .sound = nullptr});
    if (list) list->onClose();
}
