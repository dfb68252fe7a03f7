/*
 * Enhances one piece through two server requests. Entering posts the equip request, whose reply
 * fills detail and terms and draws the head, the cost panel and the level. The enhance button runs
 * checkEnhan, refusal and goEnhan; the reply then goes to applyEnhan, which updates the shared
 * player data, and to compRequest, which takes over the resulting piece and starts the
 * presentation under a claim on the hub. refreshAll ends that: it frees the hub and redraws, or
 * removes the screen when no piece is left.
 */
#include "items/ShopEnhan.h"

#include <cmath>

#include "core/BackButton.h"
#include "core/InfoView.h"
#include "core/ItemValue.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "items/EnhanLayer.h"
#include "items/ShopEquip.h"
#include "shared/ShopArt.h"
#include "widgets/SlidingName.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kLightGrey{140, 140, 140};
constexpr eng::Color3B kRed{155, 61, 77};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr int kMaterialKind = 1, kOptionKind = 2;

eng::Ptr<eng::ActionInterval> growIn(float seconds, eng::EaseKind kind = eng::EaseKind::BackOut) {
    return eng::EaseAction::create(kind, eng::ScaleTo::create(seconds, 1));
}

// The opening of the panel's rows at the first build: from (0, half) to `scale` after 0.15 s.
void openLater(eng::Node* node, float scale, bool animate) {
    if (!node) return;
    // Rebuilds, such as the one after an option is toggled, show the node at its final scale at
    // once.
    if (!animate) {
        node->setScale(scale);
        return;
    }
    node->setScale(0, scale / 2);
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.15f),
         eng::EaseAction::create(eng::EaseKind::ExponentialOut, eng::ScaleTo::create(0.05f, scale))}));
}

int held(int kind, int id) {
    return QVDM::sharedDM()->getItemCount(kind, id);
}

// One row of the panel: the framed icon, its name and the count held.
eng::Ptr<eng::Node> panelRow(eng::Ptr<eng::Sprite> icon, const std::string& name, float nameSize,
                             int heldCount, float heldSize) {
    eng::Ptr<eng::Sprite> frame = eng::Sprite::create("itm/002.png");
    if (!frame) return nullptr;
    frame->setAnchorPoint({0, 0.5f});
    const eng::Size size = frame->getContentSize();
    if (icon) {
        // refreshInfo shows the whole row at scale 0.9, so 1 / 0.9 brings the icon back to its
        // full size: 0.9 * 1 / 0.9 = 1.
        icon->setScale(1 / 0.9f);
        ShopArt::add(frame.get(), icon, {size.width / 2, size.height / 2}, 1);
    }
    ShopArt::put(frame.get(),
                 QV::MakeLabel(name, nameSize, {size.width + 20, size.height / 2 + 20}, kGrey, 0), 2);
    ShopArt::put(frame.get(),
                 QV::MakeLabel(QV::formatCd("所持 %d個", heldCount), heldSize,
                               {size.width + 40, size.height / 2 - 20}, kLightGrey, 0),
                 2);
    return frame;
}

} // namespace

eng::Ptr<ShopEnhan> ShopEnhan::create() {
    eng::Ptr<ShopEnhan> layer(new ShopEnhan());
    if (!layer->init()) return nullptr;
    // The options start as the player last left them, because toggle stores each change.
    const eng::UserDefault& settings = eng::UserDefault::getInstance();
    layer->useSwing = settings.getBoolForKey(kSwingKey, false);
    layer->useHammer = settings.getBoolForKey(kHammerKey, false);
    return layer;
}

eng::Ptr<ShopEnhan> ShopEnhan::open(MainScene* hub, ShopEquip* entry, QVItemE* piece) {
    if (!hub || !piece) return nullptr;
    eng::Ptr<ShopEnhan> screen = create();
    if (!screen) return nullptr;
    // These fields are set before the screen joins the hub, because entering it posts the equip
    // request with the serial of the piece.
    screen->equip = eng::Ptr<QVItemE>(piece);
    screen->entryLayer = eng::WeakPtr<ShopEquip>(entry);
    screen->hubScene = eng::WeakPtr<MainScene>(hub);
    hub->addChild(screen.get(), MainScene::kDetailDepth);
    return screen;
}

// The first failing check decides the message. Having exactly the required money, grade or
// material is enough; level 19 may still go to 20, while 20 > 19 is refused.
std::optional<std::string> ShopEnhan::refusal(const QVItemD& t, int level, double money, int grade,
                                              int materialHeld) {
    const char* message = nullptr;
    if (money < t.m)
        message = kMsgMoney;
    else if (grade < t.growth)
        message = kMsgGrade;
    else if (materialHeld < t.c)
        message = kMsgMaterial;
    else if (level > kTopLevel - 1)
        message = kMsgTop;
    if (!message) return std::nullopt;
    return QV::formatCs(message, ShopEquip::kSpeaker);
}

int ShopEnhan::value(const QVItemD* d, int level) {
    if (!d || d->t != 4) return 0;
    return ItemValue::value(d->v, d->growth, level);
}

std::string ShopEnhan::enhanForm() const {
    // The options follow the stored settings, held or not: the server decides what a missing
    // option item means.
    std::string form = "i=" + QV::toS(equip ? equip->x : 0);
    if (useSwing) form += "&s1=1";
    if (useHammer) form += "&s2=1";
    return form;
}

void ShopEnhan::onEnter() {
    // A screen that was added without open() finds its hub through its parent.
    if (!hubScene.get())
        if (auto* h = dynamic_cast<MainScene*>(realParent())) hubScene = eng::WeakPtr<MainScene>(h);
    eng::Layer::onEnter();
    // onExit drops the touch registration, so a later entry must restore it; the check avoids
    // registering twice.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void ShopEnhan::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    if (eng::Ptr<eng::LayerColor> veil = eng::LayerColor::create({240, 240, 240, 220}))
        addChild(veil.get(), 0);
    ShopArt::add(this, BackButton::create([this](eng::Node*) { goBack(); }, TouchOrder::kSheetButton),
                 QV::cp(-220, 360), 100);
    if (equip) post("%s/shop/equip", "i=" + QV::toS(equip->x));
}

// Clearing the pointer makes a second call harmless, which matters because both refreshAll and
// onExit come here.
void ShopEnhan::givePresentationBack() {
    if (presentation_) presentation_->release();
    presentation_ = nullptr;
}

// Leaving while the result still plays must also give back the claim on the hub, as refreshAll may
// then not get to do it.
void ShopEnhan::onExit() {
    givePresentationBack();
    unregisterTouch();
    detail = nullptr;
    terms = nullptr;
    eng::Layer::onExit();
}

void ShopEnhan::post(const char* path, const std::string& fields) {
    // The money, the material and the piece the server changed reach the player's data and the
    // equipment list also when the screen has been taken away meanwhile.
    auto kept = std::make_shared<eng::Ptr<QVItemE>>(equip);
    enhanced_ = kept;
    QVRequest request(path, fields);
    // This handler captures no pointer to the screen, only the holder and a weak pointer to the
    // list screen, so it can run after either is gone.
    request.applies([entry = entryLayer, kept](QVReply& reply) { applyEnhan(reply, entry.get(), *kept); });
    // No body or an unreadable one: the screen closes at once, its message on the hub.
    request.onFailed([this] { close(); }).screen(this);
    // A reply whose code is not known leaves through goBack, which stays put while the hub is
    // busy; a failed request closes without that check.
    QVHttp::request(hub(), std::move(request), [this](QVReply& reply) {
        if (compRequest(reply)) return true;
        goBack();
        return false;
    });
}

void ShopEnhan::applyEnhan(QVReply& reply, ShopEquip* entry, eng::Ptr<QVItemE>& kept) {
    // post serves both requests, so the equip reply passes here too; it changes nothing and kept
    // still holds the old piece.
    if (!reply.is("ENHAN_OK") && !reply.is("ENHAN_NG")) return;
    QVDM* dm = QVDM::sharedDM();
    // A failed attempt updates the data as well as a successful one.
    dm->setUser(reply["usr"]);
    dm->setItemCounts(reply["item"]);
    eng::Ptr<QVItemNode> piece = dm->setItemCount(reply["get"]);
    // The cast gives null when the reply's node is not a piece of equipment, and refreshAll then
    // closes the screen.
    kept = eng::Ptr<QVItemE>(dynamic_cast<QVItemE*>(piece.get()));
    // The list screen reads its rows from the data manager, so it reloads only after the new data
    // is in.
    if (entry) entry->reloadEquip();
}

bool ShopEnhan::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("EQUIP_OK")) {
        dm->setUser(reply["usr"]);
        // Both setters come before the redraw: refreshInfo does nothing without terms, and
        // refreshEquip computes the value from detail.
        setEquip(reply["item"]);
        setEnhan(reply["ehn"]);
        refreshInfo();
        refreshEquip();
        refreshOption();
        return true;
    }
    if (reply.is("ENHAN_OK") || reply.is("ENHAN_NG")) {
        MainScene* h = hub();
        // The hub stays busy until the presentation ends, under a claim of its own.
        presentation_ = std::make_shared<QVRequestClaim>();
        // A claim that could not be taken is dropped at once, so givePresentationBack releases
        // only a claim this screen really holds.
        if (!presentation_->take(h, nullptr)) presentation_ = nullptr;
        // The new piece and the next terms are stored here but not drawn; the redraw waits for
        // refreshAll, so the panel does not reveal the result before the presentation has ended.
        if (enhanced_) equip = *enhanced_;
        setEnhan(reply["ehn"]);
        if (eng::Ptr<EnhanLayer> show = EnhanLayer::create(
                this, reply.is("ENHAN_OK") ? QVEnhanLayerTypeSuccess : QVEnhanLayerTypeFailure))
            if (h) h->addChild(show.get(), kPresentationDepth);
        return true;
    }
    return false;
}

void ShopEnhan::setEquip(const eng::JsonValue& item) {
    eng::Ptr<QVItemD> d = QVItemD::create(item);
    // An unreadable item keeps the previous detail, and the head is left for a later reply to
    // build.
    if (!d) return;
    detail = d;
    // The head is drawn once per screen; later replies only replace detail, otherwise a second set
    // of pictures would be laid over the first.
    if (headBuilt_) return;
    headBuilt_ = true;
    ShopArt::add(this, ShopArt::picture("sys.021.png"), QV::cp(110, 360), 40);
    if (eng::Ptr<eng::Sprite> rays = ShopArt::picture(QV::formatCd("itm.007.%d.png", d->t))) {
        rays->setScale(0);
        rays->runAction(growIn(0.1f));
        // Runs alongside the growth: one full turn every 14 s, without end.
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        ShopArt::add(this, rays, QV::cp(-140, 190), 2);
    }
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(d.get())) {
        icon->setScale(0);
        icon->runAction(growIn(0.3f));
        ShopArt::add(this, icon, QV::cp(-140, 190), 13);
    }
    ShopArt::put(this, SlidingName::create(d->n, 42, QV::cp(350, 400), kGrey), 10);
    RarityStars::add(this, d->r, QV::cp(285, 325), 8, true);
    if (eng::Ptr<eng::Sprite> plate = ShopArt::picture("ite.006.png")) {
        plate->setScale(0);
        plate->runAction(growIn(0.2f));
        ShopArt::put(plate.get(), QV::MakeLabel(QV::toS(d->growth), 46, {36, 37}, kWhite, 1), 21);
        ShopArt::add(this, plate, QV::cp(-50, 265), 22);
    }
    // The enhance button comes with the head, so it cannot be pressed before an equip reply has
    // been read.
    ShopArt::add(
        this,
        SpriteMenuAtlas::create(
            "sys.026.png", "sys.026_o.png", [this](eng::Node*) { checkEnhan(); }, TouchOrder::kSheetButton),
        QV::cp(0, -460), 20);
}

void ShopEnhan::setEnhan(const eng::JsonValue& ehn) {
    // Unreadable terms leave the previous ones in place.
    if (eng::Ptr<QVItemD> t = QVItemD::create(ehn)) terms = t;
}

void ShopEnhan::refreshInfo() {
    if (!terms) return;
    // Only the first build animates the rows; later calls reuse the panel and replace its
    // contents.
    const bool first = !panel_;
    const std::string cost = QV::toMoney(terms->m) + "qv";
    if (first) {
        panel_ = InfoView::create(340, 0.2f);
        if (!panel_) return;
        panel_->headerTitle = "費用";
        panel_->headerValue = cost;
        panel_->setPosition(QV::cp(0, -180));
        addChild(panel_.get(), 41, kPanelTag);
    } else {
        // Rows and heading are children of the panel while the toggle buttons are children of the
        // screen, so both are cleared. All share one tag and each lookup yields a single node,
        // hence the loops.
        panel_->refreshHeader("費用", cost);
        while (eng::Node* old = panel_->getChildByTag(kRebuiltTag)) old->removeFromParent();
        while (eng::Node* old = getChildByTag(kRebuiltTag)) old->removeFromParent();
    }
    InfoView* panel = panel_.get();
    // The toggle buttons sit outside the panel, so their places are worked out from its position:
    // a row at y -110 gets its button at at.y - 110, level with it.
    const eng::Vec2 at = panel->getPosition();
    // The first row is the material with the amount needed, as in "name x 3", and the other two
    // are the options; the count held is read afresh on each call.
    const struct {
        eng::Ptr<eng::Sprite> icon;
        std::string name;
        float nameSize, heldSize, y;
        int held;
    } rows[] = {
        {QV::spriteItem(kMaterialKind, terms->i), terms->n + " x " + QV::toS(terms->c), 32, 30, 110,
         held(kMaterialKind, terms->i)},
        {QV::spriteItem(kOptionKind, kSwingItem), "渾身の一振り", 28, 26, -10, held(kOptionKind, kSwingItem)},
        {QV::spriteItem(kOptionKind, kHammerItem), "BKハンマー", 28, 26, -110,
         held(kOptionKind, kHammerItem)},
    };
    for (const auto& row : rows) {
        eng::Ptr<eng::Node> line = panelRow(row.icon, row.name, row.nameSize, row.held, row.heldSize);
        openLater(line.get(), 0.9f, first);
        ShopArt::add(panel, line, {-260, row.y}, 5, kRebuiltTag);
    }
    eng::Ptr<eng::LabelTTF> heading = QV::MakeLabel("───── オプション ─────", 28, {0, 50}, kRed, 1);
    openLater(heading.get(), 1, first);
    ShopArt::put(panel, heading, 10, kRebuiltTag);
    const struct {
        bool on;
        int item;
        float y;
        void (ShopEnhan::*go)();
    } toggles[] = {{useSwing, kSwingItem, -10, &ShopEnhan::setUseSwing},
                   {useHammer, kHammerItem, -110, &ShopEnhan::setUseHammer}};
    for (const auto& t : toggles) {
        // A toggle appears only while the player holds the option item, though its row is shown in
        // any case.
        if (held(kOptionKind, t.item) <= 0) continue;
        auto go = t.go;
        // The pressed picture is the one of the opposite state, so a press previews the result.
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
            t.on ? "she.012_o.png" : "she.012.png", t.on ? "she.012.png" : "she.012_o.png",
            [this, go](eng::Node*) { (this->*go)(); }, TouchOrder::kSheetButton);
        openLater(button.get(), 1, first);
        ShopArt::add(this, button, {at.x + 210, at.y + t.y}, 50, kRebuiltTag);
    }
}

// The level and value plates live in a box of their own, which is emptied and refilled, so
// repeated calls do not pile up plates and the head stays untouched. Without a piece, level and
// type count as 0 and the box stays empty.
void ShopEnhan::refreshEquip() {
    if (!equipBox_) {
        equipBox_ = eng::Node::create();
        addChild(equipBox_.get(), 40);
    }
    equipBox_->removeAllChildren();
    const int level = equip ? equip->l : 0;
    if (level > 0)
        if (eng::Ptr<eng::Sprite> plate = ShopArt::picture("ite.005.png")) {
            plate->setColor(QV::getEquipLvColor(level));
            plate->setScale(0);
            plate->runAction(growIn(0.3f));
            ShopArt::put(plate.get(), QV::MakeLabel(QV::formatCd("+%d", level), 44, {135, 36}, kWhite, 1),
                         21);
            ShopArt::add(equipBox_.get(), plate, QV::cp(-10, 140), 20);
        }
    const int type = equip ? equip->et : 0;
    if (type == 1 || type == 2)
        if (eng::Ptr<eng::Sprite> plate = ShopArt::picture(type == 1 ? "ite.007.png" : "ite.008.png")) {
            ShopArt::put(plate.get(),
                         QV::MakeLabel(QV::toS(value(detail.get(), level)), 54, {165, 120}, kWhite, 1), 1);
            // The plate is placed 320 to the right of and 100 above its resting place and slides
            // in within 0.1 s.
            plate->runAction(eng::MoveBy::create(0.1f, {-320, -100}));
            ShopArt::add(equipBox_.get(), plate, QV::cp(505, 300), 5);
        }
}

void ShopEnhan::toggle(bool& option, const char* key) {
    // The sound is picked before the flip: SE010 when the option goes off, SE009 when it goes on.
    QVSM::playEffect(option ? "SE010.caf" : "SE009.caf");
    option = !option;
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setBoolForKey(key, option);
    settings.flush();
    // The redraw swaps the button picture, as the buttons are built from the current flags.
    refreshInfo();
}

void ShopEnhan::setUseSwing() {
    toggle(useSwing, kSwingKey);
}
void ShopEnhan::setUseHammer() {
    toggle(useHammer, kHammerKey);
}

void ShopEnhan::checkEnhan() {
    MainScene* h = hub();
    // terms is missing until an equip reply has brought it, and a busy hub means that a request or
    // the presentation is still under way.
    if (!equip || !terms || !h || h->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    // Without user data money and grade count as 0, so terms that ask for more than 0 of either
    // are refused.
    if (std::optional<std::string> refused = refusal(*terms, equip->l, user ? user->m : 0, user ? user->g : 0,
                                                     held(kMaterialKind, terms->i))) {
        QVHttp::error(h, *refused);
        return;
    }
    goEnhan();
}

void ShopEnhan::goEnhan() {
    MainScene* h = hub();
    // Checked again because goEnhan is public and can be called without checkEnhan.
    if (!equip || !h || h->isBusy()) return;
    post("%s/shop/enhan", enhanForm());
}

void ShopEnhan::refreshAll() {
    // The claim goes back first, so the hub is free again on the path that removes the screen as
    // well.
    givePresentationBack();
    if (ShopEquip* entry = entryLayer.get()) entry->reloadEquip();
    if (!equip) {
        removeFromParent();
        return;
    }
    refreshInfo();
    refreshEquip();
    refreshOption();
}

void ShopEnhan::goBack() {
    MainScene* h = hub();
    if (h && h->isBusy()) return;
    close();
}

// Does not ask whether the hub is busy, because a failed request has to close the screen in any
// case; goBack makes that check for the button.
void ShopEnhan::close() {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}
