// eng::Json against simdjson's own DOM on the same ~200 KB reply (the wrapper should add little
// above the parse), and the settings store's flush (an fsync and a rename per flush).
#include <benchmark/benchmark.h>
#include <simdjson.h>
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
    static const std::string text = [] {
        std::string s = R"({"sys":{"code":0,"msg":"ok","time":1767225600},"units":[)";
        for (int i = 0; i < 1350; ++i) {
            if (i) s += ',';
            s += R"({"id":)" + std::to_string(100000 + i) + R"(,"name":"unit-)" + std::to_string(i) +
                 R"(","lv":)" + std::to_string(i % 99 + 1) + R"(,"exp":")" + std::to_string(i * 37) +
                 R"(","rare":)" + std::to_string(i % 5) + R"(,"locked":)" + (i % 3 ? "false" : "true") + "}";
        }
        s += R"(],"items":[)";
        for (int i = 0; i < 1600; ++i) {
            if (i) s += ',';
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
    eng::JsonDocument doc;
    for (auto _ : state) {
        if (!doc.parse(text)) state.SkipWithError("parse failed");
        eng::JsonValue root = doc.root();
        int64_t sum = root["sys"].getInt("code");
        eng::JsonValue units = root["units"];
        for (size_t i = 0, n = units.size(); i < n; ++i) {
            eng::JsonValue u = units[i];
            sum += u.getInt("id") + u.getInt("lv") + u.getIntText("exp") + u.getInt("rare") + u.getBool("locked");
            sum += static_cast<int64_t>(u["name"].asStringView().size());
        }
        eng::JsonValue items = root["items"];
        for (size_t i = 0, n = items.size(); i < n; ++i) {
            eng::JsonValue it = items[i];
            sum += it.getInt("item_id") + it.getInt("count");
            sum += static_cast<int64_t>(it["label"].asStringView().size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EngJsonParseAndRead);

template <typename T> T memberOr(simdjson::dom::element e, std::string_view key, T def) {
    T v{};
    return e[key].get(v) == simdjson::SUCCESS ? v : def;
}

int64_t intOr(simdjson::dom::element e, std::string_view key) { return memberOr<int64_t>(e, key, 0); }

// The same reads straight on simdjson, with its parser kept between runs.
void BM_SimdjsonParseAndRead(benchmark::State& state) {
    const std::string& text = reply();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
        int64_t sum = intOr(root["sys"].value_unsafe(), "code");
        simdjson::dom::array units, items;
        if (root["units"].get(units) == simdjson::SUCCESS) {
            for (simdjson::dom::element u : units) {
                std::string_view exp = memberOr<std::string_view>(u, "exp", {});
                int64_t e = 0;
                std::from_chars(exp.data(), exp.data() + exp.size(), e);
                bool locked = memberOr(u, "locked", false);
                std::string_view name = memberOr<std::string_view>(u, "name", {});
                sum += intOr(u, "id") + intOr(u, "lv") + e + intOr(u, "rare") + locked +
                       static_cast<int64_t>(name.size());
            }
        }
        if (root["items"].get(items) == simdjson::SUCCESS) {
            for (simdjson::dom::element it : items) {
                std::string_view label = memberOr<std::string_view>(it, "label", {});
                sum += intOr(it, "item_id") + intOr(it, "count") + static_cast<int64_t>(label.size());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonParseAndRead);

// simdjson's parse alone: the floor under both.
void BM_SimdjsonParseOnly(benchmark::State& state) {
    const std::string& text = reply();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonParseOnly);

// A store of the size the game keeps (a few dozen settings) flushed to a temporary folder.
void BM_UserDefaultFlush(benchmark::State& state) {
    char tmpl[] = "/tmp/qv-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::UserDefault store(std::string(tmpl) + "/UserDefault.xml");
    for (int i = 0; i < 60; ++i) {
        store.setIntegerForKey("int_key_" + std::to_string(i), i * 1000);
        store.setStringForKey("text_key_" + std::to_string(i), "some stored text value " + std::to_string(i));
    }
    for (auto _ : state) {
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
BENCHMARK(BM_UserDefaultFlush)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
