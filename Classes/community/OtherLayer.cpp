/*
 * Shows one player's profile, fetched by id or by search text, with a beast picture on top and
 * three tabs below. onFirstEnter sends the request; compRequest stores the beasts, then the logs
 * and equipment, and lets setOther build the fixed parts and open the profile tab. Picking a beast
 * goes through changeMob, which repoints the shared list pointers, redraws the picture and
 * rebuilds the open tab if it depends on the beast. Parts that are replaced later are found by
 * tag. With a hub, its busy state gates the requests; without one, the layer's own flag does.
 */
#include "community/OtherLayer.h"

#include <algorithm>

#include "community/CommunityLayer.h"
#include "community/FootPush.h"
#include "community/OtherBlockLayer.h"
#include "community/ProfileEdit.h"
#include "community/UserOnReply.h"
#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/PlacePicture.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/DrawNode.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/ScrollView.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kTimeText{140, 140, 140};
// The path shared by the three layers of a beast picture. The main sprite starts at (-640, 320)
// and so comes to rest at (-100, 180), the spot setFlash uses; changing this means changing that
// too.
constexpr eng::Vec2 kSlide{540, -140};
constexpr int kMaxRarity = 9;
constexpr float kFlashInterval = 3.0f;
constexpr int kEditDepth = 124;
constexpr int kFootDepth = 120;
const eng::Size kLogRow{640, 150};

// Waits for the delay, then fades in and moves by kSlide at the same time over 0.2 seconds. The
// caller must set the opacity to 0 and place the node one kSlide short of its goal.
eng::Ptr<eng::FiniteTimeAction> slideIn(float delay) {
    return eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::Spawn::create(
            {eng::FadeIn::create(0.2f),
             eng::EaseAction::create(eng::EaseKind::InOut, eng::MoveBy::create(0.2f, kSlide), 3)}),
    });
}

// The friend and block replies: each re-reads "oth" and shows one alert.
struct Outcome {
    const char* code;
    const char* format;
    // Tells which value the format takes: Name fills a %s, Limit a %d, and Plain has no
    // placeholder. A new row must keep the two in step, as the compiler does not check them
    // against each other.
    enum { Name, Limit, Plain } arg;
    int limit;
};
constexpr Outcome kOutcomes[] = {
    {"FADD_OK", "\n\n%s\nさんをフレンド登録しました！", Outcome::Name, 0},
    {"FADD_NG", "\nフレンド登録に\n失敗しました。\n最大フレンド登録数は\n%d 人です。", Outcome::Limit,
     OtherLayer::kFriendLimit},
    {"FDEL_OK", "\n\n%s\nさんをフレンド解除しました！", Outcome::Name, 0},
    {"FADD_BK_NG", "\nフレンド登録に\n失敗しました。\n\nブロックされているため、\nフレンド登録ができません。",
     Outcome::Plain, 0},
    {"BK_ADD_OK", "\n\n%s\nさんをブロックしました！", Outcome::Name, 0},
    {"BK_ADD_NG", "\nブロックに\n失敗しました。\n\n最大ブロック数は\n%d 人です。", Outcome::Limit,
     OtherLayer::kBlockLimit},
    {"BK_DEL_OK", "\n\n%s\nさんのブロックを解除しました！", Outcome::Name, 0},
};
constexpr const char* kMsgFootprint = "\n\n足あとを残しました！";
constexpr const char* kMsgFootprintAgain = "足あと残しに失敗！\n\n同じユーザーに連続して\n足あとを残すことは"
                                           "できません。\n１時間以上間隔をあけてから\n再度お試しください。";

// White leaves the picture's colours as they are and grey darkens it, which marks the beasts not
// on show. Direct children are tinted one by one, so the icon changes along with its button.
void tintButton(eng::Node* button, bool shown) {
    if (!button) return;
    const eng::Color3B colour = shown ? eng::Color3B{255, 255, 255} : eng::Color3B{128, 128, 128};
    button->setColor(colour);
    for (eng::Node* child : button->getChildren()) child->setColor(colour);
}

} // namespace

// The flag sits behind a shared pointer because send also hands it to the claim of each request.
OtherLayer::OtherLayer() : busy_(std::make_shared<bool>(false)) {}

eng::Ptr<OtherLayer> OtherLayer::create() {
    eng::Ptr<OtherLayer> layer(new OtherLayer());
    return layer->init() ? layer : nullptr;
}

bool OtherLayer::init() {
    return eng::Layer::init();
}

// Answers with the hub, whatever node this layer hangs on, and with null when it was opened
// without one.
eng::Node* OtherLayer::getParent() const {
    return hubScene.get();
}

bool OtherLayer::isBusy() const {
    // While there is a hub its state alone counts and the layer's own flag is not looked at.
    if (MainScene* hub = hubScene.get()) return hub->isBusy();
    return *busy_;
}

eng::Node* OtherLayer::overlayLayer() {
    if (MainScene* hub = hubScene.get()) return hub;
    return this;
}

void OtherLayer::onEnter() {
    eng::Layer::onEnter();
    // onFirstEnter registers as well, and the check keeps that from happening twice. After onExit
    // the registration is gone, so a later entry needs this one.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void OtherLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries

    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 230}))
        addChild(white.get(), 0);
    if (eng::Ptr<OtherBlockLayer> block = OtherBlockLayer::create()) addChild(block.get(), 1);
    if (auto back = BackButton::create([this](eng::Node*) { goBack(); }, kButtonPriority)) {
        back->setPosition(QV::cpT(-230, 360));
        addChild(back.get(), 100);
    }

    std::string fields;
    // An id wins over a search text: 57 gives "i=57&all=1". The text is used only while the id is
    // 0.
    if (otherId != 0) {
        fields = "i=" + QV::toS(otherId) + "&all=1";
    } else {
        if (searchId.empty()) return; // only the backdrop and the back button
        fields = "u=" + searchId + "&all=1";
    }
    MainScene* hub = hubScene.get();
    if (hub && hub->isBusy()) {
        // A profile that cannot send its request would stay empty, so it leaves again. The removal
        // is handed to an action, as the layer is still in the middle of entering.
        runAction(eng::RemoveSelf::create());
        return;
    }
    send("%s/media/other", fields);
}

void OtherLayer::onExit() {
    unregisterTouch();
    // The timer and the afterimage belong together: setFlash copies the afterimage's texture and
    // does nothing once the pointer is null. Only showBeast starts the timer.
    unschedule("flash");
    flashing_ = false;
    afterimage_ = nullptr;
    eng::Layer::onExit();
}

bool OtherLayer::onTouchBegan(eng::Touch&) {
    // Claims each touch that gets this far, so that what lies beneath the profile does not react
    // to it.
    return true;
}

void OtherLayer::goBack() {
    QVSM::playEffect("SE010.caf");
    removeFromParent();
}

// The requests made in this class all pass through here and their replies all end in compRequest.
// While busy nothing is sent and the result is false.
bool OtherLayer::send(const char* path, const std::string& fields) {
    if (isBusy()) return false;
    // With no hub (over a full-screen result) the profile's own flag stands in for the hub's.
    claim_ = std::make_shared<QVRequestClaim>(busy_);
    QVRequest request(path, fields);
    request.claim(claim_).overlayOn(overlayLayer()).applies(takeUserOn("OTHER_OK"));
    return QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

std::string OtherLayer::idField() const {
    return "i=" + QV::toS(otherId);
}

// --- reply ---

bool OtherLayer::compRequest(QVReply& reply) {
    if (reply.is("OTHER_OK")) {
        // Without a profile there is nothing to show: the player hears of it instead of an empty screen.
        const eng::JsonValue oth = reply["oth"];
        if (!oth.isObject() || oth.size() == 0) return false;
        const eng::JsonValue mob = reply["mob"];
        // The order of the next steps matters. setLogs looks at mobs_ to tell which shape the
        // lists have, and setOther selects a beast's lists, so the beasts come first, the logs
        // second and the screen last.
        mobs_.clear();
        if (mob.isArray())
            for (size_t k = 0; k < mob.size(); ++k)
                if (eng::Ptr<QVMob> m = QVMob::make(mob[k])) mobs_.push_back(m);
        setLogs(reply["log"], reply["lst"]);
        setOther(oth);
        if (!mobs_.empty()) selectLists(shown_);
        return true;
    }
    if (reply.is("OTHER_NG")) {
        // With a hub the alert hangs on the hub and outlives the profile, which can therefore
        // close at once.
        if (MainScene* hub = hubScene.get()) {
            AlertView::show(hub, kMsgNotFound);
            goBack();
        } else {
            // Opened over a full-screen result: the alert stays on the profile until its OK closes it.
            eng::WeakPtr<OtherLayer> self(this);
            AlertView::show(this, kMsgNotFound, [self] {
                if (OtherLayer* s = self.get()) s->goBack();
            });
        }
        return true;
    }
    for (const Outcome& o : kOutcomes) {
        if (!reply.is(o.code)) continue;
        const eng::JsonValue oth = reply["oth"];
        if (oth.isObject()) {
            // A reply can bring player data before any profile was stored, so the record is made
            // on demand. An existing one is updated in place, and the screen is not rebuilt.
            if (!prm_) prm_ = eng::makeRef<QVOtherPrm>();
            prm_->setOtherPrm(oth);
        }
        // Without a record the alert still appears, with an empty name.
        const std::string name = prm_ ? prm_->n : std::string();
        switch (o.arg) {
        case Outcome::Name:
            AlertView::show(this, QV::formatCs(o.format, name));
            break;
        case Outcome::Limit:
            AlertView::show(this, QV::formatCd(o.format, o.limit));
            break;
        case Outcome::Plain:
            AlertView::show(this, o.format);
            break;
        }
        return true;
    }
    // Both codes give the same sound and the same message, so the player cannot tell them apart.
    if (reply.is("PRINT_OK") || reply.is("PRINT_BK_NG")) {
        QVSM::playEffect("SE039.caf");
        AlertView::show(this, kMsgFootprint);
        return true;
    }
    if (reply.is("PRINT_NG")) {
        AlertView::show(this, kMsgFootprintAgain);
        return true;
    }
    return false;
}

void OtherLayer::setLogs(const eng::JsonValue& log, const eng::JsonValue& lst) {
    // The two list pointers point into these vectors, so they are reset along with them; a pointer
    // left over would refer to a destroyed element.
    logs_.clear();
    equips_.clear();
    flatLog_.clear();
    flatEquip_.clear();
    logList_ = nullptr;
    equipList_ = nullptr;
    auto readLog = [](const eng::JsonValue& array, std::vector<eng::Ptr<QVOther>>& out) {
        for (size_t k = 0; k < array.size(); ++k)
            if (eng::Ptr<QVOther> row = QVOther::make(array[k])) out.push_back(row);
    };
    auto readEquip = [](const eng::JsonValue& array, std::vector<eng::Ptr<QVItemE>>& out) {
        for (size_t k = 0; k < array.size(); ++k)
            if (eng::Ptr<QVItemE> piece = QVItemE::make(array[k])) out.push_back(piece);
    };
    // Without beasts each array is one flat list for the whole player, and the pointers can be set
    // right away, even to an empty list.
    if (mobs_.empty()) {
        if (log.isArray()) readLog(log, flatLog_);
        if (lst.isArray()) readEquip(lst, flatEquip_);
        logList_ = &flatLog_;
        equipList_ = &flatEquip_;
        return;
    }
    // With beasts each array holds one inner array per beast, in beast order. The pointers stay
    // null here and are set by selectLists once the outer vectors have stopped growing, since
    // growth would move their elements.
    if (log.isArray())
        for (size_t k = 0; k < log.size(); ++k) readLog(log[k], logs_.emplace_back());
    if (lst.isArray())
        for (size_t k = 0; k < lst.size(); ++k) readEquip(lst[k], equips_.emplace_back());
}

// The one bounds check of a beast index, from a button's tag or from "mp".
bool OtherLayer::validIndex(int index) const {
    // The sign is tested before the cast, as -1 turned into size_t would become a huge number.
    return index >= 0 && static_cast<size_t>(index) < mobs_.size();
}

void OtherLayer::selectLists(int index) {
    if (index < 0) return;
    const auto k = static_cast<size_t>(index);
    // The logs and the equipment arrive as separate arrays and may differ in length, so each index
    // is checked against its own list.
    if (k < logs_.size()) logList_ = &logs_[k];
    if (k < equips_.size()) equipList_ = &equips_[k];
}

void OtherLayer::setOther(const eng::JsonValue& oth) {
    if (!oth.isObject() || oth.size() == 0) return;
    QVSM::playEffect("SE042.caf");
    prm_ = QVOtherPrm::make(oth);
    // After a search by text the id is still 0. It is taken from the reply because the later
    // requests name the player by id, and so does the comparison with the viewer below.
    if (otherId == 0) otherId = prm_->x;
    const QVUser* user = QVDM::sharedDM()->user.get();
    const bool viewer = user && otherId == user->x;

    // Removed first, so that a second reply does not put one plate on top of another.
    removeChildByTag(kNamePlateTag);
    if (viewer) {
        if (auto plate = eng::Sprite::createWithSpriteFrameName("sys.022.png")) {
            plate->setPosition(QV::cpT(105, 390));
            // On the viewer's own profile the label starts empty and showBeast writes the beast's
            // name into it. The plate must therefore be in place before changeMob is called
            // further down. Other players get their own name in a separate label instead.
            if (auto label = QV::MakeLabel("", 30, {plate->getContentSize().width - 30, 65}, kText, 2))
                plate->addChild(label.get(), 20, kNamePlateLabelTag);
            addChild(plate.get(), 11, kNamePlateTag);
        }
    } else {
        if (auto plate = eng::Sprite::createWithSpriteFrameName("sys.047.png")) {
            plate->setPosition(QV::cpT(105, 390));
            addChild(plate.get(), 11, kNamePlateTag);
        }
        if (auto name = QV::MakeLabel(prm_->n, 30, QV::cpT(300, 390), kText, 2)) addChild(name.get(), 20);
    }
    if (auto badge = eng::Sprite::createWithSpriteFrameName("ite.006.png")) {
        badge->setPosition(QV::cpT(265, 190));
        if (auto grade = QV::MakeLabelD(QV::toS(prm_->g), 42, {36, 37}, eng::colors::kWhite, 1))
            badge->addChild(grade.get());
        addChild(badge.get(), 22);
    }

    if (!mobs_.empty()) {
        // The value counts from 1: 3 selects index 2. A 0 gives -1, fails the check and leaves
        // shown_ as it was.
        if (validIndex(prm_->mp - 1)) shown_ = prm_->mp - 1;
        changeMob(shown_);
    } else {
        // With no beast list the picture comes from the player's record and the rarity from the
        // reply, capped at kMaxRarity: 12 becomes 9, while 4 stays 4.
        showBeast(prm_->mi, std::min(oth.getInt("mr"), kMaxRarity), prm_->ml, std::string(), false);
        if (auto level = QV::MakeLabel(QV::toS(prm_->ml), 44, QV::cpT(240, 265), eng::colors::kWhite, 1))
            addChild(level.get(), 31);
    }

    if (prm_->me == 0) {
        if (auto community = SpriteMenu::create(
                "prf/012.png", "prf/012_o.png", [this](eng::Node*) { showCommunity(); }, kButtonPriority)) {
            community->setPosition(QV::cp(200, 150));
            addChild(community.get(), 100);
        }
    }
    struct TabButton {
        const char* normal;
        const char* pressed;
        // True when the pictures are frames of a loaded sheet, false when they are files of their
        // own. It decides which button class is made below.
        bool sheet;
        float x;
        int tag;
    };
    static constexpr TabButton kTabs[] = {
        {"prf.001.png", "prf.001_o.png", true, -190, kProfileTabTag},
        {"prf.002.png", "prf.002_o.png", true, 0, kLogTabTag},
        {"prf/004.png", "prf/004_o.png", false, 190, kEquipTabTag},
    };
    for (const TabButton& t : kTabs) {
        auto action = [this, tag = t.tag](eng::Node*) {
            if (tag == kProfileTabTag)
                setProfile();
            else if (tag == kLogTabTag)
                setTransLog();
            else
                setEquipList();
        };
        // The two kinds of button share this base, which selectTab also relies on when it looks
        // the tabs up by tag.
        eng::Ptr<PictureButton> button;
        if (t.sheet)
            button = SpriteMenuAtlas::create(t.normal, t.pressed, action, kButtonPriority);
        else
            button = SpriteMenu::create(t.normal, t.pressed, action, kButtonPriority);
        if (!button) continue;
        button->setPosition(QV::cp(t.x, -170));
        addChild(button.get(), 100, t.tag);
    }
    // Editing is offered only when the profile was opened from the my page and shows the viewer.
    if (isAddedMypage_ && viewer) {
        if (auto edit = SpriteMenuAtlas::create(
                "prf.007.png", "prf.007_o.png", [this](eng::Node*) { goProfileEdit(); }, kButtonPriority)) {
            edit->setPosition(320, 80);
            if (auto label = QV::MakeLabel("プロフィール変更", 30, {200, 40}, eng::colors::kWhite, 1))
                edit->addChild(label.get());
            addChild(edit.get(), 100, kEditButtonTag);
        }
    }
    // Comes last because it passes through selectTab, which disables the open tab's button and
    // sets the visibility of the edit button; both have to exist by then.
    setProfile();
}

// --- beasts ---

void OtherLayer::changeMob(int index) {
    // An index outside the list changes nothing, so callers may pass an unchecked one.
    if (!validIndex(index)) return;
    shown_ = index;
    selectLists(index);
    const QVMob& mob = *mobs_[static_cast<size_t>(index)];
    showBeast(mob.i, mob.r, mob.l, mob.n, true);
    // The row of beast buttons hangs on the layer that showBeast has just made anew. The old
    // buttons went with the old layer, so the row is rebuilt each time, with the chosen beast
    // bright and the others grey.
    if (eng::Node* beastLayer = getChildByTag(kBeastLayerTag)) {
        for (size_t k = 0; k < mobs_.size(); ++k) {
            const int tag = mobs_[k]->x;
            auto button = SpriteMenu::create(
                "hom/002.png", "hom/002.png",
                [this, tag](eng::Node*) {
                    QVSM::playEffect("SE009.caf");
                    // The beast's number serves as a position counted from 1, so tag 3 opens index
                    // 2.
                    changeMob(tag - 1);
                },
                kButtonPriority);
            if (!button) continue;
            // Buttons stand 100 apart from the left: the first at -250, the third at -250 + 200 =
            // -50.
            button->setPosition(QV::cpT(-250 + 100 * static_cast<float>(k), -170));
            const eng::Size size = button->getContentSize();
            if (auto dot = eng::DrawNode::create()) {
                dot->drawDot({size.width / 2, size.height / 2}, size.width / 2 - 5, {255, 255, 255, 255});
                button->addChild(dot.get(), -5);
            }
            if (auto icon = QV::spriteMobI(mobs_[k]->i)) {
                icon->setScale(0.7f);
                icon->setPosition(size.width / 2 - 1, size.height / 2);
                button->addChild(icon.get());
            }
            tintButton(button.get(), static_cast<int>(k) == index);
            beastLayer->addChild(button.get(), 50, tag);
        }
    }
    // The log and the equipment belong to the beast and are built again. The profile text belongs
    // to the player and can stay.
    if (tab_ == Tab::Log)
        setTransLog();
    else if (tab_ == Tab::Equip)
        setEquipList();
}

void OtherLayer::showBeast(int picture, int rarity, int level, const std::string& name, bool wide) {
    removeChildByTag(kBeastLayerTag);
    eng::Ptr<eng::Layer> beastLayer = eng::Layer::create();
    addChild(beastLayer.get(), 10, kBeastLayerTag);

    if (auto sprite = QV::spriteMob(picture)) {
        sprite->setOpacity(0);
        sprite->setPosition(QV::cp(-640, 320));
        sprite->runAction(slideIn(0.1f));
        beastLayer->addChild(sprite.get(), 10);
    }
    // A second sprite of the same picture serves as the stencil: the coloured rectangle shows only
    // where the beast has pixels, which yields its outline filled with one colour.
    if (auto stencil = QV::spriteMob(picture)) {
        if (auto clip = eng::ClippingNode::create(stencil.get())) {
            clip->setAlphaThreshold(0);
            const eng::Color3B c = QV::getRareColor(rarity);
            const float h = wide ? 800 : 480;
            if (auto fill = eng::DrawNode::create()) {
                // The rectangle is centred on the clip node: a height of 800 reaches from -400 to
                // 400, one of 480 from -240 to 240.
                fill->drawSolidRect({-320, -h / 2}, {320, h / 2}, {c.r, c.g, c.b, 255});
                clip->addChild(fill.get());
            }
            // The fade runs on the clip node, while the colour is drawn by its child. Without
            // cascading the child would be fully visible from the start.
            clip->setCascadeOpacityEnabled(true);
            clip->setOpacity(0);
            clip->setPosition(QV::cp(-670, 350));
            clip->runAction(slideIn(0.2f));
            beastLayer->addChild(clip.get(), 9);
        }
    }
    // Stops the former beast's flashes before the afterimage they copy is dropped. A beast of
    // rarity 0 then stays without either.
    unschedule("flash");
    flashing_ = false;
    if (afterimage_) afterimage_->removeFromParent();
    afterimage_ = nullptr;
    if (rarity > 0) {
        if ((afterimage_ = QV::spriteMob(picture))) {
            afterimage_->setOpacity(0);
            afterimage_->setPosition(QV::cp(-700, 380));
            // The tint runs while the sprite is still invisible and so also serves as the delay.
            // The fade ends at 20 of 255, which leaves only a hint of the picture.
            afterimage_->runAction(eng::Sequence::create({
                eng::TintTo::create(0.25f, QV::getRareColor(rarity)),
                eng::Spawn::create({
                    eng::FadeTo::create(0.2f, 20),
                    eng::EaseAction::create(eng::EaseKind::Out, eng::MoveBy::create(0.2f, kSlide), 3),
                }),
            }));
            beastLayer->addChild(afterimage_.get(), 8);
        }
        flashing_ = true;
        schedule(
            "flash", [this](float) { setFlash(); }, kFlashInterval);
    }
    setLevelPlate(level);
    const QVUser* user = QVDM::sharedDM()->user.get();
    // Only the viewer's own plate carries this label; on another player's profile the plate shows
    // the player's name and must not change with the beast.
    if (wide && user && otherId == user->x)
        if (eng::Node* plate = getChildByTag(kNamePlateTag))
            if (auto* label = dynamic_cast<eng::LabelTTF*>(plate->getChildByTag(kNamePlateLabelTag)))
                label->setString(name);
}

void OtherLayer::setFlash() {
    if (!afterimage_ || !afterimage_->getTexture()) return;
    // Two copies, the second 0.1 seconds later, swell to one and a half times their size while
    // fading out. Each removes itself after its delay plus 0.21 seconds, so both are gone after
    // about 0.31 seconds, long before the timer fires again at kFlashInterval.
    for (float delay : {0.0f, 0.1f}) {
        // Texture and rectangle are taken together, since the picture may be only a part of its
        // texture.
        auto flash = eng::Sprite::createWithTexture(afterimage_->getTexture(), afterimage_->getTextureRect());
        if (!flash) return;
        flash->setPosition(QV::cp(-100, 180));
        flash->setBlendMode(eng::BlendMode::Additive);
        flash->setOpacity(0);
        flash->runAction(eng::Sequence::create({
            eng::DelayTime::create(delay),
            eng::FadeTo::create(0.01f, 255),
            eng::Spawn::create({eng::FadeOut::create(0.2f), eng::ScaleTo::create(0.2f, 1.5f)}),
            eng::RemoveSelf::create(),
        }));
        if (eng::Node* beastLayer = getChildByTag(kBeastLayerTag)) beastLayer->addChild(flash.get(), 11);
    }
}

void OtherLayer::setLevelPlate(int level) {
    // The plate hangs on the profile and not on the beast layer, so it survives a change of beast.
    // Only the first call builds it; later ones replace the number.
    if (eng::Node* plate = getChildByTag(kLevelPlateTag)) {
        if (auto* label = dynamic_cast<eng::LabelTTF*>(plate->getChildByTag(kLevelLabelTag)))
            label->setString(QV::toS(level));
        return;
    }
    auto plate = eng::Sprite::createWithSpriteFrameName("hom.001.png");
    if (!plate) return;
    plate->setScale(0.7f);
    plate->setPosition(QV::cpT(260, 290));
    const eng::Size size = plate->getContentSize();
    if (auto label = QV::MakeLabelD(QV::toS(level), 38, {size.width / 2, size.height / 2 - 10},
                                    eng::colors::kWhite, 1))
        plate->addChild(label.get(), 0, kLevelLabelTag);
    addChild(plate.get(), 30, kLevelPlateTag);
}

// --- tabs ---

void OtherLayer::selectTab(Tab tab) {
    QVSM::playEffect("SE009.caf");
    tab_ = tab;
    const int own = tab == Tab::Profile ? kProfileTabTag : tab == Tab::Log ? kLogTabTag : kEquipTabTag;
    for (int tag : {kProfileTabTag, kLogTabTag, kEquipTabTag})
        if (auto* button = dynamic_cast<PictureButton*>(getChildByTag(tag))) button->setEnable(tag != own);
    removeChildByTag(kContentTag);
    if (eng::Node* edit = getChildByTag(kEditButtonTag)) edit->setVisible(tab == Tab::Profile);
}

void OtherLayer::setProfile() {
    // There is nothing to show before a record exists, and the tabs are then left untouched.
    if (!prm_) return;
    selectTab(Tab::Profile);
    const bool tall = QVDM::sharedDM()->isTall;
    // From the my page the view is 120 shorter and starts 120 higher, at 130 instead of 10, which
    // leaves room for the edit button at 80. The upper edge is the same both ways: 130 + 140 = 10
    // + 260 = 270. A tall screen adds 88.
    const float viewHeight = (isAddedMypage_ ? 140.0f : 260.0f) + (tall ? 88.0f : 0.0f);
    eng::Ptr<eng::Layer> container = eng::Layer::create();
    container->setContentSize({640, 680});
    eng::Ptr<eng::ScrollView> scroll = eng::ScrollView::create({640, viewHeight}, container.get());
    scroll->setDirection(eng::ScrollView::Direction::Vertical);
    scroll->setContentSize({640, 680});
    scroll->setPosition(isAddedMypage_ ? eng::Vec2{0, 130} : eng::Vec2{0, 10});
    scroll->setTouchPriority(kTouchPriority);
    // Starts at the top of the text: a view of 140 gives 140 - 680 = -540.
    scroll->setContentOffset({0, viewHeight - 680});

    float heading = 660;
    // The guild button takes the top of the content, so the heading moves down by 100, from 660 to
    // 560, and the text below it follows.
    if (prm_->gx >= 1 && prm_->me == 0) {
        heading = 560;
        if (auto guild = SpriteMenuAtlas::create(
                "prf.005.png", "prf.005_o.png", [this](eng::Node*) { goGuild(); }, kButtonPriority + 2)) {
            guild->setPosition(320, 635);
            container->addChild(guild.get(), 100);
            guild->innerPosition();
        }
    }
    placePicture(container, "prf.006.png", {320, heading}, 10);
    if (auto text = QV::MakeLabel(prm_->p, 30, {40, heading - 30}, kText, 0)) {
        // Anchored at its upper left corner, so that the text grows downwards from the heading.
        // The width of 560 makes it wrap and the height of 0 leaves the number of lines open.
        text->setAnchorPoint({0, 1});
        text->setDimensions({560, 0});
        container->addChild(text.get(), 10);
    }
    addChild(scroll.get(), 30, kContentTag);
}

void OtherLayer::setTransLog() {
    // Without a selected list the present tab stays open. An empty list does switch the tab, but
    // leaves the area below blank.
    if (!logList_) return;
    selectTab(Tab::Log);
    if (logList_->empty()) return;
    const float height = QVDM::sharedDM()->isTall ? 348 : 260;
    ListTable::Rows rows;
    // The table asks through logList_ each time instead of keeping a list of its own, so the
    // pointer may become null or change between calls. buildLogRow repeats the check for the same
    // reason.
    rows.count = [this] { return logList_ ? static_cast<int>(logList_->size()) : 0; };
    rows.cellSize = kLogRow;
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildLogRow(cell, idx); };
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height},
                     .position = {0, 10},
                     .depth = 30,
                     .tag = kContentTag,
                     .touchPriority = kTouchPriority});
}

void OtherLayer::buildLogRow(eng::TableViewCell* cell, int idx) const {
    if (!logList_ || idx < 0 || static_cast<size_t>(idx) >= logList_->size()) return;
    const QVOther& row = *(*logList_)[static_cast<size_t>(idx)];
    placePicture(cell, "dun.020.png", {320, 75});
    if (auto icon = QV::spriteMobI(row.mi)) {
        icon->setPosition(87, 75);
        cell->addChild(icon.get());
    }
    // Filled in two passes. The first puts in the level and turns %%s into %s, so level 12 gives
    // "Lv.12 で %s …"; the second puts in the name. A percent sign in a name is thus never read as
    // a format.
    if (auto text =
            QV::MakeLabel(QV::formatCs(QV::formatCd("Lv.%d で %%s に変化しました。", row.ml).c_str(), row.mn),
                          22, {190, 60}, kText, 0)) {
        text->setDimensions({420, 100});
        cell->addChild(text.get());
    }
    if (auto time = QV::MakeLabelD(QV::toTimeString(row.t) + "前", 22, {600, 45}, kTimeText, 2))
        cell->addChild(time.get());
}

void OtherLayer::setEquipList() {
    selectTab(Tab::Equip);
    eng::Ptr<eng::Layer> content = eng::Layer::create();
    addChild(content.get(), 30, kContentTag);
    // Unlike the log, an empty equipment list is told to the player in words, and so is a missing
    // one.
    if (!equipList_ || equipList_->empty()) {
        if (auto text = QV::MakeLabel("装備アイテムを装備していません。", 30, QV::cp(0, -310), kText, 1))
            content->addChild(text.get());
        return;
    }
    // Pieces are stacked downwards 150 apart: -310, -460, -610. They sit on a plain layer that
    // does not scroll.
    float y = -310;
    for (const eng::Ptr<QVItemE>& piece : *equipList_) {
        placePicture(content, "itm.050_oo.png", QV::cp(0, y));
        if (auto icon = QV::spriteItem(piece.get())) {
            icon->setPosition(QV::cp(-230, y));
            // Only a level above 0 gets the coloured badge and a text such as "+3"; both hang on
            // the icon and move with it.
            if (piece->l > 0) {
                if (auto badge = eng::Sprite::createWithSpriteFrameName("ite.003.png")) {
                    badge->setColor(QV::getEquipLvColor(piece->l));
                    badge->setPosition(80, -15);
                    icon->addChild(badge.get());
                }
                if (auto plus =
                        QV::MakeLabelD("+" + QV::toS(piece->l), 28, {80, -15}, eng::colors::kWhite, 1))
                    icon->addChild(plus.get());
            }
            content->addChild(icon.get(), 5);
        }
        if (auto name = QV::MakeLabel(piece->n, 32, QV::cp(-120, y + 10), kText, 0))
            content->addChild(name.get());
        auto skill = [&](int ability, float x) {
            const std::string name = QVItemE::skillBadge(piece->et, ability);
            // An ability without a badge picture leaves its place empty.
            if (name.empty()) return;
            if (auto badge = eng::Sprite::create(name)) {
                badge->setPosition(QV::cp(x, y - 35));
                content->addChild(badge.get(), 25);
            }
        };
        // A single badge goes to the right-hand place at 215. When both values are set, the first
        // moves left to 65 and the second takes 215.
        if (piece->a < 1) {
            if (piece->ma >= 1) skill(piece->ma, 215);
        } else {
            skill(piece->ma, 65);
            skill(piece->a, 215);
        }
        y -= 150;
    }
}

// Takes the text from the shared user without asking the server, so it fits only the viewer's own
// profile. Going through setProfile also brings the profile tab to the front.
void OtherLayer::updateProfile() {
    if (!prm_) return;
    if (const QVUser* user = QVDM::sharedDM()->user.get()) prm_->p = user->prmP;
    setProfile();
}

// --- buttons ---

void OtherLayer::goGuild() {
    if (!prm_ || prm_->gx <= 0) return;
    MainScene* hub = hubScene.get();
    if (!hub) {
        AlertView::show(this, kMsgNoGuild);
        return;
    }
    if (hub->isBusy()) return;
    // The page is made before the present content is removed, so a failure leaves the profile as
    // it was. It is added under kContentTag, and the next tab the player opens clears it away like
    // any other content.
    eng::Ptr<eng::Node> page = Navigator::create(ScreenId::GuildHome, prm_->gx);
    if (!page) return;
    removeChildByTag(kContentTag);
    QVSM::playEffect("SE008.caf");
    addChild(page.get(), 30, kContentTag);
}

void OtherLayer::goProfileEdit() {
    MainScene* hub = hubScene.get();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    // The editor is added to the hub above the profile, so without a hub there is no editing.
    if (auto edit = ProfileEdit::create(hub)) hub->addChild(edit.get(), kEditDepth);
}

void OtherLayer::showCommunity() {
    // The tag check keeps a second tap from stacking another menu. The same number serves as depth
    // and as tag.
    if (isBusy() || getChildByTag(kCommunityTag)) return;
    QVSM::playEffect("SE009.caf");
    if (auto menu = CommunityLayer::create(this)) addChild(menu.get(), kCommunityTag, kCommunityTag);
}

void OtherLayer::showFoot() {
    if (isBusy()) return;
    QVSM::playEffect("SE009.caf");
    if (auto foot = FootPush::create(this)) addChild(foot.get(), kFootDepth);
}

void OtherLayer::sendAboutPlayer(const char* sound, const char* path) {
    // A record is needed because its arrival settles the id the request will carry. The busy check
    // stands before the sound, so a refused tap stays silent; send checks again on its own.
    if (!prm_ || isBusy()) return;
    QVSM::playEffect(sound);
    send(path, idField());
}

void OtherLayer::goFavoAdd() {
    sendAboutPlayer("SE009.caf", "%s/media/fadd");
}

void OtherLayer::goFavoDel() {
    sendAboutPlayer("SE010.caf", "%s/media/fdel");
}

void OtherLayer::goBlockAdd() {
    sendAboutPlayer("SE009.caf", "%s/media/bk_add");
}

void OtherLayer::goBlockDel() {
    sendAboutPlayer("SE010.caf", "%s/media/bk_del");
}

void OtherLayer::goFootPush(int kind) {
    // For player 57 and kind 2 the fields are "i=57&f=2". No sound is played here, as compRequest
    // plays one when the footprint is accepted.
    send("%s/media/fprint", idField() + "&f=" + QV::toS(kind));
}
