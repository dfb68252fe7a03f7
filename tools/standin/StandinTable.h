// The art table: one line per picture or sheet frame the game names, "name,width,height,kind".
// Blank lines and lines starting with '#' are skipped; so is a first line "name,width,height,kind".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class StandinKind { Background, Panel, Frame, Button, Icon, Mark, Bar };

struct StandinEntry {
    std::string name; // as the game asks for it: "sys/003.png", or a frame name "sys.009.png"
    int width = 0, height = 0;
    StandinKind kind = StandinKind::Panel;
};

// The fill of a stand-in panel, which the screenshot tests look for behind a panel's texts.
struct StandinColour {
    uint8_t r, g, b;
};
inline constexpr StandinColour kPanelFill{160, 148, 124};

class StandinTable {
public:
    // "" when every line is sound, else "line N: why" for the first that is not. Names must be
    // safe relative paths ending in ".png", sizes 1 to 4096, kinds one of the kinds above, and
    // no name twice.
    std::string parse(std::string_view text);
    const std::vector<StandinEntry>& entries() const { return entries_; }
    const StandinEntry* find(std::string_view name) const;
    // The pressed form of a button's picture: "sys/120.png" -> "sys/120_o.png".
    static std::string pressedName(std::string_view name);
    static std::optional<StandinKind> kindNamed(std::string_view word);

private:
    std::vector<StandinEntry> entries_;
};
