// libFuzzer target: any input either fails to parse or reads without a crash or a sanitizer report,
// through every read, including wrong-type reads, missing keys and out-of-range elements.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eng/Json.h"

namespace {

volatile uint64_t gSink; // keeps the reads from being optimised away

void readAll(const eng::JsonValue& v) {
    uint64_t h = 0;
    h += v.isNull() + v.isMissing() * 2 + v.isObject() * 4 + v.isArray() * 8 + v.isString() * 16 +
         v.isNumber() * 32 + v.isBool() * 64;
    h += static_cast<uint64_t>(v.asInt(1)) + static_cast<uint64_t>(v.asInt64(2));
    h += static_cast<uint64_t>(v.asDouble(3) == 3) + v.asBool(true);
    h += v.asString("x").size() + v.asStringView("y").size();
    h += static_cast<uint64_t>(v.asIntText(4)) + static_cast<uint64_t>(v.asInt64Text(5));
    h += static_cast<uint64_t>(v.asDoubleText(6) == 6);
    h += static_cast<uint64_t>(v.getInt("a")) + v.getString("b").size() + v.has("c");
    h += v.getObject("d").size() + v.getArray("e").size();
    h += v[v.size()].isMissing() + v[static_cast<size_t>(-1)].isMissing();
    gSink = gSink + h;
}

// Depth is bounded by the parser's own nesting limit.
void walk(const eng::JsonValue& v) {
    readAll(v);
    if (v.isArray()) {
        for (size_t i = 0; i < v.size(); ++i) walk(v[i]);
    } else if (v.isObject()) {
        // Objects offer no member list; their members are reached by probing common keys.
        for (std::string_view key : {"", "a", "sys", "list", "id", "0"})
            if (v.has(key)) walk(v[key]);
        readAll(v[0]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::JsonDocument doc;
    bool ok = doc.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    walk(doc.root());
    if (ok) {
        // A second parse into the same document replaces the first cleanly.
        eng::JsonValue old = doc.root();
        doc.parse(std::string_view(reinterpret_cast<const char*>(data), size / 2));
        readAll(old);
        walk(doc.root());
    }
    return 0;
}
