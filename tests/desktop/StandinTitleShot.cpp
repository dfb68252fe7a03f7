// The stand-in art as a person sees it: a screenshot of the title's welcome menu has the menu's
// panel behind its texts, where a default box would leave the scenery showing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "StandinTable.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDesignHeight = 1136;

struct Box {
    float x = 0, y = 0, w = 0, h = 0; // design points, origin bottom-left
};

// The box of the first label in a dump whose text starts with `text`.
std::optional<Box> labelBox(const std::string& dump, const std::string& text) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("LabelTTF") == std::string::npos || line.find("text=\"" + text) == std::string::npos)
            continue;
        Box b;
        if (std::sscanf(line.c_str() + line.find("pos="), "pos=(%f,%f) size=(%f,%f)", &b.x, &b.y, &b.w,
                        &b.h) == 4)
            return b;
    }
    return std::nullopt;
}

// The share of the box's pixels that have the stand-in panel's fill.
double panelShare(SDL_Surface* shot, const Box& b) {
    int panel = 0, all = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x) {
            int row = kDesignHeight - 1 - y;
            if (x < 0 || row < 0 || x >= shot->w || row >= shot->h) continue;
            uint32_t p = static_cast<uint32_t*>(shot->pixels)[row * shot->pitch / 4 + x];
            Uint8 r, g, bl;
            SDL_GetRGB(p, shot->format, &r, &g, &bl);
            ++all;
            panel += std::abs(r - kPanelFill.r) <= 3 && std::abs(g - kPanelFill.g) <= 3 &&
                     std::abs(bl - kPanelFill.b) <= 3;
        }
    return all ? double(panel) / all : 0;
}

struct TitleRun {
    std::string dump;
    SDL_Surface* shot = nullptr;
    ~TitleRun() {
        if (shot) SDL_FreeSurface(shot);
    }
};

// Runs the host on the title until the welcome menu is open, then dumps and shoots it at
// scale 1. Nothing listens at the server's address: the title asks nothing of it.
void runTitle(const std::string& extra, TitleRun& run) {
    fs::path work = fs::path(QV_PROBE_WORK) / (extra.empty() ? "standin" : "other");
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "title.script") << "wait 7\ntap 320 1000\nwait 1\ntap 320 1000\nwait 2\n"
                                            "expect-text ようこそ\ndump\nshot "
                                         << (work / "title.png").string() << "\n";
    std::string command = std::string(QV_QVGAME) +
                          " --headless --fast --scale 1 --server http://127.0.0.1:9 --data " +
                          (work / "data").string() + " " + extra + " --script " +
                          (work / "title.script").string() + " > " + (work / "out.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream out(work / "out.txt");
    std::stringstream text;
    text << out.rdbuf();
    run.dump = text.str();
    SDL_Surface* loaded = IMG_Load((work / "title.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    run.shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(run.shot, nullptr);
    ASSERT_EQ(run.shot->h, kDesignHeight);
}

TEST(StandinTitleShot, thePanelIsBehindTheWelcomeTexts) {
    TitleRun run;
    ASSERT_NO_FATAL_FAILURE(runTitle("--strict-art", run));
    for (const char* text : {"蒼角紀行２へようこそ", "一部有料でアイテムを"}) {
        std::optional<Box> box = labelBox(run.dump, text);
        ASSERT_TRUE(box) << "no label " << text << " in\n" << run.dump;
        // Glyphs cover part of the box; the rest is the panel.
        EXPECT_GT(panelShare(run.shot, *box), 0.4) << text;
    }
}

// Without the stand-in art the panel is a default box in the middle of the screen: the probe
// must see the difference, or it proves nothing.
TEST(StandinTitleShot, aDefaultBoxLeavesTheWelcomeTextsBare) {
    TitleRun run;
    ASSERT_NO_FATAL_FAILURE(runTitle("--standin " + std::string(QV_PROBE_WORK) + "/none", run));
    std::optional<Box> box = labelBox(run.dump, "蒼角紀行２へようこそ");
    ASSERT_TRUE(box);
    EXPECT_LT(panelShare(run.shot, *box), 0.05);
}

} // namespace
