// Pictures loaded by name for one SDL_Renderer, kept until the cache dies. A name that resolves
// to no readable picture is remembered as missing and looked for again after kRetryMs, so that
// a file that appears later (a downloaded package) shows up without a file lookup every frame.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class SdlPictureCache {
  public:
    static constexpr uint64_t kRetryMs = 2000;

    struct Picture {
        SDL_Texture* texture = nullptr; // null while missing
        int width = 0, height = 0;      // pixels
        uint64_t missingSince = 0;      // SDL ticks of the last failed look-up
        bool unreadable = false;        // found but not decodable: not tried again
    };

    explicit SdlPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlPictureCache();
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;

    // The picture `name` ("sys/003.png", or an absolute path) found along the search paths.
    // Names that are neither absolute nor safe relative paths are never looked up.
    const Picture& get(std::string_view name);

  private:
    void load(std::string_view name, Picture& into);

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Picture, Hash, std::equal_to<>> pictures_;
};

} // namespace eng
