// Arbitrary "GO_OK" bodies into the battle playback: the scene is built when the reply is
// accepted and played to its end in coarse frames, skipped half-way. No input may crash or trip a
// sanitizer (participants past the bottom row, positions outside the list, no hit points, no
// stamina).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "raid/EnemyBattle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Clock::set(std::make_shared<eng::ManualClock>());
        eng::director().runWithScene(eng::Scene::create());
        eng::director().mainLoop(1.0f / 60);
        return true;
    }();
    (void)ready;
    eng::JsonDocument doc;
    if (!doc.parse(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    if (eng::Ptr<eng::Scene> scene = EnemyBattle::scene(doc.root())) {
        eng::director().replaceScene(scene);
        for (int frame = 0; frame < 400; ++frame) {
            eng::director().mainLoop(0.25f);
            if (frame == 200)
                for (eng::Node* child : scene->getChildren())
                    if (auto* battle = dynamic_cast<EnemyBattle*>(child)) battle->setResult();
        }
        eng::director().replaceScene(eng::Scene::create());
        eng::director().mainLoop(1.0f / 60);
    }
    QVDM::resetInstance();
    return 0;
}
