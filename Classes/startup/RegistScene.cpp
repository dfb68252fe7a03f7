/*
 * Runs the sign-up as a conversation driven by one counter, talkStep_. nextTalk either shows the
 * line of the current step or starts an action that leaves the talk: a request, a popup, the
 * beast's reveal or the change to the loading scene. A confirmed name comes back through goMake or
 * goMakeMob, and the server's reply ends in compRequest, which sets talkStep_ for the outcome and
 * calls goTalk to carry on. The data manager's myTrial records how far the player has come, so an
 * OK reply can skip what is already done.
 */
#include "startup/RegistScene.h"

#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "core/SmokeObject.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/Weak.h"
#include "startup/LoadScene.h"
#include "startup/MobPopup.h"
#include "startup/RegistPopup.h"
#include "widgets/BeastFlash.h"
#include "widgets/BeastPedestal.h"

namespace {

constexpr const char* kMusic = "BG04.m4a";
constexpr int kMusicGroup = 4;
constexpr const char* kCodeKey = "QV_AUTH_CODE";
constexpr const char* kDeviceTokenKey = "QV_AUTH_DTOKEN";
constexpr int kDeviceAndroid = 2;

// One spoken line: shown at `step`, after which talkStep_ becomes `next`.
struct Talk {
    int step;
    const char* text;
    int next;
};
// The guide's lines; the steps missing here are actions (see nextTalk).
constexpr Talk kTalks[] = {
    {1, "ああ、きたわね。\n待っていたわ。", 2},
    {2, "まずは、あなたのなまえを\n聞いてみようかしら。", 3},
    {4, "そう…\n「ぽんすけ」さんね", 5},
    {5, "え？ちがう？\n\nどうでもいいわ", 6},
    {6, "それより\nいいものをあげる…", 7},
    {8, "この子は生まれたての幻獣\n「さなぎ」よ。\nかわいいでしょう。", 9},
    {9, "大切に育てなさいよ。\nうふふ…", 10},
    {10, "とりあえず、なまえを\nつけてあげなさい。", 11},
    {12, "……。 そう。", 13},
    {13, "じゃあ、この世界を\n案内するわ。", 14},
    {14, "準備はいい？", 15},
    {91, "あなたの名前に使えない\n文字が含まれていたわ。\n\nもう一度教えて。", 3},
    {92, "招待IDが間違っているわ。\n\nもう一度教えて。", 3},
    {93, "幻獣の名前に使えない\n文字が含まれていたわ。\n\nもう一度考えて。", 11},
};

// Null means that the step has no line; nextTalk then looks for an action.
const Talk* findTalk(int step) {
    for (const Talk& t : kTalks)
        if (t.step == step) return &t;
    return nullptr;
}

eng::Ptr<eng::FiniteTimeAction> eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(kind, std::move(a));
}

// A jump on the spot: the zero offset ends it where it began, so repeats do not drift, and a
// negative height dips instead of rising.
eng::Ptr<eng::ActionInterval> hop(float seconds, float height) {
    return eng::JumpBy::create(seconds, {0, 0}, height, 1);
}

} // namespace

// The step picks the entry point: 0 begins with the key request, while 1 goes straight to the
// first line.
eng::Ptr<eng::Scene> RegistScene::scene(int talkStep) {
    return sceneHolding(eng::initialized(new RegistScene(),
                                         [&](RegistScene& layer) { return layer.initWithStep(talkStep); }));
}

bool RegistScene::initWithStep(int talkStep) {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneStartup;
    talkStep_ = talkStep;
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::create("sys/003.png")) {
        back->setAnchorPoint({0, 0});
        back->setPosition({0, 0});
        back->setColor({150, 150, 150});
        addChild(back.get(), 0);
    }
    QVSM::preloadBackgroundMusic(kMusic);
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sys/001.plist");
    return true;
}

void RegistScene::onFirstEnter() {
    QVSM::playBackgroundMusic(kMusic, kMusicGroup);
    if (eng::Ptr<eng::Sprite> guide = eng::Sprite::create("tlk/001.png")) {
        // Starts 150 to the right of its resting place, since the MoveBy shifts it left by that
        // much while it fades in.
        guide->setPosition(QV::cpT(300, 390));
        guide->setOpacity(0);
        guide->runAction(
            eng::Spawn::create({eased(eng::EaseKind::BackOut, eng::MoveBy::create(0.3f, {-150, 0})),
                                eng::FadeIn::create(0.3f)}));
        addChild(guide.get(), kGuideDepth);
    }
    eng::Ptr<TalkLayer> talk = TalkLayer::create();
    talk->delegate = this;
    talk->touchPriority = 0; // popups and dialogs take their touches first
    talk->dimAlpha = 0;
    addChild(talk.get(), kTalkDepth, kTalkTag);
    // Weak, as the talk layer may be gone when the timer fires.
    eng::WeakPtr<TalkLayer> weakTalk(talk.get());
    scheduleOnce(
        "talk",
        [weakTalk](float) {
            if (TalkLayer* t = weakTalk.get()) t->start();
        },
        kTalkStartDelay);
}

void RegistScene::onExit() {
    QVSM::stopBackgroundMusic();
    eng::Layer::onExit();
}

// Performs one step per call. The counter moves on before the action runs, so whatever follows
// resumes at the right place: step 6 shows its line and leaves 7, then the next call runs
// showReveal and leaves 8.
void RegistScene::nextTalk(TalkLayer* talk) {
    const int step = talkStep_;
    if (const Talk* line = findTalk(step)) {
        talkStep_ = line->next;
        if (talk) talk->setTalk(line->text);
        return;
    }
    // The steps that leave the talk for a moment: what they do and where the talk goes on after.
    static const struct {
        int step, next;
        void (RegistScene::*act)();
    } kActs[] = {
        {0, 1, &RegistScene::goKey},      {kStepNickname, kStepAfterRegist, &RegistScene::openNicknamePopup},
        {7, 8, &RegistScene::showReveal}, {kStepBeastName, kStepAfterMake, &RegistScene::openBeastNamePopup},
        {15, 16, &RegistScene::goLoad},
    };
    for (const auto& leave : kActs)
        if (leave.step == step) {
            // Must come before the action: its reply may choose another step, as REG_NG does, and
            // that choice has to stand.
            talkStep_ = leave.next;
            (this->*leave.act)();
            return;
        }
    // Neither a line nor an action, such as 16 after goLoad: the talk has nothing more to say.
    talkStep_ = step + 1;
    goTitle();
}

void RegistScene::goTalk() {
    // Without a talk layer the cast gives null; nextTalk still advances the step but shows no
    // text.
    nextTalk(dynamic_cast<TalkLayer*>(getChildByTag(kTalkTag)));
}

void RegistScene::openPopup(const eng::Ptr<eng::Node>& popup) {
    if (popup) addChild(popup, kPopupDepth);
}

void RegistScene::openNicknamePopup() {
    openPopup(RegistPopup::create(this));
}

void RegistScene::openBeastNamePopup() {
    openPopup(MobPopup::create(this));
}

// --- requests ---

void RegistScene::send(const char* path, std::string fields, bool withToken) {
    QVRequest request(path, std::move(fields));
    // The auth requests go without the token; only mob/make sends it.
    if (!withToken) request.withoutToken();
    // The sign-up cannot go on after a failed or unreadable reply: its OK returns to the title.
    request.withoutHubBusy()
        .system(QVRequest::SystemCheck::OwnResults)
        .onFailures(QVRequest::Failure::ToTitle);
    // One handler serves all these requests and tells them apart by the reply's code, not by the
    // path.
    QVHttp::request(this, std::move(request), [this](QVReply& r) { return compRequest(r); });
}

// Begins the key exchange: getkey's OK brings an mkey, goOrder sends it back, and ORDER_OK
// delivers the player's code.
void RegistScene::goKey() {
    // The first, empty post only wakes the server up; its reply is dropped.
    QVHttp::post(QV::getURL("%s/auth/getkey"), "", this, [](const eng::HttpResponse&) {});
    send("%s/auth/getkey", {}, false);
}

void RegistScene::goOrder(const std::string& mkey) {
    // The key goes back wrapped in two letters: an mkey of 12 gives skey=Q12V.
    send("%s/auth/order", std::string("mkey=") + std::string(BuildConfig::kOrderKey) + "&skey=Q" + mkey + "V",
         false);
}

void RegistScene::goMake(const std::string& nickname, const std::string& invitation) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // The code is the one stored at ORDER_OK, so this request depends on the key exchange having
    // finished.
    std::string fields = "code=" + settings.getStringForKey(kCodeKey);
    // Encoded because the player types it: a raw "&" would split the form into another field.
    fields += "&n=" + QV::enURL(nickname);
    fields += "&uk=" + QV::enURL(invitation);
    fields += "&dtoken=" + QV::enURL(settings.getStringForKey(kDeviceTokenKey));
    fields += "&device=" + QV::toS(kDeviceAndroid);
    send("%s/auth/regist", std::move(fields), false);
}

void RegistScene::goMakeMob(const std::string& name) {
    std::string fields = "code=" + eng::UserDefault::getInstance().getStringForKey(kCodeKey);
    fields += "&mn=" + QV::enURL(name);
    send("%s/mob/make", std::move(fields), true);
}

bool RegistScene::compRequest(QVReply& r) {
    // Held weakly, so a dialog's OK does nothing if the scene has gone by then.
    auto toTitle = eng::weakCall(this, &RegistScene::goTitle);
    // Tested before the codes, so maintenance wins over whatever else the reply says.
    if (r.system() == QV::kSysMaintenance) {
        r.alert(kMsgMaintenance, toTitle);
        return true;
    }

    QVDM* dm = QVDM::sharedDM();
    if (r.is("OK")) {
        // A code was issued already, so no new one is ordered; the talk goes on at the step
        // nextTalk left, which is 1 after step 0.
        if (dm->myTrial == 1) {
            goTalk();
        } else if (dm->myTrial == 2) {
            // The nickname is registered too: jump past the question for it.
            talkStep_ = kStepAfterRegist;
            goTalk();
        } else if (eng::JsonValue mkey = r["mkey"]; mkey.isString()) {
            goOrder(mkey.asString());
        } else {
            goTitle();
        }
        return true;
    }
    if (r.is("ORDER_OK")) {
        eng::JsonValue code = r["code"];
        // Checked before anything is stored: an empty code would otherwise become the identity,
        // and myTrial at 1 would keep a later OK from ordering another.
        if (!code.isString() || code.asString().empty()) {
            goTitle();
            return true;
        }
        dm->setMyTrial(1);
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setStringForKey(kCodeKey, code.asString());
        // The code is the player's identity from now on: keep it even if the app dies next.
        settings.flush();
        talkStep_ = kStepWelcome;
        goTalk();
        return true;
    }

    struct Outcome {
        const char* code;
        int trial; // -1: unchanged
        int step;
    };
    static constexpr Outcome kOutcomes[] = {
        {"REG_OK", 2, kStepAfterRegist},       {"REG_NG", -1, kStepBadNickname},
        {"REG_UK_NG", -1, kStepBadInvitation}, {"MAKE_OK", 3, kStepAfterMake},
        {"MAKE_NG", -1, kStepBadBeastName},
    };
    for (const Outcome& o : kOutcomes) {
        if (!r.is(o.code)) continue;
        if (o.trial >= 0) dm->setMyTrial(o.trial);
        talkStep_ = o.step;
        goTalk();
        return true;
    }
    r.alert(QVHttp::kMsgMismatch, toTitle);
    return true;
}

// --- presentation and navigation ---

void RegistScene::showReveal() {
    // Only the timer at the end matters to the dialogue: it goes on to step 8 after
    // kRevealSeconds, whatever the pictures do.
    QVSM::playEffect("SE042.caf");
    eng::Ptr<eng::Layer> reveal = eng::Layer::create();
    addChild(reveal.get(), kRevealDepth, kRevealTag);

    if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(1)) {
        beast->setPosition(QV::cp(-150, 150));
        // From nothing, so that ScaleTo makes the beast pop up.
        beast->setScale(0);
        reveal->addChild(beast.get(), 30);
        // Weak, so that the callback in the beast's own action does not keep the beast alive. The
        // endless loop is started from there because a sequence needs actions that end.
        eng::WeakPtr<eng::Sprite> weakBeast(beast.get());
        beast->runAction(eng::Sequence::create({
            eased(eng::EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1)),
            eng::CallFunc::create([weakBeast] {
                // A loop of 9 seconds: a slow dip of 50 over 7, then a small hop of 10 over 2.
                if (eng::Sprite* b = weakBeast.get())
                    b->runAction(
                        eng::RepeatForever::create(eng::Sequence::create({hop(7, -50), hop(2, 10)})));
            }),
        }));
        if (eng::Ptr<eng::Sprite> echo = BeastFlash::create(beast.get(), QV::cp(-150, 80)))
            reveal->addChild(echo, 31);
    }
    reveal->addChild(SmokeObject::create(QV::cp(-150, 30), 5, 0.1f, {200, 200}), 60);
    reveal->addChild(SmokeObject::create(QV::cp(-100, 80), 7, 0.1f, {350, 350}), 10);

    eng::Ptr<eng::Node> glow = BeastPedestal::create({.back = QV::getMobTypeColor(0),
                                                      .front = {80, 80, 80},
                                                      .additive = true,
                                                      .backDepth = 1,
                                                      .backTag = eng::kInvalidTag,
                                                      .frontDepth = 0,
                                                      .frontTag = eng::kInvalidTag});
    glow->setPosition(QV::cp(-150, -50));
    reveal->addChild(glow, 10);
    // The scene's own timer, so that a missing beast picture cannot stop the dialogue.
    scheduleOnce(
        "reveal", [this](float) { goTalk(); }, kRevealSeconds);
}

void RegistScene::goLoad() {
    eng::Ptr<eng::Scene> load = LoadScene::scene();
    // This scene then stays, with talkStep_ already at 16, so the next step leads to the title.
    if (!load) return;
    eng::director().replaceScene(eng::TransitionFade::create(kLoadFadeSeconds, load));
}

// A member, so that weakCall can bind it to a dialog's OK.
void RegistScene::goTitle() {
    QV::goTitle();
}
