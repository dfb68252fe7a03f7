// TrueType fonts and rasterised text lines for one SDL_Renderer. Lines are rendered white once
// per text, font, pixel size and outline, and tinted when drawn, so colour and opacity changes
// cost nothing; a line unused for kKeepFrames frames is freed.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class SdlTextCache {
  public:
    static constexpr uint64_t kKeepFrames = 180;
    static constexpr int kMaxPixelSize = 400;

    struct Line {
        SDL_Texture* texture = nullptr; // null for text that could not be rendered
        int width = 0, height = 0;      // pixels
        uint64_t lastUsed = 0;
    };

    // `fallbackFont`: the TTF file used for labels whose own font is not found.
    SdlTextCache(SDL_Renderer* renderer, std::string fallbackFont);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // A font file id for a label's font name: the file along the search paths when it opens,
    // else the fallback; -1 when neither opens.
    int fontFor(std::string_view fontName);
    int fallbackFont() const { return fallback_; }
    // The text in white at `pixelSize` (1..kMaxPixelSize), with an outline of `outline` pixels
    // when > 0. Null for empty text or a font that does not open.
    const Line* line(int font, int pixelSize, int outline, std::string_view text);
    // Counts frames and frees lines that went unused.
    void endFrame();

  private:
    TTF_Font* openFont(int font, int pixelSize);

    struct Key {
        int font, size, outline;
        std::string_view text;
    };
    struct OwnedKey {
        int font, size, outline;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t hash(int f, int s, int o, std::string_view t) const {
            size_t h = std::hash<std::string_view>{}(t);
            return h ^ (size_t(f) * 0x9e3779b97f4a7c15ull + size_t(s) * 0x85ebca6bull + size_t(o));
        }
        size_t operator()(const Key& k) const { return hash(k.font, k.size, k.outline, k.text); }
        size_t operator()(const OwnedKey& k) const { return hash(k.font, k.size, k.outline, k.text); }
    };
    struct KeyEq {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return a.font == b.font && a.size == b.size && a.outline == b.outline &&
                   std::string_view(a.text) == std::string_view(b.text);
        }
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    SDL_Renderer* renderer_;
    std::vector<std::string> files_; // font id -> path
    int fallback_ = -1;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName_;
    std::unordered_map<uint64_t, TTF_Font*> fonts_; // (id, pixel size) -> opened font
    std::unordered_map<OwnedKey, Line, KeyHash, KeyEq> lines_;
    std::string scratch_; // the text made zero-terminated for SDL_ttf
    uint64_t frame_ = 0;
    bool ttfReady_ = false;
};

} // namespace eng
