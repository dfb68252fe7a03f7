/*
 * Plays a table of numbered steps, one for each request from the TalkLayer it creates as its
 * child. On first entry it picks the start step, makes itself the talk's delegate and starts the
 * talk, which calls nextTalk at once for the first step. Each later accepted tap calls nextTalk
 * again, which looks up scriptStep_, carries out that entry and moves on by one. An entry marked
 * close schedules the removal of the talk and this layer.
 */
#include "core/TutorialLayer.h"

#include <algorithm>
#include <iterator>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHub.h"
#include "core/QVTutorialShortcut.h"
#include "core/TalkLayer.h"

namespace {

// Where a pointed-at point lies: measured like QV::cpB (the bottom bar) or QV::cpT.
enum class Place : uint8_t { Bottom, Top };

enum class Effect : uint8_t {
    None,
    Talk,      // TalkLayer::setTalk(text)
    Highlight, // the talk's own pointing hand
    HubHand,   // the hub's tutorial hand, when there is a hub
    Shortcut,  // the exploration shortcut, unless the result has already come (tutorial step 5)
};

// Has to lie outside the values the script writes; 0 would not do, since step 60 writes it.
constexpr int kKeepTrial = -1;
constexpr int kResultCameStep = 5;

// One step of the script. Its parts run in this order: the tutorial-step write, the background
// switch, the effect, the close.
struct ScriptStep {
    // The key findStep looks for. Within a segment the numbers must follow each other without a
    // gap, because nextTalk moves on by exactly one.
    int step;
    Effect effect;
    // Read for Effect::Talk alone; the helpers for other effects leave it null.
    const char* text;
    Place place;
    // Read with place for Highlight and HubHand; zero and unused for the other effects.
    float x, y;
    int trial; // written to QVDM first unless kKeepTrial
    bool bgSwitch;
    bool close; // goFinish kCloseDelay later
};

constexpr ScriptStep talk(int step, const char* text) {
    return {step, Effect::Talk, text, Place::Bottom, 0, 0, kKeepTrial, false, false};
}
constexpr ScriptStep closeAfter(int step) {
    // Takes effect on the tap after the last text, so that text stays up until the player has
    // tapped it away.
    return {step, Effect::None, nullptr, Place::Bottom, 0, 0, kKeepTrial, false, true};
}
constexpr ScriptStep hubHandThenClose(int step, float x, float y) {
    return {step, Effect::HubHand, nullptr, Place::Bottom, x, y, kKeepTrial, false, true};
}
constexpr ScriptStep shortcutThenClose(int step) {
    return {step, Effect::Shortcut, nullptr, Place::Bottom, 0, 0, kKeepTrial, false, true};
}
constexpr ScriptStep trialThenClose(int step, int trial) {
    return {step, Effect::None, nullptr, Place::Bottom, 0, 0, trial, false, true};
}
constexpr ScriptStep trialThenTalk(int step, int trial, const char* text) {
    return {step, Effect::Talk, text, Place::Bottom, 0, 0, trial, false, false};
}
// The switch is a toggle: step 154 takes the dim and guide away before the hand shows, and step
// 155 builds them again before its text.
constexpr ScriptStep bgSwitchThenHighlight(int step, Place place, float x, float y) {
    return {step, Effect::Highlight, nullptr, place, x, y, kKeepTrial, true, false};
}
constexpr ScriptStep bgSwitchThenTalk(int step, const char* text) {
    return {step, Effect::Talk, text, Place::Bottom, 0, 0, kKeepTrial, true, false};
}

// Segments, by start step: 0 arrival, 6 first exploration, 20 after the first result, 30 home,
// 40 status, 50 transformation list, 60 after the first transformation, 101 grade 2, 111 a
// second beast, 150 the inn.
constexpr ScriptStep kScript[] = {
    talk(0, "遅かったわね\n「ぽんすけ」さん。"),
    talk(1, "ここが蒼角紀行２の世界よ。\nあとでじっくり探索したら？\n\n今は時間ないから..."),
    talk(2, "先に「ダンジョン」の\n探索にいくわよ。\n\nいろんな「アイテム」が\n手に入るわ。"),
    talk(3, "画面下の\n「ダンジョン」アイコンを\nタップして。"),
    hubHandThenClose(4, -15, -310), // over the dungeon button

    talk(6, "ちゃんとできたわね。\nえらいわよ。\n\n鰹節をあげるわ。"),
    talk(7, "本当は探索が終了するまで\n幻獣は帰ってこないけど..."),
    talk(8, "今回は私の「時の砂時計」で\nすぐに帰ってこさせて...\n\nあ、げ、る。"),
    talk(9, "「時の砂時計」はね、\nダンジョンの探索時間を\n短縮することができるわ。\n\n覚えておいて。"),
    talk(10, "じゃー、いくわよ..."),
    talk(11, "\nえいっ(｡･ ω＜)ゞ"),
    shortcutThenClose(12),

    talk(20, "「ダンジョン」から帰ってくると\nアイテムや経験値が手に入るわ。\n\n今回は途中で帰ってくるような"
             "\n腰抜け仕様は無いの。"),
    talk(21, "じゃあ次は、\n「変化」について説明するわ。\n\n一度「ホーム」画面に戻って。"),
    talk(22, "...。"),
    talk(23, "ほら、早く！"),
    trialThenClose(24, 6),

    talk(30, "あなたの幻獣をタップすると\nステータス画面が表示されるわ。"),
    talk(31, "やってみて。"),
    trialThenClose(32, 7),

    talk(40, "ここが「ステータス」画面よ。\n\nあなたの幻獣の強さなどが\n確認できるわ。"),
    talk(41, "幻獣がレベルアップしたら\nここでステータスを上げる\nことができるわ。"),
    talk(42, "一定のレベルが上がると\n「変化」ができるようになるの。\n\n「変化」には変化アイテムが\n必要だけ"
             "ど..."),
    talk(43, "ここも私が用意しておいたから\nそれを使いなさい。\n\n強くなるには「変化」は絶対。\n忘れないよう"
             "にね。"),
    talk(44, "画面下に\n「変化」ボタンがあるわ。\n\nはやくタップして。"),
    hubHandThenClose(45, 100, -290), // over the transformation button

    talk(50, "あ。そうそう、\n一度「変化」をしたら\n前の幻獣には戻れないから"),
    talk(51, "じっくり考えてね。\n\nふふふ..."),
    closeAfter(52),

    // The tutorial is over before the text shows: leaving the app now does not repeat it.
    trialThenTalk(60, 0, "無事に「変化」できたわね。\nおめでとう。\n"),
    talk(61, "これからもっともっと\n強く育てて、\n私をわくわくさせてね。"),
    talk(62, "じゃあ、\nおねぇさんは忙しいから\nひとまずお別れね。"),
    talk(63, "気楽に頑張りなさい。"),
    closeAfter(64),

    talk(101, "あら、\nいいモノを手にいれたようね。"),
    talk(102, "あなたの幻獣...\n\n少し成長したわね。\nそう、見ればわかるわ。"),
    talk(103, "Gradeが 2 になったのね。\nいいわよ、その調子..."),
    talk(104, "とりあえずこれで、\nマーケットにアイテムを出品\nできるようになったわ。"),
    talk(105, "あなたのGradeをあげると、\nトレードショップが増えたり..."),
    talk(106, "ぽんすけさんのお友達に\nアイテムをプレゼントできる\nようになるわ。"),
    talk(107, "ほかにもいろんなことが\nできるようになるのよ。\n\n...ふふ、わくわくするわね。"),
    talk(108, "じゃぁ、おねぇさんはこれから\n常夏のビーチでビバしてくるわ。\n\n...またね。"),
    closeAfter(109),

    talk(111, "あら、\nなんだかすごくお久しぶりね。"),
    talk(112, "元気だったかしら？\nあなたの幻獣は元気そうね。"),
    talk(113, "さっそく仲間を増やしたのね。\n\n...その調子よ。"),
    talk(114, "ふふ...。\n\n楽しみだわ。"),
    talk(115, "やがて訪れる大舞台に\nあなたが輝いているのが見えるわ。"),
    talk(116, "...。\n"),
    talk(117, "もち上げるのもこのぐらいで\nいいかしら？"),
    talk(118, "じゃぁ、おねぇさんはこれから\n鰹節狩りで忙しいの。\n\nまた会いましょうね..."),
    closeAfter(119),

    talk(150, "あら、お久しぶりね。\n元気にしていたかしら。"),
    talk(151, "ここは幻獣たちの日頃の疲れが\n取れると有名な温泉宿よ。"),
    talk(152, "せっかくだから、あなたの子も\n休ませてあげたらどうかしら？\n宿泊料は少々張るけどいいお宿よ。\n"
              "ぽんすけさんも一緒にどう？"),
    talk(153, "もし休ませてあげたい場合は、\nここをタップしてちょうだい。"),
    bgSwitchThenHighlight(154, Place::Top, 140, 180), // the inn shows through
    bgSwitchThenTalk(155, "あら、ここの温泉宿には、\n素敵な出会いがあるみたいね\n...くすくす"),
    closeAfter(156),
};

// Tutorial steps that choose the segment whatever the preset.
struct StartRule {
    // The first number is compared with QVDM's myTrial, the second is a step number in kScript.
    int tutorialStep, scriptStep;
};
constexpr StartRule kStartRules[] = {{4, 6}, {5, 20}, {6, 30}, {7, 40}, {8, 50}, {9, 60}};

const ScriptStep* findStep(int step) {
    const ScriptStep* end = std::end(kScript);
    const ScriptStep* found =
        std::find_if(std::begin(kScript), end, [step](const ScriptStep& s) { return s.step == step; });
    // Null for a number between segments, such as 5 or 13; nextTalk then performs nothing.
    return found == end ? nullptr : found;
}

eng::Vec2 resolve(Place place, float x, float y) {
    return place == Place::Top ? QV::cpT(x, y) : QV::cpB(x, y);
}

} // namespace

eng::Ptr<TutorialLayer> TutorialLayer::create() {
    return eng::initialized(new TutorialLayer());
}

int TutorialLayer::startStepFor(int tutorialStep, int preset) {
    // The rules come first, so a preset cannot override them: tutorial step 6 with preset 101
    // gives 30. Tutorial step 0 with preset 150 gives 150, and a negative preset gives 0.
    for (const StartRule& rule : kStartRules)
        if (rule.tutorialStep == tutorialStep) return rule.scriptStep;
    return preset > 0 ? preset : 0;
}

void TutorialLayer::onFirstEnter() {
    // Chosen before start() below, which reaches nextTalk within the same call and reads
    // scriptStep_ there.
    scriptStep_ = startStepFor(QVDM::sharedDM()->myTrial, presetStep);
    eng::Ptr<TalkLayer> talk = TalkLayer::create();
    // Without a delegate start() returns at once and no first text would appear.
    talk->delegate = this;
    talk->dimAlpha = 100;
    addChild(talk.get(), 10, kTalkTag);
    talk->start();
}

void TutorialLayer::nextTalk(TalkLayer* talk) {
    // Example: from step 3, a tap finds step 4, shows the hub's hand and schedules the close. That
    // step sets no text, so the talk's waiting flag stays on and further taps ask for nothing
    // until the layer goes.
    if (const ScriptStep* step = findStep(scriptStep_)) {
        QVDM* dm = QVDM::sharedDM();
        // Written before the effect, so at step 60 the tutorial step is already 0 when the text
        // appears.
        if (step->trial != kKeepTrial) dm->setMyTrial(step->trial);
        if (step->bgSwitch && talk) talk->bgSwitch();
        switch (step->effect) {
        case Effect::Talk:
            if (talk) talk->setTalk(step->text);
            break;
        case Effect::Highlight:
            if (talk) talk->showHighlight(resolve(step->place, step->x, step->y));
            break;
        case Effect::HubHand:
            // Without a hub the hand is skipped, but the step still closes the layer below.
            if (hubScene) hubScene->showTutorialIcon(resolve(step->place, step->x, step->y));
            break;
        case Effect::Shortcut:
            // When the tutorial step is already 5 the request is left out, and the segment closes
            // just the same.
            if (dm->myTrial != kResultCameStep) goDungTuto();
            break;
        case Effect::None:
            break;
        }
        // The removal waits for the timer, which keeps it out of the touch call or start() call
        // that led here.
        if (step->close)
            scheduleOnce(
                "finish", [this](float) { goFinish(); }, kCloseDelay);
    }
    // Moves on even when no entry was found, and after the step's work, so scriptStep() names the
    // step the next request will play.
    ++scriptStep_;
}

void TutorialLayer::goDungTuto() {
    // The screen's id is checked first, then its type by the cast; when either does not fit,
    // nothing is sent.
    if (!hubScene || hubScene->getLayerID() != kDungWaitLayerId) return;
    if (auto* wait = dynamic_cast<QVTutorialShortcut*>(hubScene->getLayer())) wait->goSandT1tuto();
}

void TutorialLayer::goFinish() {
    // Leaving the parent can release the last reference to this layer, so one is held until the
    // function returns.
    eng::Ptr<TutorialLayer> keep(this);
    removeAllChildren();
    removeFromParent();
}
