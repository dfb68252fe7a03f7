/*
 * Builds the request signature with OpenSSL's MD5 and compares it with the one received.
 */
#include "Signer.h"

#include <openssl/evp.h>

namespace qvdev {

std::string Signer::md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty text, which matches() refuses.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half comes first, so the byte 0xaf becomes "af".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Signer::sign(std::string_view token) const {
    std::string input;
    input.reserve(apiKey_.size() + token.size() + salt_.size());
    input.append(apiKey_).append(token).append(salt_);
    return md5Hex(input);
}

bool Signer::matches(std::string_view key, std::string_view token) const {
    const std::string expected = sign(token);
    // Without the empty test, an empty key would match a failed digest.
    if (key.size() != expected.size() || expected.empty()) return false;
    unsigned char diff = 0;
    // Differences are gathered with no early exit.
    for (size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(key[i] ^ expected[i]);
    return diff == 0;
}

} // namespace qvdev
