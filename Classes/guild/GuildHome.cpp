/*
 * Builds one guild's page inside a vertical scroll view and runs the player's join, withdraw and
 * leave requests from its single button. The opener sets mode, and guildId or guild, before adding
 * the page, because entering decides at once whether a record is at hand or must be fetched. A
 * button tap runs through a check method that asks a question, then a go method that posts, and
 * every reply lands in compRequest. Successful changes show an alert whose OK opens a new guild
 * screen, so the page never updates its own button afterwards.
 */
#include "guild/GuildHome.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/UserDefault.h"
#include "guild/GuildLayer.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

constexpr float kContentHeight = 1100;
// Distance between tag slots on the panel: slot 0 is at x 190, slot 1 at 295, slot 2 at 400.
constexpr float kTagStep = 105;

// Where the scroll view sits in one mode, how much of the content it shows, and its touch
// priority. The last value is the y inside the content from which setGuild measures the rows
// downwards.
struct ModeLayout {
    eng::Vec2 position;
    float height;
    int priority;
    float top;
};
// Indexed directly by mode, so the rows must stay in the order kFromSearch, kFromProfile,
// kOwnGuild.
constexpr ModeLayout kLayouts[] = {
    {{0, 100}, 824, -111, 990},   // from the search
    {{0, -140}, 498, -140, 1050}, // inside a profile
    {{0, 260}, 774, -111, 990},   // the own guild
};

// Stores 0, the value GuildLayer::goPublicRaid also writes for off, and flushes it at once.
// compRequest calls it after a join request and after a real leave, but not after a withdrawal.
void markNoRaidPublic() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey(GuildLayer::kPublicRaidKey, 0);
    settings.flush();
}

} // namespace

eng::Ptr<GuildHome> GuildHome::create() {
    eng::Ptr<GuildHome> layer(new GuildHome());
    return layer->init() ? layer : nullptr;
}

// A record already set wins, then the one from getGuild(), and guildId is fetched only when both
// are missing. Without a hub nothing is built, even from a record that was handed in.
void GuildHome::onEnter() {
    QVGuildLayers::onEnter();
    if (!hub()) return;
    if (guild) {
        setGuild();
    } else if (QVGuild* own = getGuild()) {
        guild = eng::Ptr<QVGuild>(own);
        setGuild();
    } else if (guildId != 0) {
        post(QVRequest("%s/guild/data", "i=" + QV::toS(guildId)));
    }
}

void GuildHome::post(QVRequest request) {
    QVGuildLayers::post(this, hub(), std::move(request), &GuildHome::compRequest);
}

void GuildHome::setGuild() {
    // DATA_OK and every later entry come through here too; the flag keeps them from adding a
    // second scroll view over the first.
    if (!guild || built_) return;
    built_ = true;
    // A mode outside 0 to 2 falls back to the search layout instead of reading past the table.
    const ModeLayout& layout = kLayouts[mode >= 0 && mode <= 2 ? mode : 0];
    const float c = layout.top;
    scroll_ = eng::ScrollView::create({640, layout.height});
    if (!scroll_) return;
    scroll_->setDirection(eng::ScrollView::Direction::Vertical);
    scroll_->setContentSize({640, kContentHeight});
    scroll_->setPosition(layout.position);
    scroll_->setTouchPriority(layout.priority);
    // Starts the view at the top of the content, since offset 0 would show its lower end. In
    // search mode this is 824 - 1100 = -276.
    scroll_->setContentOffset({0, layout.height - kContentHeight});
    addChild(scroll_.get(), 0);
    eng::Node* box = scroll_->getContainer();

    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(guild->n, 30, {630, c}, kGrey, 2))
        box->addChild(name.get(), 2);
    if (eng::Ptr<eng::Sprite> mark = picture("gld/003.png")) {
        mark->setPosition({420, c});
        box->addChild(mark.get(), 1);
    }
    if (eng::Ptr<eng::Sprite> panel = picture("gld.007.png")) {
        panel->setPosition({317, c - 170});
        box->addChild(panel.get(), 1);
        if (auto l = QV::MakeLabel(QV::toS(guild->l), 42, {115, 145}, {255, 255, 255}, 1))
            panel->addChild(l.get());
        if (auto l = QV::MakeLabel(QV::toS(guild->m), 38, {560, 170}, kGrey, 1)) panel->addChild(l.get());
        if (auto l = QV::MakeLabel(QV::toS(guild->mm), 26, {600, 135}, kGrey, 1)) panel->addChild(l.get());
        if (auto l = QV::MakeLabel(guild->on, 30, {120, 65}, kGrey, 0)) panel->addChild(l.get());
        // The slot comes from the index, so an unset tag leaves a gap and the later ones keep
        // their place. With t = {3, 0, 5}, gld.035.png goes to x 190 and gld.037.png to x 400.
        for (size_t k = 0; k < guild->t.size(); ++k) {
            if (guild->t[k] <= 0) continue;
            if (eng::Ptr<eng::Sprite> tag = picture(QV::formatCd("gld.0%d.png", guild->t[k] + 32))) {
                tag->setAnchorPoint({0, 0});
                tag->setPosition({190 + kTagStep * static_cast<float>(k), 150});
                panel->addChild(tag.get());
            }
        }
    }
    eng::Ptr<eng::Sprite> profile = picture("prf.006.png");
    if (profile) {
        profile->setPosition({320, c - 330});
        box->addChild(profile.get(), 1);
        if (auto text = QV::MakeLabel(guild->p, 30, {195, -30}, {30, 30, 30}, 0)) {
            text->setDimensions({560, 420});
            // Anchored at its top edge, so the text box hangs down from just below the picture's
            // lower edge.
            text->setAnchorPoint({0.5f, 1});
            profile->addChild(text.get());
        }
    }
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    eng::Ptr<SpriteMenuAtlas> button;
    // Someone who already has a guild, or a request pending, gets a button only on the own guild's
    // page; on any other page the build ends here without one.
    if (user && user->gx != 0) {
        if (mode != kOwnGuild) return;
        // The power in the record picks the question, but both buttons end in goLeave and send the
        // same request.
        button = guild->pw == QVGuildMenu::kApplicant
                     ? SpriteMenuAtlas::create("gld.044.png", "gld.044_o.png",
                                               [this](eng::Node*) { checkCancel(); })
                     : SpriteMenuAtlas::create("gld.009.png", "gld.009_o.png",
                                               [this](eng::Node*) { checkLeave(); });
        if (button) button->setPosition({320, c - 890});
    } else {
        // Makes room for the join button above the profile. With c = 990 the picture moves from y
        // 660 down to 540 and the button takes y 630.
        if (profile) profile->setPosition({320, c - 450});
        // Inside a profile the scroll view uses priority -140, so the button gets its own value
        // next to it instead of the default.
        button = SpriteMenuAtlas::create(
            "gld.008.png", "gld.008_o.png", [this](eng::Node*) { checkRequest(); },
            mode == kFromProfile ? -141 : SpriteMenuAtlas::kDefaultPriority);
        if (button) button->setPosition({320, c - 360});
    }
    if (button) box->addChild(button.get(), 10, kButtonTag);
}

// Needs guildId even when the page was built from a record handed in, because the request names
// the guild by that id alone.
void GuildHome::checkRequest() {
    if (isBusy(hub()) || guildId == 0) return;
    // The alert is given to the hub and may outlast this page, so the callback holds a weak
    // pointer and does nothing once the page is gone.
    AlertView::ask(hub(), kMsgAskRequest, [self = eng::WeakPtr<GuildHome>(this)] {
        if (GuildHome* me = self.get()) me->goRequest();
    });
}

void GuildHome::checkCancel() {
    if (isBusy(hub())) return;
    AlertView::ask(hub(), kMsgAskCancel, [self = eng::WeakPtr<GuildHome>(this)] {
        if (GuildHome* me = self.get()) me->goLeave();
    });
}

void GuildHome::checkLeave() {
    if (isBusy(hub())) return;
    AlertView::ask(hub(), kMsgAskLeave, [self = eng::WeakPtr<GuildHome>(this)] {
        // The power is read when the question is answered. A master gets a second question about
        // appointing administrators first; everyone else goes straight to the request.
        GuildHome* me = self.get();
        if (!me) return;
        if (me->guild && me->guild->pw == QVGuildMenu::kMaster)
            me->checkLeave2();
        else
            me->goLeave();
    });
}

void GuildHome::checkLeave2() {
    if (isBusy(hub())) return;
    AlertView::ask(hub(), kMsgAskMasterLeave, [self = eng::WeakPtr<GuildHome>(this)] {
        if (GuildHome* me = self.get()) me->goLeave();
    });
}

// Repeats the checks of checkRequest, because the hub may have become busy while the question was
// open.
void GuildHome::goRequest() {
    if (isBusy(hub()) || guildId == 0) return;
    post(QVRequest("%s/guild/req", "i=" + QV::toS(guildId)));
}

// Serves both leaving and withdrawing. The request carries no hint of which it is, so compRequest
// works that out from the record.
void GuildHome::goLeave() {
    if (isBusy(hub())) return;
    post(QVRequest("%s/guild/leave"));
}

void GuildHome::goGuild() {
    if (hub()) Navigator::open(ScreenId::GuildLayer, {}, {.whileBusy = true, .sound = nullptr});
}

// Returns true for each status handled here and false for the rest, leaving those to the caller.
// The two statuses for running events only show a message and leave the user data alone.
bool GuildHome::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* h = hub();
    eng::WeakPtr<GuildHome> self(this);
    auto thenGuild = [self] {
        if (GuildHome* me = self.get()) me->goGuild();
    };
    if (reply.is("DATA_OK")) {
        dm->setUser(reply["usr"]);
        // A reply without a usable guild object leaves the page empty but still counts as handled.
        if (eng::Ptr<QVGuild> record = QVGuild::create(reply["gld"])) {
            guild = record;
            setGuild();
        }
    } else if (reply.is("REQ_OK")) {
        dm->setUser(reply["usr"]);
        markNoRaidPublic();
        AlertView::show(h, kMsgRequested, thenGuild);
    } else if (reply.is("REQ_NG")) {
        dm->setUser(reply["usr"]);
        AlertView::show(h, kMsgWithin72Hours);
    } else if (reply.is("LEAVE_OK")) {
        dm->setUser(reply["usr"]);
        // The reply does not replace this page's record, so pw still holds the power from before
        // the request. Without a record the reply is treated as a real leave.
        const bool withdrawn = guild && guild->pw == QVGuildMenu::kApplicant;
        if (!withdrawn) markNoRaidPublic();
        AlertView::show(h, withdrawn ? kMsgWithdrawn : kMsgLeft, thenGuild);
    } else if (reply.is("NOW_GVG")) {
        AlertView::show(h, kMsgNowWar);
    } else if (reply.is("NOW_GB")) {
        AlertView::show(h, kMsgNowRaid);
    } else {
        return false;
    }
    return true;
}
