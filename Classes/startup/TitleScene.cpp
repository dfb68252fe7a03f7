/*
 * Plays the title's intro, turns it into the title picture and sends the player on after a tap.
 * init loads what the animation needs, and the first entry starts startIntro, whose pictures carry
 * tags 10 to 16 so that settleIntro can find them again. The intro's last action or an early tap
 * leads to setTitle, and ready_ lets that change happen once. A tap after that sets leaving_ and
 * schedules goNext, which picks the welcome menu, the sign-up or the loading scene from the stored
 * code and step. Once leaving_ is set the layer takes no new touch registration, even when it is
 * entered again.
 */
#include "startup/TitleScene.h"

#include <tuple>
#include <utility>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "core/SpriteMenu.h"
#include "eng/AssetCatalog.h"
#include "eng/Audio.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/Weak.h"
#include "startup/ChangePopup.h"
#include "startup/LoadScene.h"
#include "startup/RegistScene.h"

namespace {

constexpr const char* kTrialKey = "QV_AUTH_TRIAL";
constexpr const char* kCodeKey = "QV_AUTH_CODE";
constexpr eng::Color3B kWhite{255, 255, 255};

// Pictures fetched in init, before the animation begins; int/020.png and int/031.png are not shown
// until setTitle.
constexpr const char* kPreloaded[] = {"int/002.png", "int/010.png", "int/011.png", "int/012.png",
                                      "int/016.png", "int/020.png", "int/031.png"};

using ActionPtr = eng::Ptr<eng::FiniteTimeAction>;

// Returns the general action type, so that eased steps can stand beside delays and callbacks in
// one sequence.
ActionPtr eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(kind, std::move(a));
}
ActionPtr backOut(eng::Ptr<eng::ActionInterval> a) {
    return eased(eng::EaseKind::BackOut, std::move(a));
}
ActionPtr delay(float seconds) {
    return eng::DelayTime::create(seconds);
}
// A single jump with no displacement: the node ends where it began, so hops can repeat without
// drifting. A negative height makes it dip instead of rise.
ActionPtr hop(float seconds, float height) {
    return eng::JumpBy::create(seconds, {0, 0}, height, 1);
}

// The picture added to `parent`, or null when it is missing.
eng::Sprite* addPicture(eng::Node* parent, const char* file, int depth, eng::Vec2 point,
                        int tag = eng::kInvalidTag) {
    // The returned pointer does not own the sprite; it is good for as long as the parent keeps the
    // child. Callers test it, so a missing picture drops out together with its actions.
    eng::Ptr<eng::Sprite> s = eng::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(point);
    parent->addChild(s.get(), depth, tag);
    return s.get();
}

// The slow pulse of the two front pictures.
eng::Ptr<eng::Action> pulse(float up, float down) {
    // Both scales are absolute, so a pulse that is stopped halfway and started again still swings
    // between 1 and 1.07.
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(up, 1.07f), backOut(eng::ScaleTo::create(down, 1))}));
}

} // namespace

eng::Ptr<eng::Scene> TitleScene::scene() {
    return sceneHolding(eng::initialized(new TitleScene()));
}

bool TitleScene::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneStartup;
    if (eng::Sprite* back = addPicture(this, "int/001.png", 0, QV::cp(0, -70)))
        back->runAction(eng::MoveBy::create(2, {0, -30}));
    eng::AssetCatalog& catalog = eng::AssetCatalog::getInstance();
    for (const char* file : kPreloaded) catalog.getTexture(file);
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sys/001.plist");
    QVSM::end();
    return true;
}

void TitleScene::onEnter() {
    eng::Layer::onEnter();
    // After goNext has given up the touches, a new entry must not take them back, or a tap beside
    // the welcome menu would reach onTouchBegan again. The second test avoids registering twice.
    if (!leaving_ && !isTouchRegistered()) registerTouch(0, true);
}

void TitleScene::onFirstEnter() {
    if (!leaving_) registerTouch(0, true); // ahead of what the build adds, as on later entries
    QVSM::stopBackgroundMusic();
    eng::Audio::get().resumeBackgroundMusic();
    // Gives "ver 4.7." followed by the build number.
    std::string version = std::string("ver ") + kVersionName + "." + QV::toS(QV::kAppBuild);
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(version, 24, QV::cpB(0, -430), kWhite, 1))
        addChild(label.get(), 20);
    QVSM::playEffect("SE001.caf");
    startIntro();
}

void TitleScene::onExit() {
    // Pairs with onEnter, which registers again if the layer comes back before the player has
    // left.
    unregisterTouch();
    eng::Layer::onExit();
}

void TitleScene::startIntro() {
    if (eng::Sprite* sky = addPicture(this, "int/002.png", 1, QV::cp(0, 330))) {
        sky->runAction(eng::MoveBy::create(2, {0, -30}));
        // Runs beside the two-second move: one full turn takes 40 seconds and goes on without end.
        sky->runAction(eng::RepeatForever::create(eng::RotateBy::create(40, 360)));
    }
    // Slides in from the left in two speeds: -620 + 250 + 50 = -320 after five seconds, the
    // resting place that settleIntro uses for tag 10.
    if (eng::Sprite* s = addPicture(this, "int/010.png", 10, QV::cp(-620, -568), 10)) {
        s->setAnchorPoint({0, 0});
        s->runAction(
            eng::Sequence::create({eng::MoveBy::create(3, {250, 0}), eng::MoveBy::create(2, {50, 0})}));
    }
    // This picture's sequence is the clock of the intro: 1 + 3.5 + 0.3 seconds to the flash and
    // one more to setTitle, 5.8 in all. The fallback timer below uses the same sum, so a changed
    // duration here has to be changed there too. Its height goes from -1018 by 50 and 400 to -568.
    if (eng::Sprite* s = addPicture(this, "int/011.png", 5, QV::cp(320, -1018), 11)) {
        s->setAnchorPoint({1, 0});
        s->runAction(eng::Sequence::create({
            eased(eng::EaseKind::BounceIn, eng::MoveBy::create(1, {0, 50})),
            eng::JumpBy::create(3.5f, {0, 400}, 100, 1),
            delay(0.3f),
            eng::CallFuncN::create([this](eng::Node* n) { flash(n); }),
            delay(1),
            eng::CallFunc::create([this] { setTitle(); }),
        }));
    } else {
        // Without the picture that carries the intro's end, the title state follows at its time.
        scheduleOnce(
            "title", [this](float) { setTitle(); }, 5.8f);
    }
    struct Rise {
        const char* file;
        int depth;
        float seconds;
    };
    static constexpr Rise kRises[] = {
        {"int/012.png", 15, 3.5f}, {"int/013.png", 16, 4}, {"int/014.png", 17, 4.5f}};
    // The tag is the depth less 3, so depths 15, 16 and 17 give tags 12, 13 and 14, which
    // settleIntro looks up. Each picture rises from -718 by 150 to -568, the last one arriving
    // after 4.5 seconds, well before the title state.
    for (const Rise& r : kRises) {
        if (eng::Sprite* s = addPicture(this, r.file, r.depth, QV::cp(0, -718), r.depth - 3)) {
            s->setAnchorPoint({0.5f, 0});
            s->runAction(backOut(eng::MoveBy::create(r.seconds, {0, 150})));
        }
    }
    // This pulse lasts 5 seconds and that of the next picture 4.6, so the two drift out of step.
    if (eng::Sprite* s = addPicture(this, "int/015.png", 20, QV::cp(-320, -568), 15)) {
        s->setAnchorPoint({0, 0});
        s->runAction(pulse(2, 3));
    }
    if (eng::Sprite* s = addPicture(this, "int/016.png", 21, QV::cp(320, -568), 16)) {
        s->setAnchorPoint({1, 0});
        s->runAction(pulse(1.9f, 2.7f));
    }
}

void TitleScene::flash(eng::Node* node) {
    auto* source = dynamic_cast<eng::Sprite*>(node);
    if (!source || !source->getTexture()) return;
    struct Copy {
        float wait, fadeIn, grow;
    };
    static constexpr Copy kCopies[] = {{0, 0.5f, 0.3f}, {0.8f, 0.1f, 0.2f}};
    for (const Copy& c : kCopies) {
        eng::Ptr<eng::Sprite> copy = eng::Sprite::createWithTexture(source->getTexture());
        if (!copy) continue;
        // Same corner anchor as the source picture, so the copy covers it exactly and grows out of
        // that corner.
        copy->setAnchorPoint({1, 0});
        copy->setPosition(source->getPosition());
        copy->setBlendMode(eng::BlendMode::Additive);
        copy->setOpacity(0);
        addChild(copy.get(), 6);
        copy->runAction(eng::Sequence::create({
            delay(c.wait),
            eng::FadeIn::create(c.fadeIn),
            eng::Spawn::create({eased(eng::EaseKind::BackIn, eng::ScaleTo::create(c.grow, 1.4f)),
                                eng::FadeOut::create(c.grow)}),
            eng::RemoveSelf::create(),
        }));
    }
}

void TitleScene::setTitle() {
    // Both a tap and the end of the intro can get here; without this test the second arrival would
    // add the title pictures again.
    if (ready_) return;
    ready_ = true;
    // A tap may come before the fallback timer of startIntro has run out.
    unschedule("title");
    QVSM::stopAllEffects();
    QVSM::playEffect("SE002.caf");

    // Starts clear, is fully white after 0.1 seconds and then fades for one second. Depth 100 puts
    // it over the title pictures, the highest of which is at 65, but under the welcome menu at
    // 120.
    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 0})) {
        addChild(white.get(), 100);
        white->runAction(eng::Sequence::create(
            {eng::FadeTo::create(0.1f, 255), eng::FadeTo::create(1, 0), eng::RemoveSelf::create()}));
    }

    // Appears after 0.5 seconds while dropping from 295 to 255, then gives one small hop on
    // landing.
    if (eng::Sprite* s = addPicture(this, "int/030.png", 65, QV::cp(0, 295))) {
        s->setOpacity(0);
        s->runAction(eng::Sequence::create(
            {delay(0.5f),
             eng::Spawn::create({eng::FadeIn::create(0.3f), eng::MoveBy::create(0.3f, {0, -40})}),
             hop(0.4f, 10)}));
    }
    if (eng::Sprite* s = addPicture(this, "int/031.png", 60, QV::cp(0, 300))) {
        s->setScale(0);
        s->runAction(eng::Sequence::create({delay(0.4f), backOut(eng::ScaleTo::create(0.5f, 1))}));
    }
    if (eng::Sprite* s = addPicture(this, "int/032.png", 62, QV::cp(20, 305))) {
        s->setOpacity(0);
        s->runAction(eng::Sequence::create({delay(0.8f), eng::FadeIn::create(1)}));
    }
    struct Pop {
        const char* file;
        int depth;
        eng::Vec2 point;
        float wait;
    };
    const Pop pops[] = {{"int/033.png", 61, QV::cp(-140, 405), 1},
                        {"int/034.png", 64, QV::cp(140, 195), 1.1f}};
    for (const Pop& p : pops) {
        if (eng::Sprite* s = addPicture(this, p.file, p.depth, p.point)) {
            s->setOpacity(0);
            s->setScale(0.4f);
            s->runAction(eng::Sequence::create(
                {delay(p.wait),
                 eng::Spawn::create({eng::FadeIn::create(0.5f), backOut(eng::ScaleTo::create(0.5f, 1))})}));
        }
    }
    // This picture and the next end level with each other: (-120, -150) moves to (-120, -200), and
    // (200, -150) moves to (120, -200).
    if (eng::Sprite* s = addPicture(this, "int/020.png", 30, QV::cpB(-120, -150))) {
        s->setOpacity(0);
        s->runAction(eng::Sequence::create(
            {delay(0.9f),
             eng::Spawn::create({eng::FadeIn::create(0.8f), eng::MoveBy::create(0.8f, {0, -50})})}));
    }
    if (eng::Sprite* s = addPicture(this, "int/021.png", 31, QV::cpB(200, -150))) {
        s->setOpacity(0);
        s->runAction(eng::Sequence::create(
            {delay(1.2f),
             eng::Spawn::create({eng::FadeIn::create(0.4f), eng::MoveBy::create(0.4f, {-80, -50})})}));
    }
    // The fade and the hopping are separate actions, since the fade runs once and the hops repeat
    // every 2.9 seconds. The tag lets onTouchBegan find the prompt.
    if (eng::Sprite* s = addPicture(this, "int/022.png", 32, QV::cpB(100, -200), kPromptTag)) {
        s->setOpacity(0);
        s->runAction(eng::Sequence::create({delay(1.3f), eng::FadeIn::create(1)}));
        s->runAction(eng::RepeatForever::create(
            eng::Sequence::create({delay(1.2f), hop(0.2f, -10), hop(1, 20), hop(0.5f, 5)})));
    }
    settleIntro();
}

// Brings the intro pictures to their places whatever moment the intro was cut off at, then gives
// four of them their lasting motion.
void TitleScene::settleIntro() {
    // Tags 10 to 12 come to rest a moment after the flash of white.
    scheduleOnce(
        "settle",
        [this](float) {
            // These are the points where the intro's own moves end, so nothing jumps after a full
            // intro. After an early tap the jump falls at 0.1 seconds, when the white layer is
            // opaque. Stopping the actions also drops what is left of tag 11's sequence.
            const std::pair<int, eng::Vec2> rests[] = {
                {10, QV::cp(-320, -568)}, {11, QV::cp(320, -568)}, {12, QV::cp(0, -568)}};
            for (const auto& [tag, point] : rests) {
                if (eng::Node* n = getChildByTag(tag)) {
                    n->stopAllActions();
                    n->setPosition(point);
                }
            }
        },
        0.1f);
    // Tag, hop height, hop seconds and pause. The old actions are stopped first, or an unfinished
    // rise would go on shifting the picture during the hops. The negative heights make both
    // pictures dip and come back.
    const std::tuple<int, float, float, float> sways[] = {{13, -15, 7, 0.3f}, {14, -10, 5.5f, 0.5f}};
    for (const auto& [tag, height, seconds, rest] : sways) {
        if (eng::Node* n = getChildByTag(tag)) {
            n->stopAllActions();
            n->setPosition(QV::cp(0, -568));
            n->runAction(
                eng::RepeatForever::create(eng::Sequence::create({hop(seconds, height), delay(rest)})));
        }
    }
    // Tag, the two pulse times and the sideways distance. Stopping the actions ends the pulse as
    // well, so it is started again beside the slide, which takes tag 15 from -320 to -590 and tag
    // 16 from 320 to 570.
    const std::tuple<int, float, float, float> slides[] = {{15, 2, 3, -270}, {16, 1.9f, 2.7f, 250}};
    for (const auto& [tag, up, down, dx] : slides) {
        if (eng::Node* n = getChildByTag(tag)) {
            n->stopAllActions();
            n->runAction(pulse(up, down));
            n->runAction(eng::Sequence::create({delay(0.8f), backOut(eng::MoveBy::create(3, {dx, 0}))}));
        }
    }
}

// Claims the touch in each case. The first tap during the intro just skips to the title, so
// leaving then takes another tap; further taps after the leaving one do nothing.
bool TitleScene::onTouchBegan(eng::Touch&) {
    if (!ready_) {
        QVSM::playEffect("SE009.caf");
        setTitle();
        return true;
    }
    if (leaving_) return true;
    leaving_ = true;
    QVSM::playEffect("SE011.caf");
    // The tap may catch the prompt half faded in or in the middle of a hop, so place and opacity
    // are set outright before it blinks.
    if (eng::Node* prompt = getChildByTag(kPromptTag)) {
        prompt->stopAllActions();
        prompt->setPosition(QV::cpB(100, -200));
        prompt->setOpacity(255);
        prompt->runAction(eng::Blink::create(0.3f, 6));
    }
    scheduleOnce(
        "goNext", [this](float) { goNext(); }, kGoNextDelay);
    return true;
}

// The account code is looked at first: without one the welcome menu opens whatever the stored step
// is. With one, steps 1 and 2 go back to the sign-up and the others go on to loading.
void TitleScene::goNext() {
    stopAllActions();
    unregisterTouch();
    leaving_ = true;
    QVDM* dm = QVDM::sharedDM();
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    dm->myTrial = settings.getIntegerForKey(kTrialKey, 0);
    const std::string code = settings.getStringForKey(kCodeKey);
    if (code.empty()) {
        goMenu();
        return;
    }
    switch (dm->myTrial) {
    case 1:
    case 2:
        if (eng::Ptr<eng::Scene> regist = RegistScene::scene(0)) eng::director().replaceScene(regist.get());
        return;
    // Step 8 means the tutorial's transformation list was opened but the transformation not
    // finished. TransScene hands out its fixed list at step 7, so the player is put back there.
    case 8:
        dm->setMyTrial(7);
        break;
    // Here the tutorial's transformation is already done, so the step goes to 0, the same value a
    // phone without a stored step reads.
    case 9:
        dm->setMyTrial(0);
        break;
    default:
        break;
    }
    goLoad();
}

void TitleScene::goLoad() {
    eng::Ptr<eng::Scene> load = LoadScene::scene();
    if (!load) return;
    eng::director().replaceScene(eng::TransitionCrossFade::create(kLoadCrossFade, load));
}

void TitleScene::goMenu() {
    // The panel's tag marks the menu as open, so a second call adds nothing.
    if (getChildByTag(kMenuTag)) return;
    eng::Ptr<eng::Sprite> panel = eng::Sprite::create("int/052.png");
    if (!panel) {
        // Without its picture the panel is still a container of the menu's size.
        panel = eng::Sprite::create();
        panel->setContentSize({500, 650});
    }
    panel->setPosition(QV::cp(0, 0));
    // Labels and buttons are children of the panel and grow with it. Their points are in the
    // panel's own coordinates, where x = 250 is the middle of the 500 wide container.
    panel->setScale(0);
    addChild(panel.get(), kMenuDepth, kMenuTag);
    panel->runAction(backOut(eng::ScaleTo::create(0.3f, 1)));

    if (eng::Ptr<eng::LabelTTF> hello =
            QV::MakeLabel("蒼角紀行２へようこそ！\nアプリは無料で遊べます。", 34, {250, 570}, kWhite, 1))
        panel->addChild(hello.get());
    if (eng::Ptr<eng::LabelTTF> notice =
            QV::MakeLabel("一部有料でアイテムを\n購入することもできます。\n利用規約をよくご確認ください。",
                          26, {250, 300}, {155, 61, 77}, 1))
        panel->addChild(notice.get());
    // Sits at depth 9, behind the buttons at 10, and glows around the first of them.
    if (eng::Sprite* glow = addPicture(panel.get(), "int/021.png", 9, {250, 450}))
        glow->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::FadeTo::create(0.8f, 70), eng::FadeTo::create(1.4f, 240)})));

    struct Button {
        const char* normal;
        const char* pressed;
        eng::Vec2 point;
        const char* caption; // nullptr: none
        float captionSize;
        void (TitleScene::*action)(eng::Node*);
    };
    const Button buttons[] = {
        {"tlk/001.png", "tlk/001.png", {250, 440}, nullptr, 0, &TitleScene::checkRegist},
        {"int/050.png", "int/050_o.png", {250, 200}, "利用規約", 34, &TitleScene::goAgree},
        {"int/051.png", "int/051_o.png", {250, 90}, "データ引き継ぎ", 28, &TitleScene::goChange},
    };
    // A button whose pictures are missing is left out and the others still appear.
    for (const Button& b : buttons) {
        eng::Ptr<SpriteMenu> button = SpriteMenu::create(b.normal, b.pressed, this, b.action);
        if (!button) continue;
        button->setPosition(b.point);
        panel->addChild(button.get(), 10);
        button->innerPosition();
        if (b.caption)
            if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(b.caption, b.captionSize, {200, 40}, kWhite, 1))
                button->addChild(label.get());
    }
}

// Only asks; goRegist opens the sign-up when the player agrees.
void TitleScene::checkRegist(eng::Node*) {
    QVSM::playEffect("SE008.caf");
    AlertView::ask(this, kMsgRegist, eng::weakCall(this, &TitleScene::goRegist));
}

void TitleScene::goRegist() {
    if (eng::Ptr<eng::Scene> regist = RegistScene::scene(0)) eng::director().replaceScene(regist.get());
}

void TitleScene::goAgree(eng::Node*) {
    QVSM::playEffect("SE009.caf");
    QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kTermsPage);
}

void TitleScene::goChange(eng::Node*) {
    QVSM::playEffect("SE009.caf");
    // Opens over the title at the menu's own depth; being added later, it lies above the panel.
    if (eng::Ptr<ChangePopup> popup = ChangePopup::create()) addChild(popup.get(), kPopupDepth);
}
