// MD5 message digest (RFC 1321), fed in pieces. Used to sign server requests, not for security.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Md5 {
  public:
    using Digest = std::array<uint8_t, 16>;

    Md5() { reset(); }
    void reset();
    void update(const void* data, size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }
    // Pads, returns the digest and leaves the object reset for new input.
    Digest finish();

    // 32 lower-case hexadecimal characters of the digest of `text`.
    static std::string hex(std::string_view text);
    static std::string toHex(const Digest& digest);

  private:
    void transform(const uint8_t block[64]);

    uint32_t state_[4];
    uint64_t length_; // bytes fed so far
    uint8_t buffer_[64];
};
