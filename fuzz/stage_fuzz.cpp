// libFuzzer target: any text as a stage file of the platform game. It either builds no stage or
// builds one whose objects then run every action and switch they hold, without a crash or a
// sanitizer report. Seeds: fuzz/corpus/stage_fuzz/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "minigames/AdventureGameObject.h"
#include "minigames/AdventureGameObjectManager.h"

namespace {
volatile float gSink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Ptr<AdventureGame::ObjectManager> manager = AdventureGame::ObjectManager::createFromText(text);
    if (!manager) return 0;
    float h = manager->getStartPosition().x + manager->getStartPosition().y;
    // Actions add and remove objects: walk a copy, bounded so that a stage of spikes that shoot
    // spikes cannot run away.
    for (int round = 0; round < 3; ++round) {
        const auto objects = manager->objects();
        for (size_t k = 0; k < objects.size() && manager->objects().size() < 4096; ++k) {
            AdventureGame::Object& o = *objects[k];
            h += o.rect().midX() + o.rect().size.height;
            if (o.type == AdventureGame::Object::kSwitch)
                o.swithOn();
            else
                o.action();
            if (manager->getObject(o.id) == nullptr && o.id > 0 && o.listed)
                __builtin_trap(); // a listed object must be found by its id
        }
    }
    gSink = h;
    return 0;
}
