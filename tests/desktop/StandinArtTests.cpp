// The generator of the stand-in art: each entry at its size, a button's pressed form, pictures
// of a removed entry gone, and a bad table failing with its line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "StandinTable.h"
#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"
#include "eng/SpriteFrameCache.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const fs::path& p) {
        if (SDL_Surface* loaded = IMG_Load(p.string().c_str())) {
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    uint32_t at(int x, int y) const { return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; }
};

class StandinArt : public ::testing::Test {
  protected:
    fs::path work = fs::path(QV_ART_WORK) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        fs::remove_all(work);
        fs::create_directories(work);
    }
    // Exit code of the generator on `table` (and the sheet table `sheets`, when given); its
    // error output in `errors`.
    int draw(const std::string& table, std::string* errors = nullptr, const std::string& sheets = "") {
        std::ofstream(work / "art.csv") << table;
        if (!sheets.empty()) std::ofstream(work / "sheets.csv") << sheets;
        std::string command = std::string(QV_STANDIN) + " " + (work / "art.csv").string() + " " +
                              (work / "out").string() + " " + QV_STANDIN_FONT_FILE +
                              (sheets.empty() ? "" : " " + (work / "sheets.csv").string()) + " 2> " +
                              (work / "err.txt").string();
        int rc = std::system(command.c_str());
        if (errors) {
            std::ifstream in(work / "err.txt");
            std::stringstream text;
            text << in.rdbuf();
            *errors = text.str();
        }
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    fs::path png(const std::string& name) const { return work / "out" / "png" / name; }
};

TEST_F(StandinArt, drawsEveryEntryAtItsSize) {
    ASSERT_EQ(draw("name,width,height,kind\n"
                   "sys/003.png,640,1136,background\nint/052.png,500,650,panel\nsys/041.png,560,1,panel\n"
                   "sys.021.png,320,130,frame\nint/050.png,400,80,button\nmbi/1.png,100,100,icon\n"
                   "sys/000.png,2048,256,mark\nint/103.png,500,30,bar\n"),
              0);
    struct Size {
        const char* name;
        int w, h;
    } sizes[] = {{"sys/003.png", 640, 1136}, {"int/052.png", 500, 650},  {"sys/041.png", 560, 1},
                 {"sys.021.png", 320, 130},  {"int/050.png", 400, 80},   {"int/050_o.png", 400, 80},
                 {"mbi/1.png", 100, 100},    {"sys/000.png", 2048, 256}, {"int/103.png", 500, 30}};
    for (const Size& s : sizes) {
        Picture p(png(s.name));
        ASSERT_TRUE(p.s) << s.name;
        EXPECT_EQ(p.s->w, s.w) << s.name;
        EXPECT_EQ(p.s->h, s.h) << s.name;
    }
}

// What the screenshots and a person rely on: a panel is filled with the panel colour, a frame is
// open in the middle, a pressed button looks unlike the raised one.
TEST_F(StandinArt, kindsLookApart) {
    ASSERT_EQ(draw("p.png,200,200,panel\nf.png,200,200,frame\nb.png,200,80,button\n"), 0);
    Picture panel(png("p.png")), frame(png("f.png")), raised(png("b.png")), pressed(png("b_o.png"));
    ASSERT_TRUE(panel.s && frame.s && raised.s && pressed.s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(panel.at(100, 150), panel.s->format, &r, &g, &b, &a);
    EXPECT_EQ(r, kPanelFill.r);
    EXPECT_EQ(g, kPanelFill.g);
    EXPECT_EQ(b, kPanelFill.b);
    EXPECT_EQ(a, 255);
    SDL_GetRGBA(frame.at(100, 100), frame.s->format, &r, &g, &b, &a);
    EXPECT_EQ(a, 0);
    EXPECT_NE(raised.at(100, 40), pressed.at(100, 40));
    EXPECT_NE(raised.at(1, 1), pressed.at(1, 1));
}

TEST_F(StandinArt, aListedPressedFormIsNotDrawnTwiceAndOldPicturesGo) {
    ASSERT_EQ(draw("itm.050.png,600,140,button\nitm.050_o.png,300,70,button\ngone.png,10,10,mark\n"), 0);
    ASSERT_TRUE(fs::exists(png("gone.png")));
    EXPECT_EQ(Picture(png("itm.050_o.png")).s->w, 300);
    EXPECT_FALSE(fs::exists(png("itm.050_o_o.png")));
    ASSERT_EQ(draw("itm.050.png,600,140,button\n"), 0);
    EXPECT_FALSE(fs::exists(png("gone.png")));
    EXPECT_EQ(Picture(png("itm.050_o.png")).s->w, 600);
}

// A caption is drawn large in the middle, in white on a button: the middle of a captioned button
// holds white pixels that the same button without it lacks. A keyed line goes under @Screen/.
TEST_F(StandinArt, drawsCaptionsInTheMiddleAndKeyedLinesApart) {
    ASSERT_EQ(draw("ok.png,240,80,button,OK\nplain.png,240,80,button\n"
                   "tlk/001.png,420,140,button,登録\ntlk/001.png@RegistScene,400,560,mark\n"),
              0);
    Picture ok(png("ok.png")), plain(png("plain.png"));
    ASSERT_TRUE(ok.s && plain.s);
    auto whites = [](const Picture& p) {
        int n = 0;
        for (int y = 25; y < 55; ++y)
            for (int x = 90; x < 150; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(p.at(x, y), p.s->format, &r, &g, &b, &a);
                n += r > 240 && g > 240 && b > 240;
            }
        return n;
    };
    EXPECT_GT(whites(ok), 40);
    EXPECT_EQ(whites(plain), 0);
    EXPECT_TRUE(fs::exists(png("ok_o.png")));
    Picture button(png("tlk/001.png")), figure(png("@RegistScene/tlk/001.png"));
    ASSERT_TRUE(button.s && figure.s);
    EXPECT_EQ(button.s->w, 420);
    EXPECT_EQ(figure.s->h, 560);
}

TEST_F(StandinArt, aBadTableFailsNamingItsLine) {
    std::string errors;
    EXPECT_EQ(draw("a.png,10,10,panel\nb.png,10,ten,panel\n", &errors), 1);
    EXPECT_NE(errors.find("line 2: sizes are whole numbers"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(png("a.png")));
}

// With a sheet table, the frames a sheet holds are drawn into its picture and named in its
// property list, which the engine's frame cache reads; nothing else is drawn loose for them.
TEST_F(StandinArt, framesOfASheetAreDrawnIntoItAndFoundThroughTheFrameCache) {
    ASSERT_EQ(draw("gldx.101.png,200,80,panel\ngldx.103.png,120,60,button\nsys/003.png,64,64,background\n"
                   "sys.011.png,90,40,frame\n",
                   nullptr, "gldx/100.plist,gldx.*\nsys/001.plist,sys.*\nemy/002.plist,eml.*\n"),
              0);
    EXPECT_TRUE(fs::exists(png("sys/003.png")));
    for (const char* loose : {"gldx.101.png", "gldx.103.png", "gldx.103_o.png", "sys.011.png"})
        EXPECT_FALSE(fs::exists(png(loose))) << loose;
    EXPECT_TRUE(fs::exists(work / "out" / "sheets.csv"));

    eng::FileUtils::resetInstance();
    eng::AssetCatalog::resetInstance();
    eng::SpriteFrameCache::resetInstance();
    eng::FileUtils::getInstance().setSearchPaths({(work / "out" / "png").string()});
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("gldx/100.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("emy/002.plist")); // a sheet with no frame in the table
    EXPECT_FALSE(frames.getSpriteFrame("sys.011.png"));
    const struct {
        const char* name;
        float w, h;
    } held[] = {{"gldx.101.png", 200, 80}, {"gldx.103.png", 120, 60}, {"gldx.103_o.png", 120, 60}};
    Picture sheet(png("gldx/100.png"));
    ASSERT_TRUE(sheet.s);
    for (const auto& f : held) {
        eng::SpriteFrame* frame = frames.getSpriteFrame(f.name);
        ASSERT_TRUE(frame) << f.name;
        EXPECT_EQ(frame->getTextureName(), "gldx/100.png");
        const eng::Rect r = frame->getRect();
        EXPECT_EQ(r.size, eng::Size(f.w, f.h)) << f.name;
        EXPECT_LE(r.origin.x + r.size.width, static_cast<float>(sheet.s->w));
        EXPECT_LE(r.origin.y + r.size.height, static_cast<float>(sheet.s->h));
    }
    // The panel's fill sits inside its own rectangle of the sheet.
    const eng::Rect panel = frames.getSpriteFrame("gldx.101.png")->getRect();
    Uint8 r, g, b, a;
    SDL_GetRGBA(sheet.at(static_cast<int>(panel.origin.x) + 100, static_cast<int>(panel.origin.y) + 60),
                sheet.s->format, &r, &g, &b, &a);
    EXPECT_EQ(r, kPanelFill.r);
    EXPECT_EQ(g, kPanelFill.g);
    EXPECT_EQ(b, kPanelFill.b);
}

} // namespace
