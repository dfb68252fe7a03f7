// The table of sprite sheets: which plist holds which frame names (tools/standin/sheets.csv).
// One line per sheet, "plist,pattern,pattern..."; a pattern is a frame name or a start of names
// ending in '*'. Blank lines and lines starting with '#' are skipped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class SheetTable {
  public:
    // "" when every line is sound, else "line N: why" for the first that is not. A plist must be
    // a safe relative ".plist" name named once; a pattern must be a frame name without '/' and
    // be given once in the whole table.
    std::string parse(std::string_view text);
    // The plist of the sheet that holds the frame `name`: the longest pattern that takes it, an
    // exact name before any start. "" when no sheet does.
    std::string_view sheetOf(std::string_view name) const;
    // The plists in the order of the table.
    const std::vector<std::string>& sheets() const { return sheets_; }
    // The sheet's picture: the plist's name with ".png" ("sys/001.plist" -> "sys/001.png").
    static std::string pictureOf(std::string_view plist);

  private:
    struct Pattern {
        std::string text; // without the '*'
        bool start = false;
        size_t sheet = 0;
    };
    std::vector<std::string> sheets_;
    std::vector<Pattern> patterns_;
};
