/*
 * Loads pictures into textures on first request and hands out references to the cached entries.
 * get() decides whether a load is due and load() fills the entry in place, so failures are cached
 * too.
 */
#include "SdlPictureCache.h"
#include "SdlUpload.h"

#include <SDL_image.h>

#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace eng {

SdlPictureCache::~SdlPictureCache() {
    for (auto& [name, pic] : pictures_)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
}

const SdlPictureCache::Picture& SdlPictureCache::get(std::string_view name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        // Inserted before loading, so a failed name has an entry to hold its retry time.
        it = pictures_.emplace(std::string(name), Picture{}).first;
        load(name, it->second);
    } else if (!it->second.texture && !it->second.unreadable &&
               SDL_GetTicks64() - it->second.missingSince >= kRetryMs) {
        load(name, it->second);
    }
    return it->second;
}

void SdlPictureCache::load(std::string_view name, Picture& into) {
    // Stamped before the early returns, so each failed attempt starts a new wait.
    into.missingSince = SDL_GetTicks64();
    if (name.empty() || (name.front() != '/' && !FileUtils::isSafeRelativePath(name))) return;
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        logLine("render", "cannot read " + path + ": " + IMG_GetError());
        into.unreadable = true;
        return;
    }
    into.texture = uploadSurface(renderer_, surface, into.width, into.height);
}

} // namespace eng
