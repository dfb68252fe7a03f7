/*
 * Feeds short literal texts to two comma-separated tables, one giving pictures a size and a kind,
 * the other assigning frames to sheets by pattern, and checks lookups and exact error messages. In
 * both, parse returns an empty string on success and otherwise a message with the line number, so
 * each test parses first and queries afterwards. The last test loads the real files named by build
 * macros and checks the two tables against each other.
 */
#include "SheetTable.h"
#include "StandinTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

TEST(StandinTable, readsEntriesSkippingTheHeaderCommentsAndBlankLines) {
    StandinTable t;
    // Mixes CRLF and LF, puts spaces around one row's fields and leaves the last row without a
    // line break. The lookups below use the bare names, so they pass only if parse trims the
    // fields.
    ASSERT_EQ(t.parse("name,width,height,kind\r\n# the title\r\n\r\n int/052.png , 500,650, panel \r\n"
                      "sys.010.png,240,80,button"),
              "");
    ASSERT_EQ(t.entries().size(), 2u);
    const StandinEntry* panel = t.find("int/052.png");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width, 500);
    EXPECT_EQ(panel->height, 650);
    EXPECT_EQ(panel->kind, StandinKind::Panel);
    EXPECT_EQ(t.find("sys.010.png")->kind, StandinKind::Button);
    // Only the plain name has a row: find matches names as written and does not lead from a
    // pressed form back to its button.
    EXPECT_FALSE(t.find("sys.010_o.png"));
}

// A bad line fails the build with its number and reason.
TEST(StandinTable, rejectsTheFirstUnsoundLineByNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"a.png,10,10", "line 1: wants name,width,height,kind[,caption]"},
        {"# c\na.png,10,10,panel,OK,extra", "line 2: wants name,width,height,kind[,caption]"},
        {"a.png@,10,10,panel", "line 1: \"\" is not a screen class name"},
        {"a.png@Title/x,10,10,panel", "line 1: \"Title/x\" is not a screen class name"},
        {"a.png@A,10,10,panel\na.png@A,5,5,mark", "line 2: \"a.png@A\" is named twice"},
        {"../a.png,10,10,panel", "line 1: \"../a.png\" is not a relative .png name"},
        {"/etc/a.png,10,10,panel", "line 1: \"/etc/a.png\" is not a relative .png name"},
        {"a//b.png,10,10,panel", "line 1: \"a//b.png\" is not a relative .png name"},
        {"a/./b.png,10,10,panel", "line 1: \"a/./b.png\" is not a relative .png name"},
        {"a.plist,10,10,panel", "line 1: \"a.plist\" is not a relative .png name"},
        {"a.png,0,10,panel", "line 1: sizes are whole numbers from 1 to 4096"},
        {"a.png,10,4097,panel", "line 1: sizes are whole numbers from 1 to 4096"},
        {"a.png,10x,10,panel", "line 1: sizes are whole numbers from 1 to 4096"},
        {"a.png,-5,10,panel", "line 1: sizes are whole numbers from 1 to 4096"},
        {"a.png,10,10,sprite",
         "line 1: kind \"sprite\" is not background, panel, frame, button, icon, mark or bar"},
        {"a.png,10,10,panel\nb.png,1,1,mark\na.png,20,20,frame", "line 3: \"a.png\" is named twice"},
        // The header is taken only as the first entry line.
        {"a.png,10,10,panel\nname,width,height,kind", "line 2: \"name\" is not a relative .png name"},
    };
    // A fresh table for each case keeps names from one text from counting as duplicates in the
    // next.
    for (const Case& c : cases) {
        StandinTable t;
        EXPECT_EQ(t.parse(c.text), c.error) << c.text;
    }
}

// A caption is the fifth field; a key after '@' gives a picture its own stand-in on one screen.
TEST(StandinTable, readsCaptionsAndScreenKeys) {
    StandinTable t;
    // The picture tlk/001.png may appear twice because only one row carries a screen key. The
    // trailing comma in the last row is a valid, empty caption.
    ASSERT_EQ(t.parse("sys.010.png,240,80,button,OK\n"
                      "tlk/001.png,420,140,button,登録する\n"
                      "tlk/001.png@RegistScene,400,560,mark\n"
                      "sys/003.png,640,1136,background,"),
              "");
    EXPECT_EQ(t.find("sys.010.png")->caption, "OK");
    EXPECT_EQ(t.find("sys/003.png")->caption, "");
    const StandinEntry* button = t.find("tlk/001.png");
    const StandinEntry* figure = t.find("tlk/001.png", "RegistScene");
    ASSERT_TRUE(button && figure);
    EXPECT_EQ(button->caption, "登録する");
    EXPECT_EQ(button->file(), "tlk/001.png");
    EXPECT_EQ(figure->kind, StandinKind::Mark);
    EXPECT_EQ(figure->file(), "@RegistScene/tlk/001.png");
    // A screen without its own row gets null, not the plain entry.
    EXPECT_FALSE(t.find("tlk/001.png", "TitleScene"));
}

TEST(StandinTable, namesAButtonsPressedForm) {
    // The suffix goes before the last dot, which matters for names such as sys.002.png that hold
    // two.
    EXPECT_EQ(StandinTable::pressedName("sys/120.png"), "sys/120_o.png");
    EXPECT_EQ(StandinTable::pressedName("sys.002.png"), "sys.002_o.png");
}

// A frame belongs to the sheet of its longest pattern; an exact name beats every start.
TEST(SheetTable, findsTheSheetOfAFrame) {
    SheetTable t;
    ASSERT_EQ(
        t.parse("# sheets\nsys/001.plist, sys.*\r\nsys/110.plist,sys.11*\n\nint/100.plist,int.1*,box.*\n"
                "odd/001.plist,sys.112.png\n"),
        "");
    EXPECT_EQ(t.sheets(),
              (std::vector<std::string>{"sys/001.plist", "sys/110.plist", "int/100.plist", "odd/001.plist"}));
    // sys.111.png fits both sys.* and sys.11*, and the longer start wins; sys.1.png fits only the
    // shorter. int.200.png misses int.1*, and sys/003.png has a slash where sys.* wants a dot. No
    // match gives an empty name.
    const struct {
        const char* frame;
        const char* sheet;
    } cases[] = {{"sys.010.png", "sys/001.plist"},
                 {"sys.111.png", "sys/110.plist"},
                 {"sys.112.png", "odd/001.plist"},
                 {"sys.1.png", "sys/001.plist"},
                 {"box.003.png", "int/100.plist"},
                 {"int.200.png", ""},
                 {"sys/003.png", ""},
                 {"sy", ""}};
    for (const auto& c : cases) EXPECT_EQ(t.sheetOf(c.frame), c.sheet) << c.frame;
    EXPECT_EQ(SheetTable::pictureOf("gldx/100.plist"), "gldx/100.png");
}

TEST(SheetTable, rejectsTheFirstUnsoundLineByNumber) {
    // A star may stand only at the end of a pattern. Overlapping starts are fine, but the same
    // pattern on two sheets is refused, since length could not choose between them.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"sys/001.plist", "line 1: wants plist,pattern,..."},
        {"sys/001.png,sys.*", "line 1: \"sys/001.png\" is not a relative .plist name"},
        {"../x.plist,sys.*", "line 1: \"../x.plist\" is not a relative .plist name"},
        {"a.plist,sys.*\na.plist,int.*", "line 2: \"a.plist\" is named twice"},
        {"a.plist,sys.*,", "line 1: pattern \"\" is not a frame name or a start of one"},
        {"a.plist,sys/0*", "line 1: pattern \"sys/0*\" is not a frame name or a start of one"},
        {"a.plist,s*s.*", "line 1: pattern \"s*s.*\" is not a frame name or a start of one"},
        {"a.plist,sys.*\nb.plist,sys.*", "line 2: pattern \"sys.*\" is given twice"},
    };
    for (const auto& c : cases) {
        SheetTable t;
        EXPECT_EQ(t.parse(c.text), c.error) << c.text;
    }
}

// The game's own tables: every frame of the art table that looks like a sheet frame (no folder)
// has a sheet, and every sheet holds at least one frame, so no sheet is drawn empty by mistake.
TEST(SheetTable, theGamesTablesAgree) {
    auto read = [](const char* path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    SheetTable sheets;
    // Stops the test on a parse error, as comparing a partly read table would only add misleading
    // failures.
    ASSERT_EQ(sheets.parse(read(QV_SHEET_TABLE)), "");
    StandinTable art;
    ASSERT_EQ(art.parse(read(QV_STANDIN_TABLE)), "");
    // Holds its own copies of the sheet names that at least one frame resolved to, for the reverse
    // check at the end.
    std::set<std::string, std::less<>> used;
    for (const StandinEntry& e : art.entries()) {
        std::string_view sheet = sheets.sheetOf(e.name);
        // rfind with position 0 tests only the start of the name, so pictures beginning with
        // "Default" need no sheet even though they have no folder.
        if (e.name.find('/') == std::string::npos && e.name.rfind("Default", 0) != 0) {
            EXPECT_FALSE(sheet.empty()) << e.name;
        }
        if (!sheet.empty()) used.emplace(sheet);
    }
    for (const std::string& plist : sheets.sheets()) EXPECT_TRUE(used.count(plist)) << plist;
}

} // namespace
