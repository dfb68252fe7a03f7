/*
 * Runs the end of a raid as a timed presentation followed by two ways out. Entering the screen
 * plays the win or loss animation and asks the server for the result; the reply drives
 * setResult_v2, which adds up a running start time and hands it to the methods that draw money and
 * participants. Both exits stay shut until setResultFinish sets finished_, and busy_ then lets one
 * run at a time. A re-order goes from the coin check through the iris to a request and ends in a
 * new scene. The battle is held weakly, so its users test it for null.
 */
#include "raid/EnemyResult.h"

#include "core/AlertView.h"
#include "core/BeastExpPanel.h"
#include "core/CountUpLabelBMF.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenuD.h"
#include "core/SpriteMenu_v3.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"
#include "eng/LayerColor.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyLayer.h"
#include "shared/RaidActions.h"
#include "shared/RaidIris.h"
#include "widgets/BeastFlash.h"

namespace {

// The counter is started under this key in onFirstEnter and stopped under it in onExit.
constexpr const char* kCoinKey = "result-coins";
constexpr const char* kFont = "tantalumOutline.fnt";
using eng::EaseKind;

constexpr auto ease = &RaidActions::eased;

// Seconds after the reply.
constexpr float kStartWithDrops = 3.0f;
constexpr float kStartWithout = 2.5f;
constexpr float kDropsHeader = 2.5f;
constexpr float kFirstTile = 2.75f;
// An increment, not a moment: tile k pops up at 2.75 + 0.1 * k, so the sixth one (k = 5) starts at
// 3.25 s.
constexpr float kTileStep = 0.1f;
// Added to the running time instead of counted from the reply, like the other times below. With
// drops and a reward the participants' header comes at 3.0 + 0.75 = 3.75 s.
constexpr float kAfterReward = 0.75f;
constexpr eng::Size kButtonFallback{300, 90}; // the buttons' hit size when their picture is missing
constexpr float kAfterActsHeader = 0.25f;
constexpr float kActStep = 0.1f;
// This value and the next say how long the buttons wait once the participants start to appear. The
// last participant in the list picks one of them, see showActs.
constexpr float kOtherPlayersE = 0.75f;
constexpr float kOwnBeastsE = 2.75f;
constexpr float kFinishAfterButtons = 0.1f;
constexpr int kTilesPerRow = 4;
constexpr float kTileGap = 30;

eng::Ptr<eng::FiniteTimeAction> wait(float seconds) {
    return eng::DelayTime::create(seconds);
}

// The action keeps the pointer and not a copy of the text, so `name` must outlive it; the callers
// pass string literals.
eng::Ptr<eng::FiniteTimeAction> sound(const char* name) {
    return eng::CallFunc::create([name] { QVSM::playEffect(name); });
}

// A picture shown transparent, fading in over 0.2 s after `delay`.
void fadeInLater(eng::Node* node, float delay, float fade = 0.2f) {
    node->setOpacity(0);
    node->runAction(eng::Sequence::create({wait(delay), eng::FadeIn::create(fade)}));
}

// A drop element with a kind and an id becomes a tile.
bool isTile(const eng::JsonValue& e) {
    // -1 stands for a missing field, so an element needs both fields to count; one with a kind but
    // no id is left out.
    return e.getInt("t", -1) != -1 && e.getInt("i", -1) != -1;
}

} // namespace

// refreshMark_ links two callbacks here: using a coin item sets it, a finished refresh clears it,
// and reorderC passes it to the next check.
EnemyResult::EnemyResult()
    // The result is no hub screen: its coin requests take no busy flag and show no overlay.
    : coinCheck_(this, RaidCoinCheck::Caller{.text = kMsgReorder,
                                             .action = [this] { reorder(); },
                                             .startSound = nullptr,
                                             .recheck = [this] { reorderC(); },
                                             .useNgIsMismatch = true,
                                             .hubRequests = false,
                                             .depth = kDialogDepth,
                                             .tag = kDialogTag,
                                             .onItemUsed = [this] { refreshMark_ = true; },
                                             .onRefreshed = [this] { refreshMark_ = false; }}) {}

eng::Ptr<EnemyResult> EnemyResult::create() {
    return eng::initialized(new EnemyResult());
}

void EnemyResult::onEnter() {
    Layer::onEnter();
    // onExit gives the registration up, so a later entry must take it again. The test avoids a
    // second one when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(0, true);
}

void EnemyResult::onFirstEnter() {
    registerTouch(0, true); // ahead of what the build adds, as on later entries
    QVDM::sharedDM()->lvupSound = false;
    QVSM::stopBackgroundMusic();
    schedule(
        kCoinKey, [this](float) { coinObserver(); }, 1.0f);
    // setBattle has to run before the screen first enters: without a battle neither the animation
    // nor the request starts, and finished_ stays 0.
    if (!battle_.get()) return;
    showOutcome();
    getResult();
}

void EnemyResult::onExit() {
    unschedule(kCoinKey);
    unregisterTouch();
    Layer::onExit();
}

void EnemyResult::showOutcome() {
    EnemyBattle* battle = battle_.get();
    if (!battle) return;
    const QVRoom* room = battle->room();
    const bool war = room && room->isGuildWar();
    // Without a room the battle is presented as lost, because both flags need one.
    const bool won = room && room->s == 3;

    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 0});
    // Stops at 224 of 255, so the battle stays faintly visible behind the result.
    dim->runAction(eng::FadeTo::create(0.5f, 224));
    addChild(dim, 1);

    // The same id is looked up among two sets of pictures, and a guild war takes the beasts' one.
    // Without a picture the rest of the outcome still plays.
    eng::Ptr<eng::Sprite> enemy = war ? QV::spriteMob(battle->enemyId()) : QV::spriteEnemy(battle->enemyId());
    if (enemy) {
        enemy->setPosition(QV::cpT(0, 130));
        enemy->setScale(0);
        const char* sound = won ? "SE005.caf" : "SE006.caf";
        std::vector<eng::Ptr<eng::FiniteTimeAction>> steps{
            eng::DelayTime::create(0.5f), eng::CallFunc::create([sound] { QVSM::playEffect(sound); }),
            ease(EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1))};
        // A beaten enemy leaves the screen: it is full size at 0.8 s, starts to shrink at 2.4,
        // rests at 0.7 scale from 2.7 to 2.9 and is squeezed thin and faded out by 3.0. After a
        // loss the steps end at full size and it stays.
        if (won) {
            steps.push_back(eng::DelayTime::create(1.6f));
            steps.push_back(ease(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 0.7f)));
            steps.push_back(eng::DelayTime::create(0.2f));
            steps.push_back(
                eng::Spawn::create({eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, 0, 1.5f)}));
        }
        enemy->runAction(eng::Sequence::create(std::move(steps)));
        if (eng::Ptr<eng::Sprite> flash =
                BeastFlash::create(enemy.get(), enemy->getPosition(), {.delay = 0.5f, .rise = 0.01f}))
            addChild(flash, 31);
        addChild(enemy, 30);
    }

    if (won) {
        const int log = battle->logLength();
        struct Banner {
            const char* file;
            float x, delay;
        };
        // The two tests on `log` are opposites, so one side gets its special picture and the other
        // gets 120. A log of 2 gives 122 on the left and 120 on the right; a log of 3 gives 120
        // and 121.
        const Banner banners[] = {{log < 3 ? "bat/122.png" : "bat/120.png", -120, 1.3f},
                                  {log > 2 ? "bat/121.png" : "bat/120.png", 120, 1.8f}};
        for (const Banner& b : banners) {
            eng::Ptr<eng::Sprite> banner = eng::Sprite::create(b.file);
            if (!banner) continue;
            banner->setPosition(QV::cpT(b.x, 340));
            banner->setOpacity(0);
            banner->setScale(2.5f);
            banner->runAction(eng::Sequence::create(
                {eng::DelayTime::create(b.delay),
                 eng::Spawn::create({eng::FadeIn::create(0.3f), eng::RotateBy::create(0.3f, 360),
                                     eng::ScaleTo::create(0.3f, 0.6f)}),
                 ease(EaseKind::BounceIn, eng::ScaleTo::create(0.2f, 0.8f))}));
            addChild(banner, 50);
        }
        // The delays match the ends of the banners' spins: 1.3 + 0.3 = 1.6 s on the left and 1.8 +
        // 0.3 = 2.1 s on the right. Changing a banner's delay means changing its partner here.
        for (const auto& [x, delay] : {std::pair{-120.0f, 1.6f}, std::pair{120.0f, 2.1f}}) {
            const float px = x;
            runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this, px] {
                                                 if (eng::Ptr<SmokeObject> puffs = SmokeObject::create(
                                                         QV::cpT(px, 250), 8, 0.03f, {250, 150})) {
                                                     puffs->imageFile = "sys/100.png"; // sparkles, not smoke
                                                     addChild(puffs, 45);
                                                 }
                                             })}));
        }
    } else {
        struct Banner {
            const char* file;
            float x, delay;
            eng::Vec2 move;
        };
        // Both banners drift inwards and down while they fade in: -140 + 20 and 140 - 20 end at
        // -120 and 120, and the height goes from 370 to 320.
        const Banner banners[] = {{"bat/123.png", -140, 1.3f, {20, -50}},
                                  {"bat/124.png", 140, 1.6f, {-20, -50}}};
        for (const Banner& b : banners) {
            eng::Ptr<eng::Sprite> banner = eng::Sprite::create(b.file);
            if (!banner) continue;
            banner->setPosition(QV::cpT(b.x, 370));
            banner->setOpacity(0);
            banner->runAction(eng::Sequence::create(
                {eng::DelayTime::create(b.delay),
                 eng::Spawn::create({eng::FadeIn::create(0.6f), eng::MoveBy::create(0.6f, b.move),
                                     eng::ScaleTo::create(0.6f, 0.8f)})}));
            addChild(banner, 50);
        }
    }
    // These tags belong to the battle's own children, not to this screen's buttons with the same
    // numbers. The loop walks a copy of the child list, and each match removes itself after its
    // half-second fade.
    for (int tag : {1000, 101, 100, 80})
        for (eng::Node* child : std::vector<eng::Node*>(battle->getChildren()))
            if (child->getTag() == tag)
                child->runAction(
                    eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
}

// Also the retry that compRequest offers after a failure, so it must stay repeatable: it changes
// nothing on the screen and just sends the request again.
void EnemyResult::getResult() {
    QVRequest request("%s/enemy/result_v2");
    request.withoutHubBusy().overlay(QVRequest::Overlay::None).ownFailures();
    QVHttp::request(this, std::move(request), [this](QVReply& reply) { return compRequest(reply); });
}

bool EnemyResult::compRequest(QVReply& reply) {
    // Every failure offers the request again.
    if (!QVHttp::expectOrRetry(this, reply, "RES_OK", eng::weakCall(this, &EnemyResult::getResult)))
        return true;
    // The whole reply goes to the shared data before the presentation, so this also happens when
    // "res" is missing.
    QVDM::sharedDM()->setBattleGains(reply.root());
    const eng::JsonValue res = reply["res"];
    if (res.isObject()) {
        setResult_v2(res);
        return true;
    }
    // Without "res" there is nothing to present, but the way back must stay open: the screen
    // swallows every touch.
    if (eng::Ptr<SpriteMenu_v3> back = addButton("戻る", &EnemyResult::finishResult, kBackTag, 0, 0))
        back_ = back.get();
    // Needed here because no timed sequence will call it: while finished_ is 0, finishResult
    // ignores the back button.
    setResultFinish();
    return true;
}

void EnemyResult::setResult_v2(const eng::JsonValue& res) {
    const eng::JsonValue drops = res["drop"];
    bool anyDrop = false;
    // A looser test than isTile: one non-empty object is enough for the items' header and the
    // later start, even if no element turns out to be a tile.
    for (size_t k = 0, n = drops.isArray() ? drops.size() : 0; k < n && !anyDrop; ++k)
        anyDrop = drops[k].isObject() && drops[k].size() > 0;
    float d = kStartWithout;
    if (anyDrop) {
        d = kStartWithDrops;
        showDrops(drops);
    }

    const int userId = res.getInt("user_id", -1);
    EnemyBattle* battle = battle_.get();
    int own = 0;
    // Counts how many of the battle's participants belong to this player; showReward needs the
    // number to tell a total from a single payment.
    if (battle)
        for (const eng::Ptr<QVAct>& act : battle->acts()) own += static_cast<int>(act->x) == userId;

    // The time moves on only if there is a reward, so a result without money leaves no pause
    // before the participants.
    if (showReward(res.getInt("reward", 0), own, d)) d += kAfterReward;

    if (eng::Ptr<eng::Sprite> header = eng::Sprite::create("res/002.png")) {
        header->setPosition(QV::cpB(0, -40));
        fadeInLater(header.get(), d);
        addChild(header, kPictureDepth);
    }
    d += kAfterActsHeader;
    const float e = showActs(res, d);

    const QVRoom* room = battle ? battle->room() : nullptr;
    const bool owner = room && room->ow;
    // d + e is the moment the participants are done. With drops, a reward and an own beast last, d
    // is 3.0 + 0.75 + 0.25 = 4.0 and e is 2.75, so the buttons come at 6.75 s. The owner gets two
    // buttons side by side; anyone else gets the back button in the middle.
    if (eng::Ptr<SpriteMenu_v3> back =
            addButton("戻る", &EnemyResult::finishResult, kBackTag, owner ? -140 : 0, d + e)) {
        if (owner) back->setBaseColor(kBackBesideColour);
        back_ = back.get();
    }
    if (owner)
        if (eng::Ptr<SpriteMenu_v3> again =
                addButton("再受注", &EnemyResult::reorderC, kReorderTag, 140, d + e))
            reorder_ = again.get();
    // Unlocks the exits 0.1 s after the buttons start to fade in, at 6.85 s in the example above;
    // taps before that reach the handlers but are ignored.
    runAction(
        eng::Sequence::create({wait(d + e + kFinishAfterButtons),
                               eng::CallFunc::create(eng::weakCall(this, &EnemyResult::setResultFinish))}));
}

// Draws the tiles in two passes: the first places them from x = 0 and books the new item counts,
// the second shifts each row once the number of tiles is known.
int EnemyResult::showDrops(const eng::JsonValue& drops) {
    if (eng::Ptr<eng::Sprite> header = eng::Sprite::create("res/001.png")) {
        header->setPosition(QV::cpB(0, 370));
        fadeInLater(header.get(), kDropsHeader);
        addChild(header, kPictureDepth);
    }
    QVDM* dm = QVDM::sharedDM();
    std::vector<eng::Ptr<eng::Sprite>> tiles;
    eng::Size frame;
    int k = 0;
    for (size_t index = 0, n = drops.size(); index < n; ++index) {
        const eng::JsonValue e = drops[index];
        if (!isTile(e)) continue; // skipped, and takes no tile number
        const int kind = e.getInt("t", -1), id = e.getInt("i", -1);
        eng::Ptr<eng::Sprite> tile = eng::Sprite::create("itm/002.png");
        if (tile) {
            frame = tile->getContentSize();
            // Columns come from k % 4 and rows from the integer quotient k / 4, so k = 5 lands in
            // the second column of the second row.
            tile->setPosition(
                QV::cpB((frame.width + kTileGap) * static_cast<float>(k % kTilesPerRow),
                        270 - (frame.height + kTileGap) * static_cast<float>(k / kTilesPerRow)));
            tile->setScale(0);
            tile->runAction(eng::Sequence::create({wait(kFirstTile + kTileStep * static_cast<float>(k)),
                                                   sound("SE022.caf"), eng::ScaleTo::create(0.1f, 1.15f),
                                                   eng::ScaleTo::create(0.05f, 1)}));
            if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(kind, id)) {
                icon->setPosition(frame.width / 2, frame.height / 2);
                tile->addChild(icon, 5);
            }
            if (eng::Ptr<eng::Sprite> badge =
                    eng::Sprite::create("res/010." + std::to_string(kind) + ".png")) {
                badge->setPosition(10, 100);
                tile->addChild(badge, 10);
            }
            addChild(tile, kPictureDepth, kFirstTileTag + k);
            tiles.push_back(tile);
        }
        // The held count of what was won; a drop without one changes nothing held (an absent
        // count would read as 0 and drop the item from its list).
        if (e.has("c")) dm->setItemCount(e);
        // Advances even if the tile's picture was missing, so the later tiles keep their places,
        // tags and start times.
        ++k;
    }
    // Each row of four is centred on the screen.
    const int count = static_cast<int>(tiles.size());
    // Example with three tiles of width 100 in a row: the pitch is 130, the spread 260, and a
    // shift of 130 turns 0, 130, 260 into -130, 0, 130. A single tile has a spread of 0 and stays
    // in the middle.
    for (int j = 0; j < count; ++j) {
        const int rowStart = j / kTilesPerRow * kTilesPerRow;
        const int inRow = std::min(kTilesPerRow, count - rowStart);
        const int spread = static_cast<int>((frame.width + kTileGap) * static_cast<float>(inRow - 1));
        eng::Sprite* tile = tiles[static_cast<size_t>(j)].get();
        tile->setPositionX(tile->getPositionX() - static_cast<float>(spread / 2));
    }
    return count;
}

// True means that the reward takes up time in the sequence, which depends on the amount and not on
// whether the pictures could be made.
bool EnemyResult::showReward(int reward, int own, float d) {
    if (reward <= 0) return false;
    const EnemyBattle* battle = battle_.get();
    const QVRoom* room = battle ? battle->room() : nullptr;
    // The player brought several beasts into a shared raid: the money is their total.
    const bool shared = room && room->pm == 4 && room->pc != own && own > 1;
    // The total needs an extra line, so the block starts 10 higher: header, TOTAL and money at
    // 145, 115 and 85, against header and money at 135 and 105.
    const float y0 = shared ? 145.0f : 135.0f;
    if (eng::Ptr<eng::Sprite> header = eng::Sprite::create("res/003.png")) {
        header->setPosition(QV::cpB(0, y0));
        fadeInLater(header.get(), d);
        addChild(header, kPictureDepth);
    }
    if (shared)
        if (eng::Ptr<eng::LabelBMFont> total = eng::LabelBMFont::create("TOTAL", kFont)) {
            total->setScale(0.25f);
            total->setAnchorPoint({0.5f, 1});
            total->setPosition(QV::cpB(0, y0 - 30));
            fadeInLater(total.get(), d);
            addChild(total, kTotalDepth);
        }
    eng::Ptr<CountUpLabelBMF> money =
        CountUpLabelBMF::create("%sqv", CountUpValue::kMoney, kFont, 0, static_cast<float>(reward), 0.6f,
                                QV::cpB(0, y0 - (shared ? 60.0f : 30.0f)));
    if (money) {
        money->setScale(19.0f / 48);
        money->setAnchorPoint({0.5f, 1});
        money->setOpacity(0);
        // The counter's own action calls back into it, so the step holds it weakly; a strong
        // pointer would make the label and its action keep each other alive.
        eng::WeakPtr<CountUpLabelBMF> counter(money.get());
        money->runAction(eng::Sequence::create(
            {wait(d + 0.5f), eng::Spawn::create({eng::FadeIn::create(0.1f), eng::CallFunc::create([counter] {
                                                     if (CountUpLabelBMF* c = counter.get()) c->start();
                                                 })}),
             sound("SE050.caf")}));
        addChild(money, kPictureDepth);
    }
    return true;
}

// Builds one button per participant and, for the player's own beasts, also writes the new beast
// record to the shared data. Without a battle or participants it returns 0, so the exits follow
// directly.
float EnemyResult::showActs(const eng::JsonValue& res, float d) {
    EnemyBattle* battle = battle_.get();
    if (!battle) return 0;
    const int userId = res.getInt("user_id", -1);
    const eng::JsonValue mobs = res["mobs"];
    QVDM* dm = QVDM::sharedDM();
    float e = 0;
    const auto& acts = battle->acts();
    for (size_t j = 0; j < acts.size(); ++j) {
        const QVAct& act = *acts[j];
        const int tag = kFirstActTag + static_cast<int>(j);
        eng::Ptr<SpriteMenuD> button = SpriteMenuD::create("emy.026.png", "emy.026.png", this, kActPriority);
        const bool own = static_cast<int>(act.x) == userId;
        // Overwritten in each round, so the last participant decides, whoever came before. It is
        // set ahead of the picture test so that a missing picture doesn't alter the timing.
        e = own ? kOwnBeastsE : kOtherPlayersE;
        if (!button) continue;
        const eng::Size s = button->getContentSize();
        const float x = s.width / 2 - 1;
        // Slots are 149 apart, which puts four participants at -224, -75, 74 and 223, about evenly
        // around the middle.
        button->setPosition(QV::cpB(149 * static_cast<float>(j) - 224, -230));
        button->setVisible(false);
        button->setEnable(false);
        eng::WeakPtr<SpriteMenuD> weak(button.get());
        // Participant j stays hidden and disabled until its turn at d + 0.1 * j, and takes touches
        // once its 0.1 s turn-in is over.
        button->runAction(
            eng::Sequence::create({wait(d + kActStep * static_cast<float>(j)), eng::Show::create(),
                                   eng::OrbitTurn::create(0.1f, -90, 90), eng::CallFunc::create([weak] {
                                       if (SpriteMenuD* b = weak.get()) b->setEnableTrue();
                                   })}));
        addChild(button, kPictureDepth, tag);
        if (eng::Ptr<eng::Sprite> icon = QV::spriteMobI(act.mi)) {
            icon->setPosition(x, 126);
            button->addChild(icon, 5);
        }

        // An own beast's element of "mobs", and its party record as it was before the battle.
        eng::JsonValue gain;
        // The search runs for own beasts alone; for others the bound is 0 and `gain` stays
        // missing. A match needs the beast's "x" in the reply to equal the participant's mp, and
        // the first one ends the loop.
        for (size_t k = 0, n = own && mobs.isArray() ? mobs.size() : 0; k < n && gain.isMissing(); ++k)
            if (const eng::JsonValue m = mobs[k]; m["mob"].isObject() && m["mob"].getInt("x", -1) == act.mp)
                gain = m;
        const eng::Ptr<QVMob> before = gain.isMissing() ? nullptr : dm->getMobWithPrio(act.mp);
        if (!before) {
            // Another player's beast, or an own one the reply or the party does not know: its level.
            if (eng::Ptr<eng::LabelTTF> level =
                    QV::MakeLabelD("Lv" + std::to_string(act.ml), 26, {x, 40}, eng::colors::kWhite, 1))
                button->addChild(level, 5);
            continue;
        }
        const eng::JsonValue mob = gain["mob"];
        if (gain.getInt("exp_up", 0) != 0)
            if (eng::Ptr<eng::Sprite> mark = eng::Sprite::create("res/050.png")) {
                mark->setPosition(x + 45, s.height + 40);
                fadeInLater(mark.get(), d + 0.75f, 0.1f);
                button->addChild(mark, 4);
            }
        // Must run before setMob below: the panel starts from the level, rebirth and experience
        // held before the battle. If the reply has no level, act.ml serves as both ends and no
        // level-up is shown.
        BeastExpPanel::fill(button.get(), {.level = before->l,
                                           .rebirth = before->r,
                                           .xp = before->xp,
                                           .fromLevel = act.ml,
                                           .toLevel = mob.getInt("l", act.ml),
                                           .gained = gain.getInt("exp", 0),
                                           .gainFontSize = 26,
                                           .delay = d});
        dm->setMob(mob);
    }
    return e;
}

// Makes an exit button that is live at once when `after` is 0, or hidden and disabled until that
// many seconds have passed. Returns null if no button could be made, so callers test before they
// store it.
eng::Ptr<SpriteMenu_v3> EnemyResult::addButton(const char* text, void (EnemyResult::*go)(eng::Node*), int tag,
                                               float x, float after) {
    // Without its picture a button still takes its touches: the result swallows every other one.
    eng::Ptr<SpriteMenu_v3> button = SpriteMenu_v3::createOrBlank("sys/300.png", kButtonFallback, this, go);
    if (!button) return nullptr;
    button->setBaseColor(kButtonColour);
    const eng::Size size = button->getContentSize();
    if (eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(text, 32, {size.width / 2, size.height / 2}, {255, 255, 255}, 1))
        button->addChild(label);
    // Lets the label fade together with the button; otherwise the text would stand there while the
    // button is still transparent.
    button->setCascadeOpacityEnabled(true);
    button->setTouchPriority(kButtonPriority);
    button->setPosition(QV::cpB(x, -410));
    if (after > 0) {
        button->setEnable(false);
        button->setOpacity(0);
        eng::WeakPtr<SpriteMenu_v3> weak(button.get());
        button->runAction(eng::Sequence::create(
            {wait(after), eng::Spawn::create({eng::FadeIn::create(0.1f), eng::CallFunc::create([this, weak] {
                                                  setButtonEnableTrue(weak.get());
                                              })})}));
    }
    addChild(button, kPictureDepth, tag);
    return button;
}

// The weak pointer of the delayed step may have run empty by then; the cast turns null or another
// kind of node into null, and nothing happens.
void EnemyResult::setButtonEnableTrue(eng::Node* button) {
    if (auto* b = dynamic_cast<SpriteMenu_v3*>(button)) b->setEnable(true);
}

void EnemyResult::playEffect(eng::Node*, void* data) {
    if (data) QVSM::playEffect(static_cast<const char*>(data));
}

// The tag carries the participant's index: tag 102 is index 2. The range test matters because the
// index goes straight into the battle's list, and the battle itself may be gone.
void EnemyResult::menuSelected(SpriteMenuD*, int tag) {
    const EnemyBattle* battle = battle_.get();
    const int index = tag - kFirstActTag;
    if (!battle || index < 0 || static_cast<size_t>(index) >= battle->acts().size()) return;
    QVSM::playEffect("SE009.caf");
    const QVAct& act = *battle->acts()[static_cast<size_t>(index)];
    if (eng::Ptr<eng::Node> profile = Navigator::create(
            ScreenId::OtherLayer,
            OtherLayerArgs{.otherId = static_cast<int>(act.x), .searchId = {}, .ownProfile = false}))
        addChild(profile, kProfileDepth);
}

void EnemyResult::setResultFinish() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    const QVUser* user = QVDM::sharedDM()->user.get();
    // Asks at most once per stored settings: the flag must still be 0 and the user's g above 5, so
    // 5 doesn't ask and 6 does.
    if (settings.getIntegerForKey(kReviewKey, 0) == 0 && user && user->g > 5) {
        // Stored and flushed before the dialog opens, so closing the app while it is up doesn't
        // bring the question back.
        settings.setIntegerForKey(kReviewKey, 1);
        settings.flush();
        AlertView::ask(this, kMsgReview, [weak = eng::WeakPtr<EnemyResult>(this)] {
            if (EnemyResult* r = weak.get()) r->startPushReview();
        });
    }
    finished_ = 1;
}

void EnemyResult::startPushReview(eng::Node*) {
    QVGC::openAppReview();
}

void EnemyResult::finishResult(eng::Node*) {
    // isBusy also covers a coin check that is waiting, so the player can't leave in the middle of
    // one.
    if (finished_ != 1 || isBusy()) return;
    // Set before the iris starts, so a second tap during the wipe is dropped by the test above.
    setWait(true);
    QVSM::playEffect("SE008.caf");
    RaidIris::close(this, kIrisDepth, false, eng::weakCall(this, &EnemyResult::goBack));
}

// Also runs as the coin check's recheck callback, so it tests everything again: the battle, its
// room or the ownership may be gone since the button was made.
void EnemyResult::reorderC(eng::Node*) {
    const EnemyBattle* battle = battle_.get();
    const QVRoom* room = battle ? battle->room() : nullptr;
    if (finished_ != 1 || isBusy() || !room || !room->ow) return;
    // After a coin item was used here, the coins come from the server first.
    coinCheck_.check(refreshMark_);
}

void EnemyResult::reorder() {
    // Tests busy_ alone and not isBusy(): this is the coin check's own action, and a check still
    // reported as waiting must not block it.
    if (busy_) return;
    // Busy from here on: the back button must not start a second wipe while the re-order is out.
    setWait(true);
    eng::Ptr<eng::ClippingNode> iris =
        RaidIris::close(this, kIrisDepth, false, eng::weakCall(this, &EnemyResult::reorderPost));
    iris_ = iris.get();
}

// Does nothing if the iris is already gone, so the failure paths can call it without asking first.
void EnemyResult::closeIris() {
    if (eng::Node* iris = iris_.get()) iris->removeFromParent();
    iris_ = nullptr;
}

void EnemyResult::reorderPost() {
    const EnemyBattle* battle = battle_.get();
    const QVRoom* room = battle ? battle->room() : nullptr;
    // The battle may have gone during the wipe. Nothing is sent then, and the iris and the busy
    // flag are undone so that the screen can be used again.
    if (!room) {
        closeIris();
        setWait(false);
        return;
    }
    // The id goes out as an unsigned 32-bit number: an x of -1 would be sent as 4294967295, not
    // with a minus sign.
    QVRequest request("%s/enemy/reorder", "i=" + std::to_string(static_cast<unsigned>(room->x)));
    // A failure's dialog goes under the iris's depth: the iris goes so that the screen works again.
    request.withoutHubBusy().overlay(QVRequest::Overlay::None).onFailed([this] {
        closeIris();
        setWait(false);
    });
    QVHttp::request(this, std::move(request), [this](QVReply& reply) { return compReorderRequest(reply); });
}

bool EnemyResult::compReorderRequest(QVReply& reply) {
    // Released for every outcome first; the successful path takes it again just before the scene
    // changes.
    setWait(false);
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("REORDER_OK")) {
        QVSM::playEffect("SE022.caf");
        // The beast from the reply is stored before getMobWithPrio below looks one up, so that the
        // lookup works on the updated records.
        dm->setMob(reply["mob"]);
        eng::Ptr<EnemyEntry> entry = EnemyEntry::create();
        if (!entry) return true;
        entry->setRoom(reply["rom"]);
        entry->setActs(reply["act"]);
        if (const QVRoom* room = entry->room()) entry->setRoomId(room->x);
        if (const QVAct* first = entry->actAt(0))
            if (eng::Ptr<QVMob> beast = dm->getMobWithPrio(first->mp)) dm->mob = beast;
        eng::Ptr<eng::Scene> hub = MainScene::scene(entry.get());
        if (!hub) return true;
        // The coins of the reply are taken over either way: through the new hub when it is found
        // by its tag, otherwise straight into the shared data.
        if (auto* main = dynamic_cast<MainScene*>(hub->getChildByTag(QVHub::kHubTag)))
            main->setCoinIcon(reply.root());
        else
            dm->setCoins(reply.root());
        // The screen is leaving: nothing more may start on it.
        setWait(true);
        eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, hub));
        return true;
    }
    if (reply.is("REORDER_NG")) {
        // The iris is left in place here, since the dialog's answer leads to goBack and this
        // screen is not needed again.
        if (eng::Ptr<AlertView> alert =
                AlertView::show(this, kMsgReorderNg, eng::weakCall(this, &EnemyResult::goBack), kDialogDepth))
            alert->setTag(kDialogTag);
        return true;
    }
    // Reached with any other status: the iris is taken away so the screen is usable, and false
    // hands the reply back as not dealt with.
    closeIris();
    return false;
}

// Runs once a second; the interval is brought up to date before the coins are counted.
void EnemyResult::coinObserver() {
    setCoinInterval();
    QVDM::sharedDM()->countCoins();
}

void EnemyResult::setCoinInterval() {
    QVDM::sharedDM()->updateCoinInterval();
}

// Reached from the iris of the back button and from the dialog of a refused re-order. It builds a
// fresh lobby inside a new hub scene and does not return to an earlier one.
void EnemyResult::goBack() {
    eng::Ptr<EnemyLayer> lobby = EnemyLayer::create();
    eng::Ptr<eng::Scene> hub = MainScene::scene(lobby.get());
    if (!hub) return;
    if (auto* main = dynamic_cast<MainScene*>(hub->getChildByTag(QVHub::kHubTag)))
        main->setTitleText(kLobbyTitle);
    eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, hub));
}

void EnemyResult::setBattle(EnemyBattle* battle) {
    // Held weakly: the result doesn't keep the battle alive, which is why its methods fetch and
    // test the pointer anew each time.
    battle_ = battle;
}
