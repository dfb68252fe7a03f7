/*
 * Splits table text into lines and fields without copying: the views that trim and fields return
 * point into the caller's text, which must outlive them. eachLine trims a line before passing it
 * on, and its callback can then split it with fields.
 */
#include "TableText.h"

namespace tabletext {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        // Empty fields are kept: "a,,b" gives three, and a trailing comma adds an empty last one.
        out.push_back(trim(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start)));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

bool safeName(std::string_view name, std::string_view suffix) {
    if (name.size() <= suffix.size() || !name.ends_with(suffix) || name.front() == '/') return false;
    size_t start = 0;
    // Equality is let in so that a name ending in '/' still yields an empty last part and is
    // refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string eachLine(std::string_view text, const std::function<std::string(std::string_view)>& line) {
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view l =
            trim(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (l.empty() || l.front() == '#') continue;
        if (std::string why = line(l); !why.empty()) return "line " + std::to_string(number) + ": " + why;
    }
    return {};
}

} // namespace tabletext
