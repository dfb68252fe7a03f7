/*
 * Keeps two mission lists, shows the one chosen by tab_ and sends a completion check for a tapped
 * row. A reply with missions refills both lists through setMission, and refreshLayer then sorts
 * them and builds the table anew. wait_ allows one check at a time: tapRow sets it, and it is
 * cleared a short while after the reply or failure. selected_ holds the mission last pressed or
 * tapped, whose texts the reply dialogs use.
 */
#include "community/MissionLayer.h"

#include <algorithm>

#include "community/UserOnReply.h"
#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/EventBadge.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kTitle{80, 80, 80};
constexpr eng::Color3B kProgress{42, 122, 151};
constexpr eng::Color3B kAchieved{155, 61, 77};
constexpr eng::Color3B kReceived{120, 120, 120};
constexpr eng::Color3B kReceivedTitle{100, 100, 100};
constexpr eng::Color3B kGrey{150, 150, 150};
constexpr eng::Color3B kPressed{200, 200, 200};
// These tags tie buildRow to tintRow: 1 to 5 are pictures and take the tint, while 6 and 7 are
// labels and keep their own colours. A picture added with a tag outside the range would not be
// tinted.
constexpr int kTintedFirst = 1, kTintedLast = 5; // the row's pictures
constexpr int kProgressTag = 6, kTitleTag = 7;

void tintRow(eng::Node* cell, eng::Color3B colour) {
    // Not every row has all five pictures, the event badge (5) for one, so missing tags are passed
    // over.
    for (int tag = kTintedFirst; tag <= kTintedLast; ++tag)
        if (eng::Node* n = cell->getChildByTag(tag)) n->setColor(colour);
}

} // namespace

eng::Ptr<MissionLayer> MissionLayer::create() {
    return eng::initialized(new MissionLayer());
}

void MissionLayer::onFirstEnter() {
    if (auto ev = SpriteMenu::create("mis/901.png", "mis/901_o.png", [this](eng::Node*) { goMissionEV(); })) {
        ev->setPosition(QV::cpT(-160, 320));
        addChild(ev.get(), 100, kEventTabTag);
    }
    if (auto no = SpriteMenu::create("mis/902.png", "mis/902_o.png", [this](eng::Node*) { goMissionNO(); })) {
        no->setPosition(QV::cpT(160, 320));
        addChild(no.get(), 100, kNormalTabTag);
    }
    selectTab(kEvent);
    send(QVRequest("%s/Mission/get"));
}

void MissionLayer::onExit() {
    QVMainLayers::onExit();
    // Emptying the lists is harmless to a late table callback: missionAt checks the index against
    // the current size and returns null.
    event_.clear();
    normal_.clear();
    selected_ = nullptr;
}

// Returns false without a hub, when neither callback below has been set up, so the caller must
// undo its own state. On a reply the release is scheduled before compRequest runs, so even a
// status that compRequest does not know frees the rows.
bool MissionLayer::send(QVRequest request) {
    MainScene* hub = getHub();
    if (!hub) return false;
    // A reward taken reaches the player's data even when the list has gone; the failure paths put
    // the wait flag back too, so no row stays dead.
    request.overlayOn(hub).onFailed([this] { releaseWaitLater(); }).applies(takeUserOn("COMP_OK"));
    return QVHttp::request(this, std::move(request), [this](QVReply& r) {
        releaseWaitLater();
        return compRequest(r);
    });
}

void MissionLayer::releaseWaitLater() {
    // The list request sent on entry does not set wait_, so its reply schedules nothing. After a
    // check, wait_ stays true for another 0.2 seconds and taps in that time are ignored.
    if (!wait_) return;
    scheduleOnce(
        "wait", [this](float) { setWaitFalse(); }, kWaitRelease);
}

bool MissionLayer::compRequest(QVReply& reply) {
    // selected_ shares ownership of its mission, so its texts stay readable even after the lists
    // are cleared. With nothing selected, as after onExit, the title is empty.
    const std::string title = selected_ ? selected_->title : std::string();
    if (reply.is("OK")) {
        setMission(reply["mis"]);
        return true;
    }
    if (reply.is("COMP_OK")) {
        AlertView::show(getHub(), QV::formatCs(kMsgDone, title));
        // The reply carries the list as it stands after the completion, so the table is rebuilt
        // from it rather than patched row by row.
        setMission(reply["mis"]);
        return true;
    }
    if (reply.is("COMP_NG")) {
        AlertView::show(getHub(), QV::formatCs(kMsgNotYet, selected_ ? selected_->unmet : std::string()));
        return true;
    }
    if (reply.is("BEFOR_NG")) {
        AlertView::show(getHub(), kMsgLower);
        return true;
    }
    if (reply.is("GET_NG")) {
        AlertView::show(getHub(), kMsgEnded);
        // The list afresh, over this one.
        if (getHub())
            Navigator::open(ScreenId::MissionLayer, {},
                            {.whileBusy = true, .sound = nullptr, .refuseOn = std::vector<int>{}});
        return true;
    }
    return false;
}

void MissionLayer::setMission(const eng::JsonValue& mis) {
    // A missing or empty list changes nothing: the missions and the table on screen stay.
    if (!mis.isArray() || mis.size() == 0) return;
    event_.clear();
    normal_.clear();
    // tp sorts the missions into tabs: 0 goes to the normal list, any other value, such as 2, to
    // the event list. Entries that cannot be read are left out.
    for (size_t k = 0; k < mis.size(); ++k) {
        eng::Ptr<QVMission> m = QVMission::make(mis[k]);
        if (!m) continue;
        (m->tp != 0 ? event_ : normal_).push_back(m);
    }
    refreshLayer();
}

void MissionLayer::refreshLayer() {
    // Table and message are both removed, since the list may have become empty or gained rows
    // since the last call.
    removeChildByTag(kTableTag);
    removeChildByTag(kEmptyTag);
    auto byOrder = [](const eng::Ptr<QVMission>& a, const eng::Ptr<QVMission>& b) {
        return compareMission(a.get(), b.get());
    };
    std::sort(event_.begin(), event_.end(), byOrder);
    std::sort(normal_.begin(), normal_.end(), byOrder);
    // Off screen the lists are still put in order, but no nodes are built.
    if (!isRunning()) return;
    if (current().empty()) {
        if (auto text = QV::MakeLabel(kMsgEmpty, 38, QV::cp(0, 100), kTitle, 1))
            addChild(text.get(), 5, kEmptyTag);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 823 : 647;
    ListTable::Rows rows;
    // The callbacks ask for current() when they run instead of holding a list, so count and rows
    // follow tab_. Whoever changes tab_ must call refreshLayer, or the table would keep cells of
    // the other tab.
    rows.count = [this] { return static_cast<int>(current().size()); };
    rows.cellSize = {640, 150};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
    rows.press = [this](eng::TableViewCell* cell, bool pressed) { pressRow(cell, pressed); };
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 100}, .depth = 5, .tag = kTableTag});
}

// Changes the state and the buttons only; the chosen tab's button is disabled. The table is left
// to the caller, because on first entry there are no missions to show yet.
void MissionLayer::selectTab(int tab) {
    tab_ = tab;
    if (auto* ev = dynamic_cast<PictureButton*>(getChildByTag(kEventTabTag))) ev->setEnable(tab != kEvent);
    if (auto* no = dynamic_cast<PictureButton*>(getChildByTag(kNormalTabTag))) no->setEnable(tab != kNormal);
}

void MissionLayer::goMissionEV() {
    if (tab_ == kEvent) return;
    QVSM::playEffect("SE009.caf");
    selectTab(kEvent);
    refreshLayer();
}

void MissionLayer::goMissionNO() {
    if (tab_ == kNormal) return;
    QVSM::playEffect("SE009.caf");
    selectTab(kNormal);
    refreshLayer();
}

QVMission* MissionLayer::missionAt(int idx) const {
    const auto& list = current();
    // With 3 missions the indexes 0 to 2 are valid, and 3 or -1 gives null. The negative test
    // comes first because the cast would turn -1 into a huge number.
    if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return nullptr;
    return list[static_cast<size_t>(idx)].get();
}

void MissionLayer::buildRow(eng::TableViewCell* cell, int idx) const {
    const QVMission* m = missionAt(idx);
    if (!m) return;
    if (auto frame = eng::Sprite::createWithSpriteFrameName("itm.050.png")) {
        frame->setPosition(320, 75);
        cell->addChild(frame.get(), 0, 1);
    }
    if (auto icon = QV::spriteItem(m->t, m->i)) {
        icon->setPosition(90, 75);
        cell->addChild(icon.get(), 2, 2);
    }
    // Picture names are built from the mission's numbers: t = 3 loads res/010.3.png, and tp = 2
    // loads mis/912.png below.
    if (auto kind = eng::Sprite::create(QV::formatCd("res/010.%d.png", m->t))) {
        kind->setPosition(55, 120);
        cell->addChild(kind.get(), 2, 3);
    }
    if (auto category = eng::Sprite::create(QV::formatCd("mis/91%d.png", m->tp))) {
        category->setPosition(520, 30);
        cell->addChild(category.get(), 1, 4);
    }
    auto title = QV::MakeLabel(m->title, 26, {150, 85}, kTitle, 0);
    if (title) cell->addChild(title.get(), 1, kTitleTag);
    // Progress is capped at the goal: p = 12 with cc = 10 reads 10/10.
    auto progress = QV::MakeLabel(QV::formatCdd("達成率　%d/%d", std::min(m->p, m->cc), m->cc), 24, {155, 40},
                                  kProgress, 0);
    if (progress) cell->addChild(progress.get(), 1, kProgressTag);
    if (m->ev == 1) {
        if (auto badge = EventBadge::create("shp.090.png", {520, 120})) cell->addChild(badge, 2, 5);
    }
    if (m->isAchieved() && progress) {
        progress->setColor(kAchieved);
        progress->setString("達成！");
    }
    // Checked after isAchieved so that the received text and colour win when both hold. The tint
    // needs the pictures to be in the cell already, as it finds them by tag.
    if (m->isReceived()) {
        if (progress) {
            progress->setColor(kReceived);
            progress->setString("達成報酬受け取り済");
        }
        if (title) title->setColor(kReceivedTitle);
        tintRow(cell, kGrey);
    }
}

// A received mission's row stays grey while held.
void MissionLayer::pressRow(eng::TableViewCell* cell, bool pressed) {
    // The mission is looked up on press only; the release uses the one remembered, and white takes
    // the tint off again.
    if (pressed) selected_ = missionAt(cell->getIdx());
    if (selected_ && !selected_->isReceived()) tintRow(cell, pressed ? kPressed : eng::colors::kWhite);
}

void MissionLayer::tapRow(int idx) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy() || wait_) return;
    // Raised before the row is checked, so each way out that sends nothing has to lower it again:
    // no mission, a reward already received, or a send that fails.
    wait_ = true;
    selected_ = missionAt(idx);
    if (!selected_ || selected_->isReceived()) {
        wait_ = false;
        return;
    }
    QVSM::playEffect("SE009.caf");
    // The mission is named by its mi: 42 is sent as "i=42". When send returns false, no reply may
    // come to clear wait_, so it is cleared here.
    if (!send(QVRequest("%s/Mission/Check", "i=" + QV::toS(selected_->mi)))) wait_ = false;
}
