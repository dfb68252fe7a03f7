// Which pictures exist and their pixel sizes. A picture exists when a PNG of that name is found
// along the search paths (its size comes from the PNG header) or when a table entry names it.
// Found pictures are cached: asking again does no file work. A miss is looked up again next
// time, so a file that appears later (a downloaded package) is found.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "eng/Ref.h"
#include "eng/Texture.h"
#include "eng/Types.h"

namespace eng {

class AssetCatalog {
  public:
    static AssetCatalog& getInstance();
    // Drops every entry (tests make a fresh one). Sprites keep the textures they hold.
    static void resetInstance();

    // Declares a picture without a file (tests, headless runs); replaces an earlier entry.
    void addPicture(std::string name, int width, int height);
    // Makes `name` missing whatever the table, the files or the placeholders hold (tests of a
    // screen without one of its pictures); until resetInstance.
    void withholdPicture(std::string name);
    // Whether `name` is withheld; a withheld name is also no sheet frame (SpriteFrameCache).
    bool isWithheld(std::string_view name) const {
        return !withheld_.empty() && withheld_.find(name) != withheld_.end();
    }
    // The picture, or null when neither the table nor the search paths hold it (a placeholder
    // then, when setPlaceholderSize is on). Names that are neither absolute nor safe relative
    // paths (see FileUtils::isSafeRelativePath) never exist.
    Ptr<Texture> getTexture(std::string_view name);
    bool hasPicture(std::string_view name) { return getTexture(name) != nullptr; }
    std::optional<Size> pictureSize(std::string_view name);
    // The picture that a data file (a sheet or particle plist) names: beside that file, or as
    // written when only that exists. "" for an empty or unsafe name.
    std::string pictureBeside(std::string_view file, std::string_view name);
    // Forgets pictures found on disk (after the search paths changed); table entries stay.
    void clearFileCache();
    // With a size set, a missing picture with a safe name is answered by a placeholder texture
    // of that size (Texture::isPlaceholder), so that screens without their art can be seen and
    // used; the file is still looked for on each ask. nullopt (the default) turns this off.
    void setPlaceholderSize(std::optional<Size> size);
    std::optional<Size> getPlaceholderSize() const { return placeholderSize_; }
    static constexpr Size kDefaultPlaceholderSize{120, 60}; // points
    // Asked on each lookup of a picture that no table entry holds: a file (full path) to show in
    // its place, or "" for the usual search. The texture keeps the name the game asked for. The
    // desktop host uses it for a stand-in that differs by the screen on stage.
    using FileChooser = std::function<std::string(std::string_view name)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // Width and height from a PNG's signature and IHDR chunk; nullopt for a short or broken header.
    static std::optional<Size> readPngSize(const unsigned char* data, size_t size);
    // The same for a file at an exact path; reads only the header.
    static std::optional<Size> readPngFileSize(const std::string& path);

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        Ptr<Texture> texture;
        bool fromTable = false;
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::unordered_set<std::string, Hash, std::equal_to<>> withheld_;
    std::optional<Size> placeholderSize_;
    FileChooser chooser_;
    // Textures of chosen files, by full path.
    std::unordered_map<std::string, Ptr<Texture>, Hash, std::equal_to<>> chosen_;
};

} // namespace eng
