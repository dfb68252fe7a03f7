// Pictures drawn as the default labelled box: neither the app's art nor the stand-in art has a
// picture of that name, so the screen shows it at a size its layout was not made for; and sheet
// frames asked for while no loaded sheet holds them, which the screen cannot show at all. Each
// name is reported once, when it is first seen on screen or first asked for.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace eng {
class Node;
}

class ArtReport {
  public:
    // Looks at every visible node under `root`; names not seen before are checked and, when
    // they fall back to the default box, printed and kept.
    void scan(const eng::Node* root);
    // A frame the game asked the frame cache for that no loaded sheet holds (its miss watcher).
    void missedFrame(std::string_view name);
    const std::vector<std::string>& missing() const { return missing_; }
    // True when `name` is drawn as the default box (no picture or frame of that name exists). A
    // sheet frame never is: a sprite that shows one got it from its sheet.
    static bool isDefaultBox(std::string_view name);

  private:
    void visit(const eng::Node* n);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> seen_, missed_;
    bool scanning_ = false; // the report's own looks are no misses
    std::vector<std::string> missing_;
};
