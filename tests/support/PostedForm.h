// A posted body read back as the server decodes it: "&" splits fields, "=" splits name from
// value, "+" is a blank and "%XX" a byte.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::string formDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Form = std::vector<std::pair<std::string, std::string>>;

// The fields of a posted body, in order, decoded.
inline Form formFields(std::string_view body) {
    Form fields;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view field = body.substr(0, amp);
        size_t eq = field.find('=');
        fields.emplace_back(formDecode(field.substr(0, eq)),
                            eq == std::string_view::npos ? std::string() : formDecode(field.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

inline std::vector<std::string> fieldNames(const Form& form) {
    std::vector<std::string> names;
    for (const auto& f : form) names.push_back(f.first);
    return names;
}

// The value of the first field `name`; "<missing>" when there is none.
inline std::string fieldValue(const Form& form, std::string_view name) {
    for (const auto& f : form)
        if (f.first == name) return f.second;
    return "<missing>";
}

} // namespace testsupport
