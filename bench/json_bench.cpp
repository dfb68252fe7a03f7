// eng::Json against RapidJSON's own DOM on the same ~200 KB reply (the tape should cost no more
// than the DOM), and the settings store's flush (an fsync and a rename per flush).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <string>

#include "eng/FileUtils.h"
#include "eng/Json.h"
#include "eng/UserDefault.h"

namespace {

// A reply shaped like the server's: a "sys" block, then arrays of records with int and text fields
// (some ints sent as numeric text).
const std::string& reply() {
    // Built on the first call and kept, so all the benchmarks here read the same bytes. They call
    // reply() before their loops, which leaves the building untimed.
    static const std::string text = [] {
        std::string s = R"({"sys":{"code":0,"msg":"ok","time":1767225600},"units":[)";
        for (int i = 0; i < 1350; ++i) {
            if (i) s += ',';
            // For i = 4 this gives id 100004, name "unit-4", lv 5, exp "148" in quotes, rare 4 and
            // locked false; locked is true for every third record, starting at 0.
            s += R"({"id":)" + std::to_string(100000 + i) + R"(,"name":"unit-)" + std::to_string(i) +
                 R"(","lv":)" + std::to_string(i % 99 + 1) + R"(,"exp":")" + std::to_string(i * 37) +
                 R"(","rare":)" + std::to_string(i % 5) + R"(,"locked":)" + (i % 3 ? "false" : "true") + "}";
        }
        s += R"(],"items":[)";
        for (int i = 0; i < 1600; ++i) {
            if (i) s += ',';
            // The count is (i * 3) % 1000, so item 400 gets 1200 % 1000 = 200.
            s += R"({"item_id":)" + std::to_string(i) + R"(,"count":)" + std::to_string(i * 3 % 1000) +
                 R"(,"label":"item label number )" + std::to_string(i) + R"("})";
        }
        s += "]}";
        return s;
    }();
    return text;
}

void BM_EngJsonParseAndRead(benchmark::State& state) {
    const std::string& text = reply();
    // The document is made once and parsed into again on each pass, so making and destroying it is
    // not timed. The RapidJSON counterpart builds a new one per pass.
    eng::JsonDocument doc;
    for (auto _ : state) {
        if (!doc.parse(text)) state.SkipWithError("parse failed");
        eng::JsonValue root = doc.root();
        int64_t sum = root["sys"].getInt("code");
        eng::JsonValue units = root["units"];
        for (size_t i = 0, n = units.size(); i < n; ++i) {
            eng::JsonValue u = units[i];
            // exp arrives as text and goes through getIntText, the others are plain numbers, and
            // locked adds 0 or 1. Every field feeds the sum, so no read can be dropped as unused.
            sum += u.getInt("id") + u.getInt("lv") + u.getIntText("exp") + u.getInt("rare") +
                   u.getBool("locked");
            // Adding the length makes the text lookup count as well. A field added here also
            // belongs in the RapidJSON loop, or the two benchmarks stop doing the same work.
            sum += static_cast<int64_t>(u["name"].asStringView().size());
        }
        eng::JsonValue items = root["items"];
        for (size_t i = 0, n = items.size(); i < n; ++i) {
            eng::JsonValue it = items[i];
            sum += it.getInt("item_id") + it.getInt("count");
            sum += static_cast<int64_t>(it["label"].asStringView().size());
        }
        // Marks the sum as used; without it the compiler could remove the reads that lead to it.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EngJsonParseAndRead);

// Gives 0 for a missing key or a value that is not a 64-bit integer. v must be an object, since
// FindMember requires one; the callers test IsObject first.
int64_t intOr(const rapidjson::Value& v, const char* key) {
    auto m = v.FindMember(key);
    return m != v.MemberEnd() && m->value.IsInt64() ? m->value.GetInt64() : 0;
}

// The view points into the document's own storage and is valid only while that document lives. A
// missing key or a value that isn't text gives an empty view.
std::string_view textOr(const rapidjson::Value& v, const char* key) {
    auto m = v.FindMember(key);
    return m != v.MemberEnd() && m->value.IsString()
               ? std::string_view(m->value.GetString(), m->value.GetStringLength())
               : std::string_view();
}

// The same reads straight on RapidJSON's DOM, with the same strictness.
constexpr unsigned kStrict = rapidjson::kParseValidateEncodingFlag;

void BM_RapidjsonParseAndRead(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        // Created inside the loop, so its allocations and their release are part of each pass.
        rapidjson::Document doc;
        // The root's type is tested only after a parse without errors. It has to be an object for
        // the FindMember calls below, so any other root ends the loop.
        if (doc.Parse<kStrict>(text.data(), text.size()).HasParseError() || !doc.IsObject()) {
            state.SkipWithError("parse failed");
            break;
        }
        int64_t sum = 0;
        // A missing or mistyped block adds nothing to the sum and the pass goes on; units and
        // items are handled the same way.
        if (auto sys = doc.FindMember("sys"); sys != doc.MemberEnd() && sys->value.IsObject())
            sum += intOr(sys->value, "code");
        if (auto units = doc.FindMember("units"); units != doc.MemberEnd() && units->value.IsArray()) {
            for (const rapidjson::Value& u : units->value.GetArray()) {
                if (!u.IsObject()) continue;
                std::string_view exp = textOr(u, "exp");
                int64_t e = 0;
                // from_chars takes an explicit end, so the view needs no terminating zero. "148"
                // gives 148; text that doesn't start with a number leaves e at its initial 0.
                std::from_chars(exp.data(), exp.data() + exp.size(), e);
                auto locked = u.FindMember("locked");
                // GetBool may be called only on a boolean, hence the IsBool test before it. A
                // missing key counts as false.
                bool l = locked != u.MemberEnd() && locked->value.IsBool() && locked->value.GetBool();
                sum += intOr(u, "id") + intOr(u, "lv") + e + intOr(u, "rare") + l +
                       static_cast<int64_t>(textOr(u, "name").size());
            }
        }
        if (auto items = doc.FindMember("items"); items != doc.MemberEnd() && items->value.IsArray()) {
            for (const rapidjson::Value& it : items->value.GetArray()) {
                if (!it.IsObject()) continue;
                sum += intOr(it, "item_id") + intOr(it, "count") +
                       static_cast<int64_t>(textOr(it, "label").size());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidjsonParseAndRead);

// RapidJSON's reader alone, its events dropped: the floor under both.
void BM_RapidjsonParseOnly(benchmark::State& state) {
    const std::string& text = reply();
    rapidjson::Reader reader;
    for (auto _ : state) {
        // The base handler accepts each event and does nothing with it, so the reader runs to the
        // end of the text without building anything.
        rapidjson::BaseReaderHandler<> none;
        // Reading moves the stream forward, so each pass needs a new one. It's given the length
        // and doesn't search for a terminating zero.
        rapidjson::MemoryStream in(text.data(), text.size());
        if (reader.Parse<kStrict>(in, none).IsError()) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidjsonParseOnly);

// A store of the size the game keeps (a few dozen settings) flushed to a temporary folder.
void BM_UserDefaultFlush(benchmark::State& state) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal. Afterwards tmpl holds the real folder name used below.
    char tmpl[] = "/tmp/qv-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::UserDefault store(std::string(tmpl) + "/UserDefault.xml");
    // 60 numbers and 60 texts make 120 keys. They're set before the loop, so only flush() is
    // timed.
    for (int i = 0; i < 60; ++i) {
        store.setIntegerForKey("int_key_" + std::to_string(i), i * 1000);
        store.setStringForKey("text_key_" + std::to_string(i), "some stored text value " + std::to_string(i));
    }
    for (auto _ : state) {
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    // With an error code remove_all doesn't throw, so a failed cleanup can't end the program after
    // the measurement.
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
BENCHMARK(BM_UserDefaultFlush)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
