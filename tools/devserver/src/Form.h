// A form body (name=value pairs joined by "&") decoded as a form post is: "%XX" is a byte and
// "+" a blank. Names keep their order; the first of a repeated name wins.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvdev {

class Form {
  public:
    explicit Form(std::string_view body);

    // The decoded value of the first field called `name`, or nullopt.
    std::optional<std::string> find(std::string_view name) const;
    // The value, or "" when the field is missing.
    std::string get(std::string_view name) const { return find(name).value_or(std::string()); }
    // The whole decimal value, or `fallback` when missing or not a number.
    int getInt(std::string_view name, int fallback) const;
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

    static std::string decode(std::string_view text);

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

} // namespace qvdev
