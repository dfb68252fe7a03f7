#include "guild/GuildLayer.h"

#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/QV.h"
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

namespace {

constexpr eng::Color3B kGreyTint{166, 166, 166};
constexpr int kPublicRaidOn = 2;
constexpr float kBandHeight = 260; // the strip's band: touches there reach nothing below

// One cell of the strip: the tinted picture, its label and, for the raid entry, the badge.
class GuildMenuCell : public eng::TableViewCell {
  public:
    static eng::Ptr<GuildMenuCell> create() {
        eng::Ptr<GuildMenuCell> cell(new GuildMenuCell());
        cell->picture_ = eng::Sprite::create("gld/111.png");
        if (cell->picture_) {
            cell->picture_->setPosition({100, 90});
            cell->addChild(cell->picture_.get());
        }
        cell->label_ = QV::MakeLabel("", 26, {100, 90}, {255, 255, 255}, 1);
        if (cell->label_) cell->addChild(cell->label_.get(), 1);
        return cell;
    }
    void setEntry(const QVGuildMenu& entry) {
        entry_ = &entry;
        if (label_) label_->setString(entry.label);
        if (!picture_) return;
        picture_->removeAllChildren();
        picture_->setColor(QVGuildMenu::getColor(entry.group));
        if (entry.eventFlag == 0) picture_->setColor(kGreyTint);
        if (entry.eventFlag == 1)
            if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName("shp.090.png")) {
                badge->setPosition({50, 90});
                badge->setScale(0.8f);
                picture_->addChild(badge.get());
            }
    }
    void setPressed(bool pressed) {
        if (picture_) picture_->setTexture(pressed ? "gld/111_o.png" : "gld/111.png");
    }
    const char* kindName() const override { return "GuildMenuCell"; }

  private:
    GuildMenuCell() = default;
    const QVGuildMenu* entry_ = nullptr;
    eng::Ptr<eng::Sprite> picture_;
    eng::Ptr<eng::LabelTTF> label_;
};

} // namespace

eng::Ptr<GuildLayer> GuildLayer::create() {
    return eng::initialized(new GuildLayer());
}

bool GuildLayer::init() {
    if (!QVMainLayers::init()) return false;
    setLayerID(kGuildId);
    setTitle("ギルド");
    return true;
}

eng::Node* GuildLayer::getParent() const { return getHub(); }

void GuildLayer::onEnter() {
    QVMainLayers::onEnter();
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    registerTouch(kTouchPriority, true);
    if (!built_) build();
}

void GuildLayer::build() {
    built_ = true;
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    if (!user || user->gx == 0) {
        if (eng::Ptr<GuildPickup> pickup = GuildPickup::create()) changeLayer(pickup.get());
        return;
    }
    menuList.clear();
    if (eng::Ptr<eng::Sprite> back = eng::Sprite::createWithSpriteFrameName("gld.002.png")) {
        back->setPosition({320, 180});
        addChild(back.get(), kStripBackgroundDepth);
    }
    strip_ = eng::TableView::create(this, {640, kCellSize});
    if (strip_) {
        strip_->setDirection(eng::ScrollView::Direction::Horizontal);
        strip_->setPosition({0, 100});
        strip_->setDelegate(this);
        strip_->setTouchPriority(kStripPriority);
        addChild(strip_.get(), kStripTag, kStripTag);
        strip_->reloadData();
    }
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
    guild = nullptr;
    menuList.clear();
    if (strip_) strip_->reloadData();
    QVMainLayers::onExit();
}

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
    menuList = QVGuildMenu::forPower(guild->pw, obj.getInt("ev", 0));
    if (strip_) strip_->reloadData();
}

eng::Ptr<eng::TableViewCell> GuildLayer::tableCellAtIndex(eng::TableView* table, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= menuList.size()) return nullptr;
    eng::Ptr<GuildMenuCell> cell;
    if (eng::Ptr<eng::TableViewCell> parked = table->dequeueCell()) cell = eng::Ptr<GuildMenuCell>(dynamic_cast<GuildMenuCell*>(parked.get()));
    if (!cell) cell = GuildMenuCell::create();
    cell->setEntry(*menuList[static_cast<size_t>(idx)]);
    return cell;
}

void GuildLayer::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GuildMenuCell*>(cell)) c->setPressed(true);
}

void GuildLayer::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GuildMenuCell*>(cell)) c->setPressed(false);
}

void GuildLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (multiTouch) {
        multiTouch = false;
        return;
    }
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || static_cast<size_t>(idx) >= menuList.size()) return;
    const QVGuildMenu& entry = *menuList[static_cast<size_t>(idx)];
    if (QVGuildLayers::isBusy(getHub()) || entry.eventFlag == 0 || entry.menuId == menuId) return;
    menuId = entry.menuId;
    QVSM::playEffect("SE008.caf");
    openMenu(entry.menuId);
}

void GuildLayer::openMenu(int id) {
    eng::Ptr<QVGuildLayers> sub;
    switch (id) {
    case QVGuildMenu::kNews:
    case QVGuildMenu::kNewsAgain: sub = GuildInfo::create(); break;
    case QVGuildMenu::kHome:
        if (eng::Ptr<GuildHome> home = GuildHome::create()) {
            home->mode = GuildHome::kOwnGuild;
            sub = home;
        }
        break;
    case QVGuildMenu::kMembers: sub = GuildMember::create(); break;
    case QVGuildMenu::kInvest: sub = GuildInvest::create(); break;
    case QVGuildMenu::kProfile: sub = GuildEditPRF::create(); break;
    case QVGuildMenu::kTags: showEditTag(); return;
    case QVGuildMenu::kPublicRaid: goPublicRaid(); return;
    case QVGuildMenu::kEquip: sub = GuildEquip::create(); break;
    case QVGuildMenu::kTrade: sub = GuildTrade::create(); break;
    case QVGuildMenu::kShop: sub = GuildShop::create(); break;
    case QVGuildMenu::kWar: sub = GvgTop::create(); break;
    case QVGuildMenu::kRaid: sub = GBossTopLayer::create(); break;
    default: return;
    }
    if (sub) changeLayer(sub.get());
}

void GuildLayer::changeLayer(const eng::Ptr<QVGuildLayers>& sub) {
    if (!sub) return;
    sub->guildLayer = eng::WeakPtr<GuildLayer>(this);
    QVGuildLayers::slidePage(this, sub);
}

void GuildLayer::showEditTag() {
    MainScene* hub = getHub();
    if (!hub) return;
    eng::Ptr<GuildEditTAG> popup = GuildEditTAG::create();
    if (!popup) return;
    popup->guildScreen = eng::WeakPtr<GuildLayer>(this);
    hub->addChild(popup.get(), QVGuildLayers::kDetailDepth);
}

void GuildLayer::goPublicRaid() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    const bool on = settings.getIntegerForKey(kPublicRaidKey, 0) == kPublicRaidOn;
    QVGuildLayers::alert(getHub(), on ? kMsgPublicRaidOff : kMsgPublicRaidOn);
    settings.setIntegerForKey(kPublicRaidKey, on ? 0 : kPublicRaidOn);
    settings.flush();
}
