#include "guild/GuildEditTAG.h"

#include <algorithm>
#include <charconv>

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/Plist.h"
#include "guild/GuildLayer.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"

namespace {

constexpr int kPlateTag = 1;
constexpr int kMarkTag = 4;

// The key is written as a text; an integer entry is taken as it is. Anything else is 0.
int keyOf(const eng::PlistValue& value) {
    if (value.type() == eng::PlistValue::Type::Integer) return value.asInt(0);
    const std::string_view text = value.asString();
    int key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    return error == std::errc() && end == text.data() + text.size() ? key : 0;
}

// A tag row; a reused row takes the new picture and text and its mark again by the rule.
class GuildTagCell : public eng::TableViewCell {
  public:
    static eng::Ptr<GuildTagCell> create() {
        eng::Ptr<GuildTagCell> cell(new GuildTagCell());
        cell->plate_ = QVGuildLayers::picture("gld.012.png");
        if (cell->plate_) {
            cell->plate_->setPosition({255, 50});
            cell->addChild(cell->plate_.get(), 0, kPlateTag);
        }
        cell->text_ = QV::MakeLabel("", 22, {145, 33}, QVGuildLayers::kGrey, 0);
        if (cell->text_) {
            cell->text_->setDimensions({365, 80});
            cell->addChild(cell->text_.get(), 5, 3);
        }
        return cell;
    }
    void set(const GuildEditTAG::Tag& tag, bool chosen) {
        if (text_) text_->setString(tag.value);
        removeChildByTag(2);
        removeChildByTag(kMarkTag);
        if (auto picture = QVGuildLayers::picture(QV::formatCd("gld.0%d.png", tag.key + 32))) {
            picture->setPosition({70, 50});
            addChild(picture.get(), 2, 2);
        }
        if (chosen)
            if (auto mark = QVGuildLayers::picture("gld.013.png")) {
                mark->setPosition({255, 50});
                addChild(mark.get(), 4, kMarkTag);
            }
    }
    void setPressed(bool pressed) {
        if (plate_) plate_->setSpriteFrame(pressed ? "gld.012_o.png" : "gld.012.png");
    }
    const char* kindName() const override { return "GuildTagCell"; }

  private:
    GuildTagCell() = default;
    eng::Ptr<eng::Sprite> plate_;
    eng::Ptr<eng::LabelTTF> text_;
};

} // namespace

eng::Ptr<GuildEditTAG> GuildEditTAG::create() {
    eng::Ptr<GuildEditTAG> popup(new GuildEditTAG());
    return popup->init() ? popup : nullptr;
}

bool GuildEditTAG::init() {
    if (!PopupView::init()) return false;
    title = "公開タグ設定";
    popupHeight = 700;
    return true;
}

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
    if (!hubScene.get() || !screen || !screen->guild) return;
    scheduleOnce("tags", [this](float) { setTagList(); }, kOpenSeconds);
}

void GuildEditTAG::onExit() {
    tagList.clear();
    PopupView::onExit();
}

void GuildEditTAG::setTagList() {
    tagList.clear();
    std::optional<eng::PlistValue> plist = eng::PlistValue::parseFile(kTagFile);
    if (plist)
        for (size_t k = 0; k < plist->size(); ++k) {
            const eng::PlistValue& row = (*plist)[k];
            Tag tag;
            tag.key = keyOf(row["key"]);
            tag.value = std::string(row["value"].asString());
            tagList.push_back(std::move(tag));
        }
    if (tagList.empty()) return;
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {510, 700}, QV::cp(-255, -350))) {
        table->setDelegate(this);
        table->setTouchPriority(kTablePriority);
        addChild(table.get(), kContentDepth, kContentTag);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> GuildEditTAG::tableCellAtIndex(eng::TableView* table, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= tagList.size()) return nullptr;
    eng::Ptr<GuildTagCell> cell;
    if (eng::Ptr<eng::TableViewCell> parked = table->dequeueCell())
        cell = eng::Ptr<GuildTagCell>(dynamic_cast<GuildTagCell*>(parked.get()));
    if (!cell) cell = GuildTagCell::create();
    const Tag& tag = tagList[static_cast<size_t>(idx)];
    GuildLayer* screen = guildScreen.get();
    const bool chosen = screen && screen->guild &&
                        std::find(screen->guild->t.begin(), screen->guild->t.end(), tag.key) != screen->guild->t.end();
    cell->set(tag, chosen);
    return cell;
}

void GuildEditTAG::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GuildTagCell*>(cell)) c->setPressed(true);
}

void GuildEditTAG::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GuildTagCell*>(cell)) c->setPressed(false);
}

void GuildEditTAG::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    GuildLayer* screen = guildScreen.get();
    const int idx = cell ? cell->getIdx() : -1;
    if (QVGuildLayers::isBusy(hubScene.get()) || !screen || !screen->guild || idx < 0 ||
        static_cast<size_t>(idx) >= tagList.size())
        return;
    std::optional<std::string> text = tagText(screen->guild->t, tagList[static_cast<size_t>(idx)].key);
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

bool GuildEditTAG::compRequest(QVReply& reply) {
    if (!reply.is("CHTAG_OK")) return false;
    // Closing, the chooser has no table any more.
    if (auto* table = dynamic_cast<eng::TableView*>(getChildByTag(kContentTag))) table->reloadData();
    return true;
}

void GuildEditTAG::onClose() {
    QVSM::playEffect("SE010.caf");
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
