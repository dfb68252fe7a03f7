// Placeholder art: with a placeholder size set, missing pictures and sheet frames with safe names
// exist as placeholders of that size, one per name, and a file that appears later wins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A PNG signature and IHDR of w x h: all the catalogue reads.
void writePngHeader(const fs::path& path, uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Writes a number as four bytes, highest first, as PNG wants it: 30 becomes 00 00 00 1e.
    auto put = [&s](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    };
    // The chunk length counts only the data after the type name: 4 bytes of width, 4 of height and
    // the 5 below make 13.
    put(13);
    s += "IHDR";
    put(w);
    put(h);
    // The explicit length is needed because of the zero bytes; built from the bare literal, the
    // string would end at the first of them and hold 2 bytes instead of 5.
    s += std::string("\x08\x06\0\0\0", 5);
    put(0);
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete for the next lookup.
    std::ofstream(path, std::ios::binary) << s;
}

// Gives each test an empty picture folder and fresh singletons. The resets are done on both sides,
// since the placeholder size and anything cached live in those shared instances and would
// otherwise reach the next test.
class PlaceholderArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        FileUtils::resetInstance();
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("placeholder-art-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
    }
    void TearDown() override {
        fs::remove_all(dir_);
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        FileUtils::resetInstance();
    }
    // Has to be called after SetUp, whose reset drops the instance that holds this setting. Tests
    // that don't call it see the default, which is off.
    static void turnOn() {
        AssetCatalog::getInstance().setPlaceholderSize(AssetCatalog::kDefaultPlaceholderSize);
    }
    fs::path dir_;
};

TEST_F(PlaceholderArtTest, OffByDefaultSoMissingArtStaysMissing) {
    EXPECT_FALSE(AssetCatalog::getInstance().getTexture("sys/none.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().getSpriteFrame("sys.none.png"));
    EXPECT_FALSE(Sprite::create("sys/none.png"));
}

TEST_F(PlaceholderArtTest, MissingPictureIsOnePlaceholderOfTheSetSize) {
    turnOn();
    Ptr<Texture> a = AssetCatalog::getInstance().getTexture("sys/none.png");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_EQ(a->getPixelSize(), Size(120, 60));
    EXPECT_EQ(a->getName(), "sys/none.png");
    // Compares pointers, not contents: a second lookup must give the same object, not another
    // placeholder of equal size.
    EXPECT_EQ(AssetCatalog::getInstance().getTexture("sys/none.png"), a); // shared by its sprites
    Ptr<Sprite> s = Sprite::create("sys/none.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(120, 60));
    EXPECT_EQ(s->shownPicture(), "sys/none.png");
}

TEST_F(PlaceholderArtTest, UnsafeNamesNeverGetAPlaceholder) {
    turnOn();
    // An empty name, a climb out of the folder, a climb hidden behind a first step down
    // (a/../../b.png ends one level above the start) and a backslash. Each is refused by both
    // lookups although placeholders are on.
    for (const char* name : {"", "../secret.png", "a/../../b.png", "a\\b.png"}) {
        EXPECT_FALSE(AssetCatalog::getInstance().getTexture(name)) << name;
        EXPECT_FALSE(SpriteFrameCache::getInstance().getSpriteFrame(name)) << name;
    }
}

TEST_F(PlaceholderArtTest, RealFilesWinAlsoWhenTheyAppearLater) {
    turnOn();
    writePngHeader(dir_ / "sys/here.png", 30, 40);
    EXPECT_FALSE(AssetCatalog::getInstance().getTexture("sys/here.png")->isPlaceholder());
    ASSERT_TRUE(AssetCatalog::getInstance().getTexture("sys/later.png")->isPlaceholder());
    writePngHeader(dir_ / "sys/later.png", 8, 9);
    // The name has already been answered with a placeholder, so this lookup must notice the new
    // file rather than repeat the earlier answer. The 8 x 9 size can only come from the header
    // just written.
    Ptr<Texture> found = AssetCatalog::getInstance().getTexture("sys/later.png");
    EXPECT_FALSE(found->isPlaceholder());
    EXPECT_EQ(found->getPixelSize(), Size(8, 9));
}

TEST_F(PlaceholderArtTest, MissingSheetFrameIsAWholePlaceholderNamedAfterIt) {
    turnOn();
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrame("sys.002.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getName(), "sys.002.png");
    // The frame's own name serves as its picture name and the rect covers the full 120 x 60, so no
    // sheet is involved.
    EXPECT_EQ(f->getTextureName(), "sys.002.png");
    EXPECT_EQ(f->getRect(), Rect(0, 0, 120, 60));
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrame("sys.002.png"), f);
    // A placeholder frame is handed out again on request, yet it doesn't count as a loaded frame.
    EXPECT_EQ(SpriteFrameCache::getInstance().size(), 0u);
    Ptr<Sprite> s = Sprite::createWithSpriteFrameName("sys.002.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->shownPicture(), "sys.002.png");
    // Turned off again, missing stays missing.
    AssetCatalog::getInstance().setPlaceholderSize(std::nullopt);
    // Both names are new to this test, so null shows that no further placeholders are made, not
    // what becomes of those already handed out.
    EXPECT_FALSE(AssetCatalog::getInstance().getTexture("sys/none.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().getSpriteFrame("sys.003.png"));
}

} // namespace
