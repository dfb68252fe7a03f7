/*
 * Lists the footprints left by other players. The first entry loads the footprint kinds, then
 * requests the list; the reply goes through setFoot, which rebuilds rows_ and hands it to a
 * ListTable that draws each row with buildRow and opens a profile with openRow. loadKinds is
 * static because FootPush uses the same kinds for its picker.
 */
#include "community/FootLayer.h"

#include "community/PlayerRow.h"
#include "community/UserOnReply.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVReply.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "eng/Plist.h"
#include "eng/Sprite.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kText{80, 80, 80};
constexpr eng::Color3B kKindText{42, 122, 151};
constexpr eng::Color3B kTimeText{140, 140, 140};

} // namespace

std::vector<FootLayer::Kind> FootLayer::loadKinds() {
    std::vector<Kind> kinds;
    const std::optional<eng::PlistValue> file = eng::PlistValue::parseFile(kKindsFile);
    // An unreadable file or one whose root is no array gives no kinds; footprints are then still
    // listed, with an empty kind text.
    if (!file || !file->isArray()) return kinds;
    for (const eng::PlistValue& entry : file->items()) {
        if (!entry.isDict()) continue;
        // Keys are written as texts or as integers.
        const eng::PlistValue& key = entry["key"];
        // A text such as "3" becomes 3, and a text that does not start with a number becomes 0,
        // which FootPush::choose ignores.
        int k = key.isString() ? std::atoi(std::string(key.asString()).c_str()) : key.asInt();
        kinds.push_back({k, std::string(entry.getString("value"))});
    }
    return kinds;
}

FootLayer::FootLayer(MainScene* hub)
    : PopupView({.title = "足あとリスト", .height = 700}), hub_(hub),
      claim_(std::make_shared<QVRequestClaim>()) {}

eng::Ptr<FootLayer> FootLayer::create(MainScene* hub) {
    return eng::initialized(new FootLayer(hub));
}

std::string FootLayer::getFootType(int kind) const {
    // Entries with a repeated key all stay in kinds_, and the earliest one wins here.
    for (const Kind& k : kinds_)
        if (k.key == kind) return k.value;
    return {};
}

void FootLayer::onFirstEnter() {
    PopupView::onFirstEnter();
    // Loaded before the request, since buildRow needs the kinds as soon as the reply fills the
    // table.
    kinds_ = loadKinds();
    MainScene* hub = hub_.get();
    if (!hub) return;
    QVHttp::request(this,
                    QVRequest("%s/media/foot").claim(claim_).overlayOn(hub).applies(takeUserOn("FOOT_OK")),
                    [this](QVReply& r) { return compRequest(r); });
}

bool FootLayer::compRequest(QVReply& reply) {
    if (!reply.is("FOOT_OK")) return false;
    setFoot(reply["fot"]);
    return true;
}

void FootLayer::setFoot(const eng::JsonValue& fot) {
    removeChildByTag(kContentTag);
    rows_.clear();
    // Entries that make turns down are dropped, so a list with no usable entry ends in the fixed
    // text just as an empty one does.
    for (size_t k = 0; k < fot.size(); ++k)
        if (eng::Ptr<QVFoot> row = QVFoot::make(fot[k])) rows_.push_back(row);
    if (rows_.empty()) {
        // It carries the content tag, so a later setFoot or the closing removes it.
        if (auto text = QV::MakeLabel(kMsgEmpty, 32, QV::cp(0, 50), kText, 1))
            addChild(text.get(), 1, kContentTag);
        return;
    }
    ListTable::Rows list = ListTable::over(
        rows_, {500, 140}, [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& row, int) { openRow(*row); });
    list.pressedFrame = kFrame;
    ListTable::fillPopup(this, std::move(list));
}

void FootLayer::buildRow(eng::TableViewCell* cell, const QVFoot& row) const {
    PlayerRow::addFrameAndIcon(cell, kFrame, {250, 70}, QV::spriteMobI(row.mi), {67, 70});
    if (auto kind = QV::MakeLabel(getFootType(row.tp), 32, {140, 60}, kKindText, 0))
        cell->addChild(kind.get());
    if (auto name = QV::MakeLabel(row.n, 22, {120, 110}, kText, 0)) cell->addChild(name.get());
    if (auto time = QV::MakeLabelD(QV::toTimeString(row.t) + "前", 24, {490, 110}, kTimeText, 2))
        cell->addChild(time.get());
}

void FootLayer::openRow(const QVFoot& row) {
    MainScene* hub = hub_.get();
    if (!hub) return;
    // The depth given here is used in place of the one registered for the profile, to put it above
    // this popup.
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = row.x, .searchId = {}, .ownProfile = false},
                    {.depth = kProfileDepth});
}

// Closing with the request out hands the hub back at once; the late reply then changes nothing.
void FootLayer::onClose() {
    // The constructor made the claim, so it exists even if no request was sent.
    claim_->release();
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
