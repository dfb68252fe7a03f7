#include "TestArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SheetTable.h"
#include "StandinTable.h"
#include "eng/SpriteFrameCache.h"

namespace testsupport {

namespace {

// A table read once per program; a table that does not parse fails the test.
template <class Table> const Table& readTable(const char* path) {
    static const Table table = [path] {
        Table t;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error = in ? t.parse(text.str()) : std::string("cannot be read");
        if (!error.empty()) ADD_FAILURE() << path << ": " << error;
        return t;
    }();
    return table;
}

const SheetTable& sheetTable() {
    return readTable<SheetTable>(QV_SHEET_TABLE);
}

// The title keeps "sys/001.plist"; the loading sequence loads the common sheets and never gives
// them back; the brawl list loads "bos/001.plist" for every brawl screen after it.
constexpr std::string_view kKeptSheets[] = {
    "sys/001.plist", "hom/001.plist", "itm/001.plist", "prf/001.plist", "dun/001.plist", "ite/001.plist",
    "shp/001.plist", "shp/010.plist", "emy/001.plist", "emy/010.plist", "gld/001.plist", "bos/001.plist",
};

} // namespace

std::string sheetOf(std::string_view name) {
    return std::string(sheetTable().sheetOf(name));
}

void useSheetTable() {
    eng::SpriteFrameCache::getInstance().setSheetNames(
        [](std::string_view name) { return !sheetTable().sheetOf(name).empty(); });
}

bool keptSheet(std::string_view plist) {
    for (std::string_view kept : kKeptSheets)
        if (kept == plist) return true;
    return false;
}

void addFrame(const std::string& name, int w, int h) {
    if (name.find('/') != std::string::npos) {
        ADD_FAILURE() << name << " is a loose picture (its name has a folder): declare it with addPicture";
        return;
    }
    useSheetTable();
    std::string sheet = sheetOf(name);
    // A name of no app sheet is a widget test's own frame: it gets a sheet of its own, loaded here.
    const bool own = sheet.empty();
    if (own) sheet = "test/" + name + ".plist";
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.declareSheetFrame(sheet, name, {static_cast<float>(w), static_cast<float>(h)});
    if ((own || keptSheet(sheet)) && !frames.isSheetLoaded(sheet)) frames.addSpriteFramesWithFile(sheet);
}

void addLooseFrame(const std::string& name, int w, int h) {
    useSheetTable();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    eng::Ptr<eng::Texture> picture = eng::Texture::create(name, {fw, fh});
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::create(name, name, picture, {0, 0, fw, fh}, false, {}, {fw, fh}), name);
}

void addStandinFrames() {
    const StandinTable& art = readTable<StandinTable>(QV_ART_TABLE);
    for (const StandinEntry& e : art.entries()) {
        if (sheetOf(e.name).empty()) continue; // a loose picture
        addFrame(e.name, e.width, e.height);
        const std::string pressed = StandinTable::pressedName(e.name);
        if (e.kind == StandinKind::Button && !art.find(pressed)) addFrame(pressed, e.width, e.height);
    }
}

} // namespace testsupport
