/*
 * Opens in one of the uses listed in kUses and fills itself from a single server reply. The use
 * picks the title, the request, the row builder and the mode that the later code tests. onEnter
 * sends the request, compRequest accepts the reply, and setData turns its array into prizes_ or
 * ranks_ before handing the table callbacks that read those vectors by index. The mode must
 * therefore be settled before any data arrives. claim_ is shared with the request, so closing the
 * popup can let go of it while the answer is still outstanding.
 */
#include "raid/BossPopup.h"

#include <string>

#include "core/ListCell.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

constexpr const char* kRowFrame = "bos.003.png";
constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr eng::Color3B kLevelColour{140, 140, 140};
constexpr eng::Color3B kDamageColour{42, 122, 151};

// Each use: its title, its request and the shape of its rows. The last-ranking use asks and
// shows like the total-damage ranking.
struct Use {
    const char* title;
    const char* path;
    const char* kind; // the ranking's form field
    // Replaces the opening mode in onEnter, so the data and row code tests only the first three
    // modes.
    int shownAs;
    void (BossPopup::*row)(eng::TableViewCell*, int);
};
// Indexed directly by mode, so the order must follow kPrizes 0, kDamageRanking 1, kCountRanking 2
// and kLastRanking 3.
const Use kUses[] = {
    {"☆ 撃退賞品 ☆", "%s/boss/item", "", BossPopup::kPrizes, &BossPopup::makeCellItem},
    {"乱闘ランキング", "%s/boss/rank", "&t=1", BossPopup::kDamageRanking, &BossPopup::makeCellRank},
    {"連撃ランキング", "%s/boss/rank", "&t=2", BossPopup::kCountRanking, &BossPopup::makeCellRank},
    {"前回の乱闘ランキング", "%s/boss/rank", "&t=1", BossPopup::kDamageRanking, &BossPopup::makeCellRank},
};

// Modes 0 to 3 find an entry; -1 or 4 gives null, and onEnter then sends nothing.
const Use* useOf(int mode) {
    return mode >= 0 && mode < static_cast<int>(std::size(kUses)) ? &kUses[mode] : nullptr;
}

// Prize rows carry a place badge by index: the rows at 1 to 3 the three places, the rest the
// plain one.
const char* prizeBadge(int idx) {
    // Index 0 and indexes from 4 up give bos.008, index 1 gives bos.005, and index 3 gives
    // bos.007.
    static constexpr const char* kPlaces[] = {"bos.008.png", "bos.005.png", "bos.006.png", "bos.007.png"};
    return idx >= 1 && idx <= 3 ? kPlaces[idx] : kPlaces[0];
}

void addLabel(eng::Node* cell, eng::Ptr<eng::LabelTTF> label, int tag) {
    if (label) cell->addChild(label.get(), 0, tag);
}

} // namespace

// The title stays empty until onEnter takes it from the use. The claim is made here so that
// onClose can release it even when no request was ever sent.
BossPopup::BossPopup()
    : PopupView({.title = "", .height = 700}), claim_(std::make_shared<QVRequestClaim>()) {}

eng::Ptr<BossPopup> BossPopup::create() {
    return eng::initialized(new BossPopup());
}

BossPopup* BossPopup::open(MainScene* hub, int mode, int bossId, int priority, int depth) {
    if (!hub) return nullptr;
    eng::Ptr<BossPopup> popup = create();
    if (!popup) return nullptr;
    // Everything onEnter reads must be set before addChild, because adding to a running hub can
    // enter the popup at once.
    popup->hubScene = hub;
    popup->mode = mode;
    popup->bossId = bossId;
    popup->touchPriority = priority;
    hub->addChild(popup.get(), depth);
    return popup.get();
}

void BossPopup::onEnter() {
    // A later entry must not ask again. It must not look up the use again either, since mode has
    // already been replaced.
    if (sent_) {
        PopupView::onEnter();
        return;
    }
    sent_ = true;
    const Use* use = useOf(mode);
    if (use) {
        title = use->title;
        // Opening with mode 3 keeps the last-ranking title but continues as mode 1, which is what
        // makeCellRank compares against.
        mode = use->shownAs;
    }
    PopupView::onEnter();
    MainScene* hub = hubScene.get();
    if (!use || !hub) return;
    // For boss 5 the prizes send "i=5" and the attack-count ranking sends "i=5&t=2".
    QVRequest request(use->path, "i=" + std::to_string(bossId) + use->kind);
    QVHttp::request(this, std::move(request.claim(claim_).overlayOn(hub)),
                    [this](QVReply& reply) { return compRequest(reply); });
}

void BossPopup::onExit() {
    prizes_.clear();
    ranks_.clear();
    PopupView::onExit();
}

void BossPopup::onClose() {
    // Closing before the answer gives the hub back at once; the late answer then changes nothing.
    claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}

bool BossPopup::compRequest(QVReply& reply) {
    // Either ranking status leads to the same handling; the column shown depends on mode, not on
    // which status came. False reports a reply that was not handled here.
    if (!reply.is("ITEM_OK") && !reply.is("RANK_OK1") && !reply.is("RANK_OK2")) return false;
    setData(reply["lst"]);
    return true;
}

void BossPopup::setData(const eng::JsonValue& lst) {
    // Clears the earlier content first, so a repeated call does not leave an old message or old
    // rows behind.
    removeChildByTag(kContentTag);
    prizes_.clear();
    ranks_.clear();
    if (!lst.isArray() || lst.size() == 0) {
        // Only the rankings explain an empty answer; an empty prize list simply shows no rows.
        if (mode != kPrizes)
            if (eng::Ptr<eng::LabelTTF> empty =
                    QV::MakeLabel(kMsgNoRanking, 32, QV::cp(0, 50), kTextColour, 1))
                addChild(empty.get(), kContentDepth, kContentTag);
        return;
    }
    for (size_t k = 0; k < lst.size(); ++k) {
        if (mode == kPrizes) {
            // An element that cannot be read is dropped and later ones move up: if lst[1] fails,
            // lst[2] becomes row 1, with the badge or rank of that row.
            if (eng::Ptr<QVItemD> item = QVItemD::create(lst[k])) prizes_.push_back(item);
        } else if (eng::Ptr<QVRank> row = QVRank::make(lst[k])) {
            ranks_.push_back(row);
        }
    }
    if (rowCount() == 0) return;
    ListTable::Rows rows;
    // The callbacks read the vectors when called instead of keeping a copy, so the count falls to
    // 0 once onExit has cleared them.
    rows.count = [this] { return static_cast<int>(rowCount()); };
    rows.cellSize = {500, 160};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { openProfile(idx); };
    rows.pressedFrame = kRowFrame;
    ListTable::fillPopup(this, std::move(rows));
}

void BossPopup::buildRow(eng::TableViewCell* cell, int idx) {
    // Guards against an index left over from before the vectors were cleared.
    if (idx < 0 || static_cast<size_t>(idx) >= rowCount()) return;
    ListCell::addFrame(cell, kRowFrame, {250, 80});
    if (const Use* use = useOf(mode)) (this->*use->row)(cell, idx);
}

void BossPopup::makeCellItem(eng::TableViewCell* cell, int idx) {
    if (!cell || idx < 0 || static_cast<size_t>(idx) >= prizes_.size()) return;
    const QVItemD& item = *prizes_[static_cast<size_t>(idx)];
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(&item)) {
        icon->setPosition({85, 80});
        cell->addChild(icon.get(), 0, 2);
    }
    if (eng::Ptr<eng::Sprite> kind = eng::Sprite::create("res/010." + std::to_string(item.t) + ".png")) {
        kind->setPosition({55, 120});
        cell->addChild(kind.get(), 0, 3);
    }
    addLabel(cell, QV::MakeLabel(item.n, 34, {140, 65}, kTextColour, 0), 4);
    if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName(prizeBadge(idx))) {
        badge->setPosition({340, 115});
        cell->addChild(badge.get(), 0, 5);
    }
}

void BossPopup::makeCellRank(eng::TableViewCell* cell, int idx) {
    if (!cell || idx < 0 || static_cast<size_t>(idx) >= ranks_.size()) return;
    const QVRank& row = *ranks_[static_cast<size_t>(idx)];
    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(row.mi)) {
        icon->setPosition({67, 80});
        cell->addChild(icon.get(), 0, 2);
    }
    addLabel(cell, QV::MakeLabel(row.n, 26, {140, 75}, kTextColour, 0), 3);
    addLabel(cell, QV::MakeLabel(QV::formatCd("Lv.%d", row.ml), 26, {140, 110}, kLevelColour, 0), 6);
    const bool damage = mode == kDamageRanking;
    addLabel(cell,
             QV::MakeLabel(QV::formatCd(damage ? "総ダメージ %d" : "攻撃回数 %d", damage ? row.d : row.c), 26,
                           {490, 40}, damage ? kDamageColour : kTextColour, 2),
             7);
    if (idx == 0) {
        if (eng::Ptr<eng::Sprite> badge =
                eng::Sprite::createWithSpriteFrameName(damage ? "bos.005.png" : "bos.006.png")) {
            badge->setPosition({390, 120});
            cell->addChild(badge.get(), 0, 4);
        }
    } else {
        // The index counts from 0 and the top row has a badge instead, so the first number shown
        // is 2, at index 1.
        addLabel(cell, QV::MakeLabelD(QV::formatCd("%d位", idx + 1), 34, {440, 120}, kTextColour, 1), 5);
    }
}

void BossPopup::openProfile(int idx) {
    // Prize rows share the tap callback but have no player behind them, so a tap there does
    // nothing.
    if (mode == kPrizes || idx < 0 || static_cast<size_t>(idx) >= ranks_.size()) return;
    MainScene* hub = hubScene.get();
    if (!hub) return;
    eng::Ptr<eng::Node> profile = Navigator::create(
        ScreenId::OtherLayer,
        OtherLayerArgs{.otherId = ranks_[static_cast<size_t>(idx)]->x, .searchId = {}, .ownProfile = false});
    if (!profile) return;
    QVSM::playEffect("SE009.caf");
    hub->addChild(profile.get(), kProfileDepth);
}
