// Unpacking a 20 MB resource package with the updater, side by side with the `unzip` program on
// the same file. The counter is the updater's time over unzip's (1 = equal speed); unzip's time
// includes starting the program.
#include <benchmark/benchmark.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/FileUtils.h"
#include "startup/AssetUpdate.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kEntrySize = 256 * 1024;
// 80 entries that do not compress, like art, make a 20 MB zip; 20 text ones add 5 MB unpacked.
constexpr int kEntries = 100;
// Entries 0, 5, 10 and so on up to 95 are text: 20 of the 100.
constexpr int kTextEveryNth = 5;
// Entry i goes to folder i % 8, so folders 0 to 3 get 13 files each and 4 to 7 get 12.
constexpr int kFolders = 8;

// Pictures and sounds are already compressed: most entries are noise, a few are text.
std::string entryData(int index) {
    std::string data(kEntrySize, '\0');
    if (index % kTextEveryNth == 0) {
        // The modulus is tied to the literal: 45 characters and the terminating zero make 46
        // bytes. A different text needs a different modulus to stay within the array.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = "<key>frame</key><string>dun/001.png</string>\n"[i % 46];
        return data;
    }
    // The seed depends on the index alone, so each run builds the same data. The + 1 matters for
    // entry 0: a zero state stays zero through the shifts and xors below, which would give a block
    // of zeros that compresses to almost nothing.
    uint64_t x = 0x9e3779b97f4a7c15ull * static_cast<uint64_t>(index + 1);
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    return data;
}

// Returns false when the file can't be created or any entry fails. After the first failure no more
// entries are written, but the zip is still closed.
bool writePackage(const std::string& path) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    // The updater makes folders only from their own entries, which come before their files.
    std::vector<std::string> folders = {"res/"};
    for (int i = 0; i < kFolders; ++i) folders.push_back("res/" + std::to_string(i) + "/");
    bool ok = true;
    for (const std::string& folder : folders) {
        zip_fileinfo info{};
        ok = ok &&
             zipOpenNewFileInZip(zip, folder.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) ==
                 ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    for (int i = 0; i < kEntries && ok; ++i) {
        // The 1 + steps over "res/" at index 0. Entry 10 gives 10 % 8 = 2, so folders[3], and the
        // name "res/2/file10.dat".
        const std::string name = folders[1 + i % kFolders] + "file" + std::to_string(i) + ".dat";
        const std::string data = entryData(i);
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION) == ZIP_OK &&
             zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when ok is already false. It also writes the
    // zip's central directory, so its own failure makes the package unusable.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

void BM_UnpackRatio(benchmark::State& state) {
    if (std::system("unzip -v >/dev/null 2>&1") != 0) {
        state.SkipWithError("unzip is not installed (scripts/setup installs it)");
        return;
    }
    // The process id keeps two runs at the same time out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("qv-unpack-bench-" + std::to_string(::getpid()));
    const fs::path package = work / "package.zip";
    const fs::path ours = work / "ours";
    const fs::path theirs = work / "unzip";
    fs::create_directories(work);
    if (!writePackage(package.string())) {
        state.SkipWithError("could not write the package");
        fs::remove_all(work);
        return;
    }
    eng::FileUtils::getInstance().setWritablePath(ours.string());
    // -o overwrites without asking, so unzip can't stop at a prompt, and -q keeps file names off
    // the output. The quotes hold a path with spaces together.
    const std::string unzipCommand = "unzip -qo '" + package.string() + "' -d '" + theirs.string() + "'";

    using Clock = std::chrono::steady_clock;
    Clock::duration updater{}, unzip{};
    bool ok = true;
    for (auto _ : state) {
        // Clearing and copying stay out of the benchmark's time. Both sides start without files
        // from the pass before; unzip makes its own target folder.
        state.PauseTiming();
        fs::remove_all(ours);
        fs::remove_all(theirs);
        fs::create_directories(ours);
        eng::Ptr<AssetUpdate> update(new AssetUpdate());
        fs::copy_file(package, update->getTempFilePath(), fs::copy_options::overwrite_existing);
        state.ResumeTiming();

        const auto t0 = Clock::now();
        // The call comes before && ok, so a failure in an earlier pass doesn't skip the work in
        // this one.
        ok = update->uncompress() && ok;
        const auto t1 = Clock::now();
        ok = std::system(unzipCommand.c_str()) == 0 && ok;
        const auto t2 = Clock::now();
        updater += t1 - t0;
        unzip += t2 - t1;
    }
    if (!ok) state.SkipWithError("a package did not unpack");
    // Summed times are divided, not the ratios of single passes: 300 ms over 200 ms gives 1.5. A
    // zero unzip time gives 0 instead of a division by zero.
    state.counters["updater_over_unzip"] =
        unzip.count() > 0 ? static_cast<double>(updater.count()) / static_cast<double>(unzip.count()) : 0;
    state.counters["package_MB"] = static_cast<double>(fs::file_size(package)) / (1024 * 1024);
    // Counts unpacked bytes, 25 MB a pass, although the benchmark's own time spans both
    // unpackings.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries * kEntrySize);
    fs::remove_all(work);
}
BENCHMARK(BM_UnpackRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
