// Arbitrary reply bodies through the standard reply frame, for each way a screen can ask for it,
// then into the data manager's setters as a handler would feed them: no input may crash or trip
// a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzWorld.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/Scene.h"

namespace {

constexpr QVRequest::SystemCheck kChecks[] = {
    QVRequest::SystemCheck::Standard, QVRequest::SystemCheck::OwnResults,
    QVRequest::SystemCheck::GoOnAtPackage, QVRequest::SystemCheck::HandOn, QVRequest::SystemCheck::Skip};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld world;
    if (size == 0) return 0;
    // A fresh fake per input, so its record of requests does not grow over the run.
    auto http = std::make_shared<eng::FakeHttpClient>();
    eng::HttpClient::set(http);
    // The first byte picks the frame's departures; the rest is the body.
    const uint8_t mode = data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    QVRequest request("%s/fuzz/path", "a=1");
    request.system(kChecks[mode % 5]).overlay(QVRequest::Overlay::None);
    if (mode & 0x10) request.ownFailures();
    if (mode & 0x20) request.withoutToken();
    auto feed = [](QVReply& r) {
        QVDM* dm = QVDM::sharedDM();
        dm->setUser(r["usr"]);
        dm->setMobAll(r["mob"], r.root().getInt("mp", 1));
        dm->setMob(r["mob"]);
        dm->setItemCounts(r["item"]);
        dm->setFutureCoins(r.root());
    };
    // The screen leaves, or gives its claim back at a close, before the reply: only the data
    // part runs then.
    eng::Ptr<eng::Node> screen = eng::Node::create();
    world.scene->addChild(screen.get());
    auto claim = std::make_shared<QVRequestClaim>();
    request.screen(screen.get()).claim(claim);
    if (mode & 0x40) request.applies(feed);
    QVHttp::request(world.scene, request, [feed](QVReply& r) {
        feed(r);
        return r.is("OK");
    });
    if (mode & 0x80) {
        if (mode & 0x08)
            claim->release();
        else
            screen->removeFromParent();
    }
    screen.reset();
    if (!http->requests().empty()) http->answer(http->lastRequest().id, body);
    eng::director().mainLoop(1.0f / 60);
    // Drop whatever the reply put on stage so the next input starts clean.
    world.scene->removeAllChildren();
    QVDM::resetInstance();
    return 0;
}
