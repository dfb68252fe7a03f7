#include "StandinTable.h"

#include <charconv>

namespace {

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
        out.push_back(trim(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start)));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::optional<int> size(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 4096) return std::nullopt;
    return v;
}

// Relative, no empty, "." or ".." parts: the name becomes a path under the output folder.
bool safeName(std::string_view name) {
    if (name.size() < 5 || name.substr(name.size() - 4) != ".png" || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool className(std::string_view s) {
    if (s.empty() || (s.front() >= '0' && s.front() <= '9')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

} // namespace

std::optional<StandinKind> StandinTable::kindNamed(std::string_view w) {
    if (w == "background") return StandinKind::Background;
    if (w == "panel") return StandinKind::Panel;
    if (w == "frame") return StandinKind::Frame;
    if (w == "button") return StandinKind::Button;
    if (w == "icon") return StandinKind::Icon;
    if (w == "mark") return StandinKind::Mark;
    if (w == "bar") return StandinKind::Bar;
    return std::nullopt;
}

std::string StandinTable::pressedName(std::string_view name) {
    std::string out(name);
    out.insert(out.size() - 4, "_o");
    return out;
}

const StandinEntry* StandinTable::find(std::string_view name, std::string_view where) const {
    for (const StandinEntry& e : entries_)
        if (e.name == name && e.where == where) return &e;
    return nullptr;
}

std::string StandinTable::parse(std::string_view text) {
    entries_.clear();
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = trim(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        auto why = [number](const std::string& reason) { return "line " + std::to_string(number) + ": " + reason; };
        std::vector<std::string_view> f = fields(line);
        if (f.size() != 4 && f.size() != 5) return why("wants name,width,height,kind[,caption]");
        if (entries_.empty() && f[0] == "name" && f[1] == "width") continue;
        std::string_view name = f[0], where;
        if (size_t at = name.rfind('@'); at != std::string_view::npos) {
            where = name.substr(at + 1);
            name = name.substr(0, at);
            if (!className(where)) return why("\"" + std::string(where) + "\" is not a screen class name");
        }
        if (!safeName(name)) return why("\"" + std::string(name) + "\" is not a relative .png name");
        std::optional<int> w = size(f[1]), h = size(f[2]);
        if (!w || !h) return why("sizes are whole numbers from 1 to 4096");
        std::optional<StandinKind> kind = kindNamed(f[3]);
        if (!kind) return why("kind \"" + std::string(f[3]) + "\" is not background, panel, frame, button, icon, mark or bar");
        if (find(name, where)) return why("\"" + std::string(f[0]) + "\" is named twice");
        std::string caption = f.size() == 5 ? std::string(f[4]) : std::string();
        entries_.push_back({std::string(name), *w, *h, *kind, std::move(caption), std::string(where)});
    }
    return {};
}
