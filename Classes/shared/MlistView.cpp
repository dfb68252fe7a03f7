/*
 * Shows the data manager's party as a tappable table in a popup and reports an accepted choice to
 * the receiver. On first entry the rows are gathered at once, and the table is built from them
 * after a short delay. The table's callbacks read rows_ through this popup, and a row index means
 * the same in the table, in selected_ and in rows_. A tap on a free beast moves the mark and
 * stores its index; OK then tells the receiver while that selection can still be read.
 */
#include "shared/MlistView.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"
#include "widgets/ListTable.h"

namespace {

constexpr int kTouchPriority = -125; // its table and buttons take -126
constexpr float kPopupHeight = 440;
const eng::Size kTableSize{500, 420};
const eng::Size kCellSize{500, 140};
constexpr eng::Color3B kBusyColour{160, 160, 160};

// Null for 0 and for unlisted states, which makes the row show level and name instead. State 4,
// for example, would show them on a greyed row, since isFree accepts 0 alone.
const char* stateText(int state) {
    switch (state) {
    case 1:
        return "ダンジョン探索中";
    case 2:
        return "幻獣討伐参加中";
    case 3:
        return "闘技場参加中";
    default:
        return nullptr;
    }
}

} // namespace

MlistView::MlistView()
    : PopupView({.title = kDefaultTitle,
                 .height = kPopupHeight,
                 .buttonType = 2,
                 .touchPriority = kTouchPriority}) {}

eng::Ptr<MlistView> MlistView::create() {
    return eng::initialized(new MlistView());
}

QVMob* MlistView::selectedMob() const {
    // The upper bound matters after onExit, which empties rows_ but leaves selected_ as it was.
    if (selected_ < 0 || static_cast<size_t>(selected_) >= rows_.size()) return nullptr;
    return rows_[static_cast<size_t>(selected_)].get();
}

void MlistView::onFirstEnter() {
    PopupView::onFirstEnter();
    if (!owner || !receiver) return;
    changeTitle(titleText);
    if (const auto& party = QVDM::sharedDM()->party) {
        // Two passes keep party order within each group: states 0, 2, 0 for A, B, C give the rows
        // A, C, B. A row index is therefore not a party slot.
        for (const eng::Ptr<QVMob>& mob : *party)
            if (mob && isFree(*mob)) rows_.push_back(mob);
        for (const eng::Ptr<QVMob>& mob : *party)
            if (mob && !isFree(*mob)) rows_.push_back(mob);
    }
    scheduleOnce(
        "onView", [this](float) { onView(); }, kViewDelay);
}

void MlistView::onExit() {
    rows_.clear();
    PopupView::onExit();
}

void MlistView::onView() {
    // Drops an earlier table, so that a repeated call does not stack a second one under the same
    // tag.
    removeChildByTag(kTableTag);
    ListTable::Rows rows;
    rows.count = [this] { return static_cast<int>(rows_.size()); };
    rows.cellSize = kCellSize;
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell* cell) { select(cell, idx); };
    ListTable::show(this, std::move(rows),
                    {.viewSize = kTableSize,
                     .position = QV::cp(-250, -210),
                     .depth = PopupView::kContentDepth,
                     .tag = kTableTag,
                     .touchPriority = kTouchPriority - 1});
}

void MlistView::buildRow(eng::TableViewCell* cell, int idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size()) return;
    const QVMob& mob = *rows_[static_cast<size_t>(idx)];

    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("shp.091.png")) {
        frame->setPosition(250, 70);
        cell->addChild(frame.get(), 0, kFrameTag);
    }
    eng::Ptr<eng::Node> holder = eng::Node::create();
    holder->setPosition(70, 70);
    cell->addChild(holder.get(), 5, kHolderTag);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(mob.i)) holder->addChild(icon.get(), 1);

    if (const char* text = stateText(mob.s)) {
        if (auto label = QV::MakeLabel(text, 36, {145, 70}, eng::colors::kWhite, 0))
            cell->addChild(label.get(), 1);
    } else {
        if (auto level = QV::MakeLabel("Lv." + QV::toS(mob.l), 26, {145, 110}, {140, 140, 140}, 0)) {
            level->setAnchorPoint({0, 1});
            cell->addChild(level.get(), 1);
        }
        if (auto name = QV::MakeLabel(mob.n, 34, {145, 40}, {80, 80, 80}, 0)) {
            name->setAnchorPoint({0, 0});
            cell->addChild(name.get(), 1);
        }
    }
    if (!isFree(mob)) {
        if (eng::Node* frame = cell->getChildByTag(kFrameTag)) frame->setColor(kBusyColour);
    } else if (idx == selected_) {
        // The mark is restored from selected_ whenever a cell is built, because it belongs to the
        // cell and not to the beast.
        BeastRowMark::set(cell, true);
    }
}

void MlistView::select(eng::TableViewCell* cell, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= rows_.size() || !isFree(*rows_[static_cast<size_t>(idx)]))
        return;
    // Must run before selected_ changes: it is given the old index along with the newly tapped
    // cell.
    BeastRowMark::move(dynamic_cast<eng::TableView*>(getChildByTag(kTableTag)), selected_, cell);
    selected_ = idx;
    QVSM::playEffect("SE009.caf");
}

void MlistView::onOk() {
    // Ignored until the popup has opened, and after the first accepted button.
    if (!isEnabled() || selected_ < 0) return;
    // Comes before onClose because the receiver reads selectedMob(), which returns null once the
    // rows are cleared.
    if (owner && receiver) receiver->onViewAction();
    onClose();
}

void MlistView::onClose() {
    removeChildByTag(kTableTag);
    PopupView::onClose();
}
