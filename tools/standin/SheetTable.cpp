/*
 * Reads the sheet table into two lists and finds the sheet for a frame name. Parsing adds each
 * plist to sheets_ and its patterns to patterns_, which refer back to it by index; a lookup scans
 * those patterns, so it finds nothing before a parse.
 */
#include "SheetTable.h"

#include <algorithm>

#include "TableText.h"

std::string SheetTable::pictureOf(std::string_view plist) {
    std::string out(plist);
    if (out.size() > 6 && out.compare(out.size() - 6, 6, ".plist") == 0) out.erase(out.size() - 6);
    return out + ".png";
}

std::string SheetTable::parse(std::string_view text) {
    // An error does not roll back: the entries read before it stay.
    sheets_.clear();
    patterns_.clear();
    return tabletext::eachLine(text, [this](std::string_view line) -> std::string {
        std::vector<std::string_view> f = tabletext::fields(line);
        std::string_view plist = f[0];
        if (!tabletext::safeName(plist, ".plist"))
            return "\"" + std::string(plist) + "\" is not a relative .plist name";
        if (std::find(sheets_.begin(), sheets_.end(), plist) != sheets_.end())
            return "\"" + std::string(plist) + "\" is named twice";
        if (f.size() < 2) return "wants plist,pattern,...";
        const size_t sheet = sheets_.size();
        sheets_.emplace_back(plist);
        for (size_t i = 1; i < f.size(); ++i) {
            std::string_view p = f[i];
            const bool isStart = !p.empty() && p.back() == '*';
            if (isStart) p.remove_suffix(1);
            // "btn_*" is by now "btn_" with isStart set, and a lone "*" is empty, so it is
            // refused.
            if (p.empty() || p.find_first_of("/*\\") != std::string_view::npos)
                return "pattern \"" + std::string(f[i]) + "\" is not a frame name or a start of one";
            for (const Pattern& q : patterns_)
                if (q.text == p && q.start == isStart)
                    return "pattern \"" + std::string(p) + (isStart ? "*" : "") + "\" is given twice";
            patterns_.push_back({std::string(p), isStart, sheet});
        }
        return {};
    });
}

std::string_view SheetTable::sheetOf(std::string_view name) const {
    const Pattern* best = nullptr;
    for (const Pattern& p : patterns_) {
        if (!p.start) {
            if (p.text == name) return sheets_[p.sheet];
            continue;
        }
        // Given "a*" and "ab*", "abc.png" goes to the sheet of "ab*". Two matching starts of equal
        // length would be the same text, which parse refuses, so there are no ties.
        if (name.starts_with(p.text) && (!best || p.text.size() > best->text.size())) best = &p;
    }
    // The view points into sheets_, so it must not be kept across another parse.
    return best ? std::string_view(sheets_[best->sheet]) : std::string_view();
}
