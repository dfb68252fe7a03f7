/*
 * Keeps sprite frames by name and remembers which sheet brought each in. Sheets come from plist
 * files, parsed dictionaries or frames declared in code; addToSheet() enters each frame both in
 * frames_, for lookup, and in its sheet's list, for removal. Sheets are counted by loads, and the
 * frames go when the last load is taken back. Lookup falls back to placeholders, held apart so
 * that a real frame added later takes over.
 */
#include "eng/SpriteFrameCache.h"

#include <charconv>
#include <memory>

#include "eng/AssetCatalog.h"
#include "eng/Plist.h"

namespace eng {

namespace {

// Made on first use. resetInstance() destroys the old cache, so references from getInstance() must
// not be kept across it.
std::unique_ptr<SpriteFrameCache> gFrames;

// Reads exactly `count` numbers from text like "{{1,2},{3,4}}"; braces, commas and blanks separate.
bool readNumbers(std::string_view text, float* out, int count) {
    int n = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        // Stops before writing past out; anything but a separator after the last number also
        // fails.
        if (n == count) return false;
        if (c == '+') ++p; // from_chars takes no plus sign
        float v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || next == p) return false;
        out[n++] = v;
        p = next;
    }
    // Too few numbers fail as well, such as "{1}" for a point.
    return n == count;
}

// The sheet's picture: the metadata's textureFileName beside the plist; the plist's own name with
// ".png" when the metadata names none or names an unsafe path.
std::string sheetPicture(const PlistValue& meta, std::string_view plist) {
    std::string named = AssetCatalog::getInstance().pictureBeside(plist, meta.getString("textureFileName"));
    if (!named.empty()) return named;
    std::string own(plist);
    size_t dot = own.rfind('.');
    // Only a dot in the last path part starts an extension: "ui/menu.plist" gives "ui/menu.png",
    // but "v1.2/hero" keeps its dot and gives "v1.2/hero.png".
    if (dot != std::string::npos && own.find('/', dot) == std::string::npos) own.erase(dot);
    return own + ".png";
}

// Zero sizes pass; NaN fails, since its comparisons are false.
bool validRect(const Rect& r) {
    return r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 && r.size.height >= 0;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    if (!gFrames) gFrames = std::make_unique<SpriteFrameCache>();
    return *gFrames;
}

void SpriteFrameCache::resetInstance() {
    gFrames = std::make_unique<SpriteFrameCache>();
}

std::optional<Vec2> SpriteFrameCache::parsePoint(std::string_view text) {
    float v[2];
    if (!readNumbers(text, v, 2)) return std::nullopt;
    return Vec2(v[0], v[1]);
}

std::optional<Rect> SpriteFrameCache::parseRect(std::string_view text) {
    float v[4];
    if (!readNumbers(text, v, 4)) return std::nullopt;
    return Rect(v[0], v[1], v[2], v[3]);
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) {
    // A sheet already loaded is only counted again; the file is not read.
    if (auto loaded = sheets_.find(plist); loaded != sheets_.end()) {
        ++loaded->second.loads;
        return true;
    }
    // Declared frames win over a file of the same name, which is then not parsed.
    if (auto declared = declared_.find(plist); declared != declared_.end()) {
        Sheet& sheet = sheets_[std::string(plist)];
        sheet.loads = 1;
        for (const Declared& d : declared->second) addToSheet(sheet, declaredFrame(plist, d));
        return true;
    }
    std::optional<PlistValue> sheet = PlistValue::parseFile(plist);
    return sheet && addSpriteFramesWithDictionary(*sheet, plist);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& sheet, std::string_view plist) {
    const PlistValue& frames = sheet["frames"];
    const PlistValue& meta = sheet["metadata"];
    int format = meta.getInt("format", 2);
    // Checked before any frame is added, so a refused dictionary leaves the cache unchanged.
    // Formats 1 and 2 share their keys; format 3 uses other names and adds aliases.
    if (!frames.isDict() || format < 1 || format > 3) return false;
    bool v3 = format == 3;
    std::string picture = sheetPicture(meta, plist);
    Ptr<Texture> texture = AssetCatalog::getInstance().getTexture(picture);

    Sheet added;
    added.loads = 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& name = frames.keys()[i];
        const PlistValue& f = frames.items()[i];
        std::optional<Rect> rect = parseRect(f.getString(v3 ? "textureRect" : "frame"));
        std::optional<Vec2> offset = parsePoint(f.getString(v3 ? "spriteOffset" : "offset", "{0,0}"));
        // A bad entry is skipped alone; the rest of the sheet still loads.
        if (!rect || !offset || !validRect(*rect) || name.empty()) continue;
        std::optional<Vec2> source = parsePoint(f.getString(v3 ? "spriteSourceSize" : "sourceSize"));
        // Without a source size the frame counts as untrimmed.
        Size original = source ? Size(source->x, source->y) : rect->size;
        if (original.width < 0 || original.height < 0) continue;
        bool rotated = f.getBool(v3 ? "textureRotated" : "rotated");

        auto add = [&](const std::string& frameName) {
            addToSheet(added,
                       SpriteFrame::create(frameName, picture, texture, *rect, rotated, *offset, original));
        };
        add(name);
        const PlistValue& aliases = f["aliases"];
        for (size_t a = 0; v3 && a < aliases.size(); ++a) {
            std::string_view alias = aliases[a].asString();
            if (!alias.empty()) add(std::string(alias));
        }
    }
    // A parsed sheet given again counts one more load; its frames are taken afresh.
    if (auto loaded = sheets_.find(plist); loaded != sheets_.end()) added.loads += loaded->second.loads;
    // A sheet loaded twice before now counts three and needs three removals.
    sheets_.insert_or_assign(std::string(plist), std::move(added));
    return true;
}

void SpriteFrameCache::addToSheet(Sheet& sheet, Ptr<SpriteFrame> frame) {
    // The newest frame of a name wins the lookup, while an older sheet still lists its own. The
    // name is read here, before frame is moved away below.
    frames_.insert_or_assign(frame->getName(), frame);
    sheet.frames.push_back(std::move(frame));
}

Ptr<SpriteFrame> SpriteFrameCache::declaredFrame(std::string_view plist, const Declared& d) {
    std::string picture(plist);
    if (size_t dot = picture.rfind('.');
        dot != std::string::npos && picture.find('/', dot) == std::string::npos)
        picture.erase(dot);
    picture += ".png";
    Ptr<Texture> texture = Texture::create(picture, d.size);
    // picture is moved from here, so the texture has to be created first.
    return SpriteFrame::create(d.name, std::move(picture), std::move(texture),
                               Rect(0, 0, d.size.width, d.size.height), false, Vec2(), d.size);
}

void SpriteFrameCache::declareSheetFrame(std::string_view plist, std::string name, Size size) {
    if (name.empty() || plist.empty()) return;
    std::vector<Declared>& frames = declared_[std::string(plist)];
    // Declaring a name again replaces its earlier size. If the sheet is already loaded, the new
    // frame goes live at once.
    std::erase_if(frames, [&](const Declared& d) { return d.name == name; });
    frames.push_back({name, size});
    if (auto loaded = sheets_.find(plist); loaded != sheets_.end())
        addToSheet(loaded->second, declaredFrame(plist, frames.back()));
}

int SpriteFrameCache::loadCount(std::string_view plist) const {
    auto it = sheets_.find(plist);
    return it == sheets_.end() ? 0 : it->second.loads;
}

void SpriteFrameCache::addSpriteFrame(Ptr<SpriteFrame> frame, std::string_view name) {
    if (!frame || name.empty()) return;
    // A nameless frame takes the name itself, so the caller's object changes; a frame with another
    // name is copied and keeps its own.
    if (frame->name_.empty()) {
        frame->name_ = name;
    } else if (frame->name_ != name) {
        // Stored under its own name, the sprite that shows it answers with the name it was asked by.
        frame = SpriteFrame::create(std::string(name), frame->textureName_, frame->texture_, frame->rect_,
                                    frame->rotated_, frame->offset_, frame->originalSize_);
    }
    frames_.insert_or_assign(std::string(name), std::move(frame));
}

// A withheld name is refused even if its frame is loaded. Then come real frames, placeholders and
// last the miss callback. The cache owns the result, so a caller that keeps it must hold its own
// reference, as Sprite does.
SpriteFrame* SpriteFrameCache::getSpriteFrame(std::string_view name) const {
    if (AssetCatalog::getInstance().isWithheld(name)) return nullptr;
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    if (SpriteFrame* placeholder = placeholderFrame(name)) return placeholder;
    if (missWatcher_) missWatcher_(name);
    return nullptr;
}

SpriteFrame* SpriteFrameCache::placeholderFrame(std::string_view name) const {
    if (!AssetCatalog::getInstance().getPlaceholderSize() || (heldBySheet_ && heldBySheet_(name)))
        return nullptr;
    // Made once per name, so asking again gives the same frame.
    if (auto p = placeholders_.find(name); p != placeholders_.end()) return p->second.get();
    Ptr<Texture> tex = AssetCatalog::getInstance().getTexture(name);
    if (!tex) return nullptr; // an unsafe name
    Size size = tex->getPixelSize();
    Ptr<SpriteFrame> frame = SpriteFrame::create(std::string(name), std::string(name), tex,
                                                 Rect(0, 0, size.width, size.height), false, Vec2(), size);
    return placeholders_.emplace(std::string(name), std::move(frame)).first->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plist) {
    auto sheet = sheets_.find(plist);
    // Each load needs its own removal; an unknown sheet is ignored.
    if (sheet == sheets_.end() || --sheet->second.loads > 0) return;
    for (const Ptr<SpriteFrame>& frame : sheet->second.frames) {
        auto it = frames_.find(frame->getName());
        // Another sheet may have taken over the name since; comparing pointers keeps its frame in
        // place.
        if (it != frames_.end() && it->second.get() == frame.get()) frames_.erase(it);
    }
    sheets_.erase(sheet);
}

// Drops all frames whatever their load counts. declared_ stays, so declared sheets can be loaded
// again.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
    placeholders_.clear();
}

} // namespace eng
