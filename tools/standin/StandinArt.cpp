// Draws the stand-in art: one picture per line of the art table (name, width, height, kind,
// caption), distinct by kind, with the picture's name small in its top-left corner and its
// caption, when the table gives one, large in the middle. A button also gets its pressed form
// (the name with "_o" before ".png") unless the table names that itself. A line keyed to a
// screen ("name@Screen") is written under OUT/png/@Screen/.
//
//   qvstandin TABLE OUT FONT [SHEETS]
//
// writes OUT/png/<name> for every line, after emptying OUT/png. With the sheet table SHEETS, a
// frame that a sheet holds is drawn into that sheet instead: every sheet of the table becomes
// OUT/png/<plist> (format 2) and its picture OUT/png/<plist's name>.png, as the app's sheets
// are, and the table is copied to OUT/sheets.csv for the desktop host.
//
// Exits 1 naming the line of the first malformed entry, so a bad table fails the build.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SheetTable.h"
#include "StandinTable.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    uint8_t r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

class Canvas {
  public:
    Canvas(int w, int h) : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        if (s_) SDL_FillRect(s_, nullptr, 0);
    }
    ~Canvas() {
        if (s_) SDL_FreeSurface(s_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    SDL_Surface* surface() const { return s_; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }

    void put(int x, int y, Rgb c, uint8_t a = 255) {
        if (x < 0 || y < 0 || x >= s_->w || y >= s_->h) return;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s_->pixels) + y * s_->pitch);
        row[x] = (uint32_t(a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    }
    void fill(int x0, int y0, int x1, int y1, Rgb c, uint8_t a = 255) {
        for (int y = std::max(0, y0); y < std::min(s_->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s_->w, x1); ++x) put(x, y, c, a);
    }
    // A border `t` pixels thick inside the rectangle.
    void border(int x0, int y0, int x1, int y1, int t, Rgb c) {
        fill(x0, y0, x1, y0 + t, c);
        fill(x0, y1 - t, x1, y1, c);
        fill(x0, y0, x0 + t, y1, c);
        fill(x1 - t, y0, x1, y1, c);
    }
    void verticalGradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
        for (int y = y0; y < y1; ++y)
            fill(x0, y, x1, y + 1, mix(top, bottom, float(y - y0) / float(std::max(1, y1 - y0 - 1))));
    }

  private:
    SDL_Surface* s_;
};

int thickness(int w, int h, int most) {
    return std::clamp(std::min(w, h) / 12, 1, most);
}

void drawBackground(Canvas& c) {
    c.verticalGradient(0, 0, c.w(), c.h(), {38, 46, 72}, {14, 16, 28});
    // A faint grid makes a still background readable as one.
    for (int x = 0; x < c.w(); x += 80) c.fill(x, 0, x + 1, c.h(), {52, 62, 92});
    for (int y = 0; y < c.h(); y += 80) c.fill(0, y, c.w(), y + 1, {52, 62, 92});
}

void drawPanel(Canvas& c) {
    int t = std::max(thickness(c.w(), c.h(), 6), std::min(6, std::max(c.w(), c.h()) / 12));
    c.fill(0, 0, c.w(), c.h(), {kPanelFill.r, kPanelFill.g, kPanelFill.b});
    // A strip stretched to a height (or width) keeps only the borders across it.
    if (c.h() < 4 * t) {
        c.fill(0, 0, t, c.h(), {112, 86, 58});
        c.fill(c.w() - t, 0, c.w(), c.h(), {112, 86, 58});
        return;
    }
    if (c.w() < 4 * t) {
        c.fill(0, 0, c.w(), t, {112, 86, 58});
        c.fill(0, c.h() - t, c.w(), c.h(), {112, 86, 58});
        return;
    }
    c.border(0, 0, c.w(), c.h(), t, {112, 86, 58});
    if (c.w() > 4 * t && c.h() > 4 * t)
        c.border(2 * t, 2 * t, c.w() - 2 * t, c.h() - 2 * t, 1, {176, 150, 112});
}

void drawFrame(Canvas& c) {
    int t = thickness(c.w(), c.h(), 8);
    c.border(0, 0, c.w(), c.h(), t, {206, 172, 84});
    c.border(0, 0, c.w(), c.h(), 1, {70, 52, 20});
    if (c.w() > 2 * t + 2 && c.h() > 2 * t + 2) c.border(t, t, c.w() - t, c.h() - t, 1, {70, 52, 20});
}

void drawButton(Canvas& c, bool pressed) {
    int t = thickness(c.w(), c.h(), 4);
    Rgb top = pressed ? Rgb{34, 72, 128} : Rgb{92, 156, 226};
    Rgb bottom = pressed ? Rgb{54, 100, 168} : Rgb{44, 96, 172};
    c.verticalGradient(0, 0, c.w(), c.h(), top, bottom);
    Rgb light{190, 220, 250}, dark{18, 36, 70};
    // Raised: light above and left; pressed: the other way round.
    c.fill(0, 0, c.w(), t, pressed ? dark : light);
    c.fill(0, 0, t, c.h(), pressed ? dark : light);
    c.fill(0, c.h() - t, c.w(), c.h(), pressed ? light : dark);
    c.fill(c.w() - t, 0, c.w(), c.h(), pressed ? light : dark);
}

void drawIcon(Canvas& c) {
    int t = thickness(c.w(), c.h(), 4);
    c.fill(0, 0, c.w(), c.h(), {96, 84, 120});
    c.border(0, 0, c.w(), c.h(), t, {214, 206, 232});
    // A diamond in the middle.
    int cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 4;
    for (int y = -r; y <= r; ++y) {
        int half = r - std::abs(y);
        c.fill(cx - half, cy + y, cx + half + 1, cy + y + 1, {238, 214, 120});
    }
}

// An ellipse filling the box, transparent outside; a large one (scenery, rays, glows) is faint
// so that what lies under it still shows.
void drawEllipse(Canvas& c, int x0, int w, int h) {
    const uint8_t alpha = std::max(w, h) > 200 ? 80 : 230;
    float rx = w / 2.0f, ry = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
            float d = dx * dx + dy * dy;
            if (d <= 1) c.put(x0 + x, y, d > 0.72f ? Rgb{255, 240, 220} : Rgb{222, 84, 62}, alpha);
        }
}

void drawMark(Canvas& c) {
    // A strip of square cells (an animation's frames) gets one mark a cell.
    const int cells = c.w() > c.h() && c.w() % c.h() == 0 ? c.w() / c.h() : 1;
    const int cell = c.w() / cells;
    for (int i = 0; i < cells; ++i) {
        drawEllipse(c, i * cell, cell, c.h());
        if (cells == 1) break;
        // A dot that goes round from cell to cell, so that the animation is seen to run.
        const float angle = 6.2831853f * float(i) / float(cells);
        const int cx = i * cell + cell / 2 + static_cast<int>(std::sin(angle) * cell * 0.32f);
        const int cy = c.h() / 2 - static_cast<int>(std::cos(angle) * c.h() * 0.32f);
        const int r = std::max(2, cell / 10);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) c.put(cx + x, cy + y, {40, 30, 60});
    }
}

void drawBar(Canvas& c) {
    c.verticalGradient(0, 0, c.w(), c.h(), {132, 226, 122}, {40, 150, 70});
    c.border(0, 0, c.w(), c.h(), thickness(c.w(), c.h(), 2), {16, 60, 28});
}

TTF_Font* openFont(const std::string& path) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), 11);
    if (!f)
        std::fprintf(stderr, "qvstandin: no font %s (names are left out): %s\n", path.c_str(),
                     TTF_GetError());
    return f;
}

void drawName(Canvas& c, TTF_Font* font, const std::string& name, StandinKind kind) {
    if (!font || c.w() < 8 || c.h() < 8) return;
    bool darkText = kind == StandinKind::Panel;
    SDL_Color ink = darkText ? SDL_Color{60, 44, 28, 255} : SDL_Color{255, 255, 255, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, name.c_str(), ink);
    if (!text) return;
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    int inset = std::min(4, std::min(c.w(), c.h()) / 8);
    SDL_Rect at{inset, inset, text->w, text->h};
    SDL_BlitSurface(text, nullptr, c.surface(), &at);
    SDL_FreeSurface(text);
}

// The caption centred, in the largest size from 40 points down that fits 90% of the width and
// 60% of the height; a dark outline keeps it readable on any fill.
void drawCaption(Canvas& c, const std::string& fontPath, const std::string& caption, StandinKind kind) {
    if (caption.empty() || fontPath.empty()) return;
    for (int points = std::min(40, c.h() * 6 / 10); points >= 8; points -= 2) {
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), points);
        if (!font) return;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, caption.c_str(), &w, &h) != 0 || w > c.w() * 9 / 10) {
            TTF_CloseFont(font);
            continue;
        }
        bool dark = kind == StandinKind::Panel;
        SDL_Color ink = dark ? SDL_Color{40, 28, 16, 255} : SDL_Color{255, 255, 255, 255};
        SDL_Color edge = dark ? SDL_Color{240, 228, 200, 255} : SDL_Color{10, 20, 40, 255};
        TTF_SetFontOutline(font, 2);
        SDL_Surface* outline = TTF_RenderUTF8_Blended(font, caption.c_str(), edge);
        TTF_SetFontOutline(font, 0);
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, caption.c_str(), ink);
        if (outline && text) {
            SDL_SetSurfaceBlendMode(outline, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_Rect at{(c.w() - outline->w) / 2, (c.h() - outline->h) / 2, outline->w, outline->h};
            SDL_BlitSurface(outline, nullptr, c.surface(), &at);
            SDL_Rect inner{(c.w() - text->w) / 2, (c.h() - text->h) / 2, text->w, text->h};
            SDL_BlitSurface(text, nullptr, c.surface(), &inner);
        }
        if (outline) SDL_FreeSurface(outline);
        if (text) SDL_FreeSurface(text);
        TTF_CloseFont(font);
        return;
    }
}

// The font file of the captions ("" when the font could not be opened).
std::string gCaptionFont;

void paint(Canvas& c, const StandinEntry& e, const std::string& name, bool pressed, TTF_Font* font) {
    switch (e.kind) {
    case StandinKind::Background:
        drawBackground(c);
        break;
    case StandinKind::Panel:
        drawPanel(c);
        break;
    case StandinKind::Frame:
        drawFrame(c);
        break;
    case StandinKind::Button:
        drawButton(c, pressed);
        break;
    case StandinKind::Icon:
        drawIcon(c);
        break;
    case StandinKind::Mark:
        drawMark(c);
        break;
    case StandinKind::Bar:
        drawBar(c);
        break;
    }
    drawCaption(c, gCaptionFont, e.caption, e.kind);
    drawName(c, font, name, e.kind);
}

bool save(const Canvas& c, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(c.surface(), file.string().c_str()) != 0) {
        std::fprintf(stderr, "qvstandin: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool draw(const StandinEntry& e, const std::string& name, bool pressed, const fs::path& out, TTF_Font* font) {
    Canvas c(e.width, e.height);
    if (!c.surface()) return false;
    paint(c, e, name, pressed, font);
    return save(c, e.where.empty() ? out / name : out / ("@" + e.where) / name);
}

// One picture a sheet holds: the entry it is drawn from, under `name` (its pressed form or itself).
struct SheetFrame {
    const StandinEntry* entry;
    std::string name;
    bool pressed;
    int x = 0, y = 0;
};

// Shelves of frames, tallest first, in rows at most kSheetWidth wide (wider frames get a row of
// their own); frames 2 pixels apart so that no filtering bleeds between them. Returns the size.
constexpr int kSheetWidth = 2048;
constexpr int kGap = 2;
std::pair<int, int> pack(std::vector<SheetFrame>& frames) {
    std::stable_sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) {
        return a.entry->height > b.entry->height;
    });
    int x = 0, y = 0, row = 0, width = 1;
    for (SheetFrame& f : frames) {
        if (x > 0 && x + f.entry->width > kSheetWidth) {
            x = 0;
            y += row + kGap;
            row = 0;
        }
        f.x = x;
        f.y = y;
        x += f.entry->width + kGap;
        row = std::max(row, f.entry->height);
        width = std::max(width, x - kGap);
    }
    return {width, std::max(1, y + row)};
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sheet's property list: format 2, each frame untrimmed and unrotated.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& picture, int w, int h) {
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const SheetFrame& f : frames) {
        const int fw = f.entry->width, fh = f.entry->height;
        p << "<key>" << f.name << "</key>\n<dict>\n"
          << "<key>frame</key><string>{{" << f.x << "," << f.y << "},{" << fw << "," << fh << "}}</string>\n"
          << "<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
          << "<key>sourceColorRect</key><string>{{0,0},{" << fw << "," << fh << "}}</string>\n"
          << "<key>sourceSize</key><string>{" << fw << "," << fh << "}</string>\n</dict>\n";
    }
    p << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
      << "<key>size</key><string>{" << w << "," << h << "}</string>\n"
      << "<key>textureFileName</key><string>" << baseName(picture)
      << "</string>\n</dict>\n</dict>\n</plist>\n";
    return p.str();
}

bool drawSheet(const std::string& plist, std::vector<SheetFrame> frames, const fs::path& out,
               TTF_Font* font) {
    const auto [w, h] = pack(frames);
    Canvas sheet(w, h);
    if (!sheet.surface()) return false;
    for (const SheetFrame& f : frames) {
        Canvas c(f.entry->width, f.entry->height);
        if (!c.surface()) return false;
        paint(c, *f.entry, f.name, f.pressed, font);
        // Copied as it is, transparency included.
        SDL_SetSurfaceBlendMode(c.surface(), SDL_BLENDMODE_NONE);
        SDL_Rect at{f.x, f.y, f.entry->width, f.entry->height};
        SDL_BlitSurface(c.surface(), nullptr, sheet.surface(), &at);
    }
    const std::string picture = SheetTable::pictureOf(plist);
    if (!save(sheet, out / picture)) return false;
    std::ofstream file(out / plist);
    file << sheetPlist(frames, picture, w, h);
    if (!file) {
        std::fprintf(stderr, "qvstandin: cannot write %s\n", (out / plist).string().c_str());
        return false;
    }
    return true;
}

std::optional<std::string> readFile(const char* path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fputs("usage: qvstandin TABLE OUT FONT [SHEETS]\n", stderr);
        return 2;
    }
    std::optional<std::string> text = readFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "qvstandin: cannot read %s\n", argv[1]);
        return 1;
    }
    StandinTable table;
    if (std::string error = table.parse(*text); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    SheetTable sheets;
    std::optional<std::string> sheetText;
    if (argc == 5) {
        sheetText = readFile(argv[4]);
        if (!sheetText) {
            std::fprintf(stderr, "qvstandin: cannot read %s\n", argv[4]);
            return 1;
        }
        if (std::string error = sheets.parse(*sheetText); !error.empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[4], error.c_str());
            return 1;
        }
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "qvstandin: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = openFont(argv[3]);
    if (font) gCaptionFont = argv[3];
    fs::path out = fs::path(argv[2]) / "png";
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    int failed = 0;
    std::map<std::string, std::vector<SheetFrame>, std::less<>> held;
    for (const std::string& plist : sheets.sheets()) held[plist];
    auto place = [&](const StandinEntry& e, const std::string& name, bool pressed) {
        std::string_view sheet = sheets.sheetOf(name);
        if (sheet.empty() || !e.where.empty())
            failed += !draw(e, name, pressed, out, font);
        else
            held.find(sheet)->second.push_back({&e, name, pressed});
    };
    for (const StandinEntry& e : table.entries()) {
        place(e, e.name, false);
        const std::string pressed = StandinTable::pressedName(e.name);
        bool isPressedForm = e.name.size() > 6 && e.name.compare(e.name.size() - 6, 6, "_o.png") == 0;
        if (e.kind == StandinKind::Button && !isPressedForm && !table.find(pressed, e.where))
            place(e, pressed, true);
    }
    for (auto& [plist, frames] : held) failed += !drawSheet(plist, std::move(frames), out, font);
    if (sheetText) {
        std::ofstream copy(fs::path(argv[2]) / "sheets.csv");
        copy << *sheetText;
        failed += !copy;
    }
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return failed ? 1 : 0;
}
