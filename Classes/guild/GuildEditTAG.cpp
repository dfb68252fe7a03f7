/*
 * Shows the tags from a property list and toggles one in the guild's three slots with each tap.
 * The slots live in the guild screen's record, not here: tapRow derives the new text from them,
 * the reply renews them there, and the table is then reloaded so that buildRow can mark the chosen
 * tags afresh. Whoever creates the popup must set guildScreen before it is entered, as the hub is
 * taken from it.
 */
#include "guild/GuildEditTAG.h"

#include <algorithm>
#include <charconv>

#include "core/ListCell.h"
#include "core/PlacePicture.h"
#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/Plist.h"
#include "guild/GuildLayer.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

namespace {

constexpr int kMarkTag = 4;

// The key is written as a text; an integer entry is taken as it is. Anything else is 0.
int keyOf(const eng::PlistValue& value) {
    if (value.type() == eng::PlistValue::Type::Integer) return value.asInt(0);
    const std::string_view text = value.asString();
    int key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    // The whole text must be a number: "12" gives 12, while "12a" stops before its end and gives
    // 0. A number too large for int also gives 0.
    return error == std::errc() && end == text.data() + text.size() ? key : 0;
}

} // namespace

eng::Ptr<GuildEditTAG> GuildEditTAG::create() {
    eng::Ptr<GuildEditTAG> popup(new GuildEditTAG());
    return popup->init() ? popup : nullptr;
}

// Walks the slots once and joins the keys without a separator. With slots 3, 0, 0 and key 5 the
// first free slot takes the key: "350". With 3, 5, 0 and key 5 the tapped key is left out: "30".
// With 3, 5, 7 and key 9 nothing is free, placed stays false and there is no text.
std::optional<std::string> GuildEditTAG::tagText(const std::array<int, 3>& slots, int key) {
    std::string text;
    bool placed = false;
    for (int slot : slots) {
        if (slot == key) {
            placed = true;
        } else if (slot != 0 || placed) {
            text += QV::toS(slot);
        } else {
            text += QV::toS(key);
            placed = true;
        }
    }
    if (!placed) return std::nullopt;
    return text;
}

void GuildEditTAG::onEnter() {
    if (GuildLayer* screen = guildScreen.get()) hubScene = eng::WeakPtr<MainScene>(screen->getHub());
    PopupView::onEnter();
}

void GuildEditTAG::onFirstEnter() {
    PopupView::onFirstEnter();
    GuildLayer* screen = guildScreen.get();
    // Without a hub, guild screen or guild record the popup stays without a list.
    if (!hubScene.get() || !screen || !screen->guild) return;
    scheduleOnce(
        "tags", [this](float) { setTagList(); }, kOpenSeconds);
}

void GuildEditTAG::onExit() {
    tagList.clear();
    PopupView::onExit();
}

void GuildEditTAG::setTagList() {
    tagList.clear();
    std::optional<eng::PlistValue> plist = eng::PlistValue::parseFile(kTagFile);
    // If the file cannot be parsed the list stays empty, and no table is added.
    if (plist)
        for (size_t k = 0; k < plist->size(); ++k) {
            const eng::PlistValue& row = (*plist)[k];
            Tag tag;
            tag.key = keyOf(row["key"]);
            tag.value = std::string(row["value"].asString());
            tagList.push_back(std::move(tag));
        }
    if (tagList.empty()) return;
    ListTable::Rows rows = ListTable::over(
        tagList, {510, 100}, [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "gld.012.png";
    ListTable::show(this, std::move(rows),
                    {.viewSize = {510, 700},
                     .position = QV::cp(-255, -350),
                     .depth = kContentDepth,
                     .tag = kContentTag,
                     .touchPriority = kTablePriority});
}

void GuildEditTAG::buildRow(eng::TableViewCell* cell, const Tag& tag) {
    GuildLayer* screen = guildScreen.get();
    // Worked out anew whenever a row is built, so a reload is enough to move the check marks.
    const bool chosen =
        screen && screen->guild &&
        std::find(screen->guild->t.begin(), screen->guild->t.end(), tag.key) != screen->guild->t.end();
    ListCell::addFrame(cell, "gld.012.png", {255, 50});
    if (auto text = QV::MakeLabel(tag.value, 22, {145, 33}, QVGuildLayers::kGrey, 0)) {
        text->setDimensions({365, 80});
        cell->addChild(text, 5);
    }
    // The picture number is the key plus 32: key 1 loads "gld.033.png".
    placePicture(cell, QV::formatCd("gld.0%d.png", tag.key + 32), {70, 50}, 2);
    if (chosen) placePicture(cell, "gld.013.png", {255, 50}, 4, kMarkTag);
}

void GuildEditTAG::tapRow(const Tag& entry) {
    GuildLayer* screen = guildScreen.get();
    if (QVGuildLayers::isBusy(hubScene.get()) || !screen || !screen->guild) return;
    std::optional<std::string> text = tagText(screen->guild->t, entry.key);
    // A fourth tag is ignored without a sound or a message.
    if (!text) return;
    QVSM::playEffect("SE009.caf");
    // The guild screen keeps the slots the next tap builds on, also once the chooser has closed;
    // the hub stays busy until then, so that no tap builds on the slots before this one.
    QVRequest request("%s/guild/chtag", "t=" + *text);
    request.applies([guild = eng::WeakPtr<GuildLayer>(screen)](QVReply& reply) {
        if (GuildLayer* s = guild.get(); s && reply.is("CHTAG_OK")) s->setGuild(reply["gld"]);
    });
    QVGuildLayers::post(this, hubScene.get(), std::move(request), &GuildEditTAG::compRequest);
}

// The reload shows the new marks only if the guild record has been renewed by then, which is the
// work of the applies step in tapRow.
bool GuildEditTAG::compRequest(QVReply& reply) {
    if (!reply.is("CHTAG_OK")) return false;
    // Closing, the chooser has no table any more.
    if (auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kContentTag))) table->reloadData();
    return true;
}

void GuildEditTAG::onClose() {
    QVSM::playEffect("SE010.caf");
    // Once the table is gone, a late reply finds no child under this tag and skips the reload.
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
