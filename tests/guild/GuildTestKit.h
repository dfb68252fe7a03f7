// Shared set-up of the guild screen tests: the hub fixture with every picture standing in, a
// player with or without a guild, a guild screen on stage with its record, guild objects and
// reply bodies, and the hub's dialogs.
#pragma once
#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"
#include "eng/Json.h"
#include "eng/RecordingAudio.h"
#include "guild/GuildLayer.h"
#include "guild/QVGuildLayers.h"
#include "support/HubTestKit.h"

namespace guildtest {

using hubtest::okBody;

// A guild object; `extra` members come first and so win over the defaults.
inline std::string guildObject(int pw, const std::string& extra = "") {
    return "{" + (extra.empty() ? "" : extra + ",") +
           "\"x\":77,\"n\":\"竜の牙団\",\"l\":2,\"mm\":10,\"m\":3,\"t\":[1,0,3]," +
           "\"p\":\"よろしく\",\"ox\":5,\"on\":\"あるじ\",\"pw\":" + std::to_string(pw) +
           ",\"pm\":\"1500\",\"pe\":40,\"q\":2,\"ev\":1}";
}

class GuildFixture : public hubtest::HubFixture {
  public:
    GuildFixture() {
        testsupport::usePlaceholderArt();
        testsupport::addFrame("sys.009.png", 540, 360);
        for (const char* f :
             {"sys.010.png", "sys.010_o.png", "sys.011.png", "sys.011_o.png", "sys.012.png", "sys.012_o.png",
              "sys.043.png", "sys.043_o.png", "sys.044.png", "sys.044_o.png"})
            testsupport::addFrame(f, 240, 80);
        QVDM::sharedDM()->token = "tok";
        QVDM::sharedDM()->isTall = true;
    }
    // The user record with guild id `gx` and `money`.
    void setUser(int gx, double money = 5000) {
        eng::JsonDocument doc;
        doc.parse("{\"x\":5,\"n\":\"あるじ\",\"m\":" + std::to_string(static_cast<long long>(money)) +
                  ",\"gx\":" + std::to_string(gx) + "}");
        QVDM::sharedDM()->setUser(doc.root());
    }
    // A hub showing a new guild screen of a player in guild 77; with `pw` above 0 the news'
    // first request is answered with a guild of that power.
    GuildLayer* openGuild(int pw, const std::string& extra = "") {
        // Requests left over from an earlier hub of the same test end there.
        for (const auto& r : h.http().pending()) h.http().answerNoBody(r.id);
        h.stepFrames(1);
        setUser(pw > 0 ? 77 : 0);
        eng::Ptr<GuildLayer> layer = GuildLayer::create();
        guild = layer.get();
        start(layer.get());
        h.advance(0.3f);
        if (pw > 0) {
            EXPECT_TRUE(
                answer("/guild/get", okBody("\"ret\":\"OK\",\"usr\":{\"x\":5,\"gx\":77,\"m\":5000},\"gld\":" +
                                            guildObject(pw, extra) + ",\"lst\":[]")));
        }
        return guild.get();
    }
    // Shows `sub` in the guild screen and lets it slide in.
    template <class T> T* show(const eng::Ptr<T>& sub) {
        guild->changeLayer(sub.get());
        h.advance(0.3f);
        return sub.get();
    }
    // Taps row `idx` of `table` at the row's middle (the table must show it).
    void tapRow(eng::TableView* table, int idx) {
        ASSERT_TRUE(table);
        eng::TableViewCell* cell = table->cellAtIndex(idx);
        ASSERT_TRUE(cell) << idx;
        const eng::Size size = table->getDataSource()->tableCellSizeForIndex(table, idx);
        h.tap(cell->convertToWorldSpace({size.width / 2, size.height / 2}));
        h.stepFrames(2);
    }
    eng::TableView* strip() const {
        return dynamic_cast<eng::TableView*>(guild->getChildByTag(GuildLayer::kStripTag));
    }
    // Taps the strip's cell of menu id `id`.
    void tapMenu(int id) {
        for (size_t k = 0; k < guild->menuList.size(); ++k)
            if (guild->menuList[k]->menuId == id) {
                strip()->setContentOffset({-180.0f * static_cast<float>(k), 0});
                h.stepFrames(1);
                tapRow(strip(), static_cast<int>(k));
                return;
            }
        ADD_FAILURE() << "no menu cell " << id;
    }
    // The first table view among `node`'s children.
    static eng::TableView* tableOf(const eng::Node* node) {
        for (eng::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<eng::TableView*>(child)) return t;
        return nullptr;
    }
    // The sound effects played so far, as files ("se/SE008.ogg").
    std::vector<std::string> effects() { return h.audio().files("playEffect"); }
    // The hub's dialogs, newest last.
    std::vector<AlertView*> dialogs() const { return dialogsOn(hub); }
    static std::vector<AlertView*> dialogsOn(const eng::Node* node) {
        std::vector<AlertView*> out;
        for (eng::Node* child : node->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
        return out;
    }
    std::string lastMessage() const {
        const std::vector<AlertView*> all = dialogs();
        return all.empty() ? std::string() : all.back()->message();
    }
    // Taps OK or Yes of the newest dialog once its opening has ended.
    bool confirm(const char* frame = "sys.011.png") {
        h.advance(0.35f);
        if (!h.tapPicture(frame)) return false;
        h.advance(0.4f);
        return true;
    }
    // The form of the oldest pending request to `path`, or "" when none.
    std::string form(std::string_view path) {
        const eng::FakeHttpClient::Request* r = pending(path);
        return r ? r->body : std::string();
    }
    // The first child of the hub of type T, or null.
    template <class T> T* onHub() const {
        for (eng::Node* child : hub->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // The sub-screen shown by the guild screen.
    eng::Node* shown() const { return guild ? guild->getChildByTag(QVGuildLayers::kPageTag) : nullptr; }
    // Writes the tag table asset into the writable folder, which is searched first.
    void writeTags(const std::string& entries) {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        const std::string dir = h.writablePath() + "/assets";
        files.createDirectory(dir);
        files.createDirectory(dir + "/plist");
        files.writeFile(dir + "/plist/gtag.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" +
                                                       entries + "</array></plist>");
        files.addSearchPath(dir, true);
    }

    // Weak: a test that starts a new hub frees the guild screen of the old one.
    eng::WeakPtr<GuildLayer> guild;
};

} // namespace guildtest
