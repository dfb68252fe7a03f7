/*
 * Runs the asset updater against zip files built on the spot and checks what it leaves behind. A
 * package goes from makeZip through the download helper into the fake HTTP client, the updater
 * unpacks it into the harness's writable folder, and its verdict ends in the delegate's list of
 * results. The tests then read the unpacked files, the log, the stored version and the search
 * paths. The search paths and the user defaults are shared across the process, so the fixture sets
 * a known pair of paths before each test.
 */
#include "startup/AssetUpdate.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/FakeHttpClient.h"
#include "eng/FileUtils.h"
#include "eng/HttpClient.h"
#include "eng/Node.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "startup/AssetUpdateDelegate.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name; // ends in "/" for a folder
    // Empty for a folder, in which case makeZip adds the entry without writing any content.
    std::string data;
};

// A real zip file, written with minizip's writer and handed back as bytes.
std::string makeZip(const std::vector<Entry>& entries) {
    // mkstemp writes the real name over the six X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qvzip-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) return {};
    ::close(fd);
    // minizip opens the file by name, so the descriptor is not needed; create mode replaces the
    // empty file that mkstemp left.
    zipFile zf = zipOpen(tmpl, APPEND_STATUS_CREATE);
    EXPECT_NE(zf, nullptr);
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        // The name goes in unchecked, which is what lets the failure cases build entries such as
        // ../qv-escape.txt.
        EXPECT_EQ(zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        if (!e.data.empty()) zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
        zipCloseFileInZip(zf);
    }
    // Closing writes the zip's central directory, so the bytes can be read back only after this.
    zipClose(zf, nullptr);
    std::ifstream in(tmpl, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(tmpl);
    return bytes;
}

// Gives nullopt for a file that can't be opened, so a missing file never compares equal to an
// empty one.
std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stands in for the loading sequence: stores the version code only when told true, as that
// screen does, and can look at the folder at the moment it is told.
class RecordingDelegate : public AssetUpdateDelegate {
  public:
    void finishUpdated(bool ok) override {
        results.push_back(ok);
        // The default version of 0 stores nothing, so tests that don't care about the version
        // leave the user defaults alone.
        if (ok && version > 0) {
            eng::UserDefault::getInstance().setIntegerForKey("current-version-code", version);
            eng::UserDefault::getInstance().flush();
        }
        // Called after the result is recorded and the version stored, so the hook sees both, and
        // results.size() already counts this call.
        if (onFinish) onFinish(ok);
    }
    // One entry for each call, so comparing the whole list also catches a delegate told twice.
    std::vector<bool> results;
    int version = 0;
    std::function<void(bool)> onFinish;
};

// An updater whose removal of the downloaded zip always fails.
class StuckTempUpdate : public AssetUpdate {
  public:
    using AssetUpdate::AssetUpdate;

  protected:
    bool removeTempFile(const std::string&) override { return false; }
};

// A download that fails without touching the file, as a client that gives up before opening it.
class FailingDownloadClient : public eng::HttpClient {
  public:
    uint64_t post(const std::string&, const std::string&, int, ResponseFn done) override {
        // The callback is queued and not run here, so the failure arrives from deliver() and not
        // in the middle of the caller's request.
        done_.push_back([done] { done(eng::HttpResponse{}); });
        return done_.size();
    }
    uint64_t download(const std::string&, const std::string&, DownloadFn done) override {
        done_.push_back([done] { done(false); });
        return done_.size();
    }
    void deliver() override {
        // The queue is emptied before any callback runs. A callback that starts another request
        // then adds to a fresh list, not to the one being walked, and that request waits for the
        // next delivery.
        auto due = std::move(done_);
        done_.clear();
        for (auto& f : due) f();
    }
    size_t inFlight() const override { return done_.size(); }
    bool waitForIdle(double) override { return true; }

  private:
    std::vector<std::function<void()>> done_;
};

class AssetUpdateTest : public ::testing::Test {
  protected:
    // Two known paths to start from; the test that applies two packages relies on this when it
    // expects three in the end.
    AssetUpdateTest() { eng::FileUtils::getInstance().setSearchPaths({"png", "font"}); }

    // Starts `update`, answers its download with `bytes` and steps the frame that delivers it.
    void download(AssetUpdate& update, const std::string& bytes, bool ok = true) {
        // The address is never contacted, because the fake client holds the request until the test
        // answers it.
        update.start("http://127.0.0.1/pkg.zip");
        const eng::FakeHttpClient::Request* r = h.http().findPending("/pkg.zip");
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->path, h.writablePath() + AssetUpdate::kTempFileName);
        ASSERT_TRUE(h.http().answerDownload(r->id, bytes, ok));
        // Delivery, unpacking and the call to the delegate all fall within this frame, so callers
        // can check the outcome straight away.
        h.stepFrames(1);
    }
    // Runs a download with stderr captured and returns the log.
    std::string downloadLogged(AssetUpdate& update, const std::string& bytes, bool ok = true) {
        ::testing::internal::CaptureStderr();
        download(update, bytes, ok);
        // gtest allows one stderr capture at a time, so it has to end here before another can
        // begin. A failed assertion in download() still returns to this point.
        return ::testing::internal::GetCapturedStderr();
    }
    fs::path inWritable(const std::string& name) const { return fs::path(h.writablePath()) / name; }
    bool tempFileExists() const { return fs::exists(inWritable(AssetUpdate::kTempFileName)); }
    const std::string& front() const { return eng::FileUtils::getInstance().getSearchPaths().front(); }

    eng::test::Harness h;
    RecordingDelegate delegate;
};

TEST_F(AssetUpdateTest, UnpacksNestedFoldersAndPutsTheWritableFolderFirst) {
    auto update = eng::makeRef<AssetUpdate>(&delegate);
    EXPECT_EQ(update->getStoragePath(), h.writablePath());
    // This makes 24593 bytes. The 17 beyond the multiple of 8192 force a short last piece, which
    // shows up a copy that writes whole buffers.
    const std::string big(3 * 8192 + 17, 'z'); // several copy chunks
    // Folder entries come before the files in them: the updater makes folders from their own
    // entries, and a file whose folder has none fails.
    const std::string log = downloadLogged(*update, makeZip({{"png/", ""},
                                                             {"png/evt/", ""},
                                                             {"png/evt/w.png", "picture"},
                                                             {"png/big.bin", big},
                                                             {"top.txt", "top"}}));
    EXPECT_EQ(delegate.results, std::vector<bool>{true});
    EXPECT_EQ(readFile(inWritable("png/evt/w.png")), "picture");
    EXPECT_EQ(readFile(inWritable("png/big.bin")), big);
    EXPECT_EQ(readFile(inWritable("top.txt")), "top");
    EXPECT_FALSE(tempFileExists());
    // An empty address marks the updater as idle.
    EXPECT_TRUE(update->getPackageAddress().empty());
    EXPECT_EQ(front(), h.writablePath());
    // The unpacked file now hides an app asset of the same name.
    EXPECT_EQ(eng::FileUtils::getInstance().fullPathForFilename("top.txt"), h.writablePath() + "top.txt");
    EXPECT_NE(log.find("start uncompressing"), std::string::npos);
    EXPECT_NE(log.find("end uncompressing"), std::string::npos);
}

TEST_F(AssetUpdateTest, AnEmptyZipAndAnExistingFolderCountAsApplied) {
    fs::create_directories(inWritable("png"));
    for (const auto& entries : {std::vector<Entry>{}, std::vector<Entry>{{"png/", ""}}}) {
        auto update = eng::makeRef<AssetUpdate>(&delegate);
        download(*update, makeZip(entries));
        EXPECT_FALSE(tempFileExists());
    }
    // The same delegate serves both packages, so its list holds one result for each.
    EXPECT_EQ(delegate.results, (std::vector<bool>{true, true}));
    EXPECT_EQ(front(), h.writablePath());
}

// Each package fails; the log names the reason; the entries before the failing one stay.
struct FailCase {
    const char* label;
    std::vector<Entry> entries;
    // A fragment to look for anywhere in the captured log, not a whole line.
    const char* logLine;
};

TEST_F(AssetUpdateTest, FailuresAreReportedAndLogged) {
    // In a/../../qv-escape.txt the first .. only cancels a and the second leaves the storage
    // folder, so looking at the start of the name would not be enough. The backslash name is
    // refused too, although a backslash is an ordinary file name character on this platform.
    const std::vector<FailCase> cases = {
        {"file whose folder has no entry", {{"nodir/f.txt", "x"}}, "can not open destination file"},
        {"parent escape", {{"ok.txt", "ok"}, {"../qv-escape.txt", "bad"}}, "leaves the storage path"},
        {"absolute name", {{"/tmp/qv-abs-escape.txt", "bad"}}, "leaves the storage path"},
        {"escape inside a folder name",
         {{"a/", ""}, {"a/../../qv-escape.txt", "bad"}},
         "leaves the storage path"},
        {"escaping folder entry", {{"../qv-escape-dir/", ""}}, "leaves the storage path"},
        {"backslash escape", {{"..\\qv-escape.txt", "bad"}}, "leaves the storage path"},
        {"name longer than the buffer", {{std::string(600, 'n'), "x"}}, "too long"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new delegate for each case keeps its list to one result. The writable folder is shared
        // by all the cases, so the files they leave can be checked after the loop.
        RecordingDelegate d;
        auto update = eng::makeRef<AssetUpdate>(&d);
        const std::string log = downloadLogged(*update, makeZip(c.entries));
        EXPECT_EQ(d.results, std::vector<bool>{false});
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        EXPECT_EQ(log.find("end uncompressing"), std::string::npos);
    }
    // Nothing was written outside the writable folder.
    const fs::path parent = fs::path(h.writablePath()).parent_path().parent_path();
    // The writable path ends in a slash, so the first parent_path() drops only the slash and the
    // second climbs to the folder above, where an escaping name would land.
    EXPECT_FALSE(fs::exists(parent / "qv-escape.txt"));
    EXPECT_FALSE(fs::exists(parent / "qv-escape-dir"));
    EXPECT_FALSE(fs::exists("/tmp/qv-abs-escape.txt"));
    EXPECT_FALSE(fs::exists(inWritable("a/../../qv-escape.txt")));
    // The entry before the refused one was written, as a failed unpacking leaves it.
    EXPECT_EQ(readFile(inWritable("ok.txt")), "ok");
    // No failure put the writable folder first.
    EXPECT_EQ(front(), eng::FileUtils::getInstance().getResourceRoot() + "png/");
}

TEST_F(AssetUpdateTest, ABodyThatIsNotAZipFailsAtOnce) {
    auto update = eng::makeRef<AssetUpdate>(&delegate);
    // The transfer itself counts as successful, so the failure has to come from opening the body
    // as a zip, before any unpacking is logged.
    const std::string log = downloadLogged(*update, "<html>502 Bad Gateway</html>");
    EXPECT_EQ(delegate.results, std::vector<bool>{false});
    EXPECT_NE(log.find("can not open downloaded zip file " + h.writablePath() + AssetUpdate::kTempFileName),
              std::string::npos);
    EXPECT_EQ(log.find("start uncompressing"), std::string::npos);
}

TEST_F(AssetUpdateTest, ADamagedEntryFailsOnItsChecksum) {
    std::string noise(5000, '\0');
    // A fixed seed gives the same bytes on each run. They are close to random, so they hardly
    // compress and the packed data stays near 5000 bytes, well past the offset damaged below.
    uint32_t seed = 12345;
    // The top byte is used because the low bits of this kind of generator repeat in short cycles,
    // which would compress well.
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    // The name data.bin takes 8 bytes, so the packed data starts at index 38 and the damaged byte
    // is at 2038. XOR with a nonzero value is certain to change it.
    std::string bytes = makeZip({{"data.bin", noise}});
    // Flip a byte inside the compressed data (after the 30-byte local header and the name).
    bytes[30 + 8 + 2000] ^= 0x55;
    auto update = eng::makeRef<AssetUpdate>(&delegate);
    const std::string log = downloadLogged(*update, bytes);
    EXPECT_EQ(delegate.results, std::vector<bool>{false});
    EXPECT_NE(log.find("can not read zip file data.bin"), std::string::npos) << log;
}

TEST_F(AssetUpdateTest, AFailedDownloadIsNotUnpackedAndKeepsTheVersion) {
    // Differs from the stored 3, so a delegate wrongly told true would show as a 7.
    delegate.version = 7;
    eng::UserDefault::getInstance().setIntegerForKey("current-version-code", 3);
    auto update = eng::makeRef<AssetUpdate>(&delegate);
    // The fake removes the file of a failed download.
    download(*update, makeZip({{"fresh.txt", "x"}}), false);
    // A client that fails without touching the file leaves an earlier package's zip in place.
    eng::FileUtils::getInstance().writeFile(update->getTempFilePath(), makeZip({{"stale.txt", "old"}}));
    // Replaces the client for the whole process. From here on h.http() no longer sees the
    // updater's requests, and stepping a frame delivers the failure.
    eng::HttpClient::set(std::make_shared<FailingDownloadClient>());
    update->start("http://127.0.0.1/pkg2.zip");
    h.stepFrames(1);

    EXPECT_EQ(delegate.results, (std::vector<bool>{false, false}));
    EXPECT_FALSE(fs::exists(inWritable("fresh.txt")));
    // A readable zip was waiting at the temp path, so this file would exist if the updater had
    // unpacked without heeding the failed download.
    EXPECT_FALSE(fs::exists(inWritable("stale.txt")));
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("current-version-code"), 3);
    EXPECT_NE(front(), h.writablePath());
}

TEST_F(AssetUpdateTest, TheVersionMovesOnlyOnceTheWholePackageIsUnpacked) {
    delegate.version = 5;
    bool allThere = false;
    delegate.onFinish = [&](bool) {
        // Looks at the disk from inside the delegate's call, which proves the order: both files
        // are there before the updater reports.
        allThere = fs::exists(inWritable("a.txt")) && fs::exists(inWritable("z.txt"));
    };
    auto update = eng::makeRef<AssetUpdate>(&delegate);
    download(*update, makeZip({{"a.txt", "1"}, {"../bad", "2"}, {"z.txt", "3"}}));
    // Nothing was stored before, so 0 is the default for a missing key.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("current-version-code"), 0);
    EXPECT_FALSE(fs::exists(inWritable("z.txt"))); // unpacking stopped at the refused entry

    // The same updater is started again, so a failed package must leave it ready for another.
    download(*update, makeZip({{"a.txt", "1"}, {"z.txt", "3"}}));
    EXPECT_TRUE(allThere);
    EXPECT_EQ(delegate.results, (std::vector<bool>{false, true}));
    eng::UserDefault::resetInstance(); // read back what was flushed
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("current-version-code"), 5);
}

TEST_F(AssetUpdateTest, ASecondPackageStartsFromTheDelegateAndOverwrites) {
    auto update = eng::makeRef<AssetUpdate>(&delegate);
    const std::string second = makeZip({{"shared.txt", "second"}, {"two.txt", "2"}});
    delegate.onFinish = [&](bool ok) {
        // The first result makes the size 1 and starts the second package; the second makes it 2
        // and stops here. Without the size check each success would start another download.
        if (!ok || delegate.results.size() != 1) return;
        EXPECT_TRUE(update->getPackageAddress().empty()); // idle again before being told
        update->start("http://127.0.0.1/second.zip");
    };
    download(*update, makeZip({{"shared.txt", "first"}, {"one.txt", "1"}}));
    // The second request was made from inside the frame that delivered the first, so it is already
    // pending here.
    const eng::FakeHttpClient::Request* r = h.http().findPending("/second.zip");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(update->getPackageAddress(), "http://127.0.0.1/second.zip");
    h.http().answerDownload(r->id, second);
    h.stepFrames(1);

    EXPECT_EQ(delegate.results, (std::vector<bool>{true, true}));
    EXPECT_EQ(readFile(inWritable("shared.txt")), "second");
    // Packages are laid over one another: a file the second one doesn't carry stays as the first
    // left it.
    EXPECT_EQ(readFile(inWritable("one.txt")), "1");
    // The writable folder is first, and only once, however many packages were applied.
    const auto& paths = eng::FileUtils::getInstance().getSearchPaths();
    EXPECT_EQ(paths.front(), h.writablePath());
    EXPECT_EQ(std::count(paths.begin(), paths.end(), h.writablePath()), 1);
    // The two paths set by the fixture plus the writable folder.
    EXPECT_EQ(paths.size(), 3u);
}

TEST_F(AssetUpdateTest, AFailedRemovalOfTheZipIsStillASuccess) {
    auto update = eng::makeRef<StuckTempUpdate>(&delegate);
    const std::string log = downloadLogged(*update, makeZip({{"f.txt", "x"}}));
    // The leftover zip is only logged; the package still counts as applied and its folder still
    // goes first.
    EXPECT_EQ(delegate.results, std::vector<bool>{true});
    EXPECT_NE(log.find("can not remove downloaded zip file"), std::string::npos);
    EXPECT_EQ(front(), h.writablePath());
}

TEST_F(AssetUpdateTest, TheUpdaterOutlivesItsOwnerAndItsDelegate) {
    // The download keeps the updater alive; a delegate that is an engine object and has gone is
    // not told.
    struct NodeDelegate : eng::Node, AssetUpdateDelegate {
        void finishUpdated(bool) override { ++*calls; }
        int* calls = nullptr;
    };
    // Kept outside the node, so the count can be read after the node has been destroyed.
    int calls = 0;
    eng::Ptr<NodeDelegate> owner(new NodeDelegate());
    owner->calls = &calls;
    {
        // The inner scope drops the test's only reference to the updater while its download is
        // still in flight.
        auto update = eng::makeRef<AssetUpdate>(owner.get());
        update->start("http://127.0.0.1/pkg.zip");
    }
    owner.reset();
    const eng::FakeHttpClient::Request* r = h.http().findPending("/pkg.zip");
    ASSERT_NE(r, nullptr);
    h.http().answerDownload(r->id, makeZip({{"late.txt", "x"}}));
    h.stepFrames(1);
    EXPECT_EQ(calls, 0);
    // The package is unpacked even with no one left to tell.
    EXPECT_EQ(readFile(inWritable("late.txt")), "x");
}

TEST_F(AssetUpdateTest, TheStoragePathEndsInASlash) {
    // Set without a trailing slash. Names are joined to the storage path by plain concatenation,
    // so without the slash a file would land beside sub, its name run together with the folder's.
    eng::FileUtils::getInstance().setWritablePath(h.writablePath() + "sub");
    auto update = eng::makeRef<AssetUpdate>();
    EXPECT_EQ(update->getStoragePath(), h.writablePath() + "sub/");
}

} // namespace
