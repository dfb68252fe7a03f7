// Text property lists (XML plists) as a value tree. Every read names its default: a missing key,
// a wrong type or an index out of range reads as that default, never a crash.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlistValue {
  public:
    enum class Type : uint8_t { None, Dict, Array, String, Integer, Real, Bool, Date, Data };

    // Nesting deeper than this makes a document malformed.
    static constexpr int kMaxDepth = 64;

    // The document's root value, or nullopt when the text is not a well-formed plist.
    static std::optional<PlistValue> parse(std::string_view text);
    // Reads a file found along the search paths; nullopt when missing or malformed.
    static std::optional<PlistValue> parseFile(std::string_view name);

    PlistValue() = default;
    static PlistValue makeString(Type type, std::string text); // String, Date or Data
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeDict();
    static PlistValue makeArray();

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Bool; }

    // Member of a dict (the first one when a key repeats); a None value when absent.
    const PlistValue& operator[](std::string_view key) const;
    // Element of an array; a None value when out of range.
    const PlistValue& operator[](size_t index) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    const PlistValue* find(std::string_view key) const;
    // Elements of an array or members of a dict, else 0.
    size_t size() const { return type_ == Type::Dict || type_ == Type::Array ? items_.size() : 0; }
    // Keys of a dict in document order, parallel to items(); empty otherwise.
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<PlistValue>& items() const { return items_; }

    // Integer, or a real truncated toward zero and clamped to the range.
    int asInt(int def = 0) const;
    int64_t asInt64(int64_t def = 0) const;
    // Real or integer.
    double asDouble(double def = 0) const;
    // As asDouble, clamped to the float range.
    float asFloat(float def = 0) const;
    bool asBool(bool def = false) const;
    // Text of a string, date or data element (data stays base64 text).
    std::string_view asString(std::string_view def = {}) const;

    int getInt(std::string_view key, int def = 0) const { return (*this)[key].asInt(def); }
    int64_t getInt64(std::string_view key, int64_t def = 0) const { return (*this)[key].asInt64(def); }
    double getDouble(std::string_view key, double def = 0) const { return (*this)[key].asDouble(def); }
    float getFloat(std::string_view key, float def = 0) const { return (*this)[key].asFloat(def); }
    bool getBool(std::string_view key, bool def = false) const { return (*this)[key].asBool(def); }
    std::string_view getString(std::string_view key, std::string_view def = {}) const {
        return (*this)[key].asString(def);
    }

    // Building (parser and tests).
    void append(PlistValue v);                  // to an array
    void insert(std::string key, PlistValue v); // to a dict

  private:
    Type type_ = Type::None;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<std::string> keys_; // dict only
    std::vector<PlistValue> items_; // dict values or array elements
};

} // namespace eng
