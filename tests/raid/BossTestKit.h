// Shared set-up of the brawl-raid screen tests: the raid fixture, the brawl pictures existing
// without files, and the replies of a boss that is out.
#pragma once
#include <string>

#include "RaidTestKit.h"
#include "eng/LabelTTF.h"
#include "hub/MainScene.h"
#include "raid/BossLayer.h"
#include "raid/BossList.h"
#include "support/PostedForm.h"

namespace bosstest {

using namespace raidtest;

inline void addBrawlArt() {
    for (const char* f : {"bos.001.png", "bos.001_o.png", "bos.003.png", "bos.003_o.png", "bos.005.png",
                          "bos.006.png", "bos.007.png", "bos.008.png", "bos.010.png", "bos.011.png",
                          "bos.015.png", "bos.016.png", "bos.016_o.png", "bos.017.png", "bos.017_o.png",
                          "bos.020.png", "bos.021.png", "bos.022.png", "sys.040.png"})
        addFrame(f, 200, 100);
    for (const char* p : {"bos/0.png", "bos/1.png", "bos/1i.png", "bos/002.png", "bos/003.png", "bos/004.png",
                          "mbi/0.png", "res/001.png", "itm/002.png", "bat/015.png"})
        addPicture(p, 100, 100);
}

// A boss object with this stamina out of 1000.
inline std::string boss(int stamina, int full = 1000) {
    return R"({"i":1,"n":"暴れ大蛇","l":80,"st":)" + std::to_string(stamina) + R"(,"mst":)" +
           std::to_string(full) + "}";
}

// A field of a posted body; "" when it has none.
inline std::string field(const std::string& body, std::string_view name) {
    return testsupport::fieldValue(testsupport::formFields(body), name);
}

inline std::string logRows() {
    return R"([{"x":7,"n":"たろう","d":300,"t":120},{"x":8,"n":"はなこ","d":50,"t":30}])";
}

// The labels' texts below `node`, depth first.
inline std::vector<std::string> textsBelow(const eng::Node* node) {
    std::vector<std::string> out;
    for (eng::Node* c : node->getChildren()) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(c)) out.push_back(l->getString());
        for (std::string& t : textsBelow(c)) out.push_back(std::move(t));
    }
    return out;
}

inline bool holdsText(const eng::Node* node, const std::string& text) {
    for (const std::string& t : textsBelow(node))
        if (t == text) return true;
    return false;
}

class BossFixture : protected RaidFixture {
  protected:
    BossFixture() { addBrawlArt(); }
    // A hub showing a fresh boss list whose request is answered with `members`.
    BossList* openList(const std::string& members) {
        eng::Ptr<BossList> l = BossList::create();
        list = l.get();
        start(l.get());
        EXPECT_TRUE(answer("/boss/get", okBody(members)));
        return list;
    }
    // The brawl screen of a boss with `stamina` out of 1000 and the two log rows.
    BossLayer* openBoss(int stamina, const std::string& log = logRows()) {
        openList(R"("ret":"BOSS_OK","bos":)" + boss(stamina) + R"(,"log":)" + log);
        return list->bossLayer();
    }
    BossList* list = nullptr;
};

} // namespace bosstest
