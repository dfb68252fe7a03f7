/*
 * Lets the player enter an amount, confirms it and invests it in the guild. checkInvest validates
 * and asks, setInvest validates again and posts, and compRequest stores the new user and guild
 * before rebuilding the page from them. The counter is both the source of the amount and the sign
 * that the page has been built.
 */
#include "guild/GuildInvest.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "guild/GuildLayer.h"
#include "hub/MainScene.h"

namespace {

constexpr eng::Color3B kValueColour{155, 61, 77};

// One letter of the level-up line: its x offset from the anchor point used in setLvup, and the
// delay handed to its animation.
struct Letter {
    const char* text;
    float x;
    float delay;
};
// Each delay is 0.1 longer than the one before, so the word appears from left to right.
constexpr Letter kLevelUp[] = {{"L", -260, 0.2f}, {"E", -180, 0.3f}, {"V", -100, 0.4f}, {"E", -20, 0.5f},
                               {"L", 60, 0.6f},   {"U", 150, 0.7f},  {"P", 230, 0.8f},  {"!", 290, 0.9f}};

// Without a user this gives 0, and isValidAmount then rejects every amount.
double money() {
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    return user ? user->m : 0;
}

} // namespace

eng::Ptr<GuildInvest> GuildInvest::create() {
    eng::Ptr<GuildInvest> layer(new GuildInvest());
    return layer->init() ? layer : nullptr;
}

// The comparison is strict, so the purse can never be emptied: with 500 held, 400 passes and 500
// does not. The upper limit is not tested here; it is only given to the counter.
bool GuildInvest::isValidAmount(int amount, double held) {
    return amount >= kMinAmount && amount < held;
}

void GuildInvest::onEnter() {
    // An existing counter means the page is already built, and a later entry then keeps it with
    // the amount typed so far. If no guild record was there the first time, the counter is still
    // null and the build is tried again.
    const bool first = !counter;
    QVGuildLayers::onEnter();
    if (first && guildLayer.get() && hub()) setInfo();
}

// Rebuilds everything from the current record, both on first entry and after an investment, so the
// level and sums are fresh and the counter starts over. The counter is cleared before the record
// is checked, which makes amount() return 0 when there is no guild.
void GuildInvest::setInfo() {
    removeAllChildren();
    counter = nullptr;
    QVGuild* guild = getGuild();
    if (!guild) return;
    if (auto panel = picture("gld.004.png")) {
        panel->setPosition(QV::cpT(0, 260));
        openPanel(panel.get());
        if (auto text = QV::MakeLabel("ギルドに投資する金額を入力してください。\n投資額が一定値に達すると自動"
                                      "的に\nギルドLvが上昇します。",
                                      26, {280, 75}, kGrey, 1)) {
            text->setDimensions({530, 140});
            panel->addChild(text.get());
        }
        addChild(panel.get(), 1);
    }
    counter = CounterObject::create(QV::cp(100, 130), 6);
    if (counter) {
        // Both limits are multiples of 100, in keeping with the two fixed zeros.
        counter->fixedZeros = 2;
        counter->unitType = 1;
        counter->minCount = kMinAmount;
        counter->maxCount = kMaxAmount;
        counter->touchPriority = -1;
        addChild(counter.get(), 10);
    }
    if (auto panel = picture("gld.028.png")) {
        panel->setPosition(QV::cp(0, 0));
        if (auto l = QV::MakeLabel(QV::toS(guild->l), 42, {60, 50}, {255, 255, 255}, 1))
            panel->addChild(l.get());
        if (auto l = QV::MakeLabel(QV::toMoney(guild->pe), 28, {570, 73}, kValueColour, 2))
            panel->addChild(l.get());
        if (auto l =
                QV::MakeLabel(QV::formatCs("%sqv", QV::toMoney(guild->pm)), 28, {570, 25}, kValueColour, 2))
            panel->addChild(l.get());
        addChild(panel.get(), 5);
    }
    if (auto button =
            SpriteMenuAtlas::create("sys.026.png", "sys.026_o.png", [this](eng::Node*) { checkInvest(); })) {
        button->setPosition(QV::cpB(0, -140));
        addChild(button.get(), 5);
    }
}

void GuildInvest::checkInvest() {
    if (isBusy(hub())) return;
    const int a = amount();
    if (!isValidAmount(a, money())) {
        AlertView::show(hub(), kMsgBadAmount);
        return;
    }
    AlertView::ask(hub(), QV::formatCs(kMsgAsk, QV::toMoney(a)), [self = eng::WeakPtr<GuildInvest>(this)] {
        if (GuildInvest* me = self.get()) me->setInvest();
    });
}

// Reads the counter and purse afresh, since either may have changed while the question was open.
// An amount that no longer fits is dropped without a message.
void GuildInvest::setInvest() {
    const int a = amount();
    if (isBusy(hub()) || !isValidAmount(a, money())) return;
    QVGuildLayers::post(this, hub(), QVRequest("%s/guild/invest", "m=" + QV::toS(a)),
                        &GuildInvest::compRequest);
}

bool GuildInvest::compRequest(QVReply& reply) {
    if (!reply.is("INVEST_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    // Must come before setInfo, which reads the level and sums from the guild record.
    setGuild(reply["gld"]);
    setInfo();
    QVSM::playEffect("SE022.caf");
    std::function<void()> onOk;
    // The letters wait for the alert's OK. Without a level rise the callback stays empty and OK
    // only closes the alert.
    if (reply["lvup"].asInt(0) == 1)
        onOk = [self = eng::WeakPtr<GuildInvest>(this)] {
            if (GuildInvest* me = self.get()) me->setLvup();
        };
    AlertView::show(hub(), kMsgDone, std::move(onOk));
    return true;
}

void GuildInvest::setLvup() {
    if (eng::Ptr<eng::LayerColor> flash = eng::LayerColor::create({255, 255, 255, 0})) {
        // The layer starts fully transparent, turns white in 0.2 seconds, fades in 0.1 and then
        // removes itself. The first letter's delay of 0.2 matches the moment the fade-out starts.
        flash->runAction(eng::Sequence::create(
            {eng::FadeIn::create(0.2f), eng::FadeOut::create(0.1f), eng::RemoveSelf::create()}));
        addChild(flash.get(), 100);
    }
    for (const Letter& letter : kLevelUp)
        if (auto l = QV::levelupFont(letter.text, QV::cpB(letter.x, 100), letter.delay))
            addChild(l.get(), 120);
}
