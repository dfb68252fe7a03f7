/*
 * Checks the hash against known digests, then against itself by comparing one call with the same
 * bytes fed in pieces, and finally with bytes outside plain text.
 */
#include "core/Md5.h"
#include "core/QV.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, RfcVectors) {
    for (const Vector& v : kRfcVectors) EXPECT_EQ(QV::MD5(v.input), v.digest) << '"' << v.input << '"';
}

// Padding changes shape at 55/56 and 63/64 bytes; feeding in uneven pieces must not matter.
TEST(Md5Test, PiecesAndPaddingBoundariesMatchOneShot) {
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::string text(length, '\0');
        // Since 7 and 26 share no factor, the text runs through the whole alphabet before
        // repeating, so swapped or lost pieces change the digest.
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
        std::string whole = Md5::hex(text);
        for (size_t piece : {1u, 3u, 63u, 64u}) {
            Md5 md5;
            // `substr` shortens the last piece: 55 bytes in threes end with a single byte.
            for (size_t at = 0; at < length; at += piece)
                md5.update(std::string_view(text).substr(at, piece));
            EXPECT_EQ(Md5::toHex(md5.finish()), whole) << length << " in pieces of " << piece;
        }
    }
    // A long input of 15,625 full blocks, with its digest known from outside this code.
    EXPECT_EQ(Md5::hex(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5Test, BytesAboveSevenBitAreHashedAsBytes) {
    // "あ" in UTF-8 is e3 81 82.
    EXPECT_EQ(QV::MD5("\xe3\x81\x82"), "8c0c3027e3cfc3d644caab3847a505b0");
    // The length is given explicitly because a plain "\0" literal would arrive as an empty string.
    EXPECT_EQ(QV::MD5(std::string(1, '\0')), "93b885adfe0da089cdf634904fd59f71");
}

} // namespace
