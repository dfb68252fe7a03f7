/*
 * Computes MD5 digests of data fed in pieces of any size. update passes full 64-byte blocks to
 * transform and keeps the remainder in buffer_; finish pads that remainder, writes out the state
 * and resets the object for the next message. length_ counts all bytes so far, and its low six
 * bits tell how full buffer_ is.
 */
#include "core/Md5.h"

#include <cmath>
#include <cstring>

namespace {

// K[i] = floor(|sin(i + 1)| * 2^32), as the algorithm defines it.
struct SineTable {
    uint32_t k[64];
    SineTable() {
        for (int i = 0; i < 64; ++i)
            k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    }
};

const uint32_t* sineTable() {
    // Built on the first call and shared afterwards; C++ makes this initialisation thread-safe.
    static const SineTable table;
    return table.k;
}

constexpr uint32_t rotl(uint32_t x, int s) {
    return (x << s) | (x >> (32 - s));
}

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Assembles the word byte by byte, so the result does not depend on the machine's byte order or on
// alignment.
uint32_t loadLe(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

void Md5::reset() {
    state_[0] = 0x67452301u;
    state_[1] = 0xefcdab89u;
    state_[2] = 0x98badcfeu;
    state_[3] = 0x10325476u;
    length_ = 0;
}

void Md5::transform(const uint8_t block[64]) {
    const uint32_t* k = sineTable();
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = loadLe(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // One step: mix `f` into a, rotate, add b, then shift the four words along.
    auto step = [&](uint32_t f, int i, int g, int s) {
        uint32_t next = b + rotl(a + f + k[i] + m[g], s);
        a = d;
        d = c;
        c = b;
        b = next;
    };
    // Four rounds of 16 steps, each with its own mixing function, word order and row of shifts.
    // The `& 15` wraps the word index: step 19 reads word (5 * 19 + 1) & 15 = 0.
    for (int i = 0; i < 16; ++i) step((b & c) | (~b & d), i, i, kShift[0][i & 3]);
    for (int i = 16; i < 32; ++i) step((b & d) | (c & ~d), i, (5 * i + 1) & 15, kShift[1][i & 3]);
    for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) & 15, kShift[2][i & 3]);
    for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) & 15, kShift[3][i & 3]);
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::update(const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t used = static_cast<size_t>(length_ & 63);
    length_ += length;
    if (used) {
        size_t take = 64 - used < length ? 64 - used : length;
        std::memcpy(buffer_ + used, p, take);
        p += take;
        length -= take;
        // Still short of a full block: the bytes wait in buffer_ for the next call.
        if (used + take < 64) return;
        transform(buffer_);
    }
    for (; length >= 64; p += 64, length -= 64) transform(p);
    if (length) std::memcpy(buffer_, p, length);
}

Md5::Digest Md5::finish() {
    // Taken before padding, because update also adds the padding to length_.
    uint64_t bits = length_ * 8;
    static const uint8_t kPad[64] = {0x80};
    size_t used = static_cast<size_t>(length_ & 63);
    // Pads to 56 bytes modulo 64, leaving room for the 8-byte length. With 3 bytes used it adds
    // 53; with 60 used it adds 60 and spills into a second block. The count is 1 to 64, so kPad is
    // long enough and its 0x80 byte is always included.
    update(kPad, used < 56 ? 56 - used : 120 - used);
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bits >> (8 * i));
    update(tail, 8);
    Digest out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
    reset();
    return out;
}

std::string Md5::toHex(const Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string s(32, '0');
    for (size_t i = 0; i < digest.size(); ++i) {
        // High half of the byte first, so 0x3f becomes "3f".
        s[2 * i] = kHex[digest[i] >> 4];
        s[2 * i + 1] = kHex[digest[i] & 15];
    }
    return s;
}

std::string Md5::hex(std::string_view text) {
    Md5 md5;
    md5.update(text);
    return toHex(md5.finish());
}
