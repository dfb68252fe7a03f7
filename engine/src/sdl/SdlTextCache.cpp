/*
 * Turns a font name and a string into a white texture that can be drawn again in later frames.
 * fontFor maps the name to an index into files_, line takes that index and looks the text up, and
 * on a miss openFont supplies the font to rasterise it with. endFrame has to run once per frame,
 * since its counter both stamps lines and ages them. A pointer from line stays good only until an
 * endFrame call frees that entry.
 */
#include "SdlTextCache.h"
#include "SdlUpload.h"

#include <algorithm>
#include <cctype>

#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace eng {

namespace {

constexpr int kProbeSize = 16;

bool isFontFileName(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

bool opens(const std::string& path) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), kProbeSize);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
}

} // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fallbackFont) : renderer_(renderer) {
    // When this fails, files_ stays empty and fallback_ stays -1, so line returns null for every
    // id.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        logLine("render", std::string("no text: ") + TTF_GetError());
        return;
    }
    if (opens(fallbackFont)) {
        fallback_ = 0;
        files_.push_back(std::move(fallbackFont));
    } else {
        logLine("render", "fallback font " + fallbackFont +
                              " does not open; labels without a font of their own are not drawn");
    }
}

// Fonts have to be closed before TTF_Quit, and the renderer must still exist here because the
// textures belong to it.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, line] : lines_)
        if (line.texture) SDL_DestroyTexture(line.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

int SdlTextCache::fontFor(std::string_view fontName) {
    // Answers are remembered, fallback included, so a font file that appears later is not picked
    // up for a name already asked for.
    if (auto it = byName_.find(fontName); it != byName_.end()) return it->second;
    int id = fallback_;
    bool safe = !fontName.empty() && (fontName.front() == '/' || FileUtils::isSafeRelativePath(fontName));
    if (ttfReady_ && safe && isFontFileName(fontName)) {
        std::string path = FileUtils::getInstance().fullPathForFilename(fontName);
        if (!path.empty()) {
            // Two names that lead to one path share an id, and with it the opened fonts and lines.
            auto known = std::find(files_.begin(), files_.end(), path);
            if (known != files_.end()) {
                id = static_cast<int>(known - files_.begin());
            } else if (opens(path)) {
                id = static_cast<int>(files_.size());
                files_.push_back(std::move(path));
            }
        }
    }
    byName_.emplace(std::string(fontName), id);
    return id;
}

TTF_Font* SdlTextCache::openFont(int font, int pixelSize) {
    // The id fills the upper half and the size the lower: font 2 at size 24 gives
    // 0x0000000200000018.
    uint64_t key = (uint64_t(uint32_t(font)) << 32) | uint32_t(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(files_[static_cast<size_t>(font)].c_str(), pixelSize);
    fonts_.emplace(key, f); // a failure is kept too, so it is not retried every frame
    return f;
}

const SdlTextCache::Line* SdlTextCache::line(int font, int pixelSize, int outline, std::string_view text) {
    if (font < 0 || static_cast<size_t>(font) >= files_.size() || text.empty()) return nullptr;
    // Clamping comes before the lookup, so sizes 500 and 400 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, pixelSize);
    auto it = lines_.find(Key{font, pixelSize, outline, text});
    if (it == lines_.end()) {
        Line made;
        if (TTF_Font* f = openFont(font, pixelSize)) {
            scratch_.assign(text);
            // The outline is a setting of the shared font, so it is put back to 0 after rendering.
            TTF_SetFontOutline(f, outline);
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
            TTF_SetFontOutline(f, 0);
            if (s) made.texture = uploadSurface(renderer_, s, made.width, made.height);
        }
        // Stored even without a texture, so text that fails is not rendered again each frame.
        it = lines_.emplace(OwnedKey{font, pixelSize, outline, std::string(text)}, made).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void SdlTextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With a sweep every 60 frames, a line last used at frame 10 survives the one at 180 and
        // goes at 240.
        if (it->second.lastUsed + kKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
