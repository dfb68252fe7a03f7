#include "eng/Json.h"

// The text is read by RapidJSON's SAX reader, compiled into this build so that the sanitizers and
// the fuzzers see every byte it touches; the events are written to a tape of our own.
#include <rapidjson/reader.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace eng {

// A parsed document is a tape: a run of 64-bit words, the top byte a type tag and the low 56 bits
// a payload; a JsonValue is (document, tape position).
//   [0] 'r' -> position of the closing 'r' word; the root value starts at [1].
//   '"'  -> low 28 bits: offset of the bytes in the string buffer; the next 28 bits: their length.
//   'l' / 'u' / 'd' -> int64 / uint64 / double in the next word.
//   't' 'f' 'n' -> true, false, null.
//   '[' / '{' -> low 32 bits: position just past the matching ']' / '}'; bits 32..55: the number
//   of elements or members, saturated at 0xFFFFFF. Object members are a key string then a value.
// A position may be stale (taken before a re-parse) and so land anywhere, even on the second word
// of a number, so every read checks the position against the tape length and every string
// against the string buffer: a stale handle reads as some value or a default, never out of bounds.
class JsonDocumentImpl {
  public:
    static constexpr uint32_t kNone = 0; // never a value: [0] is the root word

    bool parse(std::string_view text);

    // The type tag at `p`, or 0 outside the tape (and after a failed parse).
    uint8_t tag(uint32_t p) const { return p < tapeLength_ ? static_cast<uint8_t>(tape()[p] >> 56) : 0; }
    // The word after `p` (a number's value), or 0 outside the tape.
    uint64_t nextWord(uint32_t p) const { return p + 1 < tapeLength_ ? tape()[p + 1] : 0; }
    bool string(uint32_t p, std::string_view& out) const {
        return p < tapeLength_ && stringOf(tape()[p], out);
    }
    size_t count(uint32_t p) const;
    // Element `k` of the array at `p`, or kNone.
    uint32_t element(uint32_t p, size_t k) const;
    // The first member named `key` of the object at `p`, or kNone.
    uint32_t member(uint32_t p, std::string_view key) const;

  private:
    const uint64_t* tape() const { return tape_.data(); }
    inline bool stringOf(uint64_t word, std::string_view& out) const;
    // Position past the value at `q`, where q < limit <= tapeLength_ and a container must close
    // by `limit`; kNone when `q` does not start a value.
    inline uint32_t after(uint32_t q, uint32_t limit) const;
    // Position of the closing word of the container at `p` (checked to be a container), or kNone.
    uint32_t closing(uint32_t p) const {
        uint32_t end = static_cast<uint32_t>(tape()[p]);
        return end > p + 1 && end <= tapeLength_ ? end - 1 : kNone;
    }
    void release();

    std::vector<uint64_t> tape_;
    std::vector<char> strings_; // a copy of the text, its strings decoded in place
    uint32_t tapeLength_ = 0;   // words of the current tape; 0 when there is none
    size_t stringBytes_ = 0;    // bytes of strings_ that every string lies within
    size_t sizedFor_ = 0;       // longest text the buffers grew for since they were last dropped
    uint64_t generation_ = 0;   // unique per successful parse, keys the element hints
};

namespace {

constexpr uint64_t kCountMask = 0xFFFFFF;
// Deeper nesting fails the parse; it also bounds the reader's recursion.
constexpr size_t kMaxDepth = 1024;
// Longer texts fail. Well above any reply; it keeps a string's offset and length within their
// 28 bits, and the reader's int exponent arithmetic (which grows with the count of fraction
// digits) far from overflow.
constexpr unsigned kStringBits = 28;
constexpr uint64_t kStringMask = (uint64_t{1} << kStringBits) - 1;
constexpr size_t kMaxTextBytes = 64 << 20;
static_assert(kMaxTextBytes < kStringMask);
// A document keeps its buffers for its next parse; but buffers grown for more than
// kKeepDocumentBytes of text are dropped after a failed parse or before a text of under a quarter
// of that, so a long-lived document does not pin one big reply's memory.
constexpr size_t kKeepDocumentBytes = 64 << 10;
// NUL bytes after the copy of the text.
constexpr size_t kEndPadding = 4;

// Strict RFC 8259: UTF-8 checked, and the rest of the text (after the value) checked by us, since
// the stream reads a NUL byte as its end. Numbers come as text so that an integer beyond 64 bits
// fails instead of becoming a double. In place: strings are decoded inside the copy of the text.
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag |
                                 rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;

using Reader = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>>;

// One reader per thread, reused. Reading in place, it keeps nothing of a text's size.
Reader& threadReader() {
    thread_local Reader reader;
    return reader;
}

std::atomic<uint64_t> gGeneration{0};

constexpr uint64_t tapeWord(char tag, uint64_t payload = 0) {
    return (static_cast<uint64_t>(static_cast<uint8_t>(tag)) << 56) | payload;
}

// True when a number whose text `s` overflowed or underflowed a double is tiny (so reads as a
// zero): its decimal exponent, the place of its first non-zero digit, is far below zero.
bool tinyMagnitude(std::string_view s) {
    size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    int64_t place = 0; // 10^place is just above the leading digit
    bool seenDigit = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (s[i] != '0') seenDigit = true;
        if (seenDigit) ++place;
    }
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (seenDigit) continue;
            if (s[i] != '0')
                seenDigit = true;
            else
                --place;
        }
    if (!seenDigit) return true;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        for (; i < s.size() && exponent < 1000000; ++i) exponent = exponent * 10 + (s[i] - '0');
        if (negative) exponent = -exponent;
    }
    return place + exponent < 0;
}

// Writes the reader's events to the tape. Returning false stops the parse as a failure.
class TapeWriter : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TapeWriter> {
  public:
    TapeWriter(std::vector<uint64_t>& tape, const char* base) : tape_(tape), base_(base) {}

    bool Null() { return put(tapeWord('n')); }
    bool Bool(bool b) { return put(tapeWord(b ? 't' : 'f')); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) { return number({s, length}); }
    bool String(const char* s, rapidjson::SizeType length, bool) { return text(s, length); }
    bool Key(const char* s, rapidjson::SizeType length, bool) { return text(s, length); }
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType members) { return close('{', '}', members); }
    bool EndArray(rapidjson::SizeType elements) { return close('[', ']', elements); }

  private:
    bool put(uint64_t w) {
        tape_.push_back(w);
        return true;
    }

    bool put(uint64_t w, uint64_t value) {
        tape_.push_back(w);
        tape_.push_back(value);
        return true;
    }

    bool number(std::string_view s) {
        const char* first = s.data();
        const char* last = first + s.size();
        bool whole = true;
        for (char c : s) whole = whole && c != '.' && c != 'e' && c != 'E';
        if (whole) {
            // Beyond 64 bits fails the parse, like any number the reads could not represent.
            if (s[0] == '-') {
                int64_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                return ec == std::errc() && end == last && put(tapeWord('l'), static_cast<uint64_t>(v));
            }
            uint64_t v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || end != last) return false;
            return v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? put(tapeWord('u'), v)
                                                                                  : put(tapeWord('l'), v);
        }
        double d = 0;
        auto [end, ec] = std::from_chars(first, last, d);
        if (end != last) return false;
        if (ec == std::errc::result_out_of_range) {
            // Too large fails; too small is a zero of its sign.
            if (!tinyMagnitude(s)) return false;
            d = s[0] == '-' ? -0.0 : 0.0;
        } else if (ec != std::errc()) {
            return false;
        }
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return put(tapeWord('d'), bits);
    }

    bool text(const char* s, rapidjson::SizeType length) {
        // The input is checked UTF-8, but a \u escape of a lone low surrogate (a high one without
        // its pair fails in the reader) would still decode to the bytes ED A0..BF: refuse it.
        for (rapidjson::SizeType i = 0; i + 1 < length; ++i)
            if (static_cast<uint8_t>(s[i]) == 0xED && static_cast<uint8_t>(s[i + 1]) >= 0xA0) return false;
        const uint64_t offset = static_cast<uint64_t>(s - base_);
        return put(tapeWord('"', offset | (uint64_t{length} << kStringBits)));
    }

    bool open() {
        if (open_.size() >= kMaxDepth) return false;
        open_.push_back(static_cast<uint32_t>(tape_.size()));
        return put(0); // written at the close
    }

    bool close(char openTag, char closeTag, rapidjson::SizeType n) {
        const uint32_t at = open_.back();
        open_.pop_back();
        const uint64_t count = n < kCountMask ? n : kCountMask;
        const uint64_t past = tape_.size() + 1; // just past the closing word
        tape_[at] = tapeWord(openTag, (count << 32) | past);
        return put(tapeWord(closeTag, at));
    }

    std::vector<uint64_t>& tape_;
    const char* base_;           // of the string buffer
    std::vector<uint32_t> open_; // positions of the containers still open
};

bool isJsonSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Array elements are found by walking the tape; a loop over a long array would make that
// quadratic, so the last few elements reached (per thread, keyed by the parse they belong to)
// let the next walk start there. Short arrays are walked from the start.
struct ElementHint {
    uint64_t generation = 0; // 0: unused
    uint32_t array = 0;
    uint32_t position = 0;
    size_t index = 0;
};
constexpr size_t kHintFromIndex = 8;
thread_local std::array<ElementHint, 4> tHints;
thread_local size_t tNextHint = 0;

// A double that holds a whole number inside [lo, hiExclusive); the bounds must be exact doubles.
bool wholeInRange(double d, double lo, double hiExclusive) {
    return std::isfinite(d) && d == std::trunc(d) && d >= lo && d < hiExclusive;
}

template <typename T> bool parseWhole(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Member names are short: a plain loop beats a call to memcmp.
bool sameBytes(const char* a, std::string_view b) {
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

void JsonDocumentImpl::release() {
    tape_ = {};
    strings_ = {};
    sizedFor_ = 0;
}

bool JsonDocumentImpl::parse(std::string_view text) {
    tapeLength_ = 0;
    stringBytes_ = 0;
    generation_ = 0;
    if (sizedFor_ > kKeepDocumentBytes && sizedFor_ / 4 > text.size()) release();
    tape_.clear();
    strings_.clear();
    if (text.empty() || text.size() > kMaxTextBytes) {
        if (sizedFor_ > kKeepDocumentBytes) release();
        return false;
    }
    sizedFor_ = std::max(sizedFor_, text.size());
    tape_.reserve(text.size() / 4 + 8);
    tape_.push_back(0); // the root word, written at the end
    // The reader stops at a NUL; but checking a UTF-8 sequence that a text cuts short, it takes
    // the lead byte's continuation bytes before it looks at them, up to three past the end.
    strings_.assign(text.size() + kEndPadding, 0);
    std::memcpy(strings_.data(), text.data(), text.size());
    TapeWriter writer(tape_, strings_.data());
    rapidjson::InsituStringStream in(strings_.data());
    bool parsed = !threadReader().Parse<kParseFlags>(in, writer).IsError();
    // Only white space may follow the value (a NUL byte there read as the end of the stream).
    for (size_t i = in.Tell(); parsed && i < text.size(); ++i) parsed = isJsonSpace(text[i]);
    if (!parsed || tape_.size() + 1 >= std::numeric_limits<uint32_t>::max()) {
        tape_.clear();
        strings_.clear();
        if (sizedFor_ > kKeepDocumentBytes) release();
        return false;
    }
    tape_[0] = tapeWord('r', tape_.size());
    tape_.push_back(tapeWord('r'));
    tapeLength_ = static_cast<uint32_t>(tape_.size());
    stringBytes_ = strings_.size();
    generation_ = gGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
    return true;
}

inline bool JsonDocumentImpl::stringOf(uint64_t word, std::string_view& out) const {
    if ((word >> 56) != '"') return false;
    const uint64_t offset = word & kStringMask;
    const uint64_t length = (word >> kStringBits) & kStringMask;
    if (offset + length > stringBytes_) return false;
    out = std::string_view(strings_.data() + offset, length);
    return true;
}

inline uint32_t JsonDocumentImpl::after(uint32_t q, uint32_t limit) const {
    uint64_t word = tape()[q];
    switch (word >> 56) {
    case '"':
    case 't':
    case 'f':
    case 'n':
        return q + 1;
    case 'l':
    case 'u':
    case 'd':
        return q + 2;
    case '[':
    case '{': {
        uint32_t end = static_cast<uint32_t>(word);
        return end > q + 1 && end <= limit ? end : kNone;
    }
    default:
        return kNone;
    }
}

size_t JsonDocumentImpl::count(uint32_t p) const {
    uint8_t t = tag(p);
    if (t != '[' && t != '{') return 0;
    size_t n = static_cast<size_t>((tape()[p] >> 32) & kCountMask);
    if (n < kCountMask) return n;
    // Saturated: count by walking.
    uint32_t end = closing(p);
    uint32_t step = t == '{' ? 1 : 0; // a member's key comes first
    n = 0;
    for (uint32_t q = p + 1; q != kNone && q + step < end; ++n) q = after(q + step, end);
    return n;
}

uint32_t JsonDocumentImpl::element(uint32_t p, size_t k) const {
    if (tag(p) != '[') return kNone;
    size_t n = static_cast<size_t>((tape()[p] >> 32) & kCountMask);
    if (n < kCountMask && k >= n) return kNone;
    uint32_t end = closing(p);
    uint32_t q = p + 1;
    size_t i = 0;
    ElementHint* hint = nullptr;
    if (k >= kHintFromIndex) {
        for (ElementHint& h : tHints)
            if (h.generation == generation_ && h.array == p && h.index <= k &&
                (!hint || h.index > hint->index))
                hint = &h;
        if (hint) {
            q = hint->position;
            i = hint->index;
        }
    }
    for (; i < k && q != kNone && q < end; ++i) q = after(q, end);
    if (q == kNone || q >= end) return kNone;
    if (k >= kHintFromIndex) {
        if (!hint) {
            hint = &tHints[tNextHint];
            tNextHint = (tNextHint + 1) % tHints.size();
        }
        *hint = {generation_, p, q, k};
    }
    return q;
}

// The hot read: every member lookup walks the keys from the first (so the first of repeated
// keys wins), and most keys are told apart by their length alone.
uint32_t JsonDocumentImpl::member(uint32_t p, std::string_view key) const {
    if (tag(p) != '{') return kNone;
    uint32_t end = closing(p);
    const uint64_t* words = tape();
    const char* strings = strings_.data();
    // A member is a key word and a value, both before the closing word.
    for (uint32_t q = p + 1; q != kNone && q + 1 < end; q = after(q + 1, end)) {
        uint64_t word = words[q];
        if ((word >> 56) != '"') return kNone;
        const uint64_t offset = word & kStringMask;
        const uint64_t length = (word >> kStringBits) & kStringMask;
        if (length == key.size() && offset + length <= stringBytes_ && sameBytes(strings + offset, key))
            return q + 1;
    }
    return kNone;
}

// ---- JsonValue ----

namespace {

uint8_t tagOf(const JsonDocumentImpl* doc, uint32_t p) {
    return doc ? doc->tag(p) : 0;
}

bool isValueTag(uint8_t t) {
    switch (t) {
    case '"':
    case 'l':
    case 'u':
    case 'd':
    case 't':
    case 'f':
    case 'n':
    case '[':
    case '{':
        return true;
    default:
        return false;
    }
}

bool isNumberTag(uint8_t t) {
    return t == 'l' || t == 'u' || t == 'd';
}

double doubleOf(uint64_t word) {
    double d = 0;
    std::memcpy(&d, &word, sizeof d);
    return d;
}

// A number that holds a whole number representable as int64.
bool toInt64(const JsonDocumentImpl* doc, uint32_t p, int64_t& out) {
    switch (tagOf(doc, p)) {
    case 'l':
        out = static_cast<int64_t>(doc->nextWord(p));
        return true;
    case 'u': {
        uint64_t u = doc->nextWord(p);
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    case 'd': {
        double d = doubleOf(doc->nextWord(p));
        // [-2^63, 2^63): both bounds are exact doubles.
        if (!wholeInRange(d, -9223372036854775808.0, 9223372036854775808.0)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool JsonValue::isMissing() const {
    return !isValueTag(tagOf(doc_, index_));
}

bool JsonValue::isNull() const {
    uint8_t t = tagOf(doc_, index_);
    return t == 'n' || !isValueTag(t);
}

bool JsonValue::isObject() const {
    return tagOf(doc_, index_) == '{';
}
bool JsonValue::isArray() const {
    return tagOf(doc_, index_) == '[';
}
bool JsonValue::isString() const {
    return tagOf(doc_, index_) == '"';
}
bool JsonValue::isNumber() const {
    return isNumberTag(tagOf(doc_, index_));
}

bool JsonValue::isBool() const {
    uint8_t t = tagOf(doc_, index_);
    return t == 't' || t == 'f';
}

// With repeated keys the first one wins.
JsonValue JsonValue::operator[](std::string_view key) const {
    if (!doc_) return {};
    uint32_t p = doc_->member(index_, key);
    return p == JsonDocumentImpl::kNone ? JsonValue() : JsonValue(doc_, p);
}

JsonValue JsonValue::operator[](size_t index) const {
    if (!doc_) return {};
    uint32_t p = doc_->element(index_, index);
    return p == JsonDocumentImpl::kNone ? JsonValue() : JsonValue(doc_, p);
}

bool JsonValue::has(std::string_view key) const {
    return !(*this)[key].isMissing();
}

size_t JsonValue::size() const {
    return doc_ ? doc_->count(index_) : 0;
}

// Whole numbers only: a number with a fraction or outside the range reads as the default.
int64_t JsonValue::asInt64(int64_t def) const {
    int64_t v = 0;
    return toInt64(doc_, index_, v) ? v : def;
}

int JsonValue::asInt(int def) const {
    int64_t v = 0;
    if (!toInt64(doc_, index_, v)) return def;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v);
}

double JsonValue::asDouble(double def) const {
    switch (tagOf(doc_, index_)) {
    case 'l':
        return static_cast<double>(static_cast<int64_t>(doc_->nextWord(index_)));
    case 'u':
        return static_cast<double>(doc_->nextWord(index_));
    case 'd':
        return doubleOf(doc_->nextWord(index_));
    default:
        return def;
    }
}

bool JsonValue::asBool(bool def) const {
    switch (tagOf(doc_, index_)) {
    case 't':
        return true;
    case 'f':
        return false;
    default:
        return def;
    }
}

std::string_view JsonValue::asStringView(std::string_view def) const {
    std::string_view s;
    return doc_ && doc_->string(index_, s) ? s : def;
}

std::string JsonValue::asString(std::string_view def) const {
    return std::string(asStringView(def));
}

int JsonValue::asIntText(int def) const {
    if (isNumber()) return asInt(def);
    int v = 0;
    return isString() && parseWhole(asStringView(), v) ? v : def;
}

int64_t JsonValue::asInt64Text(int64_t def) const {
    if (isNumber()) return asInt64(def);
    int64_t v = 0;
    return isString() && parseWhole(asStringView(), v) ? v : def;
}

double JsonValue::asDoubleText(double def) const {
    if (isNumber()) return asDouble(def);
    if (!isString()) return def;
    std::string_view s = asStringView();
    double v = 0;
    if (s.empty()) return def;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) ? v : def;
}

JsonValue JsonValue::getObject(std::string_view key) const {
    JsonValue v = (*this)[key];
    return v.isObject() ? v : JsonValue();
}

JsonValue JsonValue::getArray(std::string_view key) const {
    JsonValue v = (*this)[key];
    return v.isArray() ? v : JsonValue();
}

// ---- JsonDocument ----

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::parse(std::string_view text) {
    if (!impl_) impl_ = std::make_unique<JsonDocumentImpl>();
    ok_ = impl_->parse(text);
    return ok_;
}

// The root value starts right after the tape's opening word.
JsonValue JsonDocument::root() const {
    return ok_ && impl_ ? JsonValue(impl_.get(), 1) : JsonValue();
}

} // namespace eng
