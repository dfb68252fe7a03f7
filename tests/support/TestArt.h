// Pictures and sheet frames that exist without files, so screens under test build their sprites
// at known sizes (design points).
#pragma once
#include <string>
#include <string_view>

#include "eng/AssetCatalog.h"

namespace testsupport {

// Tells the frame cache which names the app's sheets hold, so that placeholder art never stands
// in for them: such a frame exists only through its loaded sheet. Every test starts with it, and
// the kits below set it again since a harness starts a fresh frame cache.
void useSheetTable();

// A loose picture file `name` of w x h.
inline void addPicture(const std::string& name, int w, int h) {
    useSheetTable();
    eng::AssetCatalog::getInstance().addPicture(name, w, h);
}

// A sheet frame `name` of w x h on the sheet that holds it in the app (tools/standin/sheets.csv).
// It resolves only while that sheet is loaded: by the screen under test, or, for the sheets the
// app loads before any screen and keeps for the session, by the kit here (see keptSheet).
// A name of no app sheet (a widget test's own "b.f.png") is put on a sheet of its own, loaded at
// once; a name with a folder is a loose picture and fails the test.
void addFrame(const std::string& name, int w, int h);

// A frame named as a loose picture ("shp/070.png"), for a sheet-frame button that a screen gives a
// file name: with placeholder art, the host answers it by the picture of that name.
void addLooseFrame(const std::string& name, int w, int h);

// Every frame of the stand-in art table (tools/standin/art.csv) at its size there, a button's
// pressed form with it, each on its sheet as addFrame puts it: the frames' counterpart of
// placeholder art, for tests that let every picture stand in.
void addStandinFrames();

// Placeholder art for every missing loose picture, and the stand-in frames on their sheets.
inline void usePlaceholderArt() {
    eng::AssetCatalog::getInstance().setPlaceholderSize(eng::AssetCatalog::kDefaultPlaceholderSize);
    addStandinFrames();
}

// The sheet that holds the frame `name`; "" when none does.
std::string sheetOf(std::string_view name);

// True for a sheet that the title or the loading sequence loads and keeps, or that an earlier
// screen loads and never gives back (the brawl list's): a screen under test finds it loaded.
bool keptSheet(std::string_view plist);

} // namespace testsupport
