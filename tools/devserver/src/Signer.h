// The request signature the game server checks: lower-case hexadecimal MD5 of the API key, the
// session token the client holds ("" before login) and the salt, joined with nothing between.
#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace qvdev {

class Signer {
  public:
    Signer(std::string apiKey, std::string salt) : apiKey_(std::move(apiKey)), salt_(std::move(salt)) {}

    std::string sign(std::string_view token) const;
    // Compares in time independent of where the texts differ.
    bool matches(std::string_view key, std::string_view token) const;

    static std::string md5Hex(std::string_view text);

  private:
    std::string apiKey_;
    std::string salt_;
};

} // namespace qvdev
