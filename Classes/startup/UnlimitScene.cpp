/*
 * Gives FormChangeLayer the parts particular to raising the level cap: the look, the item list,
 * the questions and the closing show. fillList hands a JSON list to setUlist, which rebuilds
 * list_; cells, names and item ids are then read from list_ by row index. confirm asks a first
 * question, checkUnlimit a second, and only that answer leads to sendUse. The cap itself is not
 * stored here but worked out from the current beast each time it is shown.
 */
#include "startup/UnlimitScene.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"

namespace {

constexpr int kBaseCap = 200;

// The values are positional, so their order must follow the fields of FormChangeLayer::Look.
const FormChangeLayer::Look kLook{
    "sys/009.png",
    {255, 222, 124},
    {124, 222, 255},
    "Lv上限開放",
    "%s/mob/ulist",
    "ULIST_OK",
    "Lv上限開放できるアイテムを\n持っていません。",
    "shp.091.png",
    "%s/mob/unlimit",
    "UNLIMIT_OK",
    {255, 240, 240},
};

struct Closing {
    const char* file;
    bool top; // QV::cpT, else QV::cpB
    float x, y;
};
// Array order is the order of appearance.
constexpr Closing kClosing[] = {
    {"hom/020.png", true, -180, 320},
    {"hom/021.png", true, 180, 320},
    {"hom/022.png", false, -180, -320},
    {"hom/023.png", false, 180, -320},
};
constexpr float kClosingGap = 0.3f; // seconds between the pictures

} // namespace

UnlimitScene::UnlimitScene() : FormChangeLayer(kLook) {}

eng::Ptr<UnlimitScene> UnlimitScene::create() {
    return eng::initialized(new UnlimitScene());
}

eng::Ptr<eng::Scene> UnlimitScene::scene() {
    return sceneHolding(create());
}

// The exact steps are tested before the range: 200 gives 210 and 210 gives 230, while any other
// value below 230, such as 205, comes back unchanged. From 230 up the answer is 250, so 250 stays
// 250.
int UnlimitScene::nextCap(int cap) {
    if (cap == kBaseCap) return 210;
    if (cap == 210) return 230;
    if (cap < 230) return cap;
    return 250;
}

void UnlimitScene::onExit() {
    list_.clear();
    FormChangeLayer::onExit();
}

// Replaces the old list; a value that is not an array counts as empty. Entries that cannot be
// made, or whose item the player does not hold, are skipped, so a row index refers to list_ and
// not to a position in `lst`.
void UnlimitScene::setUlist(const eng::JsonValue& lst) {
    list_.clear();
    QVDM* dm = QVDM::sharedDM();
    for (size_t k = 0, n = lst.isArray() ? lst.size() : 0; k < n; ++k)
        if (eng::Ptr<QVUnlimit> entry = QVUnlimit::make(lst[k]))
            if (dm->getItemCount(3, entry->i) > 0) list_.push_back(entry);
}

// `idx` must be below entryCount(), as it is not checked here. Label and icon are each added only
// if they could be made, so a missing picture still leaves a readable row.
void UnlimitScene::fillCell(eng::TableViewCell* cell, int idx) {
    const QVUnlimit& entry = *list_[static_cast<size_t>(idx)];
    if (auto label = QV::MakeLabel("使用アイテム", 24, {140, 100}, {155, 61, 77}, 0))
        cell->addChild(label.get(), 2);
    if (auto name = QV::MakeLabel(entry.n, 30, {140, 60}, {80, 80, 80}, 0)) cell->addChild(name.get(), 2);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(3, entry.i)) {
        icon->setPosition(70, 70);
        cell->addChild(icon.get(), 1);
    }
}

void UnlimitScene::confirm() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    if (!mob || chosen() < 0) return;
    // With mob->u at 10 the cap is 210, and the question ends in "210 >> 230".
    const int cap = kBaseCap + mob->u;
    const std::string text =
        QV::formatCs("\n「%s」\nを使用して\nLv上限開放を行います。\n\nLv上限\n", entryName(chosen())) +
        QV::formatCdd("%d >> %d", cap, nextCap(cap));
    AlertView::ask(this, text, eng::weakCall(this, &UnlimitScene::checkUnlimit));
}

void UnlimitScene::checkUnlimit() {
    // Tested again because this runs later, on the answer to the first question.
    if (chosen() < 0) return;
    AlertView::ask(this, kMsgCaution, eng::weakCall(this, &FormChangeLayer::sendUse));
}

void UnlimitScene::showClosingPictures() {
    float start = 0;
    for (const Closing& c : kClosing) {
        eng::Ptr<eng::Sprite> picture = eng::Sprite::create(c.file);
        // The start time moves on before the null check, so a missing picture leaves its gap
        // instead of shifting the others: the waits are 0, 0.3, 0.6 and 0.9 s.
        const float wait = start;
        start += kClosingGap;
        if (!picture) continue;
        picture->setPosition(c.top ? QV::cpT(c.x, c.y) : QV::cpB(c.x, c.y));
        picture->setScale(3);
        picture->setOpacity(0);
        // The sound comes after the wait, so it plays as its own picture appears. The picture then
        // takes 0.2 s to fade in, turn once and shrink from 3 to 0.6, and 0.4 s to settle at 0.9;
        // the fourth is done at about 1.5 s.
        picture->runAction(eng::Sequence::create(
            {eng::DelayTime::create(wait), eng::CallFunc::create([] { QVSM::playEffect("mozi.caf"); }),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::RotateBy::create(0.2f, 360),
                                 eng::ScaleTo::create(0.2f, 0.6f)}),
             eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 0.9f))}));
        addChild(picture.get(), 80);
    }
}

// Reads the cap from the beast as it is now rather than through nextCap; with no beast it shows
// 200.
void UnlimitScene::congratulate() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    addCongratulation(QV::formatCd("\nおめでとうございます！\nLv上限開放が完了しました！\n\nLv上限 >> Lv%d",
                                   kBaseCap + (mob ? mob->u : 0)));
}
