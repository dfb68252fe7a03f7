/*
 * Turns art table text into checked entries and finds them again by picture name and screen key.
 * parse leaves line walking and field splitting to tabletext, checks the fields of each line, and
 * asks find about the entries stored so far to refuse repeats. Entries own their strings, so the
 * text need not outlive parse.
 */
#include "StandinTable.h"

#include <charconv>

#include "TableText.h"

namespace {

std::optional<int> size(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it can't use, so the end check refuses "12px"; an
    // empty field or a number too big for int sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 4096) return std::nullopt;
    return v;
}

bool className(std::string_view s) {
    if (s.empty() || (s.front() >= '0' && s.front() <= '9')) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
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
    // Goes in before the last four characters, taken to be ".png", so the name must have at least
    // four.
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
    return tabletext::eachLine(text, [this](std::string_view line) -> std::string {
        std::vector<std::string_view> f = tabletext::fields(line);
        if (f.size() != 4 && f.size() != 5) return "wants name,width,height,kind[,caption]";
        // Skipped only while nothing is stored; after an entry, "name" is refused for lacking
        // ".png".
        if (entries_.empty() && f[0] == "name" && f[1] == "width") return {};
        std::string_view name = f[0], where;
        if (size_t at = name.rfind('@'); at != std::string_view::npos) {
            where = name.substr(at + 1);
            name = name.substr(0, at);
            if (!className(where)) return "\"" + std::string(where) + "\" is not a screen class name";
        }
        if (!tabletext::safeName(name, ".png"))
            return "\"" + std::string(name) + "\" is not a relative .png name";
        std::optional<int> w = size(f[1]), h = size(f[2]);
        if (!w || !h) return "sizes are whole numbers from 1 to 4096";
        std::optional<StandinKind> kind = kindNamed(f[3]);
        if (!kind)
            return "kind \"" + std::string(f[3]) +
                   "\" is not background, panel, frame, button, icon, mark or bar";
        // Name and key are compared together, so a picture may have one unkeyed entry and one for
        // each screen. A refusal leaves the earlier entries stored.
        if (find(name, where)) return "\"" + std::string(f[0]) + "\" is named twice";
        std::string caption = f.size() == 5 ? std::string(f[4]) : std::string();
        entries_.push_back({std::string(name), *w, *h, *kind, std::move(caption), std::string(where)});
        return {};
    });
}
