/*
 * Turns the kept state into JSON text and back, and moves that text to and from the disk. Both
 * conversions run through the same Top::keep, so the layout is written down once for reading and
 * writing. load joins reading and parsing, while save takes finished text, which the caller makes
 * with toJson first. After load returns Unreadable, setAside can move the file away before the
 * next save replaces it.
 */
#include "StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "StateArchive.h"
#include "eng/Json.h"

namespace qvdev {

namespace {

constexpr int kFormatVersion = 1; // later fields were only added: older files read as they are

// The file's top: its format version, then the kept state.
struct Top {
    KeptState& state;
    void keep(StateArchive& a) {
        int version = kFormatVersion;
        a.need("version", version);
        // Checked before the state is read: a file of version 2 fails here and leaves `state`
        // untouched.
        if (version != kFormatVersion) return a.fail("is not of version " + std::to_string(kFormatVersion));
        state.keep(a);
    }
};

} // namespace

std::string StateFile::toJson(const KeptState& state) {
    // Writing only reads the kept values.
    Top top{const_cast<KeptState&>(state)};
    return StateArchive::toJson(top);
}

bool StateFile::fromJson(std::string_view text, KeptState& state, std::string& error) {
    eng::JsonDocument doc;
    if (!doc.parse(text)) {
        error = "not JSON";
        return false;
    }
    Top top{state};
    return StateArchive::fromJson(doc.root(), top, error);
}

StateFile::Load StateFile::load(KeptState& state, std::string& error) const {
    std::error_code ec;
    // A failed check (`ec` set) is not taken for a missing file; the open below then decides.
    if (!std::filesystem::exists(path_, ec) && !ec) return Load::Missing;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        error = path_ + ": cannot be read";
        return Load::Unreadable;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!fromJson(text, state, error)) {
        error = path_ + ": " + error;
        return Load::Unreadable;
    }
    return Load::Read;
}

bool StateFile::save(std::string_view text, std::string& error) const {
    const std::string temp = path_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text, so the next round goes on from `written`.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Synced before the rename, so the final name does not come to point at data still on its way
    // to the disk.
    const bool flushed = written == text.size() && ::fsync(fd) == 0;
    // close may change errno, so the cause of a failed write is kept first.
    const int savedErrno = errno;
    ::close(fd);
    if (!flushed || std::rename(temp.c_str(), path_.c_str()) != 0) {
        error = path_ + ": " + std::strerror(flushed ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string StateFile::setAside(std::string& error) const {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path_ + ".broken-" + std::to_string(n);
        std::error_code ec;
        // rename would replace an existing file, so taken names are passed over.
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (std::rename(path_.c_str(), aside.c_str()) == 0) return aside;
        error = path_ + ": cannot be renamed to " + aside + ": " + std::strerror(errno);
        return "";
    }
    error = path_ + ": no free name to keep it aside";
    return "";
}

} // namespace qvdev
