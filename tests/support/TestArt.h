// Pictures and sheet frames that exist without files, so screens under test build their sprites
// at known sizes (design points).
#pragma once
#include <string>
#include <string_view>

#include "eng/AssetCatalog.h"

namespace testsupport {

// A loose picture file `name` of w x h.
inline void addPicture(const std::string& name, int w, int h) {
    eng::AssetCatalog::getInstance().addPicture(name, w, h);
}

// A sheet frame `name` of w x h on the sheet that holds it in the app (tools/standin/sheets.csv).
// It resolves only while that sheet is loaded: by the screen under test, or, for the sheets the
// app loads before any screen and keeps for the session, by the kit here (see keptSheet).
// A name of no app sheet (a widget test's own "b.f.png") is put on a sheet of its own, loaded at
// once; a name with a folder is a loose picture and fails the test.
void addFrame(const std::string& name, int w, int h);

// The sheet that holds the frame `name`; "" when none does.
std::string sheetOf(std::string_view name);

// True for a sheet that the title or the loading sequence loads and keeps, or that an earlier
// screen loads and never gives back (the brawl list's): a screen under test finds it loaded.
bool keptSheet(std::string_view plist);

} // namespace testsupport
