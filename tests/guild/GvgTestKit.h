// Shared set-up of the guild-war screen tests: the guild fixture with a current beast of a given
// state and picture, war reply bodies, and the war screens on a hub.
#pragma once
#include <string>

#include "GuildTestKit.h"
#include "core/QVDM.h"
#include "guild/GuildLayer.h"
#include "guild/QVGuildMenu.h"

namespace gvgtest {

using guildtest::guildObject;
using hubtest::okBody;

// A base object; `extra` members come first and win.
inline std::string baseObject(const std::string& extra = "") {
    return "{" + (extra.empty() ? "" : extra + ",") +
           "\"bx\":\"b7\",\"gn\":\"黒の牙\",\"a\":2,\"h\":80,\"hm\":100,\"mi\":3,\"dc\":0,\"dp\":0,\"st\":"
           "600,\"def\":0}";
}

// A guard object.
inline std::string guardObject(int ux, int mi, int st, const std::string& gn = "") {
    return "{\"ux\":" + std::to_string(ux) + ",\"mi\":" + std::to_string(mi) +
           ",\"l\":12,\"st\":" + std::to_string(st) + ",\"gn\":\"" + gn + "\"}";
}

inline std::string ret(const std::string& code, const std::string& members = "") {
    return okBody("\"ret\":\"" + code + "\"" + (members.empty() ? "" : "," + members));
}

class GvgFixture : public guildtest::GuildFixture {
  public:
    // The current beast in `state` with picture id `picture`.
    static void setBeast(int state, int picture = 1, const std::string& name = "ぽち") {
        eng::JsonDocument doc;
        doc.parse("{\"x\":1,\"i\":" + std::to_string(picture) + ",\"s\":" + std::to_string(state) +
                  ",\"n\":\"" + name + "\"}");
        QVDM::sharedDM()->setMob(doc.root());
    }
    // A hub showing a guild screen started in war mode (the war top asks for the status).
    GuildLayer* openWar() {
        for (const auto& r : h.http().pending()) h.http().answerNoBody(r.id);
        h.stepFrames(1);
        setUser(77);
        eng::Ptr<GuildLayer> layer = GuildLayer::create();
        layer->menuId = QVGuildMenu::kWar;
        guild = layer.get();
        start(layer.get());
        h.advance(0.3f);
        return guild.get();
    }
    // A hub that has switched from its home screen to `layer` (a war hub screen).
    template <class T> T* showOnHub(const eng::Ptr<T>& layer) {
        for (const auto& r : h.http().pending()) h.http().answerNoBody(r.id);
        h.stepFrames(1);
        setUser(77);
        start();
        h.advance(0.3f);
        hub->changeLayerL(layer.get());
        h.advance(0.5f);
        return layer.get();
    }
    // The screen the hub shows.
    QVMainLayers* showing() const { return hub ? hub->getLayer() : nullptr; }
};

} // namespace gvgtest
