// A picture the renderer can draw from: its name as the game asks for it, and its pixel size.
// Sprites, frames and batches share one Texture by reference.
#pragma once
#include <string>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Texture : public Ref {
  public:
    // `name` is what the game asks for ("sys/003.png"); `fullPath` is where it was found ("" when
    // it came from a table).
    static Ptr<Texture> create(std::string name, Size pixels, std::string fullPath = {}) {
        return makeRef<Texture>(std::move(name), pixels, std::move(fullPath));
    }
    // Stands in for a missing picture (placeholder art); it has no file.
    static Ptr<Texture> createPlaceholder(std::string name, Size pixels) {
        Ptr<Texture> t = create(std::move(name), pixels);
        t->placeholder_ = true;
        return t;
    }
    Texture(std::string name, Size pixels, std::string fullPath)
        : name_(std::move(name)), fullPath_(std::move(fullPath)), pixels_(pixels) {}

    const std::string& getName() const { return name_; }
    const std::string& getFullPath() const { return fullPath_; }
    // Picture pixels; one pixel is one design point.
    Size getPixelSize() const { return pixels_; }
    bool isPlaceholder() const { return placeholder_; }
    // Shared by every sprite of this picture; Linear by default.
    void setFilter(TextureFilter filter) { filter_ = filter; }
    TextureFilter getFilter() const { return filter_; }

  private:
    std::string name_, fullPath_;
    Size pixels_;
    bool placeholder_ = false;
    TextureFilter filter_ = TextureFilter::Linear;
};

} // namespace eng
