// Parse and apply of a login reply of realistic size (tests/fixtures/core/login_large.json).
// The fixtures folder comes from the environment variable QV_FIXTURES, else the path relative to
// the source root; without the file the program says so and runs nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/QVDM.h"
#include "eng/Clock.h"
#include "eng/Json.h"

namespace {

// Gives no value when the file can't be opened. Binary mode keeps the bytes as they are on disk,
// so the byte counts match the file.
std::optional<std::string> loadFixture() {
    const char* env = std::getenv("QV_FIXTURES");
    // A variable that is set but empty counts as unset. With QV_FIXTURES=/data/fx the file read is
    // /data/fx/core/login_large.json.
    const std::string folder = env && *env ? env : "tests/fixtures";
    std::ifstream in(folder + "/core/login_large.json", std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Filled by main before the benchmarks run, because they receive nothing but the state. They only
// read it.
std::string gReply;

// Releasing comes first, so each pass starts without the records of the pass before, and the cost
// of dropping them is part of the measured time.
void applyLogin(QVDM& dm, const eng::JsonValue& root) {
    dm.releaseAllData();
    // The profile is set on the user that setUser returns; without one it is skipped and the rest
    // is still applied.
    if (eng::Ptr<QVUser> user = dm.setUser(root["usr"])) user->setProfile(root["prm"]);
    dm.setCoins(root);
    dm.setFutureCoins(root);
    dm.setMobAll(root["mob"], root.getInt("mp", 1));
    dm.setItemC(root["ic"]);
    dm.setItemS(root["is"]);
    dm.setItemT(root["it"]);
    dm.setItemE(root["ie"]);
}

void BM_Parse(benchmark::State& state) {
    for (auto _ : state) {
        eng::JsonDocument doc;
        benchmark::DoNotOptimize(doc.parse(gReply));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gReply.size()));
}

void BM_Apply(benchmark::State& state) {
    eng::JsonDocument doc;
    // Parsed once outside the loop, so only applying is timed. The document must outlive the loop,
    // which reads from its root on every pass.
    doc.parse(gReply);
    QVDM& dm = *QVDM::sharedDM();
    for (auto _ : state) {
        applyLogin(dm, doc.root());
        // itemE is read after applyLogin's last step, setItemE, which keeps the outcome in use.
        benchmark::DoNotOptimize(dm.itemE.get());
    }
}

void BM_ParseAndApply(benchmark::State& state) {
    QVDM& dm = *QVDM::sharedDM();
    for (auto _ : state) {
        eng::JsonDocument doc;
        doc.parse(gReply);
        applyLogin(dm, doc.root());
        benchmark::DoNotOptimize(dm.itemE.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gReply.size()));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::optional<std::string> reply = loadFixture();
    if (!reply) {
        std::fprintf(
            stderr,
            "records_bench: login_large.json not found (set QV_FIXTURES or run from the source root)\n");
        // A missing fixture ends with exit code 0, so a script running all the benchmarks doesn't
        // take it for a failure.
        return 0;
    }
    gReply = std::move(*reply);
    // Set before the runs, so code that asks eng::Clock for the time gets this clock in all three
    // benchmarks.
    eng::Clock::set(std::make_shared<eng::ManualClock>());
    // Registered here and not by the BENCHMARK macro, which lets the names carry a common prefix:
    // --benchmark_filter=records/apply picks one of them.
    benchmark::RegisterBenchmark("records/parse", BM_Parse);
    benchmark::RegisterBenchmark("records/apply", BM_Apply);
    benchmark::RegisterBenchmark("records/parse_and_apply", BM_ParseAndApply);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
