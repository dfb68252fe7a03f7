// Faults that tests ask for: a game path answered with a server error, no body, garbage or the
// maintenance block instead of its reply, until cleared. Shared by the server's threads.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace qvdev {

enum class FaultMode { None, Error, NoBody, Garbage, Maintenance };

class FaultTable {
  public:
    // "none", "error", "nobody", "garbage", "maintenance"; nullopt for anything else.
    static std::optional<FaultMode> parse(std::string_view mode);

    // Mode None clears the path.
    void set(const std::string& path, FaultMode mode);
    FaultMode get(std::string_view path) const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::map<std::string, FaultMode, std::less<>> faults_;
};

} // namespace qvdev
