// Local settings: a small key-value store in the writable folder, written by flush().
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class UserDefault {
  public:
    // The store of the current writable folder ("UserDefault.xml" in it).
    static UserDefault& getInstance();
    // Forgets the loaded store; the next getInstance() reads the file again.
    static void resetInstance();
    explicit UserDefault(std::string path);

    int getIntegerForKey(std::string_view key, int def = 0) const;
    bool getBoolForKey(std::string_view key, bool def = false) const;
    std::string getStringForKey(std::string_view key, std::string_view def = {}) const;
    double getDoubleForKey(std::string_view key, double def = 0) const;
    void setIntegerForKey(std::string_view key, int v);
    void setBoolForKey(std::string_view key, bool v);
    void setStringForKey(std::string_view key, std::string_view v);
    void setDoubleForKey(std::string_view key, double v);
    bool hasKey(std::string_view key) const;
    void removeKey(std::string_view key);

    // Writes atomically (temporary file, fsync, rename) with owner-only permissions.
    bool flush();
    const std::string& path() const { return path_; }

    // Test seam: called once the temporary file is written and synced, just before the rename;
    // answering false makes the flush fail there, as a crash or a failed rename would.
    // nullptr removes it.
    using BeforeRename = std::function<bool(const std::string& tempPath)>;
    static void setBeforeRenameForTesting(BeforeRename hook);

  private:
    std::string path_;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace eng
