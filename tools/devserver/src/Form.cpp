/*
 * Splits a form body at each "&" and at the first "=" of a pair, and decodes names and values only
 * after that, so an encoded "%26" stays inside its value. The lookups then walk the decoded pairs
 * in order.
 */
#include "Form.h"

#include <charconv>

namespace qvdev {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Form::Form(std::string_view body) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                fields_.emplace_back(decode(pair), std::string());
            else
                fields_.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        }
        // After the last pair this is size() + 1, which ends the loop. A body ending in "&" gives
        // one more, empty pair, which is skipped.
        start = end + 1;
    }
}

std::string Form::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c; // a stray "%" stays as it is
        }
    }
    return out;
}

std::optional<std::string> Form::find(std::string_view name) const {
    for (const auto& [n, v] : fields_)
        if (n == name) return v;
    return std::nullopt;
}

int Form::getInt(std::string_view name, int fallback) const {
    const std::optional<std::string> v = find(name);
    if (!v) return fallback;
    int out = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The end must be reached, so "12x" gives the fallback, as do an empty value and a number too
    // large for int.
    return ec == std::errc() && end == v->data() + v->size() ? out : fallback;
}

} // namespace qvdev
