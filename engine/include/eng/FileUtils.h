// File access: search paths for assets, the writable folder, whole-file reads and writes.
// Names built from outside data go through isSafeRelativePath first.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
  public:
    static FileUtils& getInstance();
    // Drops every setting (tests make a fresh one).
    static void resetInstance();

    // The folder that relative search paths start from (the app's assets); "" is the working folder.
    void setResourceRoot(std::string root);
    const std::string& getResourceRoot() const { return root_; }
    // Folders searched in order for a relative name; an absolute name is taken as it is.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Full path of the first match along the search paths, or "" when none exists.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;

    // The folder the app may write to (ends with '/'); created when set.
    void setWritablePath(std::string path);
    const std::string& getWritablePath() const { return writable_; }

    std::optional<std::string> readText(std::string_view name) const;
    std::optional<std::vector<unsigned char>> readBytes(std::string_view name) const;
    // Writes a file at an exact path (not searched), replacing it.
    bool writeFile(const std::string& path, std::string_view data) const;
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool removeDirectory(const std::string& path) const;
    bool isDirectory(const std::string& path) const;

    // True for a relative name with no "..", no empty or "." parts and no NUL: safe to join to a folder.
    static bool isSafeRelativePath(std::string_view name);
    // Joins a checked relative name to a folder; nullopt when the name is unsafe.
    static std::optional<std::string> safeJoin(std::string_view folder, std::string_view name);

    // Counts lookups so tests and benchmarks can see that a frame does no file work.
    size_t lookupCount() const { return lookups_; }

  private:
    std::string resolve(std::string path) const;
    std::vector<std::string> searchPaths_;
    std::string root_;
    std::string writable_;
    mutable size_t lookups_ = 0;
};

} // namespace eng
