/*
 * Walks the node tree and reports each picture name drawn as a default box, and takes in sheet
 * frames that the game asked for in vain. Both paths print to stderr and add to one list of
 * missing names, while separate sets keep a name from being reported twice on the same path.
 */
#include "ArtReport.h"

#include <cstdio>

#include "eng/AssetCatalog.h"
#include "eng/Node.h"
#include "eng/SpriteFrameCache.h"

bool ArtReport::isDefaultBox(std::string_view name) {
    // A frame from a loaded sheet, else a whole picture of that name (or its placeholder).
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    if (const eng::SpriteFrame* f = frames.getSpriteFrame(name))
        return f->getTexture() && f->getTexture()->isPlaceholder();
    // A name that belongs to a sheet is answered here, before the catalogue is asked for a whole
    // picture of that name.
    if (frames.heldBySheet(name)) return false;
    eng::Ptr<eng::Texture> t = eng::AssetCatalog::getInstance().getTexture(name);
    return t && t->isPlaceholder();
}

void ArtReport::scan(const eng::Node* root) {
    // Checking a name queries the frame cache, whose misses can come back through missedFrame; the
    // flag keeps the scan's own queries out of the report.
    scanning_ = true;
    if (root) visit(root);
    scanning_ = false;
}

void ArtReport::missedFrame(std::string_view name) {
    if (scanning_ || missed_.find(name) != missed_.end()) return;
    missed_.emplace(name);
    missing_.emplace_back(name);
    std::fprintf(stderr,
                 "art: frame \"%.*s\" is asked for while no loaded sheet holds it; give it a line in "
                 "tools/standin/art.csv, or load its sheet (tools/standin/sheets.csv) first\n",
                 static_cast<int>(name.size()), name.data());
}

void ArtReport::visit(const eng::Node* n) {
    // A hidden node hides its whole subtree, so its children are skipped too. A node with zero
    // opacity is passed over without being marked as seen, and its children are still visited.
    if (!n->isVisible()) return;
    std::string_view picture = n->shownPicture();
    if (!picture.empty() && n->getDisplayedOpacity() > 0 && seen_.find(picture) == seen_.end()) {
        seen_.emplace(picture);
        if (picture.front() == '/') {
            // A file the game looks for where packages unpack: downloaded, not the app's art,
            // so no table can name it. Noted, not counted.
            if (isDefaultBox(picture))
                std::fprintf(stderr, "art: downloaded picture %.*s is missing\n",
                             static_cast<int>(picture.size()), picture.data());
        } else if (isDefaultBox(picture)) {
            missing_.emplace_back(picture);
            std::fprintf(stderr,
                         "art: \"%.*s\" is drawn as a default box; give it a line (name, width, height, "
                         "kind) in tools/standin/art.csv\n",
                         static_cast<int>(picture.size()), picture.data());
        }
    }
    for (const eng::Node* c : n->getChildren()) visit(c);
}
