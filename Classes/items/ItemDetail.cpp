/*
 * Shows one item record in detail and carries out what the player chooses to do with it. First
 * entry requests the item's data, and compData builds the display for equipment or for counted
 * items from the reply. Buttons pass a guard and then post a request, ask a question or open a
 * dialog that calls back a go method. An action's reply is handled in two steps: applyAction
 * changes the player's data and the list without needing this object, then compAction gives sounds
 * and messages. goFinish ends most actions, keeping the detail open while some of the item are
 * left.
 */
#include "items/ItemDetail.h"

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/InfoView.h"
#include "core/ItemValue.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenu_v3.h"
#include "core/TouchOrder.h"
#include "core/TutorialLayer.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "items/ItemAuction.h"
#include "items/ItemChild.h"
#include "items/ItemCosLayer.h"
#include "items/ItemMarket.h"
#include "items/ItemSell.h"
#include "items/ItemSend.h"
#include "items/ItemUse.h"
#include "items/PandraLayer.h"
#include "widgets/SlidingName.h"

namespace {

using Action = ItemActionRules::Action;
constexpr eng::Color3B kGrey{80, 80, 80};
// Higher than the 2 to 20 of the other menu children, so that the back button is drawn over them.
constexpr int kBackDepth = 100;

constexpr const char* kMsgPutNg =
    "\n出品できませんでした。\n出品可能数をオーバー\nしています。\n\n現在の出品可能数 %d 品";
// After "\n\n「<name> +<level>".
constexpr const char* kMsgEquipOn = "」を\n装備しました！";
constexpr const char* kMsgEquipOff = "」を\nはずしました。";
constexpr const char* kMsgFavOn = "\n\n「%s」を\nお気に入りに設定しました！";
constexpr const char* kMsgFavOff = "\n\n「%s」を\nお気に入りから解除しました。";
constexpr const char* kMsgToWardrobe = "\n\n「%s」を\nキグルミ箪笥へ移動しました！";
constexpr const char* kMsgFromWardrobe = "\n\n「%s」を\n装備一覧へ移動しました！";
constexpr const char* kMsgAbility = "\n\n装備中のアイテムに\nアビリティを付加しました！";

// The replies that only change records, play a sound and show a fixed message before goFinish.
struct Outcome {
    const char* ret;
    const char* sound;   // null: none
    const char* message; // null: none (or built by the handler)
    bool user;           // applies "usr"
    bool record;         // the list record becomes the one "item" leaves in the data manager
    bool gets;           // applies "get" first
    bool finishFirst;    // goFinish before the message
};
// applyAction takes the data flags from a row and compAction the sound, message and order, so a
// new plain reply needs just a row here. USE_OK, SET_OK, FAV_DATA_OK and SET_EBOX_OK have branches
// of their own in both methods. A code known to neither place makes compRequest close the detail.
constexpr Outcome kOutcomes[] = {
    {"PUT_OK", "SE019.caf",
     "\nアイテムをマーケットに\n出品しました！\n\n出品中アイテムは\nマーケット画面で確認できます。", false,
     true, false, false},
    {"PUT_NG", "SE010.caf", nullptr, false, false, false, false},
    {"SELL_OK", "SE017.caf", "\n\nアイテムを売却しました！", true, true, false, false},
    {"ESELL_OK", "SE017.caf", "\n\nアイテムを売却しました！", true, true, false, false},
    {"SEND_OK", "SE019.caf", "\n\nアイテムを送りました！", true, true, false, false},
    {"SEND_NG", "SE010.caf",
     "アイテムを送れませんでした。\n同じユーザーに５回以上の\nプレゼントはできません。\n相手ユーザーが受け取"
     "ることで\n再度"
     "プレゼントが可能になります。",
     false, false, false, false},
    {"ENTRY_OK", nullptr, "\n\nアイテムをオークションに\n出品しました！", false, true, true, false},
    {"USE_NG", "SE010.caf", "\n\nアイテムを使用\nできませんでした。", true, false, false, false},
    {"SET_EBOX_NG", nullptr, "\n\nキグルミ箪笥がいっぱいか、\n装備中のため移動できません。", false, false,
     false, false},
    {"NOT_AVAILABLE", nullptr, "\n\n\n現在この機能は利用できません。", false, false, false, true},
};

// Scale from 0 to 1 with a back-out ease over `duration`.
void popIn(eng::Node* node, float duration) {
    // ScaleTo starts from the current scale, so the node has to be set to 0 first. Back-out runs a
    // little past 1 before it settles.
    node->setScale(0);
    node->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(duration, 1)));
}

void turnForever(eng::Node* node) {
    // One full turn takes 14 seconds, and the action runs for as long as the node keeps it.
    node->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
}

eng::Ptr<eng::Sprite> frame(const char* name, eng::Vec2 at) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(name);
    if (s) s->setPosition(at);
    return s;
}

// A skill picture of the detail: number 0 or less shows "skl/a.0.png"; above, by equipment type.
eng::Ptr<eng::Sprite> skillPicture(int et, int skill) {
    // Tested before the type, so an empty skill slot gets its picture for every equipment type. A
    // real skill on another type gives null, which setItemE skips.
    if (skill <= 0) return eng::Sprite::create("skl/a.0.png");
    if (et == QVItemE::kAttack) return eng::Sprite::create(QV::formatCd("skl/a.%d.png", skill));
    if (et == QVItemE::kDefence) return eng::Sprite::create(QV::formatCd("skl/d.%d.png", skill));
    return nullptr;
}

} // namespace

eng::Ptr<ItemDetail> ItemDetail::create(ItemChild* list, QVItemNode* record) {
    eng::Ptr<ItemDetail> detail(new ItemDetail());
    if (!detail->init()) return nullptr;
    detail->list_ = list;
    detail->record_ = record;
    // The kind is copied because record_ can be replaced, or become null, when an action's reply
    // is applied. Without a record it is 0.
    detail->kind_ = record ? record->t : 0;
    return detail;
}

void ItemDetail::onEnter() {
    // Looked up before the base onEnter, so that whatever entering starts can already post. hub_
    // is null when the parent is not a MainScene, and post then sends nothing.
    hub_ = dynamic_cast<MainScene*>(realParent());
    eng::Layer::onEnter();
    // onExit drops the registration, so a later entry has to take it again. The test avoids a
    // second registration when onFirstEnter has already made one.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void ItemDetail::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    const eng::Size size = eng::director().getVisibleSize();
    if (eng::Ptr<eng::LayerColor> veil =
            eng::LayerColor::create({240, 240, 240, 220}, size.width, size.height))
        addChild(veil.get(), 0);
    if (!record_) return;
    if (eng::Ptr<eng::Sprite> header =
            frame(QV::formatCd("itm.005.%d.png", kind_).c_str(), QV::cpT(-200, 560))) {
        header->setAnchorPoint({0, 0});
        header->runAction(
            eng::EaseAction::create(eng::EaseKind::Out, eng::MoveBy::create(0.3f, {300, -300}), 3));
        addChild(header.get(), 2);
    }
    if (eng::Ptr<eng::Sprite> plate = frame("sys.021.png", QV::cp(110, 310))) addChild(plate.get(), 40);
    // A piece of equipment is named to the server by its serial x, because several pieces may
    // share an item id; other kinds go by i. The static_cast relies on a record of kind kEquipment
    // being a QVItemE.
    const int id = kind_ == QVItemNode::kEquipment ? static_cast<QVItemE*>(record_.get())->x : record_->i;
    // Passing false marks a pure read: no applyAction step is attached, and the DATA_OK reply goes
    // to compData.
    post("%s/item/data", "t=" + QV::toS(kind_) + "&i=" + QV::toS(id), false);
}

void ItemDetail::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

// --- the reply frame ---

bool ItemDetail::post(const char* path, std::string fields, bool changesServer) {
    MainScene* hub = hub_.get();
    if (!hub) return false;
    // The dialogs go on the hub, so that they outlive the detail, which closes on a failure.
    QVRequest request(path, std::move(fields));
    request.screen(this).onFailed([this] { close(); });
    // What the server has done reaches the player's data and the box also when the detail has
    // gone meanwhile.
    if (changesServer) {
        // Everything applyAction needs is copied now, as the detail may be gone when the reply
        // comes. The shared box starts with the current record; applyAction puts the updated one
        // into it, and applied_ points to the same box so that compRequest can fetch it.
        Applied to{detail_ ? detail_->st : 0, list_, hub_, std::make_shared<eng::Ptr<QVItemNode>>(record_)};
        request.applies([to](QVReply& reply) { applyAction(reply, to); });
        applied_ = to.record;
    } else {
        // Cleared so that the reply to a read cannot pick up the box of an earlier action.
        applied_ = nullptr;
    }
    QVHttp::request(hub, std::move(request), [this](QVReply& reply) { return compRequest(reply); });
    return true;
}

bool ItemDetail::compRequest(QVReply& reply) {
    // Held while the reply is handled: goFinish may close (and so free) the detail midway.
    eng::Ptr<ItemDetail> keep(this);
    if (reply.is("DATA_OK")) return compData(reply);
    // applyAction has filled the box by now. It can hold null, for instance after a SET_OK without
    // a usable piece, so the handlers that follow test record_ before using it.
    if (applied_) record_ = *applied_;
    applied_ = nullptr;
    if (compAction(reply)) return true;
    close(); // after the data-mismatch message
    return false;
}

void ItemDetail::effect(const char* sound) {
    QVSM::playEffect(sound);
}

// This can drop the last reference to the detail. Members may be used afterwards only while
// something else holds it, as compRequest does during a reply.
void ItemDetail::close() {
    removeFromParent();
}

bool ItemDetail::compData(QVReply& reply) {
    const eng::JsonValue item = reply["item"];
    eng::Ptr<QVItemD> d = QVItemD::create(item);
    // An item that cannot be read leaves nothing to display, so the detail closes instead of
    // staying half built.
    if (!d) {
        close();
        return false;
    }
    // The kind the detail was opened with wins over the one in the reply, so that display, guards
    // and requests agree on it.
    if (kind_ != 0) d->t = kind_;
    detail_ = d;
    // The held count follows the server's, also when the detail has gone meanwhile.
    if (kind_ != QVItemNode::kEquipment) QVDM::sharedDM()->setItemCount(item);
    // None held any more: no menu whose pickers would offer what is not there.
    if (kind_ >= QVItemNode::kCollection && kind_ <= QVItemNode::kTransform && d->c <= 0) {
        if (ItemChild* list = list_.get()) list->setRefresh();
        close();
        return true;
    }
    QVSM::playEffect("window_open.caf");
    if (kind_ == QVItemNode::kEquipment)
        setItemE();
    else
        setItemD();
    return true;
}

// --- display ---

void ItemDetail::setItemD() {
    if (eng::Ptr<eng::Sprite> rays =
            frame(QV::formatCd("itm.007.%d.png", kind_).c_str(), QV::cp(-100, 165))) {
        popIn(rays.get(), 0.1f);
        turnForever(rays.get());
        addChild(rays.get(), 2);
    }
    if (eng::Ptr<eng::Sprite> badge = frame("itm.008.png", QV::cp(30, 115))) {
        popIn(badge.get(), 0.3f);
        if (eng::Ptr<eng::LabelTTF> count =
                QV::MakeLabel(QV::toS(detail_->c), 44, {120, 36}, eng::colors::kWhite, 1)) {
            badge->addChild(count.get());
            // Kept so that goFinish can rewrite the number in place while some of the item are
            // left.
            countLabel_ = count.get();
        }
        addChild(badge.get(), 20);
    }
    if (eng::Ptr<eng::Sprite> picture = QV::spriteItem(detail_.get())) {
        picture->setPosition(QV::cp(-100, 165));
        popIn(picture.get(), 0.3f);
        addChild(picture.get(), 13);
    }
    addNameAndStars(detail_->n, detail_->r);
    addFavorite(this, 50);
    setItemMenuD();
    if (record_->isNew) {
        // The flag is cleared before the sort and the refresh, so both already see the item as no
        // longer new.
        record_->isNew = false;
        QVDM::sharedDM()->sortItem(kind_);
        if (ItemChild* list = list_.get()) list->setRefresh();
    }
}

// The parent decides how long the button lives: inside a menu it goes away with removeMenu, while
// on the detail itself it stays until the detail closes.
void ItemDetail::addBack(eng::Node* parent) {
    if (eng::Ptr<SpriteMenuAtlas> back =
            BackButton::create(this, &ItemDetail::goBack, TouchOrder::kSheetButton)) {
        back->setPosition(QV::cp(-220, 360));
        parent->addChild(back.get(), kBackDepth);
    }
}

void ItemDetail::addNameAndStars(const std::string& name, int rarity) {
    if (eng::Ptr<eng::LabelTTF> label = SlidingName::create(name, 42, QV::cp(350, 350), kGrey))
        addChild(label, 10);
    setRare(rarity);
}

void ItemDetail::addFavorite(eng::Node* parent, int depth) {
    // The callback holds the detail weakly, so a tap that arrives after it has been freed does
    // nothing.
    eng::WeakPtr<ItemDetail> weak(this);
    const int kind = kind_;
    // The picture is chosen once and not switched on a tap. That is enough because compFavorite
    // closes the detail after a successful change.
    if (eng::Ptr<SpriteMenu_v3> fav =
            SpriteMenu_v3::create(record_->fa == 1 ? "itm/902.png" : "itm/901.png", [weak, kind](eng::Node*) {
                if (ItemDetail* d = weak.get()) d->goFavorite(kind);
            })) {
        fav->setPosition(QV::cp(255, 405));
        fav->setTouchPriority(TouchOrder::kSheetButton);
        parent->addChild(fav.get(), depth);
    }
}

void ItemDetail::setRare(int rarity) {
    RarityStars::add(this, rarity, QV::cp(285, 275), 8, true);
}

// The action menu and the market chooser share this tag, so one call clears whichever of them is
// showing.
void ItemDetail::removeMenu() {
    removeChildByTag(kMenuTag);
}

void ItemDetail::setItemMenuD() {
    if (!detail_ || !record_) return;
    // The old menu goes first, so goFinish can call this method again without stacking two menus.
    removeMenu();
    eng::Ptr<eng::Layer> menu = eng::Layer::create();
    if (!menu) return;
    addBack(menu.get());
    if (eng::Ptr<InfoView> info = InfoView::create()) {
        info->setPosition(QV::cp(0, -100));
        if (eng::Ptr<eng::LabelTTF> text = QV::MakeLabel(detail_->f, 30, {-260, -20}, kGrey)) {
            text->setDimensions({520, 200});
            info->addChild(text.get(), 10);
        }
        menu->addChild(info.get(), 20);
    }
    eng::WeakPtr<ItemDetail> weak(this);
    // ItemActionRules decides which buttons appear and where, from the kind, the listing
    // permission and the market ban. This loop just draws them.
    for (const ItemActionRules::Button& b :
         ItemActionRules::menuButtons(kind_, detail_->exm, detail_->isNotForMarket())) {
        // Copied by value, because the callback runs long after the loop's button entry is gone.
        const Action action = b.action;
        std::string pressed(b.frame);
        // Inserts "_o" before the four characters of the extension: "itm.011.png" has 11
        // characters, so the insertion at 7 gives "itm.011_o.png". The frame name must therefore
        // end in a dot and three letters.
        pressed.insert(pressed.size() - 4, "_o");
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
            b.frame, pressed,
            [weak, action](eng::Node*) {
                if (ItemDetail* d = weak.get()) d->startAction(action);
            },
            TouchOrder::kSheetButton);
        if (!button) continue;
        button->setPosition(QV::cp(b.x, -350));
        menu->addChild(button.get(), 20);
    }
    // The same constant serves as depth and as tag; the tag is what removeMenu and goFinish look
    // for.
    addChild(menu.get(), kMenuTag, kMenuTag);
}

// Builds the display of a piece of equipment from two sources: the record gives level, name,
// skills and wearer, and the detail gives rarity, growth, base value and permissions. Buttons are
// put on the menu layer so that they can be removed together.
void ItemDetail::setItemE() {
    auto* piece = dynamic_cast<QVItemE*>(record_.get());
    // Added before the test and on the detail itself, so the player can leave even when nothing
    // more can be built.
    addBack(this);
    if (!piece || !detail_) return;
    const QVItemD& d = *detail_;
    if (eng::Ptr<eng::Sprite> rays = frame("ite.004.png", QV::cp(-170, 150))) {
        popIn(rays.get(), 0.1f);
        turnForever(rays.get());
        addChild(rays.get(), 2);
    }
    // A piece at level 0 gets no badge, so "+0" is not shown.
    if (piece->l > 0)
        if (eng::Ptr<eng::Sprite> level = frame("ite.005.png", QV::cp(-40, 100))) {
            level->setColor(QV::getEquipLvColor(piece->l));
            popIn(level.get(), 0.3f);
            if (eng::Ptr<eng::LabelTTF> text =
                    QV::MakeLabel(QV::formatCd("+%d", piece->l), 44, {135, 36}, eng::colors::kWhite, 1))
                level->addChild(text.get());
            addChild(level.get(), 20);
        }
    if (eng::Ptr<eng::Sprite> growth = frame("ite.006.png", QV::cp(-80, 220))) {
        popIn(growth.get(), 0.2f);
        if (eng::Ptr<eng::LabelTTF> text =
                QV::MakeLabel(QV::toS(d.growth), 46, {36, 37}, eng::colors::kWhite, 1))
            growth->addChild(text.get());
        addChild(growth.get(), 22);
    }
    if (eng::Ptr<eng::Sprite> picture = QV::spriteItem(piece)) {
        picture->setPosition(QV::cp(-170, 150));
        popIn(picture.get(), 0.3f);
        addChild(picture.get(), 13);
    }
    addNameAndStars(piece->n, d.r);
    // Attack and defence pieces get a plate with their value; other types have none to show.
    if (d.et == QVItemE::kAttack || d.et == QVItemE::kDefence) {
        // The shown number is worked out from base value, growth and the piece's own level. d.t is
        // the kind that compData wrote into the detail.
        const int value = d.t == QVItemNode::kEquipment ? ItemValue::value(d.v, d.growth, piece->l) : 0;
        if (eng::Ptr<eng::Sprite> plate =
                frame(d.et == QVItemE::kAttack ? "ite.007.png" : "ite.008.png", QV::cp(505, 250))) {
            if (eng::Ptr<eng::LabelTTF> text =
                    QV::MakeLabel(QV::toS(value), 54, {165, 120}, eng::colors::kWhite, 1))
                plate->addChild(text.get());
            plate->runAction(eng::MoveBy::create(0.1f, {-320, -100}));
            addChild(plate.get(), 5);
        }
        if (eng::Ptr<eng::Sprite> under = frame("ite.009.png", QV::cp(505, 245))) {
            // Takes 0.15 s against the plate's 0.1 s, so the lower strip trails a little behind
            // it.
            under->runAction(eng::MoveBy::create(0.15f, {-280, -100}));
            addChild(under.get(), 4);
        }
    }
    eng::Ptr<eng::Layer> menu = eng::Layer::create();
    if (!menu) return;
    // Entry k of the three arrays belongs together: ma fades in at height 10 in 0.2 s, a at height
    // -140 in 0.4 s, so the second picture finishes later.
    const int skills[2] = {piece->ma, piece->a};
    const float ys[2] = {10, -140}, times[2] = {0.2f, 0.4f};
    for (int k = 0; k < 2; ++k)
        if (eng::Ptr<eng::Sprite> skill = skillPicture(piece->et, skills[k])) {
            skill->setPosition(QV::cp(0, ys[k]));
            skill->setOpacity(0);
            skill->runAction(
                eng::Spawn::create({eng::FadeIn::create(times[k]), eng::MoveBy::create(times[k], {0, -50})}));
            menu->addChild(skill.get(), 3);
        }
    // Makes a button that uses one picture for both states and adds it to the menu. `atlas`
    // selects SpriteMenuAtlas, used for names like "itm.011.png"; otherwise SpriteMenu takes a
    // path like "itm/111.png". Returns null, with nothing added, when the button cannot be made.
    auto addButton = [&](const char* picture, eng::Vec2 at, void (ItemDetail::*method)(eng::Node*),
                         bool atlas) {
        eng::Ptr<PictureButton> b;
        if (atlas)
            b = SpriteMenuAtlas::create(picture, picture, this, method, TouchOrder::kSheetButton);
        else
            b = SpriteMenu::create(picture, picture, this, method, TouchOrder::kSheetButton);
        if (!b) return b;
        b->setPosition(QV::cp(at.x, at.y));
        menu->addChild(b.get(), 20);
        return b;
    };
    // A piece lying in the wardrobe can just be moved back: the menu ends here, without listing,
    // selling, equipping or favourite buttons.
    if (d.d == ItemActionRules::kWardrobePlace) {
        if (d.mi >= 1) addButton("itm/112.png", {155, 405}, &ItemDetail::goCostume, false);
        addChild(menu.get(), kMenuTag, kMenuTag);
        return;
    }
    if (d.exm != ItemActionRules::kListNeither)
        addButton("itm.011.png", {0, -370}, &ItemDetail::checkMarket, true);
    // With a listing button in the middle at 0, selling sits at -210. Without one it moves to -105
    // to close the gap.
    addButton("itm.012.png", {d.exm == ItemActionRules::kListNeither ? -105.0f : -210.0f, -370},
              &ItemDetail::showSell, true);
    const bool worn = piece->s != 0;
    if (eng::Ptr<PictureButton> equip =
            addButton(worn ? "itm.015.png" : "itm.014.png", {220, -370}, &ItemDetail::goEquip, true)) {
        const QVMob* beast = QVDM::sharedDM()->mob.get();
        // A worn piece can be taken off only through the beast that wears it, so the button is
        // disabled when the current beast is another one or there is none. An unworn piece keeps
        // it enabled, and goEquip's guard decides on the tap.
        if (worn && !(beast && piece->wearerTx() == beast->tx)) equip->setEnable(false);
        if (eng::Ptr<eng::LabelTTF> need =
                QV::MakeLabel(QV::formatCd("必要Lv%d", d.el), 30, {125, 65}, eng::colors::kWhite, 1))
            equip->addChild(need.get());
    }
    addFavorite(menu.get(), 20);
    if (d.mi >= 1) addButton("itm/111.png", {155, 405}, &ItemDetail::goCostume, false);
    addChild(menu.get(), kMenuTag, kMenuTag);
}

// Replaces the action menu with a choice between market and auction. It tests the hub itself
// instead of calling passes, because showMarket and showAuction run the full guard once the player
// has chosen.
void ItemDetail::checkMarket(eng::Node*) {
    MainScene* hub = hub_.get();
    if (!hub || hub->isBusy() || !detail_) return;
    QVSM::playEffect("SE008.caf");
    removeMenu();
    eng::Ptr<eng::Layer> chooser = eng::Layer::create();
    if (!chooser) return;
    addBack(chooser.get());
    if (eng::Ptr<InfoView> info = InfoView::create(180, 0.2f)) {
        info->setPosition(QV::cp(0, -110));
        if (eng::Ptr<eng::LabelTTF> text = QV::MakeLabel(kMsgChooser, 30, {0, 5}, kGrey, 1))
            info->addChild(text.get(), 10);
        chooser->addChild(info.get(), 2);
    }
    const int exm = detail_->exm;
    const bool market = ItemActionRules::chooserHasMarket(exm),
               auction = ItemActionRules::chooserHasAuction(exm);
    if (market)
        if (eng::Ptr<SpriteMenu> b = SpriteMenu::create("auc/010.png", "auc/010_o.png", this,
                                                        &ItemDetail::showMarket, TouchOrder::kSheetButton)) {
            // With both ways open the buttons stand at -130 and 130; a single one is centred at 0.
            b->setPosition(QV::cp(auction ? -130 : 0, -350));
            chooser->addChild(b.get(), 20);
        }
    if (auction)
        if (eng::Ptr<SpriteMenu> b = SpriteMenu::create("auc/011.png", "auc/011_o.png", this,
                                                        &ItemDetail::showAuction, TouchOrder::kSheetButton)) {
            b->setPosition(QV::cp(market ? 130 : 0, -350));
            chooser->addChild(b.get(), 20);
        }
    // Added under the menu's tag, so that openDialog removes the chooser as it would the menu.
    addChild(chooser.get(), kMenuTag, kMenuTag);
}

void ItemDetail::goBack(eng::Node*) {
    MainScene* hub = hub_.get();
    // While a request is running the detail stays, so the player cannot leave in the middle of it.
    // Without a hub there is nothing to wait for.
    if (hub && hub->isBusy()) return;
    QVSM::playEffect("SE010.caf");
    close();
}

// Ends an action after applyAction has updated the data. For a counted item with some left the
// detail stays: selling 1 of 3 writes 2 on the badge. At 0 held, without a record, or for
// equipment, it closes.
void ItemDetail::goFinish() {
    if (ItemChild* list = list_.get()) list->setRefresh();
    if (kind_ >= QVItemNode::kCollection && kind_ <= QVItemNode::kTransform && record_) {
        const int held = QVDM::sharedDM()->getItemCount(kind_, record_->i);
        if (held > 0) {
            // The use guard reads the detail's count: keep it with the data manager's.
            if (detail_) detail_->c = held;
            if (eng::LabelTTF* label = countLabel_.get()) label->setString(QV::toS(held));
            // A dialog took the menu away when it opened, so it is built again for the next
            // action.
            if (!getChildByTag(kMenuTag)) setItemMenuD();
            return;
        }
    }
    close();
}

// --- guards ---

ItemActionRules::Context ItemDetail::context() const {
    ItemActionRules::Context c;
    const QVDM* dm = QVDM::sharedDM();
    const MainScene* hub = hub_.get();
    // A missing hub counts as busy, since no request could be sent without it.
    c.hubBusy = !hub || hub->isBusy();
    c.hasRecord = static_cast<bool>(record_);
    c.kind = kind_;
    // Worn and favourite are read from pieces of equipment; for other kinds the cast gives null.
    if (const auto* piece = dynamic_cast<const QVItemE*>(record_.get())) {
        c.worn = piece->s;
        c.favorite = piece->fa;
    }
    if (dm->user) {
        c.grade = dm->user->g;
        c.userName = dm->user->n;
    }
    if (const QVItemArray* special = dm->itemList(QVItemNode::kSpecial))
        if (const QVItem* hammer = special->find(ItemActionRules::kHammerId)) c.hammers = hammer->c;
    if (detail_) {
        c.price = detail_->m;
        c.detailKind = detail_->t;
        c.held = detail_->c;
        c.useType = detail_->st;
        c.place = detail_->d;
        c.needLevel = detail_->el;
    }
    if (dm->mob) {
        c.hasBeast = true;
        c.beastLevel = dm->mob->l;
        c.beastState = dm->mob->s;
    }
    c.equipmentHeld = dm->itemE ? static_cast<int>(dm->itemE->size()) : 0;
    return c;
}

// Runs the guard for an action and gives the player its feedback. Ignore ends without a sound,
// Refuse shows the rule's message, and the tap sound is played unless the rule asks for silence.
// Because of these effects, call it once per tap.
bool ItemDetail::passes(Action action) {
    const ItemActionRules::Result r = ItemActionRules::check(action, context());
    if (r.verdict == ItemActionRules::Verdict::Ignore) return false;
    if (!r.silent) QVSM::playEffect("SE008.caf");
    if (r.verdict == ItemActionRules::Verdict::Refuse) {
        AlertView::show(hub_.get(), r.message);
        return false;
    }
    return true;
}

// Leads the menu's buttons to the handlers that the equipment buttons use directly. Each handler
// does its own checking, so none is needed here.
void ItemDetail::startAction(Action action) {
    switch (action) {
    case Action::Send:
        return showSend();
    case Action::Market:
        return checkMarket();
    case Action::Auction:
        return showAuction();
    case Action::Sell:
        return showSell();
    case Action::Use:
        return checkUse();
    case Action::Equip:
        return goEquip();
    case Action::Favorite:
        return goFavorite(kind_);
    case Action::Costume:
        return goCostume();
    }
}

void ItemDetail::openDialog(const eng::Ptr<eng::Node>& dialog) {
    // Tested before the menu is removed: if the dialog could not be made, the player keeps the
    // buttons.
    if (!dialog) return;
    removeMenu();
    addChild(dialog, kDialogDepth);
}

void ItemDetail::showSend(eng::Node*) {
    // The record is tested first, because passes may already play a sound or show a message.
    if (!record_ || !passes(Action::Send)) return;
    openDialog(ItemSend::create(this, record_.get()));
}

void ItemDetail::showMarket(eng::Node*) {
    if (!record_ || !passes(Action::Market)) return;
    openDialog(ItemMarket::create(this, record_.get()));
}

void ItemDetail::showAuction(eng::Node*) {
    if (!record_ || !passes(Action::Auction)) return;
    openDialog(ItemAuction::create(this, kind_));
}

void ItemDetail::showSell(eng::Node*) {
    if (!record_ || !detail_ || !passes(Action::Sell)) return;
    // A piece of equipment is sold singly, so a question with its price is enough. Other kinds
    // need a count and get a dialog.
    if (kind_ == QVItemNode::kEquipment) {
        AlertView::ask(hub_.get(), QV::formatCs(kMsgSellEquip, QV::toMoney(detail_->m)),
                       eng::weakCall(this, &ItemDetail::goSellEquip));
        return;
    }
    openDialog(ItemSell::create(this, record_.get(), detail_->m));
}

void ItemDetail::checkUse(eng::Node*) {
    if (!passes(Action::Use)) return;
    // An item used one at a time gets a yes-or-no question with its name; one that can be used
    // several at once gets a dialog for the count.
    if (!detail_->isMultiUse()) {
        AlertView::ask(hub_.get(), QV::formatCs(kMsgUseOne, detail_->n),
                       eng::weakCall(this, &ItemDetail::goUseOne));
        return;
    }
    openDialog(ItemUse::create(this, record_.get()));
}

void ItemDetail::goEquip(eng::Node*) {
    if (!passes(Action::Equip)) return;
    // The same request puts a piece on and takes it off. It carries just the serial, and compEquip
    // reads from the returned record which of the two happened.
    post("%s/item/eset", "i=" + QV::toS(static_cast<QVItemE*>(record_.get())->x));
}

void ItemDetail::goFavorite(int kind) {
    if (!passes(Action::Favorite)) return;
    const auto* piece = dynamic_cast<const QVItemE*>(record_.get());
    // Equipment is named by its serial, everything else by its item id. The request does not say
    // whether to set or clear; the reply's fa tells the new state.
    const int id = kind == QVItemNode::kEquipment && piece ? piece->x : record_->i;
    post("%s/item/favcon", "i=" + QV::toS(id) + "&t=" + QV::toS(kind));
}

void ItemDetail::goCostume(eng::Node*) {
    if (!passes(Action::Costume)) return;
    const auto* piece = dynamic_cast<const QVItemE*>(record_.get());
    // Used for both directions; "del" in the reply says whether the piece went into the wardrobe
    // or came out.
    post("%s/item/set_ebox", "i=" + QV::toS(piece ? piece->x : 0));
}

// --- requests of the dialogs ---

namespace {
// The id a listing names: the serial of a piece of equipment, else the item id.
int listedId(const QVItemNode& record) {
    if (const auto* piece = dynamic_cast<const QVItemE*>(&record)) return piece->x;
    return record.i;
}
} // namespace

bool ItemDetail::goMarket(int price, int count) {
    const MainScene* hub = hub_.get();
    // The dialog stayed open after the first guard, so the hub is tested again before posting. The
    // lower bound of 100 is the one the price picker uses; a price of 99 returns false and sends
    // nothing.
    if (!record_ || !hub || hub->isBusy() || price < 100 || count <= 0) return false;
    const bool equipment = kind_ == QVItemNode::kEquipment;
    // A serial names one piece, so equipment is listed with a count of 1 whatever the caller
    // passes.
    return post("%s/market/put", "t=" + QV::toS(kind_) + "&i=" + QV::toS(listedId(*record_)) +
                                     "&m=" + QV::toS(price) + "&c=" + QV::toS(equipment ? 1 : count));
}

bool ItemDetail::goAuction(int minimum) {
    // `minimum` counts thousands of qv, so the lowest bid of 100 stands for 100,000 qv.
    if (!record_ || minimum < 100) return false;
    // The hammer again, and the busy flag: a second tap would spend a second one.
    const ItemActionRules::Result r = ItemActionRules::check(Action::Auction, context());
    if (r.verdict == ItemActionRules::Verdict::Ignore) return false;
    if (r.verdict == ItemActionRules::Verdict::Refuse) {
        AlertView::show(hub_.get(), r.message);
        return false;
    }
    return post("%s/auct/entry",
                "t=" + QV::toS(kind_) + "&i=" + QV::toS(listedId(*record_)) + "&m=" + QV::toS(minimum));
}

bool ItemDetail::goSend(int receiver, int count) {
    const MainScene* hub = hub_.get();
    // Receiver 0 is refused, as is a count below 1, before anything is sent.
    if (!record_ || !hub || hub->isBusy() || receiver == 0 || count <= 0) return false;
    return post("%s/pbox/send", "t=" + QV::toS(kind_) + "&i=" + QV::toS(record_->i) + "&c=" + QV::toS(count) +
                                    "&to=" + QV::toS(receiver));
}

bool ItemDetail::goSell(int count) {
    const MainScene* hub = hub_.get();
    // A price of 0 or less marks an item that cannot be sold, so no request is sent for it.
    if (!record_ || !detail_ || !hub || hub->isBusy() || count <= 0 || detail_->m <= 0) return false;
    // Equipment has its own path and goes by serial; the count is left out because one piece is
    // sold.
    if (kind_ == QVItemNode::kEquipment) return post("%s/item/esell", "i=" + QV::toS(listedId(*record_)));
    return post("%s/item/sell", "i=" + QV::toS(record_->i) + "&c=" + QV::toS(count));
}

bool ItemDetail::goUse(int count) {
    const MainScene* hub = hub_.get();
    // The count is compared with the detail's own, which goFinish keeps current. After using 3 of
    // 5 it is 2, so a second use of 3 is refused. The kind must be special and the use type other
    // than 0.
    if (!record_ || !detail_ || !hub || hub->isBusy() || detail_->t != QVItemNode::kSpecial ||
        detail_->c < count || detail_->st == 0)
        return false;
    return post("%s/item/used", "i=" + QV::toS(detail_->i) + "&c=" + QV::toS(count));
}

// --- action replies ---

void ItemDetail::applyAction(QVReply& reply, const Applied& to) {
    QVDM* dm = QVDM::sharedDM();
    eng::Ptr<QVItemNode>& record = *to.record;
    bool known = true;
    if (reply.is("USE_OK")) {
        dm->setUser(reply["usr"]);
        if (MainScene* hub = to.hub.get()) hub->setCoinIcon(reply.root());
        const eng::JsonValue mob = reply["mob"];
        // Use type 10 sends every beast: the whole list is rebuilt.
        if (to.useType != 10) dm->setMob(mob);
        // The used item's new count comes first, and its record goes into the shared box; what the
        // use yielded, under "get", is added after it.
        record = dm->setItemCount(reply["item"]);
        dm->setItemCounts(reply["get"]);
        // A reply without "mob" leaves the beasts as they are.
        if (to.useType == 10 && !mob.isMissing()) dm->setMobAll(mob, reply.root().getInt("mp", 1));
    } else if (reply.is("SET_OK")) {
        if (eng::Ptr<QVMob> beast = dm->setMob(reply["mob"]))
            if (reply.root().has("mpr")) beast->setForm(reply["mpr"]);
        eng::Ptr<QVItemE> piece = QVItemE::make(reply["item"]);
        // The box gets null when the reply has no usable piece, its serial is 0 or there is no
        // equipment list. compEquip then shows no message.
        record = piece && piece->x != 0 && dm->itemE ? dm->itemE->setUpdate(piece) : nullptr;
        dm->sortItemE();
    } else if (reply.is("FAV_DATA_OK")) {
        const eng::JsonValue item = reply["item"];
        eng::Ptr<QVItem> read = QVItem::make(item);
        // An unreadable item gives kind 0, which matches neither branch, so the lists stay
        // unchanged.
        const int kind = read ? read->t : 0;
        if (kind >= QVItemNode::kCollection && kind <= QVItemNode::kTransform) {
            if (QVItemArray* list = dm->itemList(kind)) {
                list->update(read);
                dm->sortItem(kind);
            }
        } else if (kind == QVItemNode::kEquipment && dm->itemE) {
            dm->itemE->setUpdate(QVItemE::make(item));
            dm->sortItemE();
        }
    } else if (reply.is("SET_EBOX_OK")) {
        const eng::JsonValue item = reply["item"];
        const int serial = item.getInt("x");
        if (item.getInt("del") == 1) {
            if (dm->itemE && serial != 0)
                while (dm->itemE->removeSerial(serial)) {
                }
        } else {
            // The piece has left the wardrobe: it enters the equipment list, and if the list on
            // screen is the wardrobe, its entry is dropped there before the refresh below.
            if (dm->itemE) dm->itemE->setUpdate(QVItemE::make(item));
            if (auto* wardrobe = dynamic_cast<ItemCosLayer*>(to.list.get()))
                wardrobe->removeListIndex(serial);
        }
    } else {
        known = false;
        for (const Outcome& o : kOutcomes) {
            if (!reply.is(o.ret)) continue;
            known = true;
            if (o.user) dm->setUser(reply["usr"]);
            if (o.gets) dm->setItemCounts(reply["get"]);
            if (o.record) record = dm->setItemCount(reply["item"]);
        }
    }
    // An unknown reply changes nothing and refreshes nothing. Known refusals such as PUT_NG do
    // refresh the list.
    if (!known) return;
    if (ItemChild* list = to.list.get()) list->setRefresh();
}

// Gives the player the result of an action whose data applyAction has already stored. Returns
// false for an unknown code, and compRequest then closes the detail.
bool ItemDetail::compAction(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("USE_OK")) {
        compUse(reply);
        return true;
    }
    if (reply.is("SET_OK")) {
        compEquip();
        return true;
    }
    if (reply.is("FAV_DATA_OK")) {
        compFavorite(reply);
        return true;
    }
    if (reply.is("SET_EBOX_OK")) {
        compCostume(reply);
        return true;
    }
    for (const Outcome& o : kOutcomes) {
        if (!reply.is(o.ret)) continue;
        if (o.sound) effect(o.sound);
        std::string message = o.message ? o.message : "";
        // This text needs a number from the user's record, so it cannot stand in the table: a g of
        // 4 gives 12, and without a user it is 0.
        if (reply.is("PUT_NG")) message = QV::formatCd(kMsgPutNg, dm->user ? dm->user->g * 3 : 0);
        // goFinish may close the detail. Reading hub_ after it still works because compRequest
        // holds a reference for the whole reply.
        if (o.finishFirst) goFinish();
        if (!message.empty()) AlertView::show(hub_.get(), message);
        if (!o.finishFirst) goFinish();
        return true;
    }
    return false;
}

// Shows the effect of a used item according to its use type. The player's data, the beasts and the
// counts are already the new ones here, which the tutorial conditions below rely on.
void ItemDetail::compUse(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* hub = hub_.get();
    const int useType = detail_ ? detail_->st : 0;
    const std::string info = reply.root().getString("info");
    switch (useType) {
    case 1:
        // The items gained are handed to a screen of their own, so there is no message here.
        if (hub) Navigator::open(ScreenId::PandraLayer, PandraLayer::Args{this, reply["get"]});
        break;
    case 2:
        effect("SE021.caf");
        AlertView::show(hub_.get(), info);
        break;
    case 3:
        effect("SE022.caf");
        AlertView::show(hub_.get(), kMsgAbility);
        break;
    case 4:
        effect("SE023.caf");
        AlertView::show(hub_.get(), info);
        // Read after applyAction stored the reply's user, so the tutorial starts when g is 2 once
        // the item has been used.
        if (hub && dm->user && dm->user->g == 2)
            if (eng::Ptr<TutorialLayer> t = TutorialLayer::create()) {
                t->hubScene = hub;
                t->presetStep = 101;
                hub->addChild(t.get(), MainScene::kTutorialDepth);
            }
        break;
    case 10:
        AlertView::show(hub_.get(), info);
        // The beasts have already been replaced from the reply, so the size of 2 includes whatever
        // this use added.
        if (hub && dm->party && dm->party->size() == 2)
            if (eng::Ptr<TutorialLayer> t = TutorialLayer::create()) {
                t->hubScene = hub;
                t->presetStep = 111;
                hub->addChild(t.get(), MainScene::kTutorialDepth);
            }
        break;
    default:
        // Other use types speak up just when the reply brings a text; otherwise the count on the
        // badge is the sole sign of the use.
        if (reply.root().has("info")) {
            effect("SE022.caf");
            AlertView::show(hub_.get(), info);
        }
        break;
    }
    // Comes last, because it may close the detail when the final item has been used.
    goFinish();
}

void ItemDetail::compEquip() {
    // record_ is already the piece as the server returned it, so its s tells the new state: 1 or
    // more means it has just been put on. With null there is no message, but the action still
    // finishes.
    if (const auto* kept = dynamic_cast<const QVItemE*>(record_.get())) {
        const bool on = kept->s >= 1;
        effect(on ? "SE018.caf" : "SE019.caf");
        AlertView::show(hub_.get(),
                        "\n\n「" + kept->n + " +" + QV::toS(kept->l) + (on ? kMsgEquipOn : kMsgEquipOff));
    }
    goFinish();
}

void ItemDetail::compFavorite(QVReply& reply) {
    // The item is read from the reply again, because applyAction does not put a favourite's new
    // record into the shared box; record_ still has the old state.
    eng::Ptr<QVItem> read = QVItem::make(reply["item"]);
    if (!read) return;
    const bool on = read->fa != 0;
    effect(on ? "SE018.caf" : "SE019.caf");
    AlertView::show(hub_.get(), QV::formatCs(on ? kMsgFavOn : kMsgFavOff, detail_ ? detail_->n : ""));
    // Closes directly instead of through goFinish, which would keep a counted item open with the
    // old heart picture. applyAction has already refreshed the list.
    close();
}

void ItemDetail::compCostume(QVReply& reply) {
    // The same test as in applyAction: "del" 1 means that the piece left the equipment list for
    // the wardrobe, anything else that it came back.
    const bool intoWardrobe = reply["item"].getInt("del") == 1;
    effect(intoWardrobe ? "SE018.caf" : "SE019.caf");
    AlertView::show(hub_.get(), QV::formatCs(intoWardrobe ? kMsgToWardrobe : kMsgFromWardrobe,
                                             detail_ ? detail_->n : ""));
    goFinish();
}
