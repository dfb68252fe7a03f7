// Named sprite frames, filled from sprite-sheet plists. Lookups by name do no file work.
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
    // A frame name already present is replaced. A sheet added before is not read again.
    // False when the file is missing, malformed or of an unknown format; bad frames are skipped.
    bool addSpriteFramesWithFile(std::string_view plist);
    // The same from an already parsed sheet; `plist` names it for removal and the default picture.
    bool addSpriteFramesWithDictionary(const PlistValue& sheet, std::string_view plist);
    // Adds one frame under `name` (replacing any); a frame without a name takes it.
    void addSpriteFrame(Ptr<SpriteFrame> frame, std::string_view name);
    // The frame, or null when missing. With AssetCatalog's placeholder size set, a missing frame
    // with a safe name is a whole placeholder picture of that name instead (not counted in size()).
    SpriteFrame* getSpriteFrame(std::string_view name) const;
    // Removes the frames that this sheet added (unless replaced since) and forgets the sheet.
    void removeSpriteFramesFromFile(std::string_view plist);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

    // "{x,y}" and "{{x,y},{w,h}}" as written in sheets; nullopt when malformed.
    static std::optional<Vec2> parsePoint(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V> using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;
    Map<Ptr<SpriteFrame>> frames_;
    mutable Map<Ptr<SpriteFrame>> placeholders_;
    // Sheet file name -> frames it added.
    Map<std::vector<Ptr<SpriteFrame>>> sheets_;
};

} // namespace eng
