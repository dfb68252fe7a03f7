/*
 * Finds the texture for a picture name, taking its size from a table or from the first bytes of a
 * PNG file. getTexture tries the sources in a fixed order: withheld names, table entries, the
 * chooser's file, textures cached from files, the search paths, and last a placeholder. Table
 * entries, file textures and placeholders share entries_, where fromTable marks those that
 * clearFileCache must keep; textures picked by the chooser sit apart in chosen_.
 */
#include "eng/AssetCatalog.h"

#include <fstream>
#include <memory>

#include "eng/FileUtils.h"

namespace eng {

namespace {

std::unique_ptr<AssetCatalog> gCatalog;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, IHDR length and type, width, height, bit depth, colour type.
constexpr size_t kHeaderBytes = 8 + 8 + 4 + 4 + 2;

// Each byte is widened before the shift, as a top byte of 0x80 or more would not fit a signed int.
// Bytes 0, 0, 1, 0 give 256.
uint32_t readBigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

AssetCatalog& AssetCatalog::getInstance() {
    if (!gCatalog) gCatalog = std::make_unique<AssetCatalog>();
    return *gCatalog;
}

// The old catalog is destroyed here, so a reference taken from getInstance before this call must
// not be used afterwards.
void AssetCatalog::resetInstance() {
    gCatalog = std::make_unique<AssetCatalog>();
}

void AssetCatalog::addPicture(std::string name, int width, int height) {
    Size size(static_cast<float>(width > 0 ? width : 0), static_cast<float>(height > 0 ? height : 0));
    Ptr<Texture> tex = Texture::create(name, size);
    // Replaces a file texture or placeholder already cached under the name. A withheld name stays
    // withheld, because getTexture checks that set first.
    entries_.insert_or_assign(std::move(name), Entry{std::move(tex), true});
}

void AssetCatalog::withholdPicture(std::string name) {
    entries_.erase(name);
    withheld_.insert(std::move(name));
}

Ptr<Texture> AssetCatalog::getTexture(std::string_view name) {
    if (!withheld_.empty() && withheld_.find(name) != withheld_.end()) return nullptr;
    auto it = entries_.find(name);
    if (it != entries_.end() && it->second.fromTable) return it->second.texture;
    if (chooser_) {
        if (std::string file = chooser_(name); !file.empty()) {
            // Keyed by file rather than by name, so names for which the chooser picks the same
            // file share one texture. A file whose header cannot be read falls through to the
            // normal lookup.
            if (auto c = chosen_.find(file); c != chosen_.end()) return c->second;
            if (std::optional<Size> size = readPngFileSize(file)) {
                Ptr<Texture> tex = Texture::create(std::string(name), *size, file);
                chosen_.emplace(std::move(file), tex);
                return tex;
            }
        }
    }
    // A placeholder does not end the search: the disk is tried again on each call, so a file that
    // turns up later takes its place.
    if (it != entries_.end() && !it->second.texture->isPlaceholder()) return it->second.texture;
    if (name.empty()) return nullptr;
    if (name.front() != '/' && !FileUtils::isSafeRelativePath(name)) return nullptr;
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    std::optional<Size> size = path.empty() ? std::nullopt : readPngFileSize(path);
    if (!size) {
        if (!placeholderSize_) return nullptr;
        // One placeholder per name, so that sprites sharing a picture share its texture.
        if (it == entries_.end())
            it = entries_
                     .emplace(std::string(name),
                              Entry{Texture::createPlaceholder(std::string(name), *placeholderSize_), false})
                     .first;
        return it->second.texture;
    }
    Ptr<Texture> tex = Texture::create(std::string(name), *size, std::move(path));
    entries_.insert_or_assign(std::string(name), Entry{tex, false});
    return tex;
}

// Goes through getTexture, so asking for a size also caches the texture, and a placeholder counts
// as an answer.
std::optional<Size> AssetCatalog::pictureSize(std::string_view name) {
    Ptr<Texture> tex = getTexture(name);
    if (!tex) return std::nullopt;
    return tex->getPixelSize();
}

// For file "ui/menu.json" and name "a.png" this gives "ui/a.png", and plain "a.png" only when the
// picture is found there and not beside the file. When neither is found the path beside the file
// is still returned; an empty or rejected name gives an empty string.
std::string AssetCatalog::pictureBeside(std::string_view file, std::string_view name) {
    if (name.empty() || !FileUtils::isSafeRelativePath(name)) return {};
    size_t slash = file.rfind('/');
    std::string beside(slash == std::string_view::npos ? std::string_view() : file.substr(0, slash + 1));
    beside += name;
    if (!hasPicture(beside) && hasPicture(name)) return std::string(name);
    return beside;
}

void AssetCatalog::setPlaceholderSize(std::optional<Size> size) {
    placeholderSize_ = size;
    // Existing placeholders have the old size, so they are dropped and getTexture makes new ones
    // on demand.
    std::erase_if(entries_, [](const auto& kv) { return kv.second.texture->isPlaceholder(); });
}

void AssetCatalog::clearFileCache() {
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.fromTable; });
    chosen_.clear();
}

std::optional<Size> AssetCatalog::readPngSize(const unsigned char* data, size_t size) {
    if (!data || size < kHeaderBytes) return std::nullopt;
    for (size_t i = 0; i < sizeof kPngSignature; ++i)
        if (data[i] != kPngSignature[i]) return std::nullopt;
    // The first chunk must be IHDR with its fixed length of 13.
    const unsigned char* chunk = data + 8;
    // Offsets count from byte 8 of the file: length at 0, type at 4, width at 8, height at 12,
    // then one byte each for depth and colour type.
    if (readBigEndian(chunk) != 13 || chunk[4] != 'I' || chunk[5] != 'H' || chunk[6] != 'D' ||
        chunk[7] != 'R')
        return std::nullopt;
    uint32_t w = readBigEndian(chunk + 8), h = readBigEndian(chunk + 12);
    // Zero and values above 2^31 - 1 are invalid in PNG.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    unsigned depth = chunk[16], colour = chunk[17];
    bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    bool colourOk = colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
    if (!depthOk || !colourOk) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Reads just the 26 header bytes, so the cost does not grow with the picture; a shorter file gives
// no size.
std::optional<Size> AssetCatalog::readPngFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char header[kHeaderBytes];
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() != static_cast<std::streamsize>(sizeof header)) return std::nullopt;
    return readPngSize(header, sizeof header);
}

} // namespace eng
