/*
 * Finds, reads and writes files through one shared object. Lookups by name go through
 * fullPathForFilename(), on which the read methods rely, while the write, remove and directory
 * methods use their path as given. Set the resource root before adding search paths: it is joined
 * in as each path is added, so a later change does not reach those already stored.
 */
#include "eng/FileUtils.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace eng {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileUtils> gFiles;

bool isRegularFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
} // namespace

FileUtils& FileUtils::getInstance() {
    if (!gFiles) gFiles = std::make_unique<FileUtils>();
    return *gFiles;
}

// Destroys the current object, so references kept from an earlier getInstance() must not be used
// afterwards.
void FileUtils::resetInstance() {
    gFiles = std::make_unique<FileUtils>();
}

void FileUtils::setResourceRoot(std::string root) {
    root_ = root.empty() ? root : withSlash(std::move(root));
}

// With the root "/res/", "img" becomes "/res/img/", while "/data" only gains its slash; an empty
// path stays empty.
std::string FileUtils::resolve(std::string path) const {
    if (!path.empty() && path.front() != '/' && !root_.empty()) path = root_ + path;
    return withSlash(std::move(path));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(resolve(std::move(p)));
}

void FileUtils::addSearchPath(std::string path, bool front) {
    path = resolve(std::move(path));
    if (front)
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else
        searchPaths_.push_back(std::move(path));
}

// Earlier folders win, and an empty result means not found. The lookup count rises even for empty
// and absolute names.
std::string FileUtils::fullPathForFilename(std::string_view name) const {
    ++lookups_;
    if (name.empty()) return {};
    std::string n(name);
    if (n.front() == '/') return isRegularFile(n) ? n : std::string();
    for (const std::string& dir : searchPaths_) {
        std::string full = dir + n;
        if (isRegularFile(full)) return full;
    }
    // A relative name with no search path: relative to the working folder.
    if (searchPaths_.empty()) {
        // A resource root, when set, is put in front here too.
        std::string full = root_ + n;
        if (isRegularFile(full)) return full;
    }
    return {};
}

bool FileUtils::isFileExist(std::string_view name) const {
    return !fullPathForFilename(name).empty();
}

void FileUtils::setWritablePath(std::string path) {
    writable_ = withSlash(std::move(path));
    std::error_code ec;
    fs::create_directories(writable_, ec);
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::vector<unsigned char>> FileUtils::readBytes(std::string_view name) const {
    auto text = readText(name);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

bool FileUtils::writeFile(const std::string& path, std::string_view data) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing here lets a late write error show in the result; the destructor would drop it.
    return static_cast<bool>(out.flush());
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a folder that already exists, so success is judged by
    // whether the folder is there now.
    return fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    // False means either that nothing was there or that the removal failed.
    return fs::remove(path, ec);
}

bool FileUtils::removeDirectory(const std::string& path) const {
    std::error_code ec;
    fs::remove_all(path, ec);
    // A folder that was already missing counts as removed.
    return !ec && !fs::exists(path, ec);
}

bool FileUtils::isDirectory(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileUtils::isSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // Checks one part per pass. For "a/" the second pass starts at 2, the size, and accepts the
    // empty last part; in "a//b" the empty part ends at 2, not 4, so the name is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        // An empty last part is a folder name ending in '/'.
        if (part.empty() && end != name.size()) return false;
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Joins text only and does not look at the disk; an empty folder yields the name alone.
std::optional<std::string> FileUtils::safeJoin(std::string_view folder, std::string_view name) {
    if (!isSafeRelativePath(name)) return std::nullopt;
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

} // namespace eng
