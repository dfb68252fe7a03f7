/*
 * Supplies what is particular to transformation items, while FormChangeLayer runs the screen and
 * calls back into the overrides here. A list arrives through fillList, or in the tutorial through
 * setTutorial, and setTlist turns it into list_, from which the cells, names and item numbers are
 * read by index. confirm checks the chosen item and hands over to the base's sendUse. The closing
 * pictures and the congratulation follow the change, and the tutorial step in QVDM decides whether
 * the script takes over instead.
 */
#include "startup/TransScene.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "core/TutorialLayer.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"

namespace {

constexpr int kTransItemKind = 3;
constexpr int kTargetIconTag = 2; // in a cell
constexpr eng::Color3B kPressedTarget{50, 50, 50};

// The values are matched to Look's fields by position, so their order must follow its declaration.
const FormChangeLayer::Look kLook{
    "sys/008.png",
    {124, 222, 255},
    {124, 222, 255},
    "変化リスト",
    "%s/mob/tlist",
    "TLIST_OK",
    "現在、変化できるアイテムを\n持っていません。",
    "sts.030.png",
    "%s/mob/trans",
    "TRANS_OK",
    {255, 255, 255},
};

struct Closing {
    const char* frame;
    float x;
    float turn; // degrees while shrinking in
    float stay; // seconds at full size
};
// Shown 0.2 s apart and staying so that all three vanish together.
constexpr Closing kClosing[] = {
    {"ite.100.png", -180, 340, 0.8f},
    {"ite.101.png", 0, 360, 0.6f},
    {"ite.102.png", 185, 380, 0.4f},
};
// Each picture takes 0.2 + 0.4 seconds to reach full size, so shrinking begins at 0 + 0.6 + 0.8,
// 0.2 + 0.6 + 0.6 and 0.4 + 0.6 + 0.4, which is 1.4 for all three. Changing the gap means changing
// the stays as well.
constexpr float kClosingGap = 0.2f;

} // namespace

TransScene::TransScene() : FormChangeLayer(kLook) {}

eng::Ptr<TransScene> TransScene::create() {
    return eng::initialized(new TransScene());
}

eng::Ptr<eng::Scene> TransScene::scene() {
    return sceneHolding(create());
}

void TransScene::onExit() {
    // From here entryCount is 0, so no index into the list is valid any more.
    list_.clear();
    FormChangeLayer::onExit();
}

void TransScene::getList() {
    QVDM* dm = QVDM::sharedDM();
    if (dm->myTrial != kTutorialListStep) {
        FormChangeLayer::getList();
        return;
    }
    openPopup();
    // The step has to move on before setTutorial runs, because setTlist reads it to decide whether
    // unowned items are listed.
    dm->setMyTrial(kTutorialUseStep);
    if (eng::Ptr<TutorialLayer> tutorial = TutorialLayer::create()) addChild(tutorial.get(), kTutorialDepth);
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { setTutorial(); })}));
}

void TransScene::setTutorial() {
    eng::JsonDocument doc;
    if (!doc.parse(kTutorialList)) return;
    setTlist(doc.root());
    showList();
}

// Replaces the whole list. Anything but an array counts as empty, and entries that QVTrans cannot
// make are passed over. Outside the tutorial an entry also needs at least one such item in the
// player's possession.
void TransScene::setTlist(const eng::JsonValue& lst) {
    list_.clear();
    QVDM* dm = QVDM::sharedDM();
    const bool all = dm->myTrial == kTutorialUseStep;
    for (size_t k = 0, n = lst.isArray() ? lst.size() : 0; k < n; ++k)
        if (eng::Ptr<QVTrans> entry = QVTrans::make(lst[k]))
            if (all || dm->getItemCount(kTransItemKind, entry->i) > 0) list_.push_back(entry);
}

// The index must be within list_; it is not checked here.
void TransScene::fillCell(eng::TableViewCell* cell, int idx) {
    const QVTrans& entry = *list_[static_cast<size_t>(idx)];
    if (auto name = QV::MakeLabel(entry.n, 26, {130, 35}, {80, 80, 80}, 0)) cell->addChild(name.get(), 2);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(kTransItemKind, entry.i)) {
        icon->setPosition(70, 70);
        cell->addChild(icon.get(), 1);
    }
    if (eng::Ptr<eng::Sprite> target = QV::spriteMobI(entry.mi)) {
        target->setPosition(439, 70);
        // Painted black, the form shows just as a silhouette; pressCell lightens it to a dark grey
        // while the cell is held.
        target->setColor(eng::colors::kBlack);
        cell->addChild(target.get(), 1, kTargetIconTag);
    }
}

void TransScene::pressCell(eng::TableViewCell* cell, bool pressed) {
    if (eng::Node* target = cell->getChildByTag(kTargetIconTag))
        target->setColor(pressed ? kPressedTarget : eng::colors::kBlack);
}

// A piece counts when its s is above 0 and wearerOf gives the current beast's tx. Without a beast
// or an equipment list the answer is false.
bool TransScene::beastWearsEquipment() {
    QVDM* dm = QVDM::sharedDM();
    if (!dm->mob || !dm->itemE) return false;
    for (const eng::Ptr<QVItemE>& piece : dm->itemE->items)
        if (piece && piece->s > 0 && QVItemE::wearerOf(piece->s, piece->et) == dm->mob->tx) return true;
    return false;
}

// Three outcomes: an ordinary item gets a simple question, while 900 and 901 are refused as long
// as the beast wears something and otherwise get a question that warns of the return to level 1.
// Both questions lead to sendUse.
void TransScene::confirm() {
    if (chosen() < 0) return;
    const std::string& name = entryName(chosen());
    if (!needsBareBeast(entryItem(chosen()))) {
        AlertView::ask(this, QV::formatCs("\n「%s」\nを使用します。\n\n変化を開始しますか？", name),
                       eng::weakCall(this, &FormChangeLayer::sendUse));
        return;
    }
    if (beastWearsEquipment()) {
        AlertView::show(
            this,
            QV::formatCs("\n「%s」\nを使用するには\n装備アイテムを全てはずしておく\n必要があります。", name));
        return;
    }
    AlertView::ask(
        this,
        QV::formatCs("\n「%s」\nを使用しますか？\n変化後はLv1に戻ります。\n本当によろしいですか？", name),
        eng::weakCall(this, &FormChangeLayer::sendUse));
}

void TransScene::showClosingPictures() {
    for (size_t k = 0; k < std::size(kClosing); ++k) {
        const Closing& c = kClosing[k];
        eng::Ptr<eng::Sprite> picture = eng::Sprite::createWithSpriteFrameName(c.frame);
        if (!picture) continue;
        picture->setPosition(QV::cp(c.x, 290));
        // Starts at triple size but invisible, so nothing shows during the wait. It then shrinks
        // to 0.6, springs back to 1 and finally goes to 0. Turns of 340, 360 and 380 degrees leave
        // the pictures tilted by -20, 0 and 20.
        picture->setScale(3);
        picture->setOpacity(0);
        picture->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kClosingGap * static_cast<float>(k)),
             eng::CallFunc::create([] { QVSM::playEffect("mozi.caf"); }),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::RotateBy::create(0.2f, c.turn),
                                 eng::ScaleTo::create(0.2f, 0.6f)}),
             eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 1)),
             eng::DelayTime::create(c.stay),
             eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0))}));
        addChild(picture.get(), 80);
    }
}

void TransScene::congratulate() {
    if (QVDM::sharedDM()->myTrial == kTutorialDoneStep) {
        // The script goes on from here; it is added once.
        if (tutorialShown_) return;
        tutorialShown_ = true;
        if (eng::Ptr<TutorialLayer> tutorial = TutorialLayer::create())
            addChild(tutorial.get(), kTutorialDepth);
        return;
    }
    // Without a beast the message is still shown, with an empty name.
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    addCongratulation(QV::formatCs("\nおめでとうございます！\n\n「%s」\nに変化しました！！",
                                   mob ? mob->prN : std::string()));
}
