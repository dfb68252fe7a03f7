/*
 * Decides whether an action on an item is ignored, refused with a message or allowed, and which
 * buttons an item's menu shows. check reads nothing but the Context it is given, so the caller
 * must fill that with current values before each call. Within an action the tests run in order and
 * the first that fails gives the answer, so moving one changes the message a player sees.
 */
#include "items/ItemActionRules.h"

#include "core/QV.h"
#include "core/QVItemNode.h"

namespace {

using Action = ItemActionRules::Action;
using Result = ItemActionRules::Result;
using Verdict = ItemActionRules::Verdict;

Result ignore() {
    return {};
}
Result go() {
    return {Verdict::Go, {}, false};
}
Result refuse(std::string message, bool silent = false) {
    return {Verdict::Refuse, std::move(message), silent};
}

bool isEquipment(const ItemActionRules::Context& c) {
    return c.kind == QVItemNode::kEquipment;
}

// Worn or favourite equipment cannot leave the box.
const char* equipmentHold(const ItemActionRules::Context& c) {
    // Null means nothing holds the item, as for every kind but equipment. A piece both worn and
    // favourite is reported as worn.
    if (!isEquipment(c)) return nullptr;
    if (c.worn > 0) return ItemActionRules::kMsgWorn;
    if (c.favorite == 1) return ItemActionRules::kMsgFavorite;
    return nullptr;
}

} // namespace

Result ItemActionRules::check(Action action, const Context& c) {
    switch (action) {
    case Action::Send:
        if (c.hubBusy) return ignore();
        if (c.grade < kSendGrade) return refuse(kMsgSendGrade);
        return go();
    case Action::Market:
    case Action::Auction: {
        // The auction is guarded by the busy flag too: a second listing would spend a second hammer.
        if (c.hubBusy) return ignore();
        // The hold comes before the grade: a grade 1 player with a worn piece is told that it is
        // worn.
        if (const char* hold = equipmentHold(c)) return refuse(hold);
        if (c.grade < kListGrade)
            return refuse(action == Action::Market ? kMsgMarketGrade : kMsgAuctionGrade);
        // Only the auction needs a hammer, and it is asked for last, once the piece and the grade
        // have passed.
        if (action == Action::Auction && c.hammers < 1) return refuse(kMsgNoHammer);
        return go();
    }
    case Action::Sell:
        if (c.hubBusy) return ignore();
        // Equipment returns within this block, so its price is not tested; other kinds need a
        // price above 0.
        if (isEquipment(c)) {
            if (const char* hold = equipmentHold(c)) return refuse(hold);
            return go();
        }
        if (c.price <= 0) return refuse(kMsgNotForSale);
        return go();
    case Action::Use:
        // These cases give no message. The kind tested is the detail record's, not the list
        // record's.
        if (!c.hasRecord || c.hubBusy || c.detailKind != QVItemNode::kSpecial || c.held <= 0) return ignore();
        if (c.useType == 0) return refuse(QV::formatCs(kMsgNotNow, c.userName));
        return go();
    case Action::Equip:
        if (!c.hasRecord || c.hubBusy) return ignore();
        // Taking a piece off needs no level.
        if (c.worn == 0 && (!c.hasBeast || c.beastLevel < c.needLevel)) return refuse(kMsgLevel);
        // Applies to taking off as well: a worn piece skips the level test above but still needs a
        // beast at home.
        if (!c.hasBeast || c.beastState != 0) return refuse(kMsgAway);
        return go();
    case Action::Favorite:
        if (!c.hasRecord || c.hubBusy) return ignore();
        return go();
    case Action::Costume:
        if (!c.hasRecord || c.hubBusy) return ignore();
        // Only a piece leaving the wardrobe needs room in the equipment list; the other direction
        // passes even when that list is full.
        if (c.place == kWardrobePlace && c.equipmentHeld >= QVItemNode::kMaxEquipment)
            return refuse(kMsgStoreFull, true);
        return go();
    }
    // Reached only by a value outside the enum's names; such an action does nothing.
    return ignore();
}

// Positions are centred on 0: one button at 0, two at -130 and 130, three at -210, 0 and 210.
std::vector<ItemActionRules::Button> ItemActionRules::menuButtons(int kind, int exm, bool notForMarket) {
    constexpr const char* kSend = "itm.010.png";
    constexpr const char* kMarket = "itm.011.png";
    constexpr const char* kSell = "itm.012.png";
    constexpr const char* kUse = "itm.013.png";
    const bool listed = exm != kListNeither;
    switch (kind) {
    case QVItemNode::kCollection:
        if (!listed) return {{kSend, -130, Action::Send}, {kSell, 130, Action::Sell}};
        return {{kSend, -210, Action::Send}, {kMarket, 0, Action::Market}, {kSell, 210, Action::Sell}};
    case QVItemNode::kSpecial:
        // The flag counts for this kind alone; the other kinds go by exm only.
        if (!listed || notForMarket) return {{kUse, 0, Action::Use}};
        return {{kMarket, -130, Action::Market}, {kUse, 130, Action::Use}};
    case QVItemNode::kTransform:
        if (!listed) return {{kSend, 0, Action::Send}};
        return {{kSend, -130, Action::Send}, {kMarket, 130, Action::Market}};
    default:
        return {};
    }
}
