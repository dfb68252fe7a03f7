// The art table: one line per picture or sheet frame the game names,
// "name,width,height,kind[,caption]". The caption is the word the app's art carries on the
// picture (a button's "OK"); it is drawn into the stand-in. A name may end in "@Screen": the
// stand-in of that picture while a layer of class Screen is on stage, for a picture that two
// screens use for different things. Blank lines and lines starting with '#' are skipped; so is a
// first line "name,width,height,kind[,caption]".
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
    std::string caption; // "" for none
    std::string where;   // the screen class of a keyed stand-in; "" for every screen

    // Where the stand-in is written under the output folder: "@Screen/name" when keyed.
    std::string file() const { return where.empty() ? name : "@" + where + "/" + name; }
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
    // no name twice for the same screen key; a key is a class name (letters, digits, '_').
    std::string parse(std::string_view text);
    const std::vector<StandinEntry>& entries() const { return entries_; }
    // The entry for every screen (unkeyed) of `name`, or the one keyed to `where`.
    const StandinEntry* find(std::string_view name, std::string_view where = {}) const;
    // The pressed form of a button's picture: "sys/120.png" -> "sys/120_o.png".
    static std::string pressedName(std::string_view name);
    static std::optional<StandinKind> kindNamed(std::string_view word);

  private:
    std::vector<StandinEntry> entries_;
};
