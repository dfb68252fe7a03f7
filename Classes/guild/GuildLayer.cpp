/*
 * Frames the guild sub-screens: it holds the guild record, builds the menu strip from it and
 * slides the chosen page in. The strip starts empty; the first page asks the server, and the
 * reply's guild object reaches setGuild, which fills the menu. Taps on cells go through tapCell's
 * guards to openMenu and from there to changeLayer or a popup. Leaving the screen drops the
 * record, the menu and the picture sheet.
 */
#include "guild/GuildLayer.h"

#include "core/AlertView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "eng/SpriteFrameCache.h"
#include "eng/UserDefault.h"
#include "guild/GBossTopLayer.h"
#include "guild/GuildEditPRF.h"
#include "guild/GuildEditTAG.h"
#include "guild/GuildEquip.h"
#include "guild/GuildHome.h"
#include "guild/GuildInfo.h"
#include "guild/GuildInvest.h"
#include "guild/GuildMember.h"
#include "guild/GuildPickup.h"
#include "guild/GuildShop.h"
#include "guild/GuildTrade.h"
#include "guild/GvgTop.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGreyTint{166, 166, 166};
// The stored value for on; off is 0. Any other stored number also counts as off.
constexpr int kPublicRaidOn = 2;
constexpr float kBandHeight = 260; // the strip's band: touches there reach nothing below
constexpr const char* kCellPicture = "gld/111.png";

} // namespace

eng::Ptr<GuildLayer> GuildLayer::create() {
    return eng::initialized(new GuildLayer());
}

GuildLayer::GuildLayer() : QVMainLayers(kGuildId, "ギルド") {}

eng::Node* GuildLayer::getParent() const {
    return getHub();
}

// The sheet is loaded before the entry, so that the first entry's build finds its pictures.
void GuildLayer::onEnter() {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    QVMainLayers::onEnter();
    // The first entry registers inside onFirstEnter. onExit unregisters, so later entries do it
    // here, and the check prevents a second registration.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void GuildLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    // A player without a guild gets no strip at all, so strip_ stays null and every use of it has
    // to be checked.
    if (!user || user->gx == 0) {
        if (eng::Ptr<GuildPickup> pickup = GuildPickup::create()) changeLayer(pickup.get());
        return;
    }
    menuList.clear();
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::createWithSpriteFrameName("gld.002.png")) {
        back->setPosition({320, 180});
        addChild(back.get(), kStripBackgroundDepth);
    }
    // menuList is still empty here, so the table has no cells until setGuild fills the list and
    // reloads it.
    ListTable::Rows cells = ListTable::over(
        menuList, {kCellSize, kCellSize},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildCell(cell, *row); },
        [this](const auto& entry, int) { tapCell(*entry); });
    cells.pressedFrame = kCellPicture;
    strip_ = ListTable::create(std::move(cells), {640, kCellSize}, {0, 100});
    if (strip_) {
        strip_->setDirection(eng::ScrollView::Direction::Horizontal);
        strip_->setTouchPriority(kStripPriority);
        addChild(strip_, kStripTag, kStripTag);
        strip_->reloadData();
    }
    // Only the war id is honoured as a start mode; anything else is replaced by the news, whose
    // request also fetches the guild record.
    if (menuId == QVGuildMenu::kWar) {
        openMenu(QVGuildMenu::kWar);
        return;
    }
    menuId = QVGuildMenu::kNews;
    openMenu(QVGuildMenu::kNews);
}

void GuildLayer::onExit() {
    unregisterTouch();
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    // With the record gone, GuildInfo will ask for the full guild data next time instead of the
    // news alone.
    guild = nullptr;
    menuList.clear();
    // Reloaded after the list is cleared, so no cells remain for entries that are gone.
    if (strip_) strip_->reloadData();
    QVMainLayers::onExit();
}

// Claims first-finger touches in the strip's band so that the page below does not get them: (320,
// 200) is kept, (320, 261) passes through. A further finger is not claimed but sets multiTouch,
// which tapCell uses up. Without a guild there is no strip, and touches pass.
bool GuildLayer::onTouchBegan(eng::Touch& touch) {
    if (touch.getID() != 0) {
        multiTouch = true;
        return false;
    }
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    if (!user || user->gx <= 0) return false;
    const eng::Vec2 p = touch.getLocation();
    return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= kBandHeight;
}

void GuildLayer::setGuild(const eng::JsonValue& obj) {
    eng::Ptr<QVGuild> record = QVGuild::create(obj);
    if (!record) return;
    guild = record;
    // The menu depends on both the member's power and the event value, with a missing "ev" read as
    // 0. The strip is reloaded only after the new list is in place.
    menuList = QVGuildMenu::forPower(guild->pw, obj.getInt("ev", 0));
    if (strip_) strip_->reloadData();
}

// The tinted picture (the cell's frame), its label and, for the raid entry, the badge.
void GuildLayer::buildCell(eng::TableViewCell* cell, const QVGuildMenu& entry) {
    if (eng::Ptr<eng::Sprite> picture = eng::Sprite::create(kCellPicture)) {
        picture->setPosition({100, 90});
        // Flag 0 greys the cell, and tapCell ignores it; flag 1 keeps the group's colour and adds
        // the badge; other values show the colour alone.
        picture->setColor(entry.eventFlag == 0 ? kGreyTint : QVGuildMenu::getColor(entry.group));
        if (entry.eventFlag == 1)
            if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName("shp.090.png")) {
                badge->setPosition({50, 90});
                badge->setScale(0.8f);
                picture->addChild(badge);
            }
        cell->addChild(picture, 0, ListCell::kFrameTag);
    }
    if (auto label = QV::MakeLabel(entry.label, 26, {100, 90}, {255, 255, 255}, 1)) cell->addChild(label, 1);
}

void GuildLayer::tapCell(const QVGuildMenu& entry) {
    // A second finger spoils exactly one tap: the flag is cleared here and the next tap works
    // again.
    if (multiTouch) {
        multiTouch = false;
        return;
    }
    // A tap on the entry already chosen does nothing, so the page shown is not slid out and built
    // again.
    if (QVGuildLayers::isBusy(getHub()) || entry.eventFlag == 0 || entry.menuId == menuId) return;
    menuId = entry.menuId;
    QVSM::playEffect("SE008.caf");
    openMenu(entry.menuId);
}

// Does not touch menuId, so a caller that wants the choice remembered sets it first, as tapCell
// and onFirstEnter do. Tags and the public-raid switch return early because they have no page to
// slide in. An unknown id, or a page that could not be created, leaves the current one in place.
void GuildLayer::openMenu(int id) {
    eng::Ptr<QVGuildLayers> sub;
    switch (id) {
    case QVGuildMenu::kNews:
    case QVGuildMenu::kNewsAgain:
        sub = GuildInfo::create();
        break;
    case QVGuildMenu::kHome:
        if (eng::Ptr<GuildHome> home = GuildHome::create()) {
            // Set before the page is added, because GuildHome reads the mode while building its
            // layout and button.
            home->mode = GuildHome::kOwnGuild;
            sub = home;
        }
        break;
    case QVGuildMenu::kMembers:
        sub = GuildMember::create();
        break;
    case QVGuildMenu::kInvest:
        sub = GuildInvest::create();
        break;
    case QVGuildMenu::kProfile:
        sub = GuildEditPRF::create();
        break;
    case QVGuildMenu::kTags:
        showEditTag();
        return;
    case QVGuildMenu::kPublicRaid:
        goPublicRaid();
        return;
    case QVGuildMenu::kEquip:
        sub = GuildEquip::create();
        break;
    case QVGuildMenu::kTrade:
        sub = GuildTrade::create();
        break;
    case QVGuildMenu::kShop:
        sub = GuildShop::create();
        break;
    case QVGuildMenu::kWar:
        sub = GvgTop::create();
        break;
    case QVGuildMenu::kRaid:
        sub = GBossTopLayer::create();
        break;
    default:
        return;
    }
    if (sub) changeLayer(sub.get());
}

void GuildLayer::changeLayer(const eng::Ptr<QVGuildLayers>& sub) {
    if (!sub) return;
    // Must precede the slide: pages such as GuildInfo and GuildInvest look for their guild screen
    // on entry and stay empty without it.
    sub->guildLayer = eng::WeakPtr<GuildLayer>(this);
    QVGuildLayers::slidePage(this, sub);
}

void GuildLayer::showEditTag() {
    MainScene* hub = getHub();
    if (!hub) return;
    eng::Ptr<GuildEditTAG> popup = GuildEditTAG::create();
    if (!popup) return;
    // The popup is the hub's child, not this screen's, so it gets only a weak pointer and does not
    // keep the screen alive.
    popup->guildScreen = eng::WeakPtr<GuildLayer>(this);
    hub->addChild(popup.get(), MainScene::kDetailDepth);
}

// The message names the state being switched to, not the one found. With nothing stored the first
// call announces on and stores 2; the next announces off and stores 0.
void GuildLayer::goPublicRaid() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    const bool on = settings.getIntegerForKey(kPublicRaidKey, 0) == kPublicRaidOn;
    AlertView::show(getHub(), on ? kMsgPublicRaidOff : kMsgPublicRaidOn);
    settings.setIntegerForKey(kPublicRaidKey, on ? 0 : kPublicRaidOn);
    settings.flush();
}
