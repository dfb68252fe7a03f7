/*
 * Builds the player's page as one tall scrolling column and turns each tap into a screen, a popup,
 * a web page or a changed setting. init makes only the scroll view and its content layer;
 * onFirstEnter fills that layer from the shared user and the button table. Most handlers go
 * through freeHub first and drop the tap without a sound when there is no hub or it is busy.
 * Popups are added to the hub rather than to this layer, so they lie outside the scrolling
 * content. Dialog callbacks hold a weak pointer, since the page may be gone by the time the player
 * answers.
 */
#include "community/MypageLayer.h"

#include "community/CkeyView.h"
#include "community/CreditView.h"
#include "community/InviteLayer.h"
#include "community/MobRename.h"
#include "community/OtherLayer.h"
#include "community/SearchPopup.h"
#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/OtherLayerArgs.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/Audio.h"
#include "eng/Log.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr const char* kVersionKey = "current-version-code";
constexpr const char* kEventVersionKey = "current-version-code-bp";

struct MenuRow {
    const char* label; // null: the sound switch's picture
    void (MypageLayer::*action)();
};
// The order here is the order on screen, from top to bottom. The last row gets its own pair of
// pictures, so a row added after it would take over that look.
constexpr MenuRow kMenu[] = {
    {"幻獣大図鑑", &MypageLayer::goQVBook},     {"MYプロフィール", &MypageLayer::goProfile},
    {"公式ブログ", &MypageLayer::goBlog},       {"幻獣なまえ変更", &MypageLayer::goRename},
    {"データ引き継ぎ", &MypageLayer::goChange}, {"ヘルプ", &MypageLayer::goHelp},
    {"友達を招待", &MypageLayer::goInvite},     {"友達を検索", &MypageLayer::goSearch},
    {nullptr, &MypageLayer::goSound},           {"リソースリセット", &MypageLayer::goResResetCheck},
    {"クレジット", &MypageLayer::goCredit},     {"タイトルへ戻る", &MypageLayer::checkTitle},
};

bool soundOn() {
    // A player who has never touched the switch has no stored value and counts as having sound on.
    return eng::UserDefault::getInstance().getBoolForKey(QVSM::kSoundKey, true);
}

} // namespace

eng::Ptr<MypageLayer> MypageLayer::create() {
    return eng::initialized(new MypageLayer());
}

bool MypageLayer::init() {
    if (!QVMainLayers::init()) return false;
    eng::logLine("QV", QV::formatCd("bouns :%d", QVDM::sharedDM()->sysB));
    const float viewHeight = QVDM::sharedDM()->isTall ? 934 : 758;
    content_ = eng::Layer::create();
    content_->setContentSize({640, kContentHeight});
    scroll_ = eng::ScrollView::create({640, viewHeight}, content_.get());
    scroll_->setDirection(eng::ScrollView::Direction::Vertical);
    scroll_->setContentSize({640, kContentHeight});
    scroll_->setDelegate(this);
    scroll_->setTouchPriority(kTouchPriority);
    // The buttons (priority -1) act under the scroll view, which lets their touches through.
    scroll_->setSwallowTouches(false);
    scroll_->setPosition(0, 100);
    // This offset shows the top of the column first: with a view of 758 it is 758 - 1600 = -842,
    // with the tall view 934 - 1600 = -666. An offset of 0 would show the bottom.
    scroll_->setContentOffset({0, viewHeight - kContentHeight});
    addChild(scroll_.get());
    return true;
}

// Positions are measured down from the top edge T, as y grows upwards. The shared user may be
// null, and then the name is empty and the amounts are zero.
void MypageLayer::onFirstEnter() {
    constexpr float T = kContentHeight;
    const QVUser* user = QVDM::sharedDM()->user.get();
    auto picture = [this](eng::Ptr<eng::Sprite> s, eng::Vec2 p, int depth) {
        if (!s) return;
        s->setPosition(p);
        content_->addChild(s.get(), depth);
    };
    auto label = [this](eng::Ptr<eng::LabelTTF> l, int depth) {
        if (l) content_->addChild(l.get(), depth);
    };
    picture(eng::Sprite::createWithSpriteFrameName("sys.047.png"), {425, T - 80}, 30);
    label(QV::MakeLabel(user ? user->n : "", 30, {620, T - 80}, kText, 2), 31);
    picture(eng::Sprite::createWithSpriteFrameName("prf.032.png"), {105, T - 80}, 40);
    label(QV::MakeLabelD(QV::toC(user ? user->g : 0), 42, {96, T - 73}, eng::colors::kWhite, 1), 41);
    picture(eng::Sprite::create("prf/016.png"), {340, T - 180}, 30);
    label(QV::MakeLabelD(QV::toMoney(user ? user->m : 0.0) + " qv", 34, {620, T - 180}, kText, 2), 31);
    picture(eng::Sprite::create("prf/016.png"), {340, T - 260}, 30);
    label(QV::MakeLabelD(QV::toMoney(user ? user->p : 0) + " Zpt", 34, {620, T - 260}, kText, 2), 31);

    // Rows are 100 apart: the first sits at 1600 - 370 = 1230 and the twelfth at 1230 - 1100 =
    // 130, just inside the content. More rows need a larger kContentHeight.
    float y = T - 370;
    const size_t last = std::size(kMenu) - 1;
    for (size_t k = 0; k < std::size(kMenu); ++k, y -= 100) {
        const MenuRow& row = kMenu[k];
        auto button = SpriteMenuAtlas::create(
            k == last ? "prf.007.png" : "prf.008.png", k == last ? "prf.007_o.png" : "prf.008_o.png",
            [this, action = row.action](eng::Node*) { (this->*action)(); }, kButtonPriority);
        // The loop header lowers y, so a button that could not be made leaves a gap and the later
        // rows keep their places.
        if (!button) continue;
        button->setPosition(320, y);
        if (row.label) {
            if (auto text = QV::MakeLabelD(row.label, 30, {200, 40}, eng::colors::kWhite, 1))
                button->addChild(text.get());
            content_->addChild(button.get(), 40);
        } else {
            // Both tags matter: goSound finds the button under content_ by one and this picture
            // under the button by the other, then swaps its texture.
            if (auto sound = eng::Sprite::create(soundOn() ? kSoundOn : kSoundOff)) {
                sound->setPosition(200, 40);
                button->addChild(sound.get(), 0, kSoundPictureTag);
            }
            content_->addChild(button.get(), 40, kSoundButtonTag);
        }
        button->innerPosition();
    }
}

MainScene* MypageLayer::freeHub() const {
    MainScene* hub = getHub();
    return hub && !hub->isBusy() ? hub : nullptr;
}

void MypageLayer::addToHub(eng::Node* node, int depth, int tag) {
    if (MainScene* hub = getHub(); hub && node) hub->addChild(node, depth, tag);
}

void MypageLayer::goQVBook() {
    Navigator::open(ScreenId::BookLayer, {}, {.sound = "SE009.caf"});
}

void MypageLayer::goProfile() {
    if (!freeHub()) return;
    // Without a loaded user the id is 0. OtherLayer sends no request when its id is 0 and its
    // search text is empty.
    const int ownId = QVDM::sharedDM()->user ? QVDM::sharedDM()->user->x : 0;
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = ownId, .searchId = {}, .ownProfile = true},
                    {.depth = kProfileDepth, .tag = OtherLayer::kOwnProfileTag});
}

void MypageLayer::goBlog() {
    if (!freeHub()) return;
    QVSM::playEffect("SE008.caf");
    QVGC::openWebView(BuildConfig::kBlogUrl);
}

template <class Popup> void MypageLayer::openPopup() {
    MainScene* hub = freeHub();
    if (!hub) return;
    QVSM::playEffect("SE009.caf");
    // A popup that could not be made is passed over, though the tap has already sounded.
    if (auto popup = Popup::create(hub)) addToHub(popup.get(), MainScene::kDetailDepth);
}

void MypageLayer::goRename() {
    openPopup<MobRename>();
}

void MypageLayer::goChange() {
    openPopup<CkeyView>();
}

void MypageLayer::goHelp() {
    if (!freeHub()) return;
    QVSM::playEffect("SE009.caf");
    // The std::string is needed for the joining: two plain C strings cannot be added with +.
    QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kHelpPage);
}

// The third accepted tap in one my page starts the platform mini-game instead.
void MypageLayer::goInvite() {
    MainScene* hub = freeHub();
    if (!hub) return;
    QVSM::playEffect("SE009.caf");
    ++inviteTaps_;
    // Taps one and two skip the game and open the invitation. From the third on, each tap tries
    // the game, as the counter is not set back; if it cannot be opened, the invitation appears
    // after all. The game gets no sound because this tap has already played one.
    if (inviteTaps_ >= kInviteTapsToGame && Navigator::open(ScreenId::AdventureGame, {}, {.sound = nullptr}))
        return;
    if (auto invite = InviteLayer::create(hub)) addToHub(invite.get(), MainScene::kDetailDepth);
}

void MypageLayer::goSearch() {
    openPopup<SearchPopup>();
}

void MypageLayer::goSound() {
    if (!freeHub()) return;
    QVSM::playEffect("SE009.caf");
    // The stored setting decides the new state, not the picture. The new value is applied, then
    // saved and flushed, and the picture is changed last, so a missing button does not stop the
    // switch from working.
    const bool on = !soundOn();
    QVSM::applySoundSwitch(on);
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setBoolForKey(QVSM::kSoundKey, on);
    settings.flush();
    if (eng::Node* button = content_->getChildByTag(kSoundButtonTag))
        if (auto* picture = dynamic_cast<eng::Sprite*>(button->getChildByTag(kSoundPictureTag)))
            picture->setTexture(on ? kSoundOn : kSoundOff);
}

// Also while the hub is busy, and silent.
void MypageLayer::goResResetCheck() {
    eng::WeakPtr<MypageLayer> self(this);
    AlertView::ask(getHub(), kMsgReset, [self] {
        if (MypageLayer* s = self.get()) s->goResReset();
    });
}

void MypageLayer::goResReset() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // Only the two stored version numbers go back to 0 here. They are flushed before the dialog
    // opens, so the reset holds even if the player quits without confirming.
    settings.setIntegerForKey(kVersionKey, 0);
    settings.setIntegerForKey(kEventVersionKey, 0);
    settings.flush();
    eng::WeakPtr<MypageLayer> self(this);
    AlertView::show(getHub(), kMsgResetDone, [self] {
        if (MypageLayer* s = self.get())
            s->goTitle();
        else {
            // The versions are already reset, so the return to the title has to happen even when
            // this page is gone. These are the same two steps, in the same order, as in goTitle.
            QVSM::end();
            QV::goTitle();
        }
    });
}

void MypageLayer::goCredit() {
    if (!freeHub()) return;
    QVSM::playEffect("SE009.caf");
    // CreditView::create takes no hub, so this handler cannot use openPopup and repeats its steps.
    if (auto popup = CreditView::create()) addToHub(popup.get(), MainScene::kDetailDepth);
}

void MypageLayer::checkTitle() {
    if (!freeHub()) return;
    QVSM::playEffect("SE009.caf");
    eng::WeakPtr<MypageLayer> self(this);
    AlertView::ask(getHub(), kMsgTitle, [self] {
        // Unlike after a reset, nothing has been changed yet, so a page that is gone simply lets
        // the answer drop.
        if (MypageLayer* s = self.get()) s->goTitle();
    });
}

void MypageLayer::goTitle() {
    QVSM::end();
    QV::goTitle();
}
