// Named sprite frames, filled from sprite-sheet plists. Lookups by name do no file work.
// Loads are counted per sheet: several screens may hold one sheet, and its frames stay until
// the last of them gives its load back.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/Ref.h"
#include "eng/SpriteFrame.h"

namespace eng {

class PlistValue;

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();
    // Drops every frame (tests make a fresh one). Sprites keep the frames they hold.
    static void resetInstance();

    // Adds the frames of a sheet plist found along the search paths (formats 1-3). The picture is
    // the metadata's textureFileName, beside the plist, or else the plist's name with ".png".
    // A frame name already present is replaced. A sheet added before is not read again; each
    // add counts one load. A sheet declared with declareSheetFrame is taken from the declaration
    // instead of a file. False (and no load counted) when the file is missing, malformed or of an
    // unknown format; bad frames are skipped.
    bool addSpriteFramesWithFile(std::string_view plist);
    // The same from an already parsed sheet; `plist` names it for removal and the default picture.
    bool addSpriteFramesWithDictionary(const PlistValue& sheet, std::string_view plist);
    // Adds one frame under `name` (replacing any); a frame without a name takes it.
    void addSpriteFrame(Ptr<SpriteFrame> frame, std::string_view name);
    // Declares a frame of `size` pixels on the sheet `plist` without a file (tests, headless
    // runs): it exists once the sheet is loaded, at once when the sheet already is. The sheet's
    // picture is the plist's name with ".png". Declarations outlive removals, as files do.
    void declareSheetFrame(std::string_view plist, std::string name, Size size);
    // The frame, or null when missing. With AssetCatalog's placeholder size set, a missing frame
    // with a safe name that no sheet of the app holds (see setSheetNames) is a whole placeholder
    // picture of that name instead (not counted in size()). A null answer is told to the miss
    // watcher.
    SpriteFrame* getSpriteFrame(std::string_view name) const;
    // Gives back one load of the sheet; at the last, removes the frames that it added (unless
    // replaced since) and forgets the sheet. A sheet not loaded is left alone.
    void removeSpriteFramesFromFile(std::string_view plist);
    // Drops every frame and every load (declarations stay).
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }
    // Loads of the sheet not yet given back; 0 when it is not loaded.
    int loadCount(std::string_view plist) const;
    bool isSheetLoaded(std::string_view plist) const { return loadCount(plist) > 0; }

    // Names that the app's sheets hold: they exist only through a loaded sheet and never get a
    // placeholder. Unset, every name may get one.
    void setSheetNames(std::function<bool(std::string_view)> heldBySheet) {
        heldBySheet_ = std::move(heldBySheet);
    }
    bool heldBySheet(std::string_view name) const { return heldBySheet_ && heldBySheet_(name); }
    // Called with each name that getSpriteFrame answers with null (the host's art check).
    void setMissWatcher(std::function<void(std::string_view)> watcher) { missWatcher_ = std::move(watcher); }

    // "{x,y}" and "{{x,y},{w,h}}" as written in sheets; nullopt when malformed.
    static std::optional<Vec2> parsePoint(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V> using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;
    struct Sheet {
        int loads = 0;
        std::vector<Ptr<SpriteFrame>> frames; // those it added
    };
    struct Declared {
        std::string name;
        Size size;
    };
    SpriteFrame* placeholderFrame(std::string_view name) const;
    Ptr<SpriteFrame> declaredFrame(std::string_view plist, const Declared& d);
    void addToSheet(Sheet& sheet, Ptr<SpriteFrame> frame);

    Map<Ptr<SpriteFrame>> frames_;
    mutable Map<Ptr<SpriteFrame>> placeholders_;
    // Sheet file name -> its loads and frames.
    Map<Sheet> sheets_;
    // Sheet file name -> frames declared without a file, in the order declared.
    Map<std::vector<Declared>> declared_;
    std::function<bool(std::string_view)> heldBySheet_;
    std::function<void(std::string_view)> missWatcher_;
};

} // namespace eng
