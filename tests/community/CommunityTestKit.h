// Shared set-up of the community screen tests: the hub fixture with this library's screens, the
// screens' art existing without files, a user record, the footprint kinds file, and reply bodies.
#pragma once
#include <string>
#include <vector>

#include "community/CommunityScreens.h"
#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/FileUtils.h"
#include "eng/Json.h"
#include "support/HubTestKit.h"

namespace commtest {

using hubtest::addFrame;
using hubtest::addPicture;
using hubtest::okBody;

inline void addCommunityArt() {
    for (const char* f :
         {"sys.007.png",   "sys.007_o.png", "sys.022.png",   "sys.047.png",   "sys.026.png",
          "sys.026_o.png", "sys.050.png",   "ite.006.png",   "ite.003.png",   "sys.009.png",
          "hom.001.png",   "hom.004.png",   "prf.001.png",   "prf.001_o.png", "prf.002.png",
          "prf.002_o.png", "prf.004.png",   "prf.004_o.png", "prf.005.png",   "prf.005_o.png",
          "prf.006.png",   "prf.007.png",   "prf.007_o.png", "prf.008.png",   "prf.008_o.png",
          "prf.032.png",   "dun.020.png",   "itm.050.png",   "itm.050_o.png", "itm.050_oo.png",
          "fot.001.png",   "fot.001_o.png", "shp.091.png",   "shp.091_o.png", "shp.090.png",
          "fav.001.png",   "fav.001_o.png", "fav.002.png",   "fav.002_o.png", "bok.002.png",
          "bok.003.png",   "bok.021.png",   "bok.101.png",   "bok.121.png",   "sys.043.png",
          "sys.044.png",   "sys.043_o.png", "sys.044_o.png", "sys.010.png",   "sys.010_o.png",
          "sys.011.png",   "sys.011_o.png", "sys.012.png",   "sys.012_o.png"})
        addFrame(f, 120, 100);
    for (const char* p :
         {"prf/002.png",   "prf/002_o.png", "prf/003.png", "prf/003_o.png", "prf/004.png",   "prf/004_o.png",
          "prf/010.png",   "prf/010_o.png", "prf/011.png", "prf/011_o.png", "prf/012.png",   "prf/012_o.png",
          "prf/013.png",   "prf/013_o.png", "prf/014.png", "prf/015.png",   "prf/016.png",   "prf/017.png",
          "prf/018.png",   "hom/002.png",   "hom/902.png", "hom/903.png",   "mob/0.png",     "mob/3.png",
          "mob/4.png",     "mbi/0.png",     "mbi/3.png",   "mis/901.png",   "mis/901_o.png", "mis/902.png",
          "mis/902_o.png", "mis/910.png",   "mis/911.png", "itm/0.png",     "gld/002.png",   "bok/000.png",
          "bok/002.png",   "sys/020.png",   "sys/021.png", "sys/200.png",   "sys/201.png",   "sys/202.png",
          "sys/203.png"})
        addPicture(p, 100, 100);
}

// The user record with player id `x` and a profile text.
inline void setUser(int x, const std::string& profile = "") {
    eng::JsonDocument doc;
    doc.parse("{\"n\":\"me\",\"g\":3,\"m\":1234567,\"p\":50}");
    QVDM* dm = QVDM::sharedDM();
    dm->setUser(doc.root());
    dm->user->x = x;
    dm->user->prmP = profile;
}

// Writes the footprint kinds file into the writable folder and puts it on the search paths.
inline void writeFootKinds(const std::string& writable, const std::string& entries) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.createDirectory(writable + "plist");
    files.writeFile(writable + "plist/foot.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + entries + "</array></plist>");
    files.addSearchPath(writable, true);
}

inline std::string kind(int key, const std::string& value) {
    return "<dict><key>key</key><string>" + std::to_string(key) + "</string><key>value</key><string>" +
           value + "</string></dict>";
}

// The dialogs on a node, newest last.
inline std::vector<AlertView*> dialogs(const eng::Node* on) {
    std::vector<AlertView*> out;
    for (eng::Node* child : on->getChildren())
        if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}
inline std::string lastMessage(const eng::Node* on) {
    std::vector<AlertView*> all = dialogs(on);
    return all.empty() ? std::string() : all.back()->message();
}

// The part of a posted body after the session token.
inline std::string ownFields(const std::string& body) {
    const size_t token = body.find("token=");
    if (token == std::string::npos) return body;
    const size_t amp = body.find('&', token);
    return amp == std::string::npos ? std::string() : body.substr(amp + 1);
}

class CommunityFixture : public hubtest::HubFixture {
  public:
    CommunityFixture() {
        CommunityScreens::registerAll();
        addCommunityArt();
        setUser(7);
    }
    // The body of the oldest pending request to `suffix` after the token; "?" when none.
    std::string pendingFields(std::string_view suffix) {
        const eng::FakeHttpClient::Request* r = pending(suffix);
        return r ? ownFields(r->body) : std::string("?");
    }
};

} // namespace commtest
