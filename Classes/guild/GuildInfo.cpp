#include "guild/GuildInfo.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "guild/GuildLayer.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

// A news row; reused rows take the new text, age and icon.
class GuildInfoCell : public eng::TableViewCell {
  public:
    static eng::Ptr<GuildInfoCell> create() {
        eng::Ptr<GuildInfoCell> cell(new GuildInfoCell());
        if (eng::Ptr<eng::Sprite> plate = QVGuildLayers::picture("gld.005.png")) {
            plate->setPosition({320, 75});
            cell->addChild(plate.get());
        }
        cell->text_ = QV::MakeLabel("", 22, {190, 60}, QVGuildLayers::kGrey, 0);
        if (cell->text_) {
            cell->text_->setDimensions({410, 100});
            cell->addChild(cell->text_.get(), 2);
        }
        cell->age_ = QV::MakeLabel("", 22, {600, 45}, {140, 140, 140}, 2);
        if (cell->age_) cell->addChild(cell->age_.get(), 2);
        return cell;
    }
    void set(const QVGuildInfo& info) {
        if (text_) text_->setString(info.i);
        if (age_) age_->setString(QV::formatCs("%s前", QV::toTimeString(info.t)));
        if (icon_) icon_->removeFromParent();
        icon_ = QVGuildLayers::picture(GuildInfo::iconFor(info.tp));
        if (icon_) {
            icon_->setPosition({90, 80});
            addChild(icon_.get(), 1);
        }
    }
    const char* kindName() const override { return "GuildInfoCell"; }

  private:
    GuildInfoCell() = default;
    eng::Ptr<eng::LabelTTF> text_, age_;
    eng::Ptr<eng::Sprite> icon_;
};

} // namespace

eng::Ptr<GuildInfo> GuildInfo::create() {
    eng::Ptr<GuildInfo> layer(new GuildInfo());
    return layer->init() ? layer : nullptr;
}

const char* GuildInfo::iconFor(int tp) {
    switch (tp) {
    case 1: return "gld/100.png";
    case 5: return "gld/101.png";
    case 2: return "gld/102.png";
    default: return "gld/103.png";
    }
}

void GuildInfo::onEnter() {
    QVGuildLayers::onEnter();
    GuildLayer* owner = guildLayer.get();
    MainScene* h = hub();
    if (!owner || !h) return;
    QVRequest request(owner->guild ? "%s/guild/info" : "%s/guild/get");
    QVGuildLayers::post(this, h, std::move(request), &GuildInfo::compRequest);
}

bool GuildInfo::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("OK")) {
        dm->setUser(reply["usr"]);
        setGuild(reply["gld"]);
        setInfo(reply["lst"]);
        return true;
    }
    if (reply.is("INFO_OK")) {
        setInfo(reply["lst"]);
        return true;
    }
    if (reply.is("NG")) {
        dm->setUser(reply["usr"]);
        if (hub())
            Navigator::open(ScreenId::GuildLayer, {}, {.whileBusy = true, .sound = nullptr});
        return true;
    }
    return false;
}

void GuildInfo::setInfo(const eng::JsonValue& lst) {
    removeChildByTag(kTableTag);
    removeChildByTag(kEmptyTag);
    list_.clear();
    if (lst.isArray())
        for (size_t k = 0; k < lst.size(); ++k)
            if (eng::Ptr<QVGuildInfo> info = QVGuildInfo::create(lst[k])) list_.push_back(info);
    if (list_.empty()) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 36, QV::cp(0, 100), kGrey, 1))
            addChild(label.get(), 10, kEmptyTag);
        return;
    }
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, 774}, {0, 260})) {
        table->setDelegate(this);
        addChild(table.get(), 1, kTableTag);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> GuildInfo::tableCellAtIndex(eng::TableView* table, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= list_.size()) return nullptr;
    eng::Ptr<GuildInfoCell> cell;
    if (eng::Ptr<eng::TableViewCell> parked = table->dequeueCell())
        cell = eng::Ptr<GuildInfoCell>(dynamic_cast<GuildInfoCell*>(parked.get()));
    if (!cell) cell = GuildInfoCell::create();
    cell->set(*list_[static_cast<size_t>(idx)]);
    return cell;
}
