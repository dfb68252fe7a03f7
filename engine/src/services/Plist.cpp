/*
 * Turns XML property list text into a tree of typed PlistValue nodes and reads that tree back
 * through tolerant accessors. Text goes through pugixml, then convert walks the elements
 * recursively and builds nodes with the make functions, append and insert. Parsing is all or
 * nothing: one malformed element anywhere gives nullopt rather than a partial tree. Reading is the
 * opposite: a missing key, a bad index or a wrong type yields an empty value or the caller's
 * default, so lookups can be chained without checks.
 */
#include "eng/Plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

#include "eng/FileUtils.h"

namespace eng {

namespace {

// Shared result of both operator[] overloads when nothing matches. It holds no children, so a
// chain such as v["a"]["b"] with "a" missing ends here again instead of failing.
const PlistValue kNone;

// The result is a view into the caller's buffer, and is empty when the input is all whitespace.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// All character data of an element; pugixml splits text around comments and CDATA.
std::string elementText(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// Accepts a number only if it fills the whole trimmed text: "12" passes, while "12px", an empty
// element or a value beyond 64 bits fails.
bool parseInteger(std::string_view s, int64_t& out) {
    s = trim(s);
    // from_chars does not accept a leading plus sign, so it is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseReal(std::string_view s, double& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Non-finite reals are refused so that every number read later is finite.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool isElement(const pugi::xml_node& n) {
    return n.type() == pugi::node_element;
}

// Converts one value element; false when it (or anything below it) is malformed.
bool convert(const pugi::xml_node& node, int depth, PlistValue& out) {
    // The root enters at depth 1 and each nested value adds one, which bounds the recursion and so
    // the stack used by deeply nested input.
    if (depth > PlistValue::kMaxDepth) return false;
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        out = PlistValue::makeDict();
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c)) continue;
            // Keys and values must alternate. A key followed by another key also fails, because
            // the second is converted as a value and "key" is no value type.
            if (std::strcmp(c.name(), "key") != 0) return false;
            pugi::xml_node v = c.next_sibling();
            while (v && !isElement(v)) v = v.next_sibling();
            if (!v) return false;
            PlistValue child;
            if (!convert(v, depth + 1, child)) return false;
            out.insert(elementText(c), std::move(child));
            // Jump to the value just consumed, so that the loop's step moves on to the next key.
            // Without this the value would be taken for a key and rejected.
            c = v;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out = PlistValue::makeArray();
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c)) continue;
            PlistValue child;
            if (!convert(c, depth + 1, child)) return false;
            out.append(std::move(child));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        // String text is kept untrimmed, and parse_ws_pcdata_single preserves an element holding
        // just a space. Dates and data are trimmed below, as their surrounding whitespace is
        // layout.
        out = PlistValue::makeString(PlistValue::Type::String, elementText(node));
        return true;
    }
    if (std::strcmp(name, "date") == 0) {
        // The trimmed view points into a temporary, so it is copied to a std::string within the
        // same expression.
        out = PlistValue::makeString(PlistValue::Type::Date, std::string(trim(elementText(node))));
        return true;
    }
    if (std::strcmp(name, "data") == 0) {
        out = PlistValue::makeString(PlistValue::Type::Data, std::string(trim(elementText(node))));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        int64_t v = 0;
        if (!parseInteger(elementText(node), v)) return false;
        out = PlistValue::makeInteger(v);
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        double v = 0;
        if (!parseReal(elementText(node), v)) return false;
        out = PlistValue::makeReal(v);
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = PlistValue::makeBool(name[0] == 't');
        return true;
    }
    // An unknown element name fails the whole document rather than being skipped.
    return false;
}

} // namespace

std::optional<PlistValue> PlistValue::parse(std::string_view text) {
    pugi::xml_document doc;
    // No DOCTYPE or entity expansion beyond the predefined ones: nothing in the text reaches out.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    // The plist wrapper is optional. When present, its first element child is the value and later
    // siblings are ignored.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && !isElement(root)) root = root.next_sibling();
        if (!root) return std::nullopt;
    }
    PlistValue out;
    if (!convert(root, 1, out)) return std::nullopt;
    return out;
}

std::optional<PlistValue> PlistValue::parseFile(std::string_view name) {
    auto text = FileUtils::getInstance().readText(name);
    if (!text) return std::nullopt;
    return parse(*text);
}

PlistValue PlistValue::makeString(Type type, std::string text) {
    PlistValue v;
    // A type that carries no text falls back to String, so text_ is never paired with, say,
    // Integer.
    v.type_ = (type == Type::Date || type == Type::Data) ? type : Type::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    // Keeps real_ finite for callers outside the parser too; the cast in asInt64 relies on there
    // being no NaN.
    v.real_ = std::isfinite(d) ? d : 0;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

void PlistValue::append(PlistValue v) {
    if (type_ == Type::Array) items_.push_back(std::move(v));
}

// keys_ and items_ run in parallel: the key at index i belongs to the item at i, so both must grow
// together. Duplicate keys are all stored, but find returns the first.
void PlistValue::insert(std::string key, PlistValue v) {
    if (type_ != Type::Dict) return;
    keys_.push_back(std::move(key));
    items_.push_back(std::move(v));
}

// Linear scan in document order. The pointer refers into this value's own items and must not
// outlive it.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (type_ != Type::Dict) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? *v : kNone;
}

const PlistValue& PlistValue::operator[](size_t index) const {
    if (type_ != Type::Array || index >= items_.size()) return kNone;
    return items_[index];
}

int64_t PlistValue::asInt64(int64_t def) const {
    if (type_ == Type::Integer) return int_;
    if (type_ != Type::Real) return def;
    // Clamp before converting: an out-of-range cast is undefined.
    constexpr double kMax = 9223372036854774784.0; // largest double below 2^63
    // Doubles near this limit are 1024 apart, so the next one up is 2^63 itself, which does not
    // fit. Values at either bound saturate as well.
    if (real_ >= kMax) return std::numeric_limits<int64_t>::max();
    if (real_ <= -kMax) return std::numeric_limits<int64_t>::min();
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int64_t>(real_);
}

int PlistValue::asInt(int def) const {
    if (type_ != Type::Integer && type_ != Type::Real) return def;
    int64_t v = asInt64(def);
    // Saturates rather than wraps: with a 32-bit int, 3000000000 reads as 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double PlistValue::asDouble(double def) const {
    if (type_ == Type::Real) return real_;
    // Integers beyond 2^53 may be rounded here.
    if (type_ == Type::Integer) return static_cast<double>(int_);
    return def;
}

float PlistValue::asFloat(float def) const {
    if (!isNumber()) return def;
    double d = asDouble(def);
    constexpr double kMax = std::numeric_limits<float>::max();
    // Narrowing a double outside float's range is undefined, so 1e300 becomes the largest float.
    if (d > kMax) return static_cast<float>(kMax);
    if (d < -kMax) return static_cast<float>(-kMax);
    return static_cast<float>(d);
}

bool PlistValue::asBool(bool def) const {
    // Numbers are not converted: an integer 1 returns the default.
    return type_ == Type::Bool ? bool_ : def;
}

// Returns a view of text_, or def itself, so the result lives no longer than its source. Data
// comes back as the text in the file, undecoded.
std::string_view PlistValue::asString(std::string_view def) const {
    if (type_ == Type::String || type_ == Type::Date || type_ == Type::Data) return text_;
    return def;
}

} // namespace eng
