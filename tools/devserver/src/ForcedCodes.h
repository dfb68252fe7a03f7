// Result codes forced for the next reply to a path, so that a test reaches codes the game's own
// course seldom gives.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qvdev {

class ForcedCodes {
  public:
    void force(std::string path, std::string ret) { codes_[std::move(path)] = std::move(ret); }
    // The code forced for `path`, given once.
    std::optional<std::string> take(std::string_view path) {
        const auto it = codes_.find(path);
        if (it == codes_.end()) return std::nullopt;
        std::string ret = std::move(it->second);
        codes_.erase(it);
        return ret;
    }

  private:
    std::map<std::string, std::string, std::less<>> codes_;
};

} // namespace qvdev
