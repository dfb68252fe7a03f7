/*
 * Runs an escape-room puzzle from its opening messages through timed play to the end roll.
 * Progress is kept as decimal digits in one number per room, and those digits decide which
 * pictures a view shows and which rectangles answer a touch. A touch becomes a hit code, and the
 * first transition row that fits the code and the held item says what happens. state_ gates the
 * input and picks the ending; sequence_ counts the opening's steps and, once goStart has set it
 * back to 0, the ending's pictures. Opening, box, ending and roll move on through delayed
 * callbacks.
 */
#include "minigames/EscapeGame.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/SpriteFrameCache.h"
#include "eng/UserDefault.h"
#include "hub/Navigator.h"
#include "minigames/MinigamesScreens.h"

namespace {

using Item = EscapeGame::Item;
using Progress = std::array<int, 4>;

constexpr const char* kSheet = "esc/000.plist";
constexpr const char* kTap = "window_open.caf";
constexpr const char* kGet = "SE026.caf";
constexpr const char* kSuccess = "SE021.caf";
constexpr const char* kPlayMusic = "BG04.m4a";
constexpr const char* kEndingMusic = "BG03.m4a";
constexpr int kPlayMusicId = 1;
constexpr int kEndingMusicId = 3;
// With a 478-point bottom panel the room layer starts at 478 - 54 = 424, the height kShakeRest
// returns it to.
constexpr float kRoomRaise = 54; // the room layer's overlap with the bottom panel
constexpr eng::Color3B kLight{246, 241, 230};
constexpr eng::Color3B kSelectedTint{255, 219, 167};
constexpr int kNavigationPriority = -1;
constexpr int kInventoryPriority = 80;
// Has to differ from the index of each slot, because a filled slot's button carries that index as
// its tag.
constexpr int kEmptySlotTag = 5;
constexpr float kSlideCancel = 25; // half the side of the square a press may wander in
constexpr eng::Vec2 kShakeHigh{0, 429}, kShakeLow{0, 419}, kShakeRest{0, 424}; // the pot's shake

constexpr Item kHerbMoon{1, 93};
constexpr Item kHerbHot{1, 94};
constexpr Item kHerbDrop{1, 95};
constexpr Item kKey{3, 901};
constexpr Item kAxe{4, 45};
constexpr Item kCurse{2, 622};
constexpr Item kCircle{5, 1};
constexpr Item kCorundum{4, 78};
constexpr int kCircleKind = 5;
constexpr int kCircleDone = 5;
// Marks an empty slot. An empty hand is a different value, 0 and 0, set whenever the selection is
// cleared.
constexpr Item kEmpty{-1, -1};

// The pictures laid on a view for the digit it shows, in drawing order: drawn when the digit is
// within [from, to].
struct Overlay {
    int view;
    int from, to;
    const char* frame;
    float x, y;
};
// Stands for an open end of a range, negated for the lower end. A digit lies within 0 to 9, so
// neither end is ever reached.
constexpr int kAnyDigit = 99;
// Several rows can match and are then stacked in table order: view 40 at digit 2 draws
// esc.140_2.png, esc/140_4.png and esc.140_5.png over its base picture.
constexpr Overlay kOverlays[] = {
    {10, 1, 1, "esc.110_1.png", 209, 284},          {10, 2, kAnyDigit, "esc.110_2.png", 209, 223},
    {20, 0, 0, "esc.120_1.png", 233, 258},          {21, 0, 0, "esc.121_1.png", 335, 136},
    {30, 0, 0, "esc.130_1.png", 118, 346},          {30, 1, kAnyDigit, "esc.130_2.png", 219, 228},
    {30, 2, 2, "esc.130_3.png", 118, 346},          {31, 0, 0, "esc.131_1.png", 201, 179},
    {32, 0, 0, "esc.132_1.png", 286, 241},          {32, 1, kAnyDigit, "esc.132_2.png", 0, 0},
    {32, 1, 1, "esc.132_3.png", 144, 280},          {40, 0, 0, "esc.140_1.png", 14, 226},
    {40, 1, kAnyDigit, "esc.140_2.png", 2, 200},    {40, -kAnyDigit, 1, "esc/140_3.png", 51, 204},
    {40, -kAnyDigit, 1, "esc.140_6.png", 482, 240}, {40, 2, kAnyDigit, "esc/140_4.png", 0, 0},
    {40, 2, 2, "esc.140_5.png", 208, 239},          {41, 0, 0, "esc.141_1.png", 29, 53},
    {41, 1, kAnyDigit, "esc.141_2.png", 80, 0},     {41, 1, 1, "esc.141_3.png", 126, 195},
    {41, 2, 2, "esc.141_4.png", 354, 196},
};

// Rooms count from 1 and `place` is 1, 10 or 100. Room 4 at 212 has 2 in the ones, 1 in the tens
// and 2 in the hundreds. Progress grows by plain addition, so a digit pushed past 9 would carry
// into its neighbour and change another part of the puzzle.
int digitOf(const Progress& p, int room, int place) {
    return p[static_cast<size_t>(room - 1)] / place % 10;
}

// Hit rectangles in the room layer's space, tried in order within a view.
struct Hit {
    int view;
    bool (*offered)(const Progress&);
    eng::Rect rect;
    int code;
};
// Rows over the same spot are kept apart by their conditions. The door answers as 101 while
// intact, 102 once scratched and 103 with the hole, by the ones digit of room 1; at 3 none of them
// is offered, so the exit cannot be taken twice.
const Hit kHits[] = {
    {10, [](const Progress& p) { return digitOf(p, 1, 1) == 0; }, {216, 288, 211, 209}, 101},
    {10, [](const Progress& p) { return digitOf(p, 1, 1) == 1; }, {216, 288, 211, 209}, 102},
    {10, [](const Progress& p) { return digitOf(p, 1, 1) == 2; }, {216, 288, 211, 209}, 103},
    {20, [](const Progress&) { return true; }, {74, 317, 76, 60}, 201},
    {20, [](const Progress& p) { return digitOf(p, 2, 1) == 0; }, {233, 258, 46, 34}, 202},
    {21, [](const Progress& p) { return digitOf(p, 2, 10) == 0; }, {335, 136, 154, 172}, 211},
    {30, [](const Progress& p) { return digitOf(p, 3, 1) == 0; }, {242, 520, 67, 64}, 301},
    {30, [](const Progress& p) { return digitOf(p, 3, 1) > 0; }, {139, 363, 209, 139}, 302},
    {30, [](const Progress&) { return true; }, {361, 214, 77, 53}, 303},
    {31, [](const Progress& p) { return digitOf(p, 3, 10) == 0; }, {201, 179, 186, 179}, 311},
    {32, [](const Progress& p) { return digitOf(p, 3, 100) == 0; }, {286, 241, 315, 214}, 321},
    {32, [](const Progress& p) { return digitOf(p, 3, 100) == 1; }, {144, 312, 403, 107}, 322},
    {40, [](const Progress& p) { return digitOf(p, 4, 1) == 0; }, {14, 226, 94, 86}, 401},
    {40,
     [](const Progress& p) { return digitOf(p, 4, 1) > 0 && digitOf(p, 4, 100) != 2; },
     {2, 226, 100, 103},
     402},
    {40, [](const Progress& p) { return digitOf(p, 4, 1) <= 1; }, {117, 270, 231, 196}, 403},
    {40,
     [](const Progress& p) { return digitOf(p, 4, 1) == 2 && digitOf(p, 4, 100) != 2; },
     {213, 247, 50, 45},
     404},
    {40, [](const Progress& p) { return digitOf(p, 4, 100) <= 1; }, {482, 240, 122, 159}, 421},
    {40, [](const Progress& p) { return digitOf(p, 4, 100) == 2; }, {20, 0, 600, 620}, 422},
    {41, [](const Progress& p) { return digitOf(p, 4, 10) == 0; }, {29, 53, 585, 460}, 411},
    {41, [](const Progress& p) { return digitOf(p, 4, 10) == 1; }, {126, 195, 392, 103}, 412},
    {41, [](const Progress& p) { return digitOf(p, 4, 10) == 2; }, {354, 196, 72, 42}, 413},
};

struct ItemText {
    Item item;
    const char* text;
};
const ItemText kItemTexts[] = {
    {kHerbMoon, "丸い月のような綿毛を湛える草。"},
    {kHerbHot, "悪魔的な辛さを湛える草。"},
    {kKey, "緋色の宝箱の二重底に入っていた鍵。"},
    {kAxe, "翠色の宝箱の中に入っていた\nメガアックス。"},
    {kCurse, "討伐幻獣が\n「名状しがたい者」に変化する。\n討伐前に使用しましょう。"},
    {kHerbDrop, "輝く透明な雫を湛える草。"},
    {kCircle, "何かの魔法陣が描かれているようだ…"},
    {{5, 2}, "何かの魔法陣が描かれているようだ…\nアイテムを1つ入れると\n青色に光り始めた。"},
    {{5, 3}, "何かの魔法陣が描かれているようだ…\nアイテムを2つ入れると\n緑色に光り始めた。"},
    {{5, 4}, "何かの魔法陣が描かれているようだ…\nアイテムを3つ入れると\n赤色に光り始めた。"},
    {kCorundum, "魔法陣でアイテムを合成して\n手に入れたコランダム。"},
};
constexpr const char* kCircleHintText =
    "何かの魔法陣が描かれているようだ…\n合成魔法の勉強とは\nこれのことだろうか…？";

// One row for each item the circle takes. Whichever of them completes the circle shows the message
// about the finished stone instead.
const ItemText kAbsorbTexts[] = {
    {kHerbMoon, "魔法陣に「綿毛草」が吸収された…"},
    {kHerbHot, "魔法陣に「唐花」が吸収された…"},
    {kAxe, "魔法陣に\n「メガアックス」が吸収された…"},
    {kHerbDrop, "魔法陣に「雫の実」が吸収された…"},
};

// Null when the item has no row; run then leaves the message box as it is.
const char* itemText(Item item) {
    for (const ItemText& t : kItemTexts)
        if (t.item == item) return t.text;
    return nullptr;
}

} // namespace

// What the held item must be for a transition.
enum class EscapeGame::Held : uint8_t { Any, This, ThisAfterEscape, SomeItem };
// What follows a transition's own steps.
enum class EscapeGame::Then : uint8_t { Nothing, Ending, Explosion, OpenBox, TurnBeast };

// A touch's transition: from the thing touched (its hit code, which already tells the view's
// progress) and the held item to what it does. Its steps run in this order: the sound, the held
// item used up, a found item into its slot, the text (the found item's own when none is given),
// the progress added, the view, the redraw, then the rest.
struct EscapeGame::Transition {
    int hit;
    Held held = Held::Any;
    Item item = {};
    const char* sound = nullptr;
    bool useItem = false;
    int slot = -1; // the found item's slot
    Item found = {};
    const char* text = nullptr;
    int addRoom = 0, amount = 0;
    bool once = false; // the amount (a place: 10 or 100) is added only while that digit is 0
    int view = 0;
    bool redraw = false;
    Then then = Then::Nothing;
};

namespace {

using Held = EscapeGame::Held;
using Then = EscapeGame::Then;
using Transition = EscapeGame::Transition;

constexpr const char* kScratched = "傷は付いたがこれでは開きそうにない…";
constexpr const char* kHoled = "ドアに大穴を開けた！";
constexpr const char* kWhisper = "扉の向こうから\n囁くような声が聞こえる…";
constexpr const char* kCatHint = "【猫の使い魔】\n「最近猫さんは合成魔法の勉強に\n力を入れているみたい。」";

constexpr Transition say(int hit, const char* sound, const char* text) {
    return {.hit = hit, .sound = sound, .text = text};
}
// A step into a close-up.
constexpr Transition goTo(int hit, int view) {
    return {.hit = hit, .sound = kTap, .view = view, .redraw = true};
}
// An item found in a room: it goes to its slot and the room's progress moves on.
constexpr Transition found(int hit, int slot, Item item, int room, int amount) {
    return {.hit = hit,
            .sound = kGet,
            .slot = slot,
            .found = item,
            .addRoom = room,
            .amount = amount,
            .redraw = true};
}
// The room's progress moves on and the view is drawn again.
constexpr Transition moves(int room, int amount, Transition t) {
    t.addRoom = room;
    t.amount = amount;
    t.redraw = true;
    return t;
}
// The room's digit at `place` is set once, and nothing is drawn again.
constexpr Transition once(int room, int place, Transition t) {
    // The place doubles as the amount: adding 10 while the tens digit is 0 makes it 1, and later
    // touches find the 1 and add nothing.
    t.addRoom = room;
    t.amount = place;
    t.once = true;
    return t;
}
constexpr Transition holding(Item item, Transition t) {
    t.held = Held::This;
    t.item = item;
    return t;
}
// Fits only while the stored setting is kSettingEscaped; otherwise the search goes on to a later
// row. The axe on the scratched door thus brings the whisper after an earlier escape, and the
// plain message about the scratches without one.
constexpr Transition afterEscape(Item item, Transition t) {
    t.held = Held::ThisAfterEscape;
    t.item = item;
    return t;
}

// The first row that matches runs.
const Transition kTransitions[] = {
    // Room 1: the door, then the hole in it.
    holding(kKey, say(101, kTap, "この鍵は合わないようだ…")),
    holding(kAxe, moves(1, 1, say(101, "SE056.caf", kScratched))),
    holding(kCorundum, moves(1, 2, say(101, "SE065.caf", kHoled))),
    say(101, kTap, "鍵がかかっていて開かない…！"),
    afterEscape(kAxe, once(1, 10, say(102, "SE056.caf", kWhisper))),
    holding(kCorundum, moves(1, 1, say(102, "SE065.caf", kHoled))),
    say(102, kTap, kScratched),
    {.hit = 103, .sound = kTap, .addRoom = 1, .amount = 1, .then = Then::Ending},
    // Room 2: the circle and the herb of the close-up.
    goTo(201, 21),
    found(202, 4, kCircle, 2, 1),
    found(211, 1, kHerbHot, 2, 10),
    // Room 3: the cupboard and its herb, the locked box and its axe.
    moves(3, 1, {.hit = 301, .sound = kTap}),
    goTo(302, 31),
    goTo(303, 32),
    found(311, 0, kHerbMoon, 3, 11),
    holding(kKey, moves(3, 100, {.hit = 321, .sound = kSuccess, .useItem = true, .text = "箱が開いた！"})),
    say(321, kTap, "鍵のかかった箱がある…"),
    found(322, 2, kAxe, 3, 100),
    // Room 4: the sealed box, the pot, the herb behind the beast, the cat.
    goTo(401, 41),
    goTo(402, 41),
    {.hit = 403,
     .held = Held::SomeItem,
     .useItem = true,
     .text = "ゴゴゴゴゴゴゴゴゴゴゴゴ",
     .then = Then::Explosion},
    say(403, kTap, "何かが煮られている大鍋。"),
    found(404, 3, kHerbDrop, 4, 1),
    {.hit = 411, .sound = kTap, .text = "ゴゴゴゴ…パカッ！", .then = Then::OpenBox},
    moves(4, 10, {.hit = 412, .sound = kTap}),
    found(413, 2, kKey, 4, 10),
    holding(kCurse, {.hit = 421,
                     .sound = kSuccess,
                     .useItem = true,
                     .text = "討伐幻獣が変化しました！！",
                     .then = Then::TurnBeast}),
    once(4, 100, say(421, kTap, kCatHint)),
    moves(4, 100, say(422, kTap, "右に寄ってくれた。")),
};

bool holds(const Transition& t, Item held, bool afterEscape) {
    switch (t.held) {
    case Held::Any:
        return true;
    case Held::This:
        return held == t.item;
    case Held::ThisAfterEscape:
        return afterEscape && held == t.item;
    case Held::SomeItem:
        // Both numbers must be at least 1, so neither an empty hand (0, 0) nor an empty slot (-1,
        // -1) counts as an item to throw into the pot.
        return held.kind >= 1 && held.id >= 1;
    }
    return false;
}

// The opening's messages, one per step from step 0.
constexpr const char* kOpeningTexts[] = {
    "ぽんすけさんの幻獣は\nあずかったわ！！",
    "返して欲しかったら\nこの部屋から「だっしゅつ」して\n取り返してみなさい！！",
    "わははー！！",
    "この部屋は10分後に爆破されます。\n10分以内に脱出しましょう",
    "早くここから脱出しないと…！",
};

// The end roll: which outcomes show an entry and how long until the next one.
struct RollEntry {
    const char* text;       // null: the group of pictures
    const char* secretText; // in the outcome after the secret, when it differs
    bool escaped, secret, timeOver, exploded;
    float delay;
};
const RollEntry kRoll[] = {
    {"監督\n蒼角紀行 開発チーム", nullptr, true, true, true, true, 1},
    {"制作\n蒼角紀行 運営事務局", nullptr, true, true, true, true, 1},
    {"キャスト", nullptr, true, true, true, true, 0.5f},
    {"誘拐犯 …… 謎の少女", "誘拐犯 …… 黄衣の少女", true, true, true, true, 0.5f},
    {"猫の使い魔 …… ねこ", nullptr, true, true, false, false, 0.5f},
    {"扉の向こうの声 …… ？？？", nullptr, false, true, false, false, 0.5f},
    {"穴の向こうの影 …… ？？？", nullptr, false, true, false, false, 0.5f},
    {"大鍋 …… 大鍋", nullptr, true, true, true, false, 0.5f},
    {"魔法陣 …… 魔法陣", nullptr, true, true, true, false, 0.5f},
    {"宝箱 …… 翠色の宝箱", nullptr, true, true, true, false, 0.5f},
    {"幻獣 …… あなたの幻獣", nullptr, true, true, true, false, 1},
    {"Special Thanks\nプレイしてくださった皆さま", nullptr, true, true, true, true, 2},
    {nullptr, nullptr, true, true, true, true, 1.5f},
    {"Thank you for playing!", nullptr, true, true, true, true, 0},
};
// These steps are row positions in kRoll counted from 0, so they have to follow when a row is
// added or removed: 3 is the kidnapper, 12 the group of pictures and 13 the closing line that
// leads to the result.
constexpr int kRollPictureStep = 12;
constexpr int kRollLastStep = 13;
constexpr int kRollCastOneStep = 3;
constexpr float kRollSeconds = 10;

struct RollPicture {
    const char* file;
    float x, y;
};
constexpr RollPicture kRollPictures[] = {{"int/031.png", 0, 0},
                                         {"int/033.png", -140, 105},
                                         {"int/032.png", 20, 5},
                                         {"int/034.png", 140, -105},
                                         {"int/030.png", 0, -5}};

bool shows(const RollEntry& e, int outcome) {
    switch (outcome) {
    case EscapeGame::kEscaped:
        return e.escaped;
    case EscapeGame::kEscapedSecret:
        return e.secret;
    case EscapeGame::kTimeOver:
        return e.timeOver;
    // Any state other than the three above is taken as the explosion.
    default:
        return e.exploded;
    }
}

eng::Ptr<eng::Sprite> picture(const char* name) {
    // Sheet frames are named with a dot, loose pictures with a slash.
    const std::string_view n(name);
    if (n.find('/') == std::string_view::npos) return eng::Sprite::createWithSpriteFrameName(n);
    return eng::Sprite::create(n);
}

} // namespace

EscapeGame::EscapeGame() {
    slots_.fill(kEmpty);
}

eng::Ptr<eng::Scene> EscapeGame::scene() {
    return sceneHolding(create());
}

eng::Ptr<EscapeGame> EscapeGame::create() {
    eng::Ptr<EscapeGame> layer(new EscapeGame());
    return layer->init() ? layer : nullptr;
}

bool EscapeGame::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    // The frames have to be in the cache before onEnter builds the first view, since its overlays
    // and the circle's icon are looked up there by name. onExit takes them out again.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return true;
}

void EscapeGame::onEnter() {
    eng::Layer::onEnter();
    registerTouch(0, true);
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // Only a setting of 0 is replaced, so a stored escape survives entering the room again and the
    // whisper stays within reach.
    if (settings.getIntegerForKey(kSettingKey, 0) == 0) setSetting(kSettingEntered);
    QVSM::playBackgroundMusic(kPlayMusic, kPlayMusicId);
    setDisp();
}

void EscapeGame::onExit() {
    unregisterTouch();
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    eng::Layer::onExit();
}

void EscapeGame::setSetting(int value) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey(kSettingKey, value);
    settings.flush();
}

// --- screen ---

float EscapeGame::fadeInIfSettingUp(eng::Node* node) {
    // Only the first build of the screen fades in. The same helpers rebuild buttons and slots
    // during play, where the new nodes must appear at once or each redraw would flicker.
    if (state_ != kSetUp || !node) return 0;
    node->setOpacity(0);
    node->runAction(eng::FadeIn::create(1));
    return 1;
}

float EscapeGame::bottomHeight() const {
    eng::Node* panel = getChildByTag(kBottomPanelTag);
    return panel ? panel->getContentSize().height : 0;
}

void EscapeGame::setDisp() {
    const float height = getContentSize().height;
    if (eng::Ptr<eng::Sprite> top = eng::Sprite::create("esc/001.png")) {
        top->setPosition(QV::cp(0, height / 2 - top->getContentSize().height / 2));
        addChild(top.get(), kTopPanelTag, kTopPanelTag);
        fadeInIfSettingUp(top.get());
    }
    if (eng::Ptr<eng::Sprite> bottom = eng::Sprite::create("esc/002.png")) {
        bottom->setPosition(QV::cp(0, bottom->getContentSize().height / 2 - height / 2));
        addChild(bottom.get(), kBottomPanelTag, kBottomPanelTag);
        fadeInIfSettingUp(bottom.get());
    }
    // roomView measures the room's height from the bottom panel, so the panel has to be on the
    // layer by now.
    roomView(view_, viewDigit());
    textView();
    itemView(-1, 0, 0);
    // The first opening step comes after the panels' one-second fade. Until then state_ stays
    // kSetUp, in which onTouchBegan refuses touches.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(1), eng::CallFunc::create([this] { openingScene(); })}));
}

void EscapeGame::textView() {
    eng::Ptr<eng::Sprite> box = eng::Sprite::create("esc/003.png");
    if (!box) return;
    box->setPosition(QV::cpB(0, -box->getContentSize().height));
    addChild(box.get(), kBoxTag, kBoxTag);
    fadeInIfSettingUp(box.get());
}

// Replaces the message in the box; an empty text just clears it. The old label and its mark go
// first, so two messages do not overlap. The new label waits `delay` seconds, fades in over half a
// second and then calls textChangeEnt, which adds the blinking mark that shows the text is
// complete.
void EscapeGame::textChange(const std::string& text, float delay) {
    message_ = text;
    eng::Node* box = getChildByTag(kBoxTag);
    if (!box) return;
    box->removeChildByTag(kBoxTextTag);
    box->removeChildByTag(kBoxMarkTag);
    if (text.empty()) return;
    const eng::Size size = box->getContentSize();
    eng::Ptr<eng::LabelTTF> label =
        QV::MakeLabel(text, 30, {size.width / 2, size.height / 2}, {80, 80, 80}, 1);
    if (!label) return;
    label->setOpacity(0);
    label->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(0.5f),
                                            eng::CallFunc::create([this] { textChangeEnt(); })}));
    box->addChild(label.get(), 0, kBoxTextTag);
}

void EscapeGame::textChangeEnt() {
    eng::Node* box = getChildByTag(kBoxTag);
    if (!box) return;
    box->removeChildByTag(kBoxMarkTag);
    eng::Ptr<eng::LabelTTF> mark = QV::MakeLabel("▼", 30, {560, 20}, {140, 140, 140}, 2);
    if (!mark) return;
    mark->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeOut::create(0.2f), eng::DelayTime::create(0.5f),
                               eng::FadeIn::create(0.2f), eng::DelayTime::create(0.5f)})));
    box->addChild(mark.get(), 0, kBoxMarkTag);
}

void EscapeGame::touchReset() {
    touchState_ = kIdle;
}

// --- rooms ---

int EscapeGame::digit(int room, int place) const {
    return digitOf(progress_, room, place);
}

// Picks the digit the view's overlays are keyed to: the ones for a main room, the tens for a
// close-up, and the hundreds for 32, because 31 already uses the tens of room 3. With room 3 at
// 112, view 30 shows digit 2, view 31 digit 1 and view 32 digit 1.
int EscapeGame::viewDigit() const {
    const int room = view_ / 10;
    if (view_ % 10 == 0) return digit(room, 1);
    return view_ == 32 ? digit(room, 100) : digit(room, 10);
}

void EscapeGame::redraw() {
    roomView(view_, viewDigit());
}

// Adds a picture to the room layer by its lower left corner, which is what the table's coordinates
// mean. Returns null when the layer or the picture is missing, so callers have to check before
// they use the result.
eng::Node* EscapeGame::overlay(const char* name, float x, float y, int depth, int tag) {
    eng::Node* room = roomLayer();
    eng::Ptr<eng::Sprite> p = picture(name);
    if (!room || !p) return nullptr;
    p->setAnchorPoint({0, 0});
    p->setPosition(x, y);
    room->addChild(p.get(), depth, tag);
    return p.get();
}

// Builds the view anew: the buttons and the room layer are removed by tag and made again, so a
// change of view_ or progress_ becomes visible only through a call of this. A main room gets
// buttons to the left and right, a close-up only the one that leads back.
void EscapeGame::roomView(int view, int digitShown) {
    for (int tag : {kLeftTag, kRightTag, kBackTag, kRoomTag}) removeChildByTag(tag);
    auto button = [this](const char* file, eng::Vec2 at, int tag, void (EscapeGame::*action)(eng::Node*)) {
        eng::Ptr<SpriteMenu> b = SpriteMenu::create(file, file, this, action, kNavigationPriority);
        if (!b) return;
        b->setPosition(at);
        addChild(b.get(), kLeftTag, tag);
        fadeInIfSettingUp(b.get());
    };
    if (view % 10 != 0) {
        button("hom/902.png", QV::cp(-250, 400), kBackTag, &EscapeGame::roomChangeB);
    } else {
        button("hom/902.png", QV::cp(-270, -50), kLeftTag, &EscapeGame::roomChangeL);
        button("hom/903.png", QV::cp(270, -50), kRightTag, &EscapeGame::roomChangeR);
    }
    eng::Ptr<eng::Layer> room = eng::Layer::create();
    room->setPosition(0, bottomHeight() - kRoomRaise);
    addChild(room.get(), kRoomTag, kRoomTag);
    char name[32];
    // View 32 loads esc/132_0.png.
    std::snprintf(name, sizeof name, "esc/1%d_0.png", view);
    if (eng::Node* base = overlay(name, 0, 0, kViewPictureTag, kViewPictureTag)) {
        // Before the opening the picture stops at opacity 100 and stays dim behind the messages;
        // the last opening step brings it up to 255.
        if (state_ == kSetUp) {
            base->setOpacity(0);
            base->runAction(
                eng::Sequence::create({eng::DelayTime::create(0.5f), eng::FadeTo::create(1, 100)}));
        }
    }
    for (const Overlay& o : kOverlays)
        if (o.view == view && digitShown >= o.from && digitShown <= o.to) overlay(o.frame, o.x, o.y);
    // A digit of 2 means the hole in the door for view 10, and for view 40 that the beast has been
    // changed.
    if (view == 10 && digitShown >= 2) showWhisperer();
    if (view == 40 && digitShown >= 2) showRoomBeast();
}

// The figure in the hole, for a player who has escaped once and heard (or hears now) the whisper.
void EscapeGame::showWhisperer() {
    // The tens digit of room 1 is 0 before the whisper, 1 once it has been heard and 2 once the
    // figure has appeared. endingScene reads the 2 as the secret outcome, so drawing the door with
    // its hole also settles which ending follows.
    const int voice = digit(1, 10);
    if (eng::UserDefault::getInstance().getIntegerForKey(kSettingKey, 0) != kSettingEscaped ||
        (voice != 1 && voice != 2))
        return;
    eng::Node* figure = overlay("esc.110_3.png", 278, 311);
    // The whisper heard, the figure now shows itself in the hole.
    if (voice == 1) {
        if (figure) {
            figure->setOpacity(0);
            figure->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::FadeIn::create(2)}));
        }
        // Counted even when the picture could not be made, so the outcome does not hang on it. At
        // 2 a later redraw shows the figure at once, without the slow fade.
        add(1, 10);
    }
}

// The beast let out of the cage, at the door or at the window.
void EscapeGame::showRoomBeast() {
    // The hundreds digit of room 4: 2 right after the change, 3 once the beast has been touched
    // and has moved aside, which also mirrors it. With any other value nothing is drawn.
    const int beast = digit(4, 100);
    eng::Node* room = roomLayer();
    eng::Ptr<eng::Sprite> mob = QV::spriteMob(446);
    if (!room || !mob || (beast != 2 && beast != 3)) return;
    mob->setAnchorPoint({0, 0});
    if (beast == 2) {
        mob->setPosition(20, 0);
    } else {
        mob->setPosition(230, -60);
        mob->setFlipX(true);
    }
    room->addChild(mob.get(), kBeastTag, kBeastTag);
}

void EscapeGame::roomChangeR(eng::Node*) {
    if (state_ != kPlaying) return;
    QVSM::playEffect(kTap);
    // The main views run 10, 20, 30, 40 and wrap around, here from 40 to 10.
    view_ = view_ >= 40 ? 10 : view_ + 10;
    redraw();
}

void EscapeGame::roomChangeL(eng::Node*) {
    if (state_ != kPlaying) return;
    QVSM::playEffect(kTap);
    view_ = view_ <= 10 ? 40 : view_ - 10;
    redraw();
}

void EscapeGame::roomChangeB(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    // The integer division drops the close-up's own digit: 32 becomes 30.
    view_ = view_ / 10 * 10;
    redraw();
}

// --- touches ---

bool EscapeGame::onTouchBegan(eng::Touch& touch) {
    // While waiting, a touch is refused until touchReset runs, so a tap cannot skip an opening
    // step that is still moving or disturb the box as it opens.
    if (touchState_ == kWaiting) return false;
    if (state_ == kOpening) {
        QVSM::playEffect(kTap);
        // Waiting before the step: a step without its picture resets the touch at once.
        touchState_ = kWaiting;
        openingScene();
        return false;
    }
    if (state_ != kPlaying) return false;
    down_ = eng::Vec2();
    touchState_ = kIdle;
    // The code is settled at the press, against the progress of that moment. onTouchEnded acts on
    // it without looking the position up again.
    hit_ = touchCheck(touch);
    if (hit_ == 0) return false;
    touchState_ = kPressed;
    down_ = touch.location;
    return true;
}

void EscapeGame::onTouchMoved(eng::Touch& touch) {
    // A press that leaves the 50 by 50 point square around its start is given up for good: coming
    // back does not restore kPressed, and only kPressed leads to an action. A start of (0, 0)
    // stands for no press at all.
    if ((down_.x == 0 && down_.y == 0) || touchState_ != kPressed) return;
    const eng::Rect square(down_.x - kSlideCancel, down_.y - kSlideCancel, 2 * kSlideCancel,
                           2 * kSlideCancel);
    if (!square.contains(touch.location)) touchState_ = kMovedAway;
}

void EscapeGame::onTouchEnded(eng::Touch&) {
    if (touchState_ == kPressed) touchAction();
}

int EscapeGame::touchCheck(const eng::Touch& touch) const {
    eng::Node* room = roomLayer();
    if (!room) return 0;
    // The rectangles are in the room layer's space. With the layer at (0, 424) a touch at (300,
    // 800) becomes (300, 376), inside the door's rectangle in view 10, which spans 216 to 427
    // across and 288 to 497 up.
    const eng::Vec2 at = touch.location - room->getPosition();
    for (const Hit& h : kHits)
        if (h.view == view_ && h.offered(progress_) && h.rect.contains(at)) return h.code;
    return 0;
}

void EscapeGame::touchAction() {
    const bool afterEscape =
        eng::UserDefault::getInstance().getIntegerForKey(kSettingKey, 0) == kSettingEscaped;
    // The search ends at the first fit, so rows that ask for a certain item must stand before the
    // plain row of the same code, which would otherwise hide them. Touching the intact door gives
    // the message about the key that does not fit while the key is held, and the one about the
    // locked door with an empty hand.
    for (const Transition& t : kTransitions)
        if (t.hit == hit_ && holds(t, selectedItem_, afterEscape)) {
            run(t);
            return;
        }
}

void EscapeGame::run(const Transition& t) {
    if (t.sound) QVSM::playEffect(t.sound);
    if (t.useItem) itemUse();
    if (t.slot >= 0) itemView(t.slot, t.found.kind, t.found.id);
    if (const char* text = t.text ? t.text : t.slot >= 0 ? itemText(t.found) : nullptr) textChange(text, 0);
    // Progress has to change before the redraw below, or the view would be drawn for the old
    // digit.
    if (t.amount != 0 && (!t.once || digit(t.addRoom, t.amount) == 0)) add(t.addRoom, t.amount);
    if (t.view != 0) view_ = t.view;
    if (t.redraw) redraw();
    switch (t.then) {
    case Then::Nothing:
        break;
    case Then::Ending:
        endingScene();
        break;
    case Then::Explosion:
        QVSM::stopBackgroundMusic();
        QVSM::playEffect("SE024.caf");
        // Leaving kPlaying shuts off touches on the room and the inventory, and tells
        // endingSceneChange to skip the ending's pictures. The clock is stopped so that running
        // out of time cannot start another ending during the shake.
        state_ = kExploded;
        unschedule("time");
        shake();
        break;
    case Then::TurnBeast: {
        // The beast's digit becomes 2, and the room's first digit counts the change.
        const int cat = digit(4, 100);
        // Each sum brings the hundreds to 2 and adds 1 to the ones. Room 4 at 11 gains 201, and at
        // 111, after the cat's hint, it gains 101; both reach 212.
        add(4, cat == 0 ? 201 : cat == 1 ? 101 : 1);
        redraw();
        break;
    }
    case Then::OpenBox:
        openAnime();
        // The wait runs on this layer, so the item is handed out after two seconds whether or not
        // the presentation opened.
        runAction(
            eng::Sequence::create({eng::DelayTime::create(2), eng::CallFunc::create([this] { getItem(); })}));
        break;
    }
}

// The room rocks between fixed heights and comes to rest at the room's usual height of a
// 478-point bottom panel, whatever the panel's real height.
void EscapeGame::shake() {
    eng::Node* room = roomLayer();
    // The ending is called at the end of the shake, so without a room to rock it has to be called
    // here, or the game would stay in kExploded with nothing to follow.
    if (!room) {
        endingSceneChange();
        return;
    }
    // Seven swings of 0.2 seconds and 0.1 to settle: the ending follows after 1.5 seconds.
    room->runAction(eng::Sequence::create(
        {eng::Repeat::create(eng::Sequence::create({eng::MoveTo::create(0.1f, kShakeHigh),
                                                    eng::MoveTo::create(0.1f, kShakeLow)}),
                             7),
         eng::MoveTo::create(0.1f, kShakeRest), eng::CallFunc::create([this] { endingSceneChange(); })}));
}

// The sealed box opens over the room; its presentation swallows every touch until the item is
// handed out, so the view cannot change in between. Without it, touches wait and the
// navigation is off.
void EscapeGame::openAnime() {
    if (Navigator::open(ScreenId::PandraLayer, {}, {.onto = this})) return;
    touchState_ = kWaiting;
    for (int tag : {kLeftTag, kRightTag, kBackTag})
        if (auto* b = dynamic_cast<SpriteMenu*>(getChildByTag(tag))) b->setEnable(false);
}

void EscapeGame::getItem() {
    QVSM::playEffect(kGet);
    itemView(3, kCurse.kind, kCurse.id);
    textChange("アイテムゲット 曲名♪黄衣の王", 0);
    // Moves two digits of room 4 at once: the tens from 0 to 1 for the close-up with the opened
    // box, the ones from 0 to 1 for the box as the main view shows it.
    add(4, 11);
    // The tens are the digit viewDigit picks for the box's close-up. The rebuild also replaces the
    // navigation buttons that openAnime may have switched off, and the touchReset after it ends
    // the waiting set there.
    roomView(view_, digit(4, 10));
    touchReset();
}

// --- inventory ---

void EscapeGame::itemView(int slotIndex, int kind, int id) {
    // An index outside the slots, such as -1, stores nothing and only redraws the row, which is
    // how selecting and using an item refresh it.
    if (slotIndex >= 0 && slotIndex < kSlots) slots_[static_cast<size_t>(slotIndex)] = Item{kind, id};
    // The label and buttons of the previous call are found through weak pointers, which are simply
    // empty on the first call.
    if (eng::Node* old = inventoryLabel_.get()) old->removeFromParent();
    for (eng::WeakPtr<eng::Node>& b : slotButtons_)
        if (eng::Node* old = b.get()) old->removeFromParent();
    const eng::Size layer = getContentSize();
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel("所持品", 30, QV::cp(-250, -400), kLight, 1)) {
        addChild(label.get(), kInventoryTag, kInventoryTag);
        fadeInIfSettingUp(label.get());
        inventoryLabel_ = label.get();
    }
    for (int i = 0; i < kSlots; ++i) {
        eng::Ptr<SpriteMenu> b = SpriteMenu::create("esc/004.png", "esc/004.png", this,
                                                    &EscapeGame::itemSelect, kInventoryPriority);
        if (!b) continue;
        const float w = b->getContentSize().width;
        // Centres lie one button width plus 10 apart. With a width of 100 they are 75, 185 and 295
        // points past minus half the layer's width, so 25 points stay free before the first
        // button.
        b->setPosition(QV::cp(static_cast<float>(i) * (w + 10) - layer.width / 2 + w / 2 + 25, -480));
        if (i == selected_) b->setColor(kSelectedTint);
        const Item item = slots_[static_cast<size_t>(i)];
        const bool empty = item == kEmpty;
        // The tag is how itemSelect learns which slot was tapped; an empty slot's tag makes it
        // return at once.
        addChild(b.get(), kInventoryTag, empty ? kEmptySlotTag : i);
        fadeInIfSettingUp(b.get());
        slotButtons_[static_cast<size_t>(i)] = b.get();
        if (empty) continue;
        eng::Ptr<eng::Sprite> icon;
        // The circle has a picture for each stage: ids 1 to 4 give esc.021.png to esc.024.png.
        if (item.kind == kCircleKind) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "esc.02%d.png", item.id);
            icon = eng::Sprite::createWithSpriteFrameName(frame);
        } else {
            icon = QV::spriteItem(item.kind, item.id);
        }
        if (icon) {
            icon->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2);
            b->addChild(icon.get());
        }
    }
}

void EscapeGame::itemSelect(eng::Node* button) {
    if (state_ != kPlaying || !button || button->getTag() == kEmptySlotTag) return;
    const int tapped = button->getTag();
    if (tapped < 0 || tapped >= kSlots) return;
    const bool absorbable = selected(kHerbMoon.kind, kHerbMoon.id) || selected(kHerbHot.kind, kHerbHot.id) ||
                            selected(kHerbDrop.kind, kHerbDrop.id) || selected(kAxe.kind, kAxe.id);
    // Tapping the circle in slot 4 while one of the four ingredients is held feeds the circle
    // instead of selecting it. Before the circle is found its slot carries the empty tag, so the
    // tap has already returned above.
    if (selected_ >= 0 && selected_ <= 3 && tapped == 4 && absorbable) {
        Item& circle = slots_[4];
        ++circle.id;
        // The id goes from 1 to 2, 3 and 4 with the first three items. The fourth makes it 5, and
        // the finished stone takes the circle's place in the same slot.
        if (circle.id >= kCircleDone) {
            QVSM::playEffect(kSuccess);
            textChange("コランダムが合成された！", 0);
            circle = kCorundum;
        } else {
            QVSM::playEffect(kGet);
            for (const ItemText& t : kAbsorbTexts)
                if (t.item == selectedItem_) textChange(t.text, 0);
        }
        // Comes last, because the text above is looked up by selectedItem_, which this clears. Its
        // redraw also brings the circle's new picture.
        itemUse();
        return;
    }
    QVSM::playEffect(kTap);
    // A second tap on the same slot puts the item down and clears its text.
    if (tapped == selected_) {
        selected_ = kNoSlot;
        selectedItem_ = Item{0, 0};
        textChange("", 0);
    } else {
        selected_ = tapped;
        // A copy of the slot's content, not a reference to it, so selected_ and selectedItem_ must
        // change together wherever either is set.
        selectedItem_ = slots_[static_cast<size_t>(tapped)];
        // The hint needs a circle that has absorbed nothing yet (id 1) and the cat's hint already
        // heard, with the beast not yet changed (hundreds digit 1). Otherwise the circle shows its
        // ordinary text.
        if (selectedItem_ == kCircle && digit(4, 100) == 1) {
            textChange(kCircleHintText, 0);
        } else {
            for (const ItemText& t : kItemTexts)
                if (t.item == selectedItem_) textChange(t.text, 0);
        }
    }
    itemView(-1, 0, 0);
}

void EscapeGame::itemUse() {
    // With nothing selected only the redraw below happens. The emptied slot is then free for an
    // item found later.
    if (selected_ >= 0 && selected_ < kSlots && selectedItem_.kind >= 0 && selectedItem_.id >= 0) {
        selectedItem_ = Item{0, 0};
        slots_[static_cast<size_t>(selected_)] = kEmpty;
        selected_ = kNoSlot;
    }
    itemView(-1, 0, 0);
}

// --- opening and countdown ---

void EscapeGame::openingScene() {
    // Each call plays one step and moves sequence_ on. Steps 0 to 4 show the message of the same
    // index and the next call starts the game. setDisp's timer makes the first call and taps make
    // the others; a tap leaves touches waiting, so each path has to end in touchReset or the
    // opening would stop there.
    const int step = sequence_++;
    eng::Node* kidnapper = getChildByTag(40);
    auto thenReset = [this] { return eng::CallFunc::create([this] { touchReset(); }); };
    switch (step) {
    case 0: {
        state_ = kOpening;
        if (eng::Ptr<eng::Sprite> k = eng::Sprite::create("esc/011.png")) {
            k->setPosition(QV::cp(20, 100));
            k->setScale(0);
            k->setOpacity(0);
            k->runAction(eng::Sequence::create(
                {eng::DelayTime::create(1),
                 eng::Spawn::create(
                     {eng::FadeIn::create(0.5f),
                      eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.5f, 0.7f))}),
                 thenReset()}));
            addChild(k.get(), 40, 40);
        } else {
            runAction(eng::Sequence::create({eng::DelayTime::create(1.5f), thenReset()}));
        }
        if (eng::Ptr<eng::Sprite> room = eng::Sprite::create("esc/012.png")) {
            room->setAnchorPoint({0, 0});
            room->setPosition(0, bottomHeight() - kRoomRaise);
            room->setOpacity(0);
            room->runAction(eng::Sequence::create({eng::DelayTime::create(1), eng::FadeIn::create(0.5f)}));
            addChild(room.get(), 41, 41);
        }
        textChange(kOpeningTexts[0], 1.5f);
        break;
    }
    case 1:
    case 2:
        // In 0.01 seconds the change is practically a cut: over the two steps the scale goes from
        // 0.7 to 1.19 and then to about 2.02.
        if (kidnapper)
            kidnapper->runAction(
                eng::Sequence::create({eng::Spawn::create({eng::ScaleBy::create(0.01f, 1.7f),
                                                           eng::MoveBy::create(0.01f, eng::Vec2(0, -50))}),
                                       thenReset()}));
        else
            touchReset();
        textChange(kOpeningTexts[step], 0);
        break;
    case 3:
        for (int tag : {40, 41})
            if (eng::Node* n = getChildByTag(tag)) n->runAction(eng::FadeOut::create(0.5f));
        textChange(kOpeningTexts[3], 0);
        runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), thenReset()}));
        break;
    case 4:
        textChange(kOpeningTexts[4], 0);
        runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), thenReset()}));
        break;
    default: {
        eng::Node* room = roomLayer();
        eng::Node* base = room ? room->getChildByTag(kViewPictureTag) : nullptr;
        textChange("", 0);
        // The tap that led here left touches waiting, so they are reopened before play begins.
        auto start = eng::CallFunc::create([this] {
            touchReset();
            goStart();
        });
        // Either way the game starts after one second, with or without a picture to brighten.
        if (base)
            base->runAction(
                eng::Sequence::create({eng::DelayTime::create(0.5f), eng::FadeTo::create(0.5f, 255), start}));
        else
            runAction(eng::Sequence::create({eng::DelayTime::create(1), start}));
        break;
    }
    }
}

void EscapeGame::goStart() {
    if (state_ != kOpening) return;
    state_ = kPlaying;
    // The opening leaves 6 here, but endingScene takes 0 as the sign that the ending has not
    // begun.
    sequence_ = 0;
    time_ = kTimeLimit;
    schedule(
        "time", [this](float) { timeView(); }, 1);
}

void EscapeGame::timeView() {
    // The heading is added on the first tick only and stays, while the clock's label is replaced
    // on each tick.
    const bool first = time_ == kTimeLimit;
    const float height = getContentSize().height;
    if (first)
        if (eng::Ptr<eng::LabelTTF> head =
                QV::MakeLabel("残り", 30, QV::cpT(150, height / 2 - 142), kLight, 1)) {
            head->setOpacity(0);
            head->runAction(eng::FadeIn::create(0.5f));
            addChild(head.get(), kTimeHeadTag, kTimeHeadTag);
        }
    removeChildByTag(kTimeTag);
    const int shown = time_ < 0 ? 0 : time_;
    char text[16];
    // 75 seconds show as 01:15. The minutes are cut to two digits, which keeps the text within its
    // buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", shown / 60 % 100, shown % 60);
    if (eng::Ptr<eng::LabelTTF> clock = QV::MakeLabel(text, 30, QV::cpT(250, height / 2 - 142), kLight, 1)) {
        if (first) {
            clock->setOpacity(0);
            clock->runAction(eng::FadeIn::create(0.5f));
        }
        addChild(clock.get(), kTimeTag, kTimeTag);
    }
    // The count drops after drawing, so time_ is one behind the clock on screen: once 00:01 is
    // shown it is already 0, and leaving through the door in that last second counts as running
    // out of time.
    if (time_ <= 0)
        endingScene();
    else
        --time_;
}

// --- ending ---

void EscapeGame::endingScene() {
    // Runs in two parts. With sequence_ at 0 it settles the outcome, darkens the room and starts
    // the pictures; the later call, made by the white flash, removes them and begins the end roll.
    // After an explosion only the second part runs, since shake goes straight to
    // endingSceneChange, which raises the counter.
    if (sequence_ == 0) {
        // The time is tested first, so an exit at 0 is still a time-out. Otherwise the exit was
        // touched in view 10, and the tens digit of room 1 is 2 if the figure behind the door has
        // appeared.
        if (time_ <= 0)
            state_ = kTimeOver;
        else
            state_ = digit(view_ / 10, 10) == 2 ? kEscapedSecret : kEscaped;
        unschedule("time");
        QVSM::stopBackgroundMusic();
        QVSM::playBackgroundMusic(kEndingMusic, kEndingMusicId);
        eng::Ptr<eng::Node> ending = eng::Node::create();
        const eng::Vec2 at = QV::cp(0, 180);
        ending->setPosition(at);
        addChild(ending.get(), kEndingTag, kEndingTag);
        eng::Ptr<eng::LayerColor> dark = eng::LayerColor::create({0, 0, 0, 0});
        // The dark layer is a child of the shifted ending node, so the shift is taken back to make
        // it start at the screen's own corner.
        dark->setPosition(-at.x, -at.y);
        dark->runAction(eng::FadeTo::create(0.5f, 100));
        ending->addChild(dark.get(), 89, 89);
        for (int side : {1, -1})
            if (eng::Ptr<eng::Sprite> frame = eng::Sprite::create("bat/002.png")) {
                frame->setPosition(9.0f * static_cast<float>(side), 221.0f * static_cast<float>(side));
                frame->setFlipY(side < 0);
                frame->setOpacity(0);
                frame->runAction(eng::FadeIn::create(1));
                ending->addChild(frame.get(), 91, 91);
            }
        endingSceneChange();
        return;
    }
    removeChildByTag(kEndingTag);
    QVSM::stopBackgroundMusic();
    QVSM::playBackgroundMusic(kPlayMusic, kPlayMusicId);
    if (eng::Ptr<eng::Sprite> roll = eng::Sprite::create("esc/097.png")) {
        roll->setPosition(QV::cp(0, 0));
        addChild(roll.get(), kEndingTag, kEndingTag);
    }
    endRoll();
}

void EscapeGame::endingSceneChange() {
    ++sequence_;
    eng::Node* ending = getChildByTag(kEndingTag);
    // Counts 1 to 6 show esc/091.png to esc/096.png. At 7, after an explosion or without the
    // ending node, control passes to the white flash below.
    if (sequence_ <= 6 && state_ != kExploded && ending) {
        char name[32];
        std::snprintf(name, sizeof name, "esc/09%d.png", sequence_);
        eng::Ptr<eng::Sprite> p = eng::Sprite::create(name);
        auto next = eng::CallFunc::create([this] { endingSceneChange(); });
        if (!p) {
            // A missing picture keeps its time on the screen.
            runAction(eng::Sequence::create({eng::DelayTime::create(4), next}));
            return;
        }
        p->setPosition(0, 0);
        p->setOpacity(0);
        // The next picture is called before this one fades out, so the two blend. Each picture
        // hands over 4 seconds after it began.
        p->runAction(eng::Sequence::create({eng::FadeIn::create(1), eng::DelayTime::create(3), next,
                                            eng::FadeOut::create(1), eng::RemoveSelf::create()}));
        ending->addChild(p.get(), kEndingTag, kEndingTag);
        return;
    }
    if (ending) {
        ending->stopAllActions();
        // Taken away after half a second, the moment the flash reaches full opacity.
        if (eng::Node* dark = ending->getChildByTag(89))
            dark->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::RemoveSelf::create()}));
    }
    eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 0});
    // endingScene is called while the white is fully opaque, a second and a half after it began,
    // so the pictures give way to the roll behind it.
    white->runAction(eng::Sequence::create({eng::FadeIn::create(0.5f), eng::DelayTime::create(1),
                                            eng::CallFunc::create([this] { endingScene(); }),
                                            eng::FadeOut::create(1), eng::RemoveSelf::create()}));
    addChild(white.get(), kFlashTag, kFlashTag);
}

void EscapeGame::endRoll() {
    // Rows not meant for this outcome are passed over without costing time, and endRollStep_ keeps
    // the place between timer calls. The last row is shown in each outcome, so the roll always
    // reaches it.
    const int steps = static_cast<int>(std::size(kRoll));
    while (endRollStep_ < steps && !shows(kRoll[endRollStep_], state_)) ++endRollStep_;
    if (endRollStep_ >= steps) return;
    const RollEntry& e = kRoll[endRollStep_];
    eng::Node* roll = getChildByTag(kEndingTag);
    const eng::Size size = getContentSize();
    const int step = endRollStep_++;
    eng::Ptr<eng::Node> entry;
    if (step == kRollPictureStep) {
        entry = eng::Node::create();
        for (const RollPicture& p : kRollPictures)
            if (eng::Ptr<eng::Sprite> s = eng::Sprite::create(p.file)) {
                s->setPosition(p.x, p.y);
                entry->addChild(s.get());
            }
        entry->setPosition(size.width / 2, -100);
        entry->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kRollSeconds, eng::Vec2(size.width / 2, size.height + 100)),
             eng::RemoveSelf::create()}));
    } else {
        const char* text = state_ == kEscapedSecret && e.secretText ? e.secretText : e.text;
        entry = QV::MakeLabel(text, 30, {size.width / 2, -50}, kLight, 1);
        if (entry) {
            std::vector<eng::Ptr<eng::FiniteTimeAction>> moves{
                eng::MoveTo::create(kRollSeconds, eng::Vec2(size.width / 2, size.height + 150))};
            if (step == kRollLastStep) moves.push_back(eng::CallFunc::create([this] { result(); }));
            moves.push_back(eng::RemoveSelf::create());
            entry->runAction(eng::Sequence::create(std::move(moves)));
        }
    }
    if (entry) {
        if (roll)
            roll->addChild(entry.get(), 91, 91);
        else
            addChild(entry.get(), 91, 91);
    }
    // The last row sets no timer for a next one. The result comes at the end of its label's own
    // move, or, when the label could not be made, after a wait of the same ten seconds.
    if (step == kRollLastStep) {
        if (!entry)
            runAction(eng::Sequence::create(
                {eng::DelayTime::create(kRollSeconds), eng::CallFunc::create([this] { result(); })}));
        return;
    }
    // After an explosion rows 4 to 10 are left out, so the kidnapper closes the cast list and gets
    // the one-second gap that the beast's row has in the other outcomes.
    const float delay = step == kRollCastOneStep && state_ == kExploded ? 1 : e.delay;
    runAction(
        eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this] { endRoll(); })}));
}

void EscapeGame::result() {
    const char* message = "\n\n残念ながら制限時間内に\n脱出できませんでした…。";
    // The stored setting follows the latest run: an escape writes kSettingEscaped, while a
    // time-out or an explosion writes kSettingEntered, even over an earlier escape. The whisper
    // and the secret outcome depend on this value in the next run.
    int setting = kSettingEntered;
    if (state_ == kExploded) {
        message = "\n\n鍋が爆発し、\n脱出に失敗しました…";
    } else if ((state_ == kEscaped || state_ == kEscapedSecret) && time_ > 0) {
        message = "\nおめでとうございます！ \n\nあなたは無事制限時間内に脱出し、\n幻獣と再会できました！";
        setting = kSettingEscaped;
    }
    setSetting(setting);
    AlertView::show(this, message, eng::weakCall(this, &EscapeGame::goEnd, nullptr));
}

void EscapeGame::goEnd(eng::Node*) {
    QVSM::stopBackgroundMusic();
    MinigamesScreens::goHub(kEndFade);
}
