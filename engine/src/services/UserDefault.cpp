#include "eng/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "eng/FileUtils.h"

namespace eng {

namespace {

// File layout: <userDefaultRoot><entry key="..." value="..."/>...</userDefaultRoot>.
// Keys and values are attributes, so any text (spaces, markup, control characters) survives.
constexpr const char* kRoot = "userDefaultRoot";
constexpr const char* kEntry = "entry";
constexpr const char* kFileName = "UserDefault.xml";

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

UserDefault::BeforeRename& beforeRename() {
    static UserDefault::BeforeRename hook;
    return hook;
}

template <typename T> bool parseAll(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Whole content of a regular file; false for anything else (missing, a folder, unreadable).
bool readRegularFile(const std::string& path, std::string& out) {
    // O_NONBLOCK: a FIFO at the path must not hang the start-up; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[16384];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

// Makes the rename itself durable; best effort, as some file systems refuse it.
void syncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary file beside the target (same file system, so the rename is atomic), owner-only
// from its creation, synced, then renamed over the target. A failure leaves the target as it was.
bool replaceFile(const std::string& path, std::string_view data) {
    const std::string temp = path + ".tmp";
    // A temporary left by an interrupted flush (or anything else at that name) is discarded;
    // O_EXCL and O_NOFOLLOW make sure we write a fresh file of our own.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && beforeRename()) ok = beforeRename()(temp);
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

} // namespace

UserDefault& UserDefault::getInstance() {
    auto& store = instance();
    if (!store) store = std::make_unique<UserDefault>(FileUtils::getInstance().getWritablePath() + kFileName);
    return *store;
}

void UserDefault::resetInstance() {
    instance().reset();
}

void UserDefault::setBeforeRenameForTesting(BeforeRename hook) {
    beforeRename() = std::move(hook);
}

// A missing, unreadable or damaged file gives empty settings; the next flush replaces it.
UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    std::string text;
    if (!readRegularFile(path_, text)) return;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return;
    pugi::xml_node root = doc.child(kRoot);
    if (!root) return;
    for (pugi::xml_node e : root.children(kEntry)) {
        pugi::xml_attribute key = e.attribute("key");
        if (!key) continue;
        values_[key.value()] = e.attribute("value").value();
    }
}

int UserDefault::getIntegerForKey(std::string_view key, int def) const {
    auto it = values_.find(key);
    int v = 0;
    return it != values_.end() && parseAll(it->second, v) ? v : def;
}

bool UserDefault::getBoolForKey(std::string_view key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return def;
}

std::string UserDefault::getStringForKey(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(def);
}

double UserDefault::getDoubleForKey(std::string_view key, double def) const {
    auto it = values_.find(key);
    double v = 0;
    return it != values_.end() && parseAll(it->second, v) && std::isfinite(v) ? v : def;
}

void UserDefault::setIntegerForKey(std::string_view key, int v) {
    values_[std::string(key)] = std::to_string(v);
}

void UserDefault::setBoolForKey(std::string_view key, bool v) {
    values_[std::string(key)] = v ? "true" : "false";
}

void UserDefault::setStringForKey(std::string_view key, std::string_view v) {
    values_[std::string(key)] = std::string(v);
}

// Shortest text that reads back as the same double.
void UserDefault::setDoubleForKey(std::string_view key, double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    values_[std::string(key)] = ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool UserDefault::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void UserDefault::removeKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool UserDefault::flush() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values_) {
        pugi::xml_node e = root.append_child(kEntry);
        e.append_attribute("key").set_value(key.data(), key.size());
        e.append_attribute("value").set_value(value.data(), value.size());
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return replaceFile(path_, writer.out);
}

} // namespace eng
