// Feeds arbitrary bytes to the plist parser and to the readers built on it (sheets, particles).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eng/ParticleSystem.h"
#include "eng/Plist.h"
#include "eng/SpriteFrameCache.h"

namespace {

// Walks the tree and reads every value as every type, as careless callers would.
void touchAll(const eng::PlistValue& v, int depth) {
    (void)v.asInt(7);
    (void)v.asInt64(7);
    (void)v.asDouble(7);
    (void)v.asFloat(7);
    (void)v.asBool(true);
    (void)v.asString("x");
    (void)v["frames"];
    (void)v[size_t{3}];
    if (depth > eng::PlistValue::kMaxDepth + 1) __builtin_trap(); // the parser must bound nesting
    for (const eng::PlistValue& c : v.items()) touchAll(c, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = eng::PlistValue::parse(text);
    if (!value) return 0;
    touchAll(*value, 1);
    eng::SpriteFrameCache::resetInstance();
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithDictionary(*value, "fuzz/sheet.plist");
    if (eng::Ptr<eng::ParticleSystem> p = eng::ParticleSystem::createWithDictionary(*value, "fuzz/p.plist")) {
        for (int i = 0; i < 5; ++i) p->update(1.0f / 60);
    }
    return 0;
}
