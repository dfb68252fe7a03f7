// Reading JSON replies. Parse once into a Json::Document; every read names its default and a
// missing key, a wrong type or a malformed document reads as that default, never a crash.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class JsonDocumentImpl;

// A light handle to a value inside a document; valid while the document lives.
// A default-constructed (or missing) value answers every read with the default.
class JsonValue {
  public:
    JsonValue() = default;

    bool isNull() const;    // missing, or JSON null
    bool isMissing() const; // not present at all
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // Member of an object (missing when this is not an object or lacks the key).
    JsonValue operator[](std::string_view key) const;
    // Element of an array (missing when out of range or not an array).
    JsonValue operator[](size_t index) const;
    JsonValue at(size_t index) const { return (*this)[index]; }
    bool has(std::string_view key) const;
    // Elements of an array, members of an object, else 0.
    size_t size() const;

    // Reads of this value. A number given as a numeric text is taken by the *Text forms only.
    int asInt(int def = 0) const;
    int64_t asInt64(int64_t def = 0) const;
    double asDouble(double def = 0) const;
    bool asBool(bool def = false) const;
    std::string asString(std::string_view def = {}) const;
    std::string_view asStringView(std::string_view def = {}) const;
    // A number, or a text that holds a whole number ("12"); else the default.
    int asIntText(int def = 0) const;
    int64_t asInt64Text(int64_t def = 0) const;
    double asDoubleText(double def = 0) const;

    // Member reads with defaults.
    int getInt(std::string_view key, int def = 0) const { return (*this)[key].asInt(def); }
    int64_t getInt64(std::string_view key, int64_t def = 0) const { return (*this)[key].asInt64(def); }
    double getDouble(std::string_view key, double def = 0) const { return (*this)[key].asDouble(def); }
    bool getBool(std::string_view key, bool def = false) const { return (*this)[key].asBool(def); }
    std::string getString(std::string_view key, std::string_view def = {}) const {
        return (*this)[key].asString(def);
    }
    int getIntText(std::string_view key, int def = 0) const { return (*this)[key].asIntText(def); }
    int64_t getInt64Text(std::string_view key, int64_t def = 0) const {
        return (*this)[key].asInt64Text(def);
    }
    JsonValue getObject(std::string_view key) const; // missing unless an object
    JsonValue getArray(std::string_view key) const;  // missing unless an array

    // Opaque position inside the document (implementation detail).
    JsonValue(const JsonDocumentImpl* doc, uint32_t index) : doc_(doc), index_(index) {}

  private:
    const JsonDocumentImpl* doc_ = nullptr;
    uint32_t index_ = 0;
};

class JsonDocument {
  public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Parses `text`; false (and an empty document) when it is not valid JSON.
    bool parse(std::string_view text);
    bool ok() const { return ok_; }
    JsonValue root() const;

  private:
    std::unique_ptr<JsonDocumentImpl> impl_;
    bool ok_ = false;
};

} // namespace eng
