/*
 * Builds a lot's panel afresh on each call and puts it in place of the one with the same tag. The
 * item, its name and stars come first, then an equipment piece's extras, the price panel and the
 * two buttons. A piece whose picture or label cannot be made is left out while the others still
 * appear. The buttons keep copies of the Spec's functions, so the Spec itself need not outlive the
 * call, but whatever those functions refer to must still be valid when a button is pressed.
 */
#include "market/AuctionPanel.h"

#include "core/InfoView.h"
#include "core/PictureButton.h"
#include "core/QV.h"
#include "core/QVItemNode.h"
#include "core/RarityStars.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "market/MarketBuy.h"
#include "market/MarketPanels.h"
#include "widgets/SlidingName.h"

namespace AuctionPanel {

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kCrimson{155, 61, 77};
constexpr eng::Color3B kWhite{255, 255, 255};

// "a/b.png" -> "a/b_o.png".
std::string pressedName(std::string name) {
    // Counts on a three-letter extension: "auc/020.png" has 11 characters, so "_o" goes in at 7
    // and gives "auc/020_o.png". A name of four characters or fewer stays unchanged.
    if (name.size() > 4) name.insert(name.size() - 4, "_o");
    return name;
}

void grow(eng::Node* n, float seconds) {
    // Starts from nothing; BackOut easing goes slightly past full size before it settles at 1.
    n->setScale(0);
    n->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(seconds, 1)));
}

void addEquipment(eng::Node* panel, const QVAuctItem& lot) {
    // An el of 0 gets no badge, whereas the growth badge below is added even for 0.
    if (lot.el > 0)
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName("ite.005.png")) {
            badge->setPosition(QV::cp(-40, 100));
            badge->setColor(QV::getEquipLvColor(lot.el));
            if (auto l = QV::MakeLabel(QV::formatCd("+%d", lot.el), 44, {135, 36}, kWhite, 1))
                badge->addChild(l);
            grow(badge.get(), 0.3f);
            panel->addChild(badge, 20);
        }
    if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName("ite.006.png")) {
        badge->setPosition(QV::cp(-80, 220));
        if (auto l = QV::MakeLabel(QV::toS(lot.growth), 46, {36, 37}, kWhite, 1)) badge->addChild(l);
        grow(badge.get(), 0.2f);
        panel->addChild(badge, 22);
    }
    // Other et values end here with their badges alone, without a value or skills.
    if (lot.et != 1 && lot.et != 2) return;
    if (eng::Ptr<eng::Sprite> value =
            eng::Sprite::createWithSpriteFrameName(lot.et == 1 ? "ite.007.png" : "ite.008.png")) {
        if (auto l = QV::MakeLabel(QV::toS(equipValue(lot.v, lot.growth, lot.el)), 54, {165, 120}, kWhite, 1))
            value->addChild(l);
        value->setPosition(QV::cp(505, 210));
        // MoveBy is relative: the value slides in from the right and comes to rest 320 to the left
        // of its start and 75 off it vertically.
        value->runAction(eng::MoveBy::create(0.1f, {-320, -75}));
        panel->addChild(value, 5);
    }
    if (eng::Ptr<eng::Sprite> backing = eng::Sprite::createWithSpriteFrameName("ite.009.png")) {
        backing->setPosition(QV::cp(505, 205));
        // Travels 280 in 0.15 seconds against the value's 320 in 0.1, so it arrives later; depth 4
        // keeps it behind the value at 5.
        backing->runAction(eng::MoveBy::create(0.15f, {-280, -75}));
        panel->addChild(backing, 4);
    }
    MarketPanels::addSkill(panel, lot.et, lot.a1, QV::cpTH(35, 288), 41);
    MarketPanels::addSkill(panel, lot.et, lot.a2, QV::cpTH(200, 288), 41);
}

} // namespace

int equipValue(int v, int g, int l) {
    // Goes through the market's calculation, so both places share one formula.
    return MarketBuy::enhancedValue(v, g, l);
}

void build(eng::Node* screen, const QVAuctItem& lot, int bids, const Spec& spec) {
    if (!screen) return;
    // Removing the old panel first keeps repeated refreshes from stacking panels on the screen.
    screen->removeChildByTag(spec.tag);
    eng::Ptr<eng::Node> panel = eng::Node::create();
    if (!panel) return;
    if (eng::Ptr<eng::Sprite> rays =
            eng::Sprite::createWithSpriteFrameName(QV::formatCd("itm.007.%d.png", lot.t))) {
        rays->setPosition(QV::cp(-170, 150));
        grow(rays.get(), 0.1f);
        // Runs beside the growing action, as one scales and the other rotates; a full turn takes
        // 14 seconds and repeats without end.
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        panel->addChild(rays, 2);
    }
    if (eng::Ptr<eng::Sprite> item = QV::spriteItem(&lot)) {
        // Depth 13 puts the item above the rays at 2 and below the equipment badges at 20 and 22.
        item->setPosition(QV::cp(-170, 150));
        grow(item.get(), 0.3f);
        panel->addChild(item, 13);
    }
    if (auto name = SlidingName::create(lot.n, 42, QV::cpTH(350, 330), kGrey)) panel->addChild(name, 10);
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.021.png")) {
        frame->setPosition(QV::cpTH(110, 290));
        panel->addChild(frame, 40);
    }
    RarityStars::add(panel.get(), lot.r, QV::cpTH(285, 255), 8, true);
    if (lot.t == QVItemNode::kEquipment) addEquipment(panel.get(), lot);

    if (eng::Ptr<InfoView> info = InfoView::create(160, 0.2f)) {
        info->headerTitle = "入札価格";
        // A bm of 0 falls back to the lowest price, so bm 0 with lm 100 shows 100.
        info->headerValue = QV::toMoney(static_cast<long long>(lot.bm != 0 ? lot.bm : lot.lm)) + "kqv";
        info->setPosition(QV::cp(0, -135));
        if (auto l = QV::MakeLabel("最低入札価格", 30, {-280, 45}, kGrey)) info->addChild(l);
        if (auto l =
                QV::MakeLabelD(QV::toMoney(static_cast<long long>(lot.lm)) + "kqv", 32, {280, 45}, kGrey, 2))
            info->addChild(l);
        if (auto l = QV::MakeLabel("入札件数", 32, {-200, 0}, kGrey)) info->addChild(l);
        if (auto l = QV::MakeLabelD(QV::formatCd("%d件", bids), 32, {200, 0}, kGrey, 2)) info->addChild(l);
        if (lot.left != 0) {
            if (auto l = QV::MakeLabel("入札終了まで", 32, {-200, -45}, kGrey)) info->addChild(l);
            if (auto l = QV::MakeLabelD("残り" + QV::toTimeString(lot.left), 32, {200, -45}, kCrimson, 2))
                info->addChild(l);
        } else if (!spec.endedCaption.empty()) {
            if (auto l = QV::MakeLabel(spec.endedCaption, 32, {0, -45}, kCrimson, 1)) info->addChild(l);
        }
        panel->addChild(info, 6);
    }
    const std::string pressed = pressedName(spec.action);
    // Copies the function, because spec is only a reference that may be gone by the time of a
    // press; an empty function makes the press do nothing.
    const PictureButton::Callback act = [onAction = spec.onAction](eng::Node*) {
        if (onAction) onAction();
    };
    eng::Ptr<PictureButton> action;
    if (spec.actionIsFrame)
        action = SpriteMenuAtlas::create(spec.action, pressed, act, -1);
    else
        action = SpriteMenu::create(spec.action, pressed, act, -1);
    if (action) {
        action->setPosition(QV::cpBH(120, -280));
        panel->addChild(action, 20);
    }
    const PictureButton::Callback showLog = [onLog = spec.onLog](eng::Node*) {
        if (onLog) onLog();
    };
    if (eng::Ptr<SpriteMenu> log = SpriteMenu::create("auc/021.png", "auc/021_o.png", showLog, -1)) {
        log->setPosition(QV::cpBH(-120, -280));
        panel->addChild(log, 20);
    }
    // The tag set here is what the next call uses to find and replace this panel.
    screen->addChild(panel, 2, spec.tag);
}

} // namespace AuctionPanel
