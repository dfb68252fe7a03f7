/*
 * Fetches the guild's news and shows it as a table, or a label when there is none. The request is
 * chosen on entry by whether the guild screen already holds a record, and compRequest passes the
 * reply's parts to setGuild and setInfo. guildLayer must be set before the page enters, or nothing
 * is requested.
 */
#include "guild/GuildInfo.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "guild/GuildLayer.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

eng::Ptr<GuildInfo> GuildInfo::create() {
    eng::Ptr<GuildInfo> layer(new GuildInfo());
    return layer->init() ? layer : nullptr;
}

// Kinds 1, 5 and 2 have their own pictures; any other value, including an unknown one, shares
// 103.png.
const char* GuildInfo::iconFor(int tp) {
    switch (tp) {
    case 1:
        return "gld/100.png";
    case 5:
        return "gld/101.png";
    case 2:
        return "gld/102.png";
    default:
        return "gld/103.png";
    }
}

void GuildInfo::onEnter() {
    QVGuildLayers::onEnter();
    GuildLayer* owner = guildLayer.get();
    MainScene* h = hub();
    if (!owner || !h) return;
    // With no record yet, the request is the one whose OK reply also brings the user and the
    // guild, from which the menu strip is filled. GuildLayer::onExit drops the record, so this
    // happens again after the screen is re-entered.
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
    // The whole guild screen is opened anew, since its strip and sub-screens were built for a
    // player with a guild.
    if (reply.is("NG")) {
        dm->setUser(reply["usr"]);
        if (hub()) Navigator::open(ScreenId::GuildLayer, {}, {.whileBusy = true, .sound = nullptr});
        return true;
    }
    return false;
}

// Can run repeatedly: the old table or label is removed by tag first, so nothing stacks up, and
// the table goes before the list it was built from is cleared.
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
    ListTable::Rows rows = ListTable::over(
        list_, {640, 150}, [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); });
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, 774}, .position = {0, 260}, .depth = 1, .tag = kTableTag});
}

void GuildInfo::buildRow(eng::TableViewCell* cell, const QVGuildInfo& info) {
    if (eng::Ptr<eng::Sprite> plate = QVGuildLayers::picture("gld.005.png")) {
        plate->setPosition({320, 75});
        cell->addChild(plate);
    }
    if (eng::Ptr<eng::LabelTTF> text = QV::MakeLabel(info.i, 22, {190, 60}, QVGuildLayers::kGrey, 0)) {
        text->setDimensions({410, 100});
        cell->addChild(text, 2);
    }
    // The time is turned into text first and then gets the suffix for "ago".
    if (eng::Ptr<eng::LabelTTF> age =
            QV::MakeLabel(QV::formatCs("%s前", QV::toTimeString(info.t)), 22, {600, 45}, {140, 140, 140}, 2))
        cell->addChild(age, 2);
    if (eng::Ptr<eng::Sprite> icon = QVGuildLayers::picture(iconFor(info.tp))) {
        icon->setPosition({90, 80});
        cell->addChild(icon, 1);
    }
}
