// Throughput of the request signature's digest, and (when built with OpenSSL) its ratio to
// OpenSSL's MD5 on the same input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/Md5.h"

#ifdef QV_BENCH_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

std::string input(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + i * 13 % 26);
    return s;
}

void qvDigest(const std::string& text) {
    Md5 md5;
    md5.update(text);
    Md5::Digest d = md5.finish();
    benchmark::DoNotOptimize(d);
}

void BM_QvMd5(benchmark::State& state) {
    std::string text = input(static_cast<size_t>(state.range(0)));
    for (auto _ : state) qvDigest(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// 42 bytes: a signing input (10-character key, 16-character token, 16-character salt).
BENCHMARK(BM_QvMd5)->Arg(42)->Arg(1024)->Arg(1 << 20);

#ifdef QV_BENCH_OPENSSL
void sslDigest(const std::string& text) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), out, &n, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(out);
}

void BM_OpenSslMd5(benchmark::State& state) {
    std::string text = input(static_cast<size_t>(state.range(0)));
    for (auto _ : state) sslDigest(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenSslMd5)->Arg(42)->Arg(1024)->Arg(1 << 20);

// Both digests timed side by side; the counter is QV's time over OpenSSL's (1 = equal speed).
void BM_Md5Ratio(benchmark::State& state) {
    std::string text = input(static_cast<size_t>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration qv{}, ssl{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        qvDigest(text);
        auto t1 = Clock::now();
        sslDigest(text);
        auto t2 = Clock::now();
        qv += t1 - t0;
        ssl += t2 - t1;
    }
    state.counters["qv_over_openssl"] =
        ssl.count() > 0 ? static_cast<double>(qv.count()) / static_cast<double>(ssl.count()) : 0;
}
BENCHMARK(BM_Md5Ratio)->Arg(42)->Arg(1024)->Arg(1 << 20);
#endif

} // namespace

BENCHMARK_MAIN();
