#include "eng/Json.h"

#include <simdjson.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace eng {

// The parsed document is simdjson's own tape, kept as the parser wrote it; a JsonValue is
// (document, tape position). The tape is a run of 64-bit words, the top byte a type tag and the
// low 56 bits a payload:
//   [0] 'r' -> position of the closing 'r' word; the root value starts at [1].
//   '"'  -> offset in string_buf of a 32-bit little-endian length, the bytes, then a NUL.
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
    const uint64_t* tape() const { return document_.tape.get(); }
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

    simdjson::dom::document document_;
    uint32_t tapeLength_ = 0; // words of the current tape; 0 when there is none
    size_t stringBytes_ = 0;  // bytes of string_buf that every string lies within
    uint64_t generation_ = 0; // unique per successful parse, keys the element hints
};

namespace {

// One parser per thread, reused: its buffers (about 5 bytes per byte of text) grow to the
// largest document seen, so they are dropped after a document above kKeepParserBytes.
constexpr size_t kKeepParserBytes = 1 << 20;
// A document's own buffers are sized for the longest text it parsed (about 10 bytes per byte of
// text, of which only what the tape uses is touched) and kept for its next parse; but buffers for
// more than kKeepDocumentBytes of text are dropped after a failed parse or before a text of under
// a quarter of that, so a long-lived document does not pin one big reply's memory.
constexpr size_t kKeepDocumentBytes = 64 << 10;

// Bytes of string_buf simdjson allocates for a document of `capacity` bytes (document::allocate,
// before its rounding up): within the allocation, and enough for any valid text of that size
// (the worst is all empty strings, 5 bytes each for 3 of text).
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3,
              "check the string buffer size against document::allocate");
size_t stringBufferBytes(size_t capacity) { return 5 * capacity / 3 + simdjson::SIMDJSON_PADDING; }

std::atomic<uint64_t> gGeneration{0};

simdjson::dom::parser& threadParser() {
    thread_local simdjson::dom::parser parser;
    return parser;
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
bool sameBytes(const uint8_t* a, std::string_view b) {
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != static_cast<uint8_t>(b[i])) return false;
    return true;
}

} // namespace

void JsonDocumentImpl::release() { document_ = simdjson::dom::document(); }

bool JsonDocumentImpl::parse(std::string_view text) {
    tapeLength_ = 0;
    stringBytes_ = 0;
    generation_ = 0;
    if (text.empty() || text.size() >= std::numeric_limits<uint32_t>::max() / 2) {
        if (document_.capacity() > kKeepDocumentBytes) release();
        return false;
    }
    if (document_.capacity() > kKeepDocumentBytes && document_.capacity() / 4 > text.size()) release();
    simdjson::dom::parser& parser = threadParser();
    simdjson::dom::element root;
    bool parsed =
        parser.parse_into_document(document_, text.data(), text.size()).get(root) == simdjson::SUCCESS;
    if (text.size() > kKeepParserBytes) parser = simdjson::dom::parser();
    if (!parsed) {
        if (document_.capacity() > kKeepDocumentBytes) release();
        return false;
    }
    uint64_t first = document_.tape[0];
    uint64_t last = first & simdjson::internal::JSON_VALUE_MASK;
    // A parse that succeeded wrote at least 'r', a value, 'r'.
    if ((first >> 56) != 'r' || last < 2 || last >= std::numeric_limits<uint32_t>::max()) return false;
    tapeLength_ = static_cast<uint32_t>(last + 1);
    stringBytes_ = stringBufferBytes(document_.capacity());
    generation_ = gGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
    return true;
}

inline bool JsonDocumentImpl::stringOf(uint64_t word, std::string_view& out) const {
    if ((word >> 56) != '"') return false;
    // The offset has 56 bits and the length 32: the sums cannot overflow.
    uint64_t offset = word & simdjson::internal::JSON_VALUE_MASK;
    if (offset + sizeof(uint32_t) > stringBytes_) return false;
    const uint8_t* at = document_.string_buf.get() + offset;
    uint32_t length = 0;
    std::memcpy(&length, at, sizeof length);
    if (offset + sizeof(uint32_t) + length > stringBytes_) return false;
    out = std::string_view(reinterpret_cast<const char*>(at + sizeof(uint32_t)), length);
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
    size_t n = static_cast<size_t>((tape()[p] >> 32) & simdjson::internal::JSON_COUNT_MASK);
    if (n < simdjson::internal::JSON_COUNT_MASK) return n;
    // Saturated: count by walking.
    uint32_t end = closing(p);
    uint32_t step = t == '{' ? 1 : 0; // a member's key comes first
    n = 0;
    for (uint32_t q = p + 1; q != kNone && q + step < end; ++n) q = after(q + step, end);
    return n;
}

uint32_t JsonDocumentImpl::element(uint32_t p, size_t k) const {
    if (tag(p) != '[') return kNone;
    size_t n = static_cast<size_t>((tape()[p] >> 32) & simdjson::internal::JSON_COUNT_MASK);
    if (n < simdjson::internal::JSON_COUNT_MASK && k >= n) return kNone;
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
    const uint8_t* strings = document_.string_buf.get();
    // A member is a key word and a value, both before the closing word.
    for (uint32_t q = p + 1; q != kNone && q + 1 < end; q = after(q + 1, end)) {
        uint64_t word = words[q];
        if ((word >> 56) != '"') return kNone;
        // 56-bit offset, 32-bit length: the sums cannot overflow.
        uint64_t offset = word & simdjson::internal::JSON_VALUE_MASK;
        if (offset + sizeof(uint32_t) > stringBytes_) return kNone;
        uint32_t length = 0;
        std::memcpy(&length, strings + offset, sizeof length);
        if (length == key.size() && offset + sizeof length + length <= stringBytes_ &&
            sameBytes(strings + offset + sizeof length, key))
            return q + 1;
    }
    return kNone;
}

// ---- JsonValue ----

namespace {

uint8_t tagOf(const JsonDocumentImpl* doc, uint32_t p) { return doc ? doc->tag(p) : 0; }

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

bool isNumberTag(uint8_t t) { return t == 'l' || t == 'u' || t == 'd'; }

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

bool JsonValue::isMissing() const { return !isValueTag(tagOf(doc_, index_)); }

bool JsonValue::isNull() const {
    uint8_t t = tagOf(doc_, index_);
    return t == 'n' || !isValueTag(t);
}

bool JsonValue::isObject() const { return tagOf(doc_, index_) == '{'; }
bool JsonValue::isArray() const { return tagOf(doc_, index_) == '['; }
bool JsonValue::isString() const { return tagOf(doc_, index_) == '"'; }
bool JsonValue::isNumber() const { return isNumberTag(tagOf(doc_, index_)); }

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

bool JsonValue::has(std::string_view key) const { return !(*this)[key].isMissing(); }

size_t JsonValue::size() const { return doc_ ? doc_->count(index_) : 0; }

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

std::string JsonValue::asString(std::string_view def) const { return std::string(asStringView(def)); }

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
JsonValue JsonDocument::root() const { return ok_ && impl_ ? JsonValue(impl_.get(), 1) : JsonValue(); }

} // namespace eng
