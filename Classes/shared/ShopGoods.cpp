/*
 * Shows one goods record as a card, asks the server what the trade costs and carries the trade
 * out. The opener sets the goods before adding the popup; the first entry draws the card and posts
 * the cost request. Its reply passes through compRequest to setDisp, which adds the cost panel and
 * the trade button. The button leads to checkTrade, a question on the hub, goTrade and a second
 * post. The effects of that reply on the player's data are kept in a static function, so they
 * don't depend on the popup still being there.
 */
#include "shared/ShopGoods.h"

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/GetitemView.h"
#include "core/InfoView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "widgets/SlidingName.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kCountGrey{140, 140, 140};
constexpr eng::Color3B kWhite{255, 255, 255};

// A name with a slash is loaded as a picture file, one without as a sprite frame: "skb/a.0.png" is
// a file, "sys.021.png" a frame name.
eng::Ptr<eng::Sprite> picture(const std::string& name) {
    return name.find('/') != std::string::npos ? eng::Sprite::create(name)
                                               : eng::Sprite::createWithSpriteFrameName(name);
}

// BackOut overshoots the full size a little before settling at 1. The callers set the scale to 0
// first, or there would be no growth to see.
eng::Ptr<eng::ActionInterval> growIn(float seconds) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(seconds, 1));
}

// Accepting null lets callers pass the result of a create straight in: a picture that cannot be
// made is left out and the rest of the card still appears.
void add(eng::Node* parent, const eng::Ptr<eng::Node>& child, eng::Vec2 at, int depth) {
    if (!child) return;
    child->setPosition(at);
    parent->addChild(child.get(), depth);
}

// One limit of the holding checks: refused when `held` reaches `bound`.
struct Limit {
    // Compared with the goods' `t`.
    int kind;
    int bound;
    // Must hold exactly one %d, which refusal fills with `bound`.
    const char* message;
};
// A kind without a row here has no holding limit, so refusal lets it pass once the money suffices.
constexpr Limit kLimits[] = {
    {4, 120,
     "\nトレードできません！\n\n装備アイテムの最大所持数は\n%d個までです。\nこれ以上取得できません。"},
    {3, 10, "\nトレードできません！\n\n変化アイテムの最大所持数は\n%d個までです。\nこれ以上取得できません。"},
    {1, 99, "\nトレードできません！\n\n収集アイテムの最大所持数は\n%d個までです。\nこれ以上取得できません。"},
    {2, 99, "\nトレードできません！\n\n特殊アイテムの最大所持数は\n%d個までです。\nこれ以上取得できません。"},
};

// A cost line: the framed icon with its kind badge, the name and the count needed and held.
void buildCostRow(eng::Node* cell, const QVItemD& line) {
    // The item picture and the kind badge are placed relative to the frame as its children, so
    // they are missing with it, while the name and count still show.
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::create("itm/002.png")) {
        frame->setPosition({80, 55});
        add(frame.get(), QV::spriteItem(&line), {50, 50}, 10);
        add(frame.get(), picture(QV::formatCd("res/010.%d.png", line.t)), {20, 90}, 10);
        cell->addChild(frame, 5);
    }
    if (auto name = QV::MakeLabel(line.n, 32, {150, 65}, kGrey, 0)) cell->addChild(name);
    // Read each time the row is built, so reloading the table after a trade is enough to show the
    // new count.
    const int held = QVDM::sharedDM()->getItemCount(line.t, line.i, 0, 0);
    if (auto count = QV::MakeLabelD(QV::formatCdd("%d個必要（所持 %d個）", line.c, held), 30, {590, 30},
                                    kCountGrey, 2))
        cell->addChild(count);
}

} // namespace

eng::Ptr<ShopGoods> ShopGoods::create() {
    return create(Options{});
}

eng::Ptr<ShopGoods> ShopGoods::create(Options options) {
    eng::Ptr<ShopGoods> popup(new ShopGoods());
    if (!popup->init()) return nullptr;
    // Set after init has succeeded, so init cannot depend on the options.
    popup->options_ = std::move(options);
    return popup;
}

double ShopGoods::balance() const {
    // A currency's own function takes precedence over the user record. Without either the balance
    // is 0, which refuses goods with a price above 0.
    if (options_.currency.balance) return options_.currency.balance();
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    return user ? user->m : 0;
}

std::optional<std::string> ShopGoods::refusal(const QVItemD& goods, double money) {
    // Exactly enough money passes: at a price of 500, a balance of 500 goes on to the limits and
    // 499 is refused.
    if (money < goods.m) return std::string(kMsgShortOfMoney);
    const QVDM* dm = QVDM::sharedDM();
    for (const Limit& limit : kLimits) {
        if (limit.kind != goods.t) continue;
        // Kind 4 is limited by the size of the whole equipment list, the other kinds by the count
        // of this one item. With 119 pieces of equipment the trade may go on, with 120 it is
        // refused; a kind 3 item is refused from 10 held.
        const int held = goods.t == 4 ? (dm->itemE ? static_cast<int>(dm->itemE->size()) : 0)
                                      : dm->getItemCount(goods.t, goods.i);
        // Only what is held now: the trade is refused once the limit is reached, whatever it adds.
        if (held >= limit.bound) return QV::formatCd(limit.message, limit.bound);
    }
    return std::nullopt;
}

void ShopGoods::onEnter() {
    // A hub set by the opener is kept. Otherwise the parent is used if it is a MainScene; for
    // another parent hub() stays null and nothing gets built or traded.
    if (!hubScene.get())
        if (auto* h = dynamic_cast<MainScene*>(realParent())) hubScene = eng::WeakPtr<MainScene>(h);
    eng::Layer::onEnter();
    // onExit gives the touch registration up, so a later entry has to renew it. On the first entry
    // onFirstEnter may have done so already.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void ShopGoods::onExit() {
    unschedule(kDispAskKey);
    unregisterTouch();
    costList.clear();
    // The table's row functions capture this popup, and the table can outlive our pointer as a
    // child of the cost panel. Emptying the rows first cuts that tie.
    if (costTable) costTable->setRows({});
    costTable = nullptr;
    eng::Layer::onExit();
}

void ShopGoods::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    if (!hub()) return;
    if (auto veil = eng::LayerColor::create({240, 240, 240, 220})) addChild(veil.get(), 0);
    if (!goods) return;
    add(this, BackButton::create([this](eng::Node*) { goBack(); }, kButtonPriority), QV::cp(-220, 360), 100);
    const Depths& z = options_.depths;
    add(this, picture("sys.021.png"), QV::cp(110, 340), z.frame);
    // The rays picture follows the goods' kind. Its two actions run side by side: it grows within
    // 0.1 seconds while turning endlessly, one full turn in 14 seconds.
    if (auto rays = picture(QV::formatCd("itm.007.%d.png", goods->t))) {
        rays->setScale(0);
        rays->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.1f, 1)));
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        add(this, rays, QV::cp(-100, 195), z.rays);
    }
    if (auto icon = QV::spriteItem(goods.get())) {
        icon->setScale(0);
        icon->runAction(growIn(0.3f));
        add(this, icon, QV::cp(-100, 195), z.icon);
    }
    if (auto name = SlidingName::create(goods->n, 46, QV::cp(350, 380), kGrey)) addChild(name, z.name);
    RarityStars::add(this, goods->r, QV::cp(285, 305), z.stars, true);
    if (goods->t == 4) {
        if (auto plate = picture("ite.006.png")) {
            plate->setScale(0);
            plate->runAction(growIn(0.2f));
            if (auto g = QV::MakeLabelD(QV::toS(goods->growth), 46, {36, 37}, kWhite, 1))
                plate->addChild(g.get());
            add(this, plate, QV::cp(-30, 260), z.plate);
        }
        // Equipment with another `et` gets no value badge.
        if (goods->et == 1 || goods->et == 2)
            if (auto badge = picture(goods->et == 1 ? "ite.007.png" : "ite.008.png")) {
                if (auto v = QV::MakeLabelD(QV::toS(goods->v), 54, {165, 120}, kWhite, 1))
                    badge->addChild(v.get());
                // The badge slides in by 320 to the left and 100 down, so the position passed to
                // add is where it starts, not where it rests.
                badge->runAction(eng::MoveBy::create(0.1f, {-320, -100}));
                add(this, badge, QV::cp(505, 280), z.badge);
            }
        // Below 1, `a1` picks the common picture whatever `et` is. Otherwise `et` picks the
        // series: `a1` 7 with `et` 2 gives "skb/d.7.png". Any other `et` leaves the name empty and
        // no skill picture is added.
        std::string skill;
        if (goods->a1 < 1)
            skill = "skb/a.0.png";
        else if (goods->et == 1)
            skill = QV::formatCd("skb/a.%d.png", goods->a1);
        else if (goods->et == 2)
            skill = QV::formatCd("skb/d.%d.png", goods->a1);
        if (!skill.empty()) add(this, picture(skill), QV::cp(-100, 130), z.skill);
    }
    // Opened while another request holds the hub: the costs are asked for once it is free.
    if (!post("%s/shop/disp", options_.dispOverlay, false))
        schedule(
            kDispAskKey,
            [this](float) {
                // Tries again until post reports success, then removes its own timer. If it kept
                // running, the costs would be asked for repeatedly and each reply would add
                // another panel and button.
                if (post("%s/shop/disp", options_.dispOverlay, false)) unschedule(kDispAskKey);
            },
            0);
}

// Sends either request of the popup; `goods` must be set, as its id is read here. False tells the
// caller that nothing is under way, which the cost request uses to retry.
bool ShopGoods::post(const char* path, QVRequest::Overlay overlay, bool trade) {
    if (MainScene* h = hub(); h && h->isBusy()) return false;
    // With an id of 12 and trade fields "&l=1", the trade sends "i=12&l=1" and the cost request
    // just "i=12".
    QVRequest request(path, "i=" + QV::toS(goods->x) + (trade ? options_.tradeFields : std::string()));
    // Hands a failed system check to the reply handler below, which closes the popup quietly
    // instead of leaving the check to the default handling.
    if (options_.failedCheckCloses) request.system(QVRequest::SystemCheck::HandOn);
    // The server may have made the trade: its reply reaches the player's data and the hub also
    // when the popup has been closed meanwhile.
    if (trade)
        request.applies([h = eng::WeakPtr<MainScene>(hub())](QVReply& reply) { applyTrade(reply, h.get()); });
    // A failed request closes the popup at once and leaves its message on the hub.
    request.overlay(overlay).onFailed([this] { close(); }).screen(this);
    // True means the reply has been dealt with. False reports an unknown result, and the popup
    // closes before that unless the shop keeps it open.
    return QVHttp::request(hub(), std::move(request), [this](QVReply& reply) {
        // Tested before compRequest, so that a reply with a failed check is not read as a result.
        if (options_.failedCheckCloses && reply.system() != QV::kSysOk) {
            close();
            return true;
        }
        if (compRequest(reply)) return true;
        if (!options_.staysOnMismatch) close();
        return false;
    });
}

void ShopGoods::setDisp(const eng::JsonValue& trd) {
    // Without cost data neither the panel nor the trade button is added, so the card can be looked
    // at but not traded.
    if (trd.isMissing() || !goods) return;
    QVSM::playEffect("window_open.caf");
    eng::Ptr<InfoView> panel = InfoView::create(280, 0.2f);
    if (panel) {
        panel->headerTitle = "費用";
        panel->headerValue = QV::toMoney(goods->m) + options_.currency.unit;
        panel->setPosition(QV::cp(0, -150));
        addChild(panel.get(), 30, kCostPanelTag);
    }
    // Lines that give no record are skipped, so rows are numbered by costList and not by the
    // server's array.
    costList.clear();
    for (size_t k = 0; k < trd.size(); ++k)
        if (eng::Ptr<QVItemD> line = QVItemD::create(trd[k])) costList.push_back(line);
    // Goods that cost money alone get the panel without a table.
    if (!costList.empty() && panel) {
        ListTable::Rows rows;
        rows.count = [this] { return static_cast<int>(costList.size()); };
        rows.cellSize = {600, 110};
        rows.build = [this](eng::TableViewCell* cell, int idx) {
            if (idx >= 0 && static_cast<size_t>(idx) < costList.size())
                buildCostRow(cell, *costList[static_cast<size_t>(idx)]);
        };
        // Rows are 110 high in a 300 high view, so not quite three fit and longer lists scroll.
        // The offset is minus half the size, which centres the table.
        costTable = ListTable::create(std::move(rows), {600, 300}, {-300, -150});
        if (costTable) {
            costTable->setVerticalFillOrder(eng::TableView::VerticalFillOrder::BottomUp);
            costTable->setTouchPriority(kButtonPriority);
            panel->addChild(costTable.get(), 20);
            costTable->reloadData();
        }
    }
    // Added here rather than with the card, so the player cannot start a trade before the costs
    // have arrived.
    if (auto button = SpriteMenuAtlas::create(
            "sys.026.png", "sys.026_o.png", [this](eng::Node*) { checkTrade(); }, kButtonPriority)) {
        button->setPosition(QV::cp(0, -405));
        addChild(button.get(), options_.depths.trade, kTradeButtonTag);
    }
}

void ShopGoods::checkTrade() {
    MainScene* h = hub();
    if (!goods || !h || h->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    // A refusal is shown on the hub and leaves the popup open; no request is sent.
    if (std::optional<std::string> refused = refusal(*goods, balance())) {
        QVHttp::error(h, *refused);
        return;
    }
    // The question is put to the hub and may be answered after the popup has gone, hence the weak
    // pointer: a late answer then does nothing.
    AlertView::ask(h, kMsgAskTrade, [self = eng::WeakPtr<ShopGoods>(this)] {
        if (ShopGoods* me = self.get()) me->goTrade();
    });
}

void ShopGoods::goTrade() {
    MainScene* h = hub();
    // Checked again because the hub may have become busy while the question was open. In that case
    // the answer is dropped and the player has to press the button again.
    if (!goods || !h || h->isBusy()) return;
    post("%s/shop/trade", QVRequest::Overlay::Large, true);
}

void ShopGoods::goBack() {
    MainScene* h = hub();
    if (h && h->isBusy()) return;
    close();
}

void ShopGoods::close() {
    QVSM::playEffect("SE010.caf");
    // Must stay the last step: removal can release the last reference to the popup, so neither
    // this method nor its callers may touch members afterwards.
    removeFromParent();
}

// Static, with the hub passed in, because the popup may no longer exist. A null hub costs just the
// dialog; the player's data is still updated.
void ShopGoods::applyTrade(QVReply& reply, MainScene* hub) {
    QVDM* dm = QVDM::sharedDM();
    // A refused trade also brings a user record, so the balance is brought up to date although no
    // item changes.
    if (reply.is("TRADE_NG")) dm->setUser(reply["usr"]);
    if (!reply.is("TRADE_OK")) return;
    dm->setUser(reply["usr"]);
    dm->setItemCounts(reply["item"]);
    const eng::JsonValue got = reply["get"];
    // Without a received item the money and counts set above still stand, but there is no dialog.
    if (got.isMissing()) return;
    dm->setItemCount(got);
    // What was received shows on the hub, which outlives the popup.
    if (eng::Ptr<GetitemView> dialog = GetitemView::create(got))
        if (hub) hub->addChild(dialog.get(), AlertView::kDialogDepth);
}

// Virtual, so a derived shop can handle further results; returning false marks the reply as
// unknown to post.
bool ShopGoods::compRequest(QVReply& reply) {
    if (reply.is("DISP_OK")) {
        setDisp(reply["trd"]);
        return true;
    }
    if (reply.is("TRADE_OK")) {
        // The cost lines stay the same; rebuilding the rows reads the held counts anew.
        if (costTable) costTable->reloadData();
        return true;
    }
    if (reply.is("TRADE_NG")) {
        QVSM::playEffect("SE010.caf");
        QVHttp::error(hub(), kMsgTradeFailed);
        return true;
    }
    return false;
}
