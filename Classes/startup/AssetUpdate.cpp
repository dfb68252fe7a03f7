/*
 * Downloads a zip package, unpacks it into the writable folder and makes that folder the first
 * place where resources are looked up. The download callback drives the steps in order: unpack,
 * search path, removal of the zip, then the delegate. A failed download or unpacking skips the
 * steps between and reports false. The helpers cover what minizip leaves open: empty archives,
 * closing on early returns and copying entry data to disk.
 */
#include "startup/AssetUpdate.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/FileUtils.h"
#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "startup/AssetUpdateDelegate.h"

namespace {

constexpr std::string_view kLogTag = "AssetUpdate";
constexpr size_t kChunk = 8192;
// One byte more than the longest name, for the closing NUL.
constexpr size_t kNameBuffer = AssetUpdate::kMaxEntryName + 1;

void log(std::string_view line) {
    eng::logLine(kLogTag, line);
}

void log(std::string_view text, std::string_view arg) {
    std::string line(text);
    line += arg;
    eng::logLine(kLogTag, line);
}

// minizip cannot open a zip that holds no entry (its end record then sits at offset 0), so
// that case is recognised here: only an end record of an empty archive and its comment.
bool isEmptyZip(const std::string& path) {
    // An end record without its comment is 22 bytes long.
    constexpr size_t kEndRecord = 22;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The comment length is a 16-bit field, so the largest valid file is 22 + 65535 = 65557 bytes.
    // The extra byte makes a longer file noticeable, as the read then returns 65558.
    std::vector<unsigned char> buf(kEndRecord + 0xffff + 1);
    const size_t size = std::fread(buf.data(), 1, buf.size(), f);
    std::fclose(f);
    if (size < kEndRecord || size > kEndRecord + 0xffff) return false;
    // Zip fields are little-endian: the low byte comes first.
    auto u16 = [&](size_t at) { return static_cast<unsigned>(buf[at] | buf[at + 1] << 8); };
    const bool signature = buf[0] == 'P' && buf[1] == 'K' && buf[2] == 5 && buf[3] == 6;
    for (size_t at = 4; at < 20; at += 2)
        if (u16(at) != 0) return false; // disks, entry counts, directory size and offset
    // The comment must fill the rest of the file exactly: a 22 byte file needs a length of 0, a 30
    // byte file a length of 8.
    return signature && u16(20) == size - kEndRecord;
}

// Owns one open zip and closes it on every way out.
class ZipReader {
  public:
    explicit ZipReader(const std::string& path) : zip_(unzOpen(path.c_str())) {}
    ~ZipReader() {
        if (zip_) unzClose(zip_);
    }
    // A copy would close the same handle twice.
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    unzFile get() const { return zip_; }

  private:
    unzFile zip_;
};

// Copies the current (opened) entry into `target`; logs and returns false on any failure.
bool copyEntry(unzFile zip, const char* name, const std::string& target) {
    // Replaces an existing file of that name, so a failure further on leaves it incomplete.
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        log("can not open destination file ", target);
        return false;
    }
    char buffer[kChunk];
    bool ok = true;
    for (;;) {
        // Returns the bytes read, 0 at the end of the entry and a negative code on an error.
        const int read = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (read == 0) break;
        if (read < 0) {
            log("can not read zip file " + std::string(name) + ", error code is " + std::to_string(read));
            ok = false;
            break;
        }
        if (std::fwrite(buffer, 1, static_cast<size_t>(read), out) != static_cast<size_t>(read)) {
            log("can not write destination file ", target);
            ok = false;
            break;
        }
    }
    // fclose writes out buffered data, so a full disk may show up only here. It runs on every path
    // past the loop; testing `ok` second just avoids logging a second error.
    if (std::fclose(out) != 0 && ok) {
        log("can not write destination file ", target);
        ok = false;
    }
    return ok;
}

} // namespace

AssetUpdate::AssetUpdate(AssetUpdateDelegate* delegate)
    : delegate_(delegate), storagePath_(eng::FileUtils::getInstance().getWritablePath()) {
    // The paths built later simply append to the storage path, so it needs its slash first.
    checkStoragePath();
}

AssetUpdate::~AssetUpdate() = default;

void AssetUpdate::checkStoragePath() {
    if (!storagePath_.empty() && storagePath_.back() != '/') storagePath_ += '/';
}

void AssetUpdate::start(const char* address) {
    packageAddress_ = address ? address : "";
    eng::Ptr<AssetUpdate> self(this);
    eng::HttpClient::get().download(packageAddress_, getTempFilePath(),
                                    [self](bool ok) { self->compRequest(ok); });
}

void AssetUpdate::compRequest(bool downloaded) {
    // Cleared before the delegate is called, so it finds the updater idle.
    packageAddress_.clear();
    // A file left by an earlier package must never be taken for this one.
    if (!downloaded) {
        log("can not download package");
        finish(false);
        return;
    }
    // The search paths stay as they were and the zip is left in place; the next download goes to
    // the same file.
    if (!uncompress()) {
        finish(false);
        return;
    }
    setSearchPath();
    // A zip that cannot be removed is logged but does not fail the update, as its content is
    // already unpacked.
    if (!removeTempFile(getTempFilePath())) log("can not remove downloaded zip file");
    // Comes last because the delegate may start the next download from its callback, and that one
    // uses the same temporary file.
    finish(true);
}

void AssetUpdate::finish(bool ok) {
    if (AssetUpdateDelegate* to = delegate_.get()) to->finishUpdated(ok);
}

bool AssetUpdate::removeTempFile(const std::string& path) {
    return eng::FileUtils::getInstance().removeFile(path);
}

void AssetUpdate::setSearchPath() {
    std::vector<std::string> paths = eng::FileUtils::getInstance().getSearchPaths();
    // Taking the path out first keeps it from piling up: "png", "font" becomes storage, "png",
    // "font", and a second call gives the same list.
    std::erase(paths, storagePath_);
    paths.insert(paths.begin(), storagePath_);
    eng::FileUtils::getInstance().setSearchPaths(std::move(paths));
}

bool AssetUpdate::createDirectory(const char* path) {
    return path && eng::FileUtils::getInstance().createDirectory(path);
}

bool AssetUpdate::uncompress() {
    const std::string zipPath = getTempFilePath();
    // Closes the zip when this method returns, and so before compRequest removes the file.
    ZipReader reader(zipPath);
    unzFile zip = reader.get();
    // A package without entries counts as a success with nothing to write.
    if (!zip && isEmptyZip(zipPath)) {
        log("start uncompressing");
        log("end uncompressing");
        return true;
    }
    if (!zip) {
        log("can not open downloaded zip file ", zipPath);
        return false;
    }
    unz_global_info global{};
    if (unzGetGlobalInfo(zip, &global) != UNZ_OK) {
        log("can not read file global info of ", zipPath);
        return false;
    }
    log("start uncompressing");

    char name[kNameBuffer];
    for (uLong i = 0; i < global.number_entry; ++i) {
        unz_file_info info{};
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            log("can not read file info");
            return false;
        }
        // minizip cuts a long name to the buffer, and a NUL inside a name would cut it too.
        if (info.size_filename > kMaxEntryName || std::strlen(name) != info.size_filename) {
            log("can not unpack an entry whose name is too long or holds a NUL");
            return false;
        }
        const std::string_view entry(name, info.size_filename);
        const std::optional<std::string> target = eng::FileUtils::safeJoin(storagePath_, entry);
        if (!target) {
            // The name is not echoed: it comes from outside and was refused as unsafe.
            log("can not unpack an entry whose name leaves the storage path");
            return false;
        }
        // A trailing slash marks a directory entry. File entries do not create their folder, so
        // for "evt/p.png" the folder "evt" must already exist or have its own entry earlier in the
        // zip.
        if (entry.back() == '/') {
            if (!createDirectory(target->c_str())) {
                log("can not create directory ", *target);
                return false;
            }
        } else {
            if (unzOpenCurrentFile(zip) != UNZ_OK) {
                log("can not open file ", entry);
                return false;
            }
            // The result is kept rather than returned at once, so that the entry is closed after a
            // failed copy too.
            const bool copied = copyEntry(zip, name, *target);
            // Closing checks the entry's CRC: a damaged entry must not count as unpacked.
            const int closed = unzCloseCurrentFile(zip);
            if (!copied) return false;
            if (closed != UNZ_OK) {
                log("can not read zip file " + std::string(entry) + ", error code is " +
                    std::to_string(closed));
                return false;
            }
        }
        // Moving on from the last entry would give an end-of-list code and fail a good package.
        // With 3 entries it moves on after the first and second.
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) {
            log("can not read next file");
            return false;
        }
    }
    log("end uncompressing");
    return true;
}
