// Shared set-up of the hub tests: a fresh data manager, the later libraries' hub screens
// registered, the hub's pictures and sheet frames existing without files, a current beast of a
// given state, and a hub scene on stage.
#pragma once
#include <string>

#include "app/QVApp.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/ScreenRegistry.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/testing/Harness.h"
#include "hub/MainScene.h"
#include "support/TestArt.h"

namespace hubtest {

using testsupport::addFrame;
using testsupport::addLooseFrame;
using testsupport::addPicture;

// The hub's own art: bar and header buttons, header, background, coin icons, popup, hand.
inline void addHubArt() {
    for (const char* frame : {"sys.001.png", "sys.002.png", "sys.002_o.png", "sys.003.png", "sys.003_o.png",
                              "sys.004.png", "sys.004_o.png", "sys.005.png", "sys.005_o.png", "sys.006.png",
                              "sys.006_o.png", "sys.013.png", "sys.013_o.png", "sys.028.png"})
        addFrame(frame, 110, 100);
    for (const char* frame :
         {"sys.111.png", "sys.112.png", "sys.113.png", "sys.114.png", "sys.115.png", "sys.116.png"})
        addFrame(frame, 60, 60);
    addPicture(MainScene::kBackground, 640, 1136);
    addPicture("sys/121.png", 600, 140);
    addPicture("int/300.png", 80, 80);
    addPicture("sys/100.png", 40, 40);   // the tap effect
    addPicture("sys/000.png", 256, 256); // the loading overlays
    addPicture("sys/000m.png", 230, 230);
}

inline void registerLaterScreens() {
    QVApp::registerScreens();
}

// A current beast in `state`, alone in no party list.
inline void setBeastState(int state) {
    eng::JsonDocument doc;
    doc.parse("{\"x\":1,\"s\":" + std::to_string(state) + "}");
    QVDM::sharedDM()->setMob(doc.root());
}

// A reply body with a passing system block and the given members ("\"ret\":\"OK\"").
inline std::string okBody(const std::string& members) {
    return "{\"sys\":{\"m\":0,\"va\":1,\"vr\":0,\"vbp\":0}" + (members.empty() ? "" : "," + members) + "}";
}

// The fixture: a harness, the screens registered, the hub's art; start() puts a hub on stage.
class HubFixture {
  public:
    HubFixture() {
        registerLaterScreens();
        addHubArt();
    }
    // Runs a hub showing `layer` (home when null) and lets its entry finish; the home screen's
    // mission request is answered empty unless `answerMissions` is false.
    MainScene* start(const eng::Ptr<QVMainLayers>& layer = nullptr, bool answerMissions = true) {
        eng::Ptr<eng::Scene> scene = MainScene::scene(layer);
        h.run(scene.get());
        h.stepFrames(1);
        hub = MainScene::current();
        // The home screen asks for the missions as it enters; the hub is busy until it is answered.
        if (answerMissions && pending("/Mission/get")) answer("/Mission/get", okBody("\"ret\":\"OK\""));
        return hub;
    }
    // The oldest pending request to `pathSuffix` ("/enemy/coin"); null when none.
    const eng::FakeHttpClient::Request* pending(std::string_view pathSuffix) {
        return h.http().findPending(pathSuffix);
    }
    // Answers the oldest pending request to `pathSuffix` and steps a frame to deliver it.
    bool answer(std::string_view pathSuffix, const std::string& body) {
        const eng::FakeHttpClient::Request* r = pending(pathSuffix);
        if (!r) return false;
        h.http().answer(r->id, body);
        h.stepFrames(1);
        return true;
    }
    // Requests posted so far to a URL ending in `suffix`.
    size_t posts(std::string_view suffix) {
        size_t n = 0;
        for (const auto& r : h.http().requests())
            if (r.url.size() >= suffix.size() &&
                r.url.compare(r.url.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    }
    bool answerNoBody(std::string_view pathSuffix) {
        const eng::FakeHttpClient::Request* r = pending(pathSuffix);
        if (!r) return false;
        h.http().answerNoBody(r->id);
        h.stepFrames(1);
        return true;
    }

    eng::test::Harness h;
    MainScene* hub = nullptr;
};

} // namespace hubtest
