#include "eng/Json.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace eng {

// The parsed document as a flat table of nodes in document order, converted once from the
// simdjson DOM. A container's children are a run of `slots_` (for an object, with the member
// names), so an array element is one lookup and a JsonValue is just (document, node index).
// Every text lives in `text_`. Reads check every index, so even a stale handle (after a
// re-parse) stays inside the tables and reads as some value or a default, never out of bounds.
class JsonDocumentImpl {
public:
    enum class Kind : uint8_t { Null, Bool, Int, Uint, Double, String, Array, Object };

    struct Node {
        Kind kind = Kind::Null;
        bool flag = false;  // Bool
        uint32_t count = 0; // String: length in bytes; Array/Object: children
        union {
            int64_t i;
            uint64_t u;
            double d;
            uint32_t first; // String: offset in text_; Array/Object: first slot
        };
        Node() : i(0) {}
    };
    struct Slot {
        uint32_t node;
        uint32_t keyOffset, keyLength; // objects only
    };

    bool build(std::string_view text);
    void clear();

    const Node* node(uint32_t index) const { return index < nodes_.size() ? &nodes_[index] : nullptr; }
    std::string_view string(const Node& n) const { return view(n.first, n.count); }
    // Child `k` of a container node, or nullptr.
    const Slot* child(const Node& c, size_t k) const {
        if (k >= c.count || c.first + k >= slots_.size()) return nullptr;
        return &slots_[c.first + k];
    }
    // The first member of an object named `key`, or nullptr.
    const Slot* member(const Node& c, std::string_view key) const {
        if (c.first + static_cast<size_t>(c.count) > slots_.size()) return nullptr;
        const char* text = text_.data();
        for (const Slot *s = slots_.data() + c.first, *end = s + c.count; s != end; ++s)
            if (s->keyLength == key.size() && sameBytes(text + s->keyOffset, key)) return s;
        return nullptr;
    }

private:
    // Member names are short: a plain loop beats a call to memcmp.
    static bool sameBytes(const char* a, std::string_view b) {
        for (size_t i = 0; i < b.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    std::string_view view(uint32_t offset, uint32_t length) const {
        return offset + static_cast<size_t>(length) <= text_.size() ? std::string_view(text_.data() + offset, length)
                                                                   : std::string_view();
    }
    uint32_t add(simdjson::dom::element e);
    void addArray(uint32_t index, simdjson::dom::array array);
    void addObject(uint32_t index, simdjson::dom::object object);
    bool addText(std::string_view s, uint32_t& offset, uint32_t& length);
    void closeContainer(uint32_t index, Kind kind, size_t mark);

    std::vector<Node> nodes_;
    std::vector<Slot> slots_;
    std::vector<Slot> pending_; // children of the containers being converted, innermost last
    std::string text_;
    bool overflow_ = false;
};

namespace {

using Kind = JsonDocumentImpl::Kind;

// One parser per thread, reused: its buffers (about 14 bytes per byte of text) grow to the
// largest document seen, so they are dropped after a document above kKeepParserBytes.
constexpr size_t kKeepParserBytes = 1 << 20;

simdjson::dom::parser& threadParser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

// A double that holds a whole number inside [lo, hiExclusive); the bounds must be exact doubles.
bool wholeInRange(double d, double lo, double hiExclusive) {
    return std::isfinite(d) && d == std::trunc(d) && d >= lo && d < hiExclusive;
}

template <typename T> bool parseWhole(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

void JsonDocumentImpl::clear() {
    nodes_.clear();
    slots_.clear();
    pending_.clear();
    text_.clear();
    overflow_ = false;
}

bool JsonDocumentImpl::build(std::string_view text) {
    clear();
    if (text.empty() || text.size() >= std::numeric_limits<uint32_t>::max() / 2) return false;
    simdjson::dom::parser& parser = threadParser();
    simdjson::dom::element root;
    bool parsed = parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS;
    if (parsed) {
        // Texts never exceed the source.
        text_.reserve(text.size());
        nodes_.reserve(text.size() / 8 + 1);
        add(root);
    }
    if (text.size() > kKeepParserBytes) parser = simdjson::dom::parser();
    if (!parsed || overflow_) {
        clear();
        return false;
    }
    return true;
}

bool JsonDocumentImpl::addText(std::string_view s, uint32_t& offset, uint32_t& length) {
    if (text_.size() + s.size() >= std::numeric_limits<uint32_t>::max()) {
        overflow_ = true;
        return false;
    }
    offset = static_cast<uint32_t>(text_.size());
    length = static_cast<uint32_t>(s.size());
    text_.append(s);
    return true;
}

// Moves the children gathered since `mark` into one run of slots.
void JsonDocumentImpl::closeContainer(uint32_t index, Kind kind, size_t mark) {
    Node& n = nodes_[index];
    n.kind = kind;
    n.first = static_cast<uint32_t>(slots_.size());
    n.count = static_cast<uint32_t>(pending_.size() - mark);
    slots_.insert(slots_.end(), pending_.begin() + static_cast<ptrdiff_t>(mark), pending_.end());
    pending_.resize(mark);
}

// Scalars are filled in place; containers recurse, and the parser bounds the depth (simdjson
// refuses documents nested deeper than 1024).
inline uint32_t JsonDocumentImpl::add(simdjson::dom::element e) {
    using simdjson::dom::element_type;
    uint32_t index = static_cast<uint32_t>(nodes_.size());
    Node& n = nodes_.emplace_back();
    switch (e.type()) {
    case element_type::NULL_VALUE:
        break;
    case element_type::BOOL:
        n.kind = Kind::Bool;
        n.flag = e.get_bool().value_unsafe();
        break;
    case element_type::INT64:
        n.kind = Kind::Int;
        n.i = e.get_int64().value_unsafe();
        break;
    case element_type::UINT64:
        n.kind = Kind::Uint;
        n.u = e.get_uint64().value_unsafe();
        break;
    case element_type::DOUBLE:
        n.kind = Kind::Double;
        n.d = e.get_double().value_unsafe();
        break;
    case element_type::STRING: {
        uint32_t off = 0, len = 0;
        addText(e.get_string().value_unsafe(), off, len);
        n.kind = Kind::String;
        n.first = off;
        n.count = len;
        break;
    }
    // `n` is not used past this point: adding the children moves the nodes.
    case element_type::ARRAY:
        addArray(index, e.get_array().value_unsafe());
        break;
    case element_type::OBJECT:
        addObject(index, e.get_object().value_unsafe());
        break;
    }
    return index;
}

void JsonDocumentImpl::addArray(uint32_t index, simdjson::dom::array array) {
    size_t mark = pending_.size();
    for (simdjson::dom::element child : array) {
        uint32_t c = add(child);
        pending_.push_back({c, 0, 0});
    }
    closeContainer(index, Kind::Array, mark);
}

void JsonDocumentImpl::addObject(uint32_t index, simdjson::dom::object object) {
    size_t mark = pending_.size();
    for (simdjson::dom::key_value_pair member : object) {
        Slot slot{0, 0, 0};
        addText(member.key, slot.keyOffset, slot.keyLength);
        slot.node = add(member.value);
        pending_.push_back(slot);
    }
    closeContainer(index, Kind::Object, mark);
}

// ---- JsonValue ----

namespace {
const JsonDocumentImpl::Node* nodeOf(const JsonDocumentImpl* doc, uint32_t index) {
    return doc ? doc->node(index) : nullptr;
}

// A number node that holds a whole number representable as int64.
bool toInt64(const JsonDocumentImpl::Node* n, int64_t& out) {
    if (!n) return false;
    switch (n->kind) {
    case Kind::Int:
        out = n->i;
        return true;
    case Kind::Uint:
        if (n->u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(n->u);
        return true;
    case Kind::Double:
        // [-2^63, 2^63): both bounds are exact doubles.
        if (!wholeInRange(n->d, -9223372036854775808.0, 9223372036854775808.0)) return false;
        out = static_cast<int64_t>(n->d);
        return true;
    default:
        return false;
    }
}
} // namespace

bool JsonValue::isMissing() const { return nodeOf(doc_, index_) == nullptr; }

bool JsonValue::isNull() const {
    const auto* n = nodeOf(doc_, index_);
    return !n || n->kind == Kind::Null;
}

bool JsonValue::isObject() const {
    const auto* n = nodeOf(doc_, index_);
    return n && n->kind == Kind::Object;
}

bool JsonValue::isArray() const {
    const auto* n = nodeOf(doc_, index_);
    return n && n->kind == Kind::Array;
}

bool JsonValue::isString() const {
    const auto* n = nodeOf(doc_, index_);
    return n && n->kind == Kind::String;
}

bool JsonValue::isNumber() const {
    const auto* n = nodeOf(doc_, index_);
    return n && (n->kind == Kind::Int || n->kind == Kind::Uint || n->kind == Kind::Double);
}

bool JsonValue::isBool() const {
    const auto* n = nodeOf(doc_, index_);
    return n && n->kind == Kind::Bool;
}

// With repeated keys the first one wins.
JsonValue JsonValue::operator[](std::string_view key) const {
    const auto* n = nodeOf(doc_, index_);
    if (!n || n->kind != Kind::Object) return {};
    const auto* slot = doc_->member(*n, key);
    return slot ? JsonValue(doc_, slot->node) : JsonValue();
}

JsonValue JsonValue::operator[](size_t index) const {
    const auto* n = nodeOf(doc_, index_);
    if (!n || n->kind != Kind::Array) return {};
    const auto* slot = doc_->child(*n, index);
    return slot ? JsonValue(doc_, slot->node) : JsonValue();
}

bool JsonValue::has(std::string_view key) const { return !(*this)[key].isMissing(); }

size_t JsonValue::size() const {
    const auto* n = nodeOf(doc_, index_);
    return n && (n->kind == Kind::Array || n->kind == Kind::Object) ? n->count : 0;
}

// Whole numbers only: a number with a fraction or outside the range reads as the default.
int64_t JsonValue::asInt64(int64_t def) const {
    int64_t v = 0;
    return toInt64(nodeOf(doc_, index_), v) ? v : def;
}

int JsonValue::asInt(int def) const {
    int64_t v = 0;
    if (!toInt64(nodeOf(doc_, index_), v)) return def;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v);
}

double JsonValue::asDouble(double def) const {
    const auto* n = nodeOf(doc_, index_);
    if (!n) return def;
    switch (n->kind) {
    case Kind::Int:
        return static_cast<double>(n->i);
    case Kind::Uint:
        return static_cast<double>(n->u);
    case Kind::Double:
        return n->d;
    default:
        return def;
    }
}

bool JsonValue::asBool(bool def) const {
    const auto* n = nodeOf(doc_, index_);
    return n && n->kind == Kind::Bool ? n->flag : def;
}

std::string_view JsonValue::asStringView(std::string_view def) const {
    const auto* n = nodeOf(doc_, index_);
    return n && n->kind == Kind::String ? doc_->string(*n) : def;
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
    ok_ = impl_->build(text);
    return ok_;
}

JsonValue JsonDocument::root() const { return ok_ && impl_ ? JsonValue(impl_.get(), 0) : JsonValue(); }

} // namespace eng
