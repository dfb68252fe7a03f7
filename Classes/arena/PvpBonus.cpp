/*
 * Builds the weekly report popup from a reply object. create copies the figures out of the JSON,
 * so the reply isn't needed later, and addContent lays them out when the popup is first entered.
 * Every piece placed directly on the popup carries kPieceTag, which lets onClose find and remove
 * them.
 */
#include "arena/PvpBonus.h"

#include <vector>

#include "core/QV.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kGold{151, 122, 42};
constexpr eng::Color3B kGrey{140, 140, 140};
constexpr eng::Color3B kWhite{255, 255, 255};

} // namespace

eng::Ptr<PvpBonus> PvpBonus::create(const eng::JsonValue& get) {
    if (!get.isObject()) return nullptr;
    eng::Ptr<PvpBonus> popup = eng::initialized(new PvpBonus());
    if (!popup) return nullptr;
    popup->title = kTitle;
    popup->popupHeight = 700;
    popup->p = get.getInt("p", 0);
    popup->w = get.getInt("w", 0);
    popup->l = get.getInt("l", 0);
    popup->n = get.getString("n", "");
    const eng::JsonValue b = get.getObject("b");
    // The reads below have defaults for a missing b, so the fields are filled either way and
    // hasBonus alone tells whether there is an item to show.
    popup->hasBonus = !b.isMissing();
    popup->bonusKind = b.getInt("t", 0);
    popup->bonusId = b.getInt("i", 0);
    popup->bonusCount = b.getInt("c", 1);
    return popup;
}

void PvpBonus::onFirstEnter() {
    PopupView::onFirstEnter();
    addContent();
}

void PvpBonus::addContent() {
    const auto label = [this](const std::string& text, float size, float y, eng::Color3B colour) {
        eng::Ptr<eng::LabelTTF> made = QV::MakeLabelD(text, size, QV::cp(0, y), colour, 1);
        if (made) addChild(made.get(), kContentDepth, kPieceTag);
        return made;
    };
    label("先週の闘技場ランクは", 30, 280, kText);
    if (eng::Ptr<eng::Sprite> rank = eng::Sprite::create("pvp/rank." + n + ".png")) {
        rank->setPosition(QV::cp(0, 225));
        addChild(rank.get(), kContentDepth, kPieceTag);
    }
    label("でした！", 30, 170, kText);
    label("☆ 成績 ☆\n" + QV::toMoney(p) + "pt\n" + std::to_string(w) + "勝 " + std::to_string(l) + "敗", 32,
          60, kGold);
    // Without an item the grey line takes the place of the whole lower part, and the method ends
    // here.
    if (!hasBonus) {
        label("ランクボーナスアイテムは\nありませんでした...", 32, -160, kGrey);
        return;
    }
    label("ランクボーナス取得！", 34, -60, kText);
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::create("itm/002.png")) {
        frame->setPosition(QV::cp(0, -160));
        if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(bonusKind, bonusId)) {
            icon->setPosition({50, 50});
            frame->addChild(icon.get());
        }
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::create("itm/006.png")) {
            badge->setPosition({95, 10});
            frame->addChild(badge.get());
        }
        if (eng::Ptr<eng::LabelTTF> count = QV::MakeLabel(QV::toC(bonusCount), 26, {95, 10}, kWhite, 1))
            frame->addChild(count.get());
        // Springs from nothing to full size between 0.3 and 0.6 seconds; icon, badge and count are
        // its children and grow with it.
        frame->setScale(0);
        frame->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.3f),
             eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1))}));
        addChild(frame.get(), kPieceTag, kPieceTag);
    }
    if (eng::Ptr<eng::LabelTTF> note =
            label("ボーナスアイテムは\nプレゼントボックスで確認できます。", 27, -260, kText)) {
        note->setOpacity(0);
        note->runAction(eng::Sequence::create({eng::DelayTime::create(0.4f), eng::FadeIn::create(0.2f)}));
    }
}

void PvpBonus::onClose() {
    std::vector<eng::Node*> pieces;
    // Collected first and removed afterwards, so the list of children isn't changed while it is
    // being walked.
    for (eng::Node* child : getChildren())
        if (child->getTag() == kPieceTag) pieces.push_back(child);
    for (eng::Node* piece : pieces) piece->removeFromParent();
    // The base class closes the popup only after the pieces are gone.
    PopupView::onClose();
}
