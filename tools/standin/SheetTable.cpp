#include "SheetTable.h"

#include <algorithm>

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool safePlist(std::string_view name) {
    if (name.size() < 7 || name.substr(name.size() - 6) != ".plist" || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return name.find('\\') == std::string_view::npos;
}

} // namespace

std::string SheetTable::pictureOf(std::string_view plist) {
    std::string out(plist);
    if (out.size() > 6 && out.compare(out.size() - 6, 6, ".plist") == 0) out.erase(out.size() - 6);
    return out + ".png";
}

std::string SheetTable::parse(std::string_view text) {
    sheets_.clear();
    patterns_.clear();
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = trim(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        auto why = [number](const std::string& reason) { return "line " + std::to_string(number) + ": " + reason; };
        size_t comma = line.find(',');
        std::string_view plist = trim(line.substr(0, comma));
        if (!safePlist(plist)) return why("\"" + std::string(plist) + "\" is not a relative .plist name");
        if (std::find(sheets_.begin(), sheets_.end(), plist) != sheets_.end())
            return why("\"" + std::string(plist) + "\" is named twice");
        if (comma == std::string_view::npos) return why("wants plist,pattern,...");
        const size_t sheet = sheets_.size();
        sheets_.emplace_back(plist);
        std::string_view rest = line.substr(comma + 1);
        while (true) {
            size_t next = rest.find(',');
            std::string_view p = trim(rest.substr(0, next));
            const bool isStart = !p.empty() && p.back() == '*';
            if (isStart) p.remove_suffix(1);
            if (p.empty() || p.find_first_of("/*\\") != std::string_view::npos)
                return why("pattern \"" + std::string(trim(rest.substr(0, next))) + "\" is not a frame name or a start of one");
            for (const Pattern& q : patterns_)
                if (q.text == p && q.start == isStart)
                    return why("pattern \"" + std::string(p) + (isStart ? "*" : "") + "\" is given twice");
            patterns_.push_back({std::string(p), isStart, sheet});
            if (next == std::string_view::npos) break;
            rest = rest.substr(next + 1);
        }
    }
    return {};
}

std::string_view SheetTable::sheetOf(std::string_view name) const {
    const Pattern* best = nullptr;
    for (const Pattern& p : patterns_) {
        if (!p.start) {
            if (p.text == name) return sheets_[p.sheet];
            continue;
        }
        if (name.starts_with(p.text) && (!best || p.text.size() > best->text.size())) best = &p;
    }
    return best ? std::string_view(sheets_[best->sheet]) : std::string_view();
}
