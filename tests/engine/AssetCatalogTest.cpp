// Which pictures exist and their sizes: PNG headers, search paths, the table, and the cache.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Checks how the asset catalogue answers "is there such a picture, and how large is it?", using
// tiny PNG headers made in memory instead of real images. The header builder writes big-endian
// fields, and its bytes either go straight to the static size reader or are written below a
// temporary folder that serves as the only search path. The catalogue and the file utilities are
// process-wide singletons, so the fixture resets both before each test and sets the search path
// afterwards. The tests then rank the sources of an answer against each other: withheld names,
// table entries, a chosen file, the cache, the search paths and the placeholder.
void putBigEndian(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

// Signature and IHDR of a PNG (CRC left zero: the reader does not need it).
std::string pngHeader(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colour = 6) {
    // The explicit length fixes the signature at 8 bytes, whatever bytes the literal holds.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // 13 is the length of the IHDR data: width 4, height 4, then depth, colour type and three more
    // bytes.
    putBigEndian(s, 13);
    s += "IHDR";
    putBigEndian(s, w);
    putBigEndian(s, h);
    s += static_cast<char>(depth);
    s += static_cast<char>(colour);
    // Compression, filter and interlace methods, all zero.
    s += std::string(3, '\0');
    // With this CRC the header is 33 bytes long: 8 signature, 4 length, 4 type, 13 data, 4 CRC.
    // The offsets used by the broken-header cases count on this layout.
    putBigEndian(s, 0);
    return s;
}

std::optional<Size> sizeOf(const std::string& bytes) {
    return AssetCatalog::readPngSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Gives each test fresh singletons and its own folder, with "pics" as the only search path. Files
// written beside "pics" are therefore reachable only by an absolute name or by climbing out.
class AssetCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::resetInstance();
        AssetCatalog::resetInstance();
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("qv-assets-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "pics" / "sys");
        FileUtils::getInstance().setSearchPaths({(dir_ / "pics").string()});
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next line of the test. It creates no folders: the parent of rel must exist already.
    void write(const fs::path& rel, const std::string& bytes) {
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(AssetCatalogTest, ReadsTheSizeFromAPngHeader) {
    auto s = sizeOf(pngHeader(640, 1136));
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, Size(640, 1136));
    // 0x7fffffff is the largest size accepted; 0x80000000 is refused in the next test.
    EXPECT_EQ(sizeOf(pngHeader(1, 0x7fffffff)), Size(1, 0x7fffffff));
}

TEST_F(AssetCatalogTest, RefusesBrokenHeaders) {
    std::string good = pngHeader(4, 4);
    std::string wrongType = good;
    // Offset 12 is the first letter of "IHDR", after 8 signature and 4 length bytes.
    wrongType[12] = 'X';
    std::string wrongLength = good;
    // Offset 11 is the low byte of the big-endian length, so 13 becomes 14 and nothing else
    // changes.
    wrongLength[11] = 14;
    std::string wrongSignature = good;
    wrongSignature[1] = 'p';
    struct Case {
        const char* why;
        std::string bytes;
    };
    // Each case spoils one thing, so a failure points at one check. The cut at 25 bytes is the
    // tightest: signature, length, type, width, height and depth are there, but the colour type at
    // offset 25 is not.
    const Case cases[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 8)},
        {"cut inside IHDR", good.substr(0, 25)},
        {"text", "this is not a picture at all, only some words"},
        {"wrong signature", wrongSignature},
        {"first chunk not IHDR", wrongType},
        {"IHDR of the wrong length", wrongLength},
        {"zero width", pngHeader(0, 4)},
        {"zero height", pngHeader(4, 0)},
        {"width beyond 2^31 - 1", pngHeader(0x80000000u, 4)},
        {"bit depth 3", pngHeader(4, 4, 3)},
        {"colour type 5", pngHeader(4, 4, 8, 5)},
    };
    for (const Case& c : cases) EXPECT_FALSE(sizeOf(c.bytes)) << c.why;
    // The length claims enough bytes, so only a check of the pointer itself can refuse this.
    EXPECT_FALSE(AssetCatalog::readPngSize(nullptr, 40));
}

TEST_F(AssetCatalogTest, FindsPicturesAlongTheSearchPathsOnce) {
    write("pics/sys/003.png", pngHeader(30, 20));
    AssetCatalog& assets = AssetCatalog::getInstance();
    Ptr<Texture> tex = assets.getTexture("sys/003.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getName(), "sys/003.png");
    EXPECT_EQ(tex->getPixelSize(), Size(30, 20));
    EXPECT_EQ(tex->getFullPath(), (dir_ / "pics/sys/003.png").string());

    // Asked again, the answer comes from the cache: no file lookup, the same texture.
    size_t lookups = FileUtils::getInstance().lookupCount();
    // Pointers are compared, since an equal but newly made texture would also have the right name
    // and size.
    EXPECT_EQ(assets.getTexture("sys/003.png").get(), tex.get());
    EXPECT_EQ(assets.pictureSize("sys/003.png"), Size(30, 20));
    EXPECT_EQ(FileUtils::getInstance().lookupCount(), lookups);
}

// A chosen file stands in for a name while the chooser picks it; the texture keeps the name the
// game asked for, and the usual file is found again once the chooser gives "".
TEST_F(AssetCatalogTest, AChosenFileStandsInForANameWhileChosen) {
    write("pics/sys/003.png", pngHeader(30, 20));
    fs::create_directories(dir_ / "other");
    write("other/figure.png", pngHeader(40, 50));
    AssetCatalog& assets = AssetCatalog::getInstance();
    // The chooser captures this by reference, so changing it changes the chooser's answer without
    // setting a new one.
    bool choose = true;
    const std::string other = (dir_ / "other/figure.png").string();
    assets.setFileChooser(
        [&](std::string_view name) { return choose && name == "sys/003.png" ? other : std::string(); });
    Ptr<Texture> chosen = assets.getTexture("sys/003.png");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->getName(), "sys/003.png");
    EXPECT_EQ(chosen->getPixelSize(), Size(40, 50));
    EXPECT_EQ(chosen->getFullPath(), other);
    EXPECT_EQ(assets.getTexture("sys/003.png").get(), chosen.get());
    choose = false;
    // The name was cached a moment ago with the chosen file. The answer still changes, so a cached
    // entry must not outlive the choice it was made under.
    EXPECT_EQ(assets.pictureSize("sys/003.png"), Size(30, 20));
    choose = true;
    EXPECT_EQ(assets.pictureSize("sys/003.png"), Size(40, 50));
}

TEST_F(AssetCatalogTest, AGarbageOrMissingFileIsNoPicture) {
    write("pics/sys/bad.png", "GIF89a garbage");
    // 20 bytes end right after the width, so the height cannot be read.
    write("pics/sys/short.png", pngHeader(4, 4).substr(0, 20));
    AssetCatalog& assets = AssetCatalog::getInstance();
    EXPECT_FALSE(assets.getTexture("sys/bad.png"));
    EXPECT_FALSE(assets.getTexture("sys/short.png"));
    EXPECT_FALSE(assets.getTexture("sys/none.png"));
    EXPECT_FALSE(assets.getTexture(""));
}

TEST_F(AssetCatalogTest, AMissIsLookedUpAgainSoALaterFileIsFound) {
    AssetCatalog& assets = AssetCatalog::getInstance();
    // This miss must not be remembered, or the file written next would stay invisible.
    EXPECT_FALSE(assets.hasPicture("sys/new.png"));
    write("pics/sys/new.png", pngHeader(8, 9));
    EXPECT_EQ(assets.pictureSize("sys/new.png"), Size(8, 9));
}

TEST_F(AssetCatalogTest, NamesThatClimbOutOfTheSearchPathsNeverExist) {
    write("outside.png", pngHeader(2, 2));
    // Shows that the refusals below come from the catalogue, as the file utilities do find the
    // file by this name.
    ASSERT_TRUE(FileUtils::getInstance().isFileExist("../outside.png")); // the file is really there
    AssetCatalog& assets = AssetCatalog::getInstance();
    EXPECT_FALSE(assets.getTexture("../outside.png"));
    // "sys/.." leads back to "pics" and the second ".." leaves it, so looking at the start of the
    // name alone would not catch this one.
    EXPECT_FALSE(assets.getTexture("sys/../../outside.png"));
    // An absolute name is taken as it is (files in the writable folder).
    EXPECT_TRUE(assets.getTexture((dir_ / "outside.png").string()));
}

TEST_F(AssetCatalogTest, TableEntriesNeedNoFileAndSurviveClearingTheFileCache) {
    write("pics/sys/003.png", pngHeader(30, 20));
    AssetCatalog& assets = AssetCatalog::getInstance();
    assets.addPicture("mob/12.png", 200, 300);
    assets.addPicture("sys/003.png", 5, 6); // a table entry wins over the file
    EXPECT_EQ(assets.pictureSize("mob/12.png"), Size(200, 300));
    EXPECT_EQ(assets.pictureSize("sys/003.png"), Size(5, 6));

    write("pics/sys/004.png", pngHeader(1, 2));
    ASSERT_TRUE(assets.hasPicture("sys/004.png"));
    // With the file gone, only the cache can still answer for it.
    fs::remove(dir_ / "pics/sys/004.png");
    EXPECT_TRUE(assets.hasPicture("sys/004.png")); // cached
    // Drops what was learnt from files; the table entry for "mob/12.png" stays.
    assets.clearFileCache();
    EXPECT_FALSE(assets.hasPicture("sys/004.png"));
    EXPECT_TRUE(assets.hasPicture("mob/12.png"));
}

// A withheld picture is missing whether a file, a table entry or a placeholder would answer it.
TEST_F(AssetCatalogTest, AWithheldPictureIsMissingWhateverWouldAnswerIt) {
    write("pics/sys/003.png", pngHeader(30, 20));
    AssetCatalog& assets = AssetCatalog::getInstance();
    // With a placeholder size set, a name with neither file nor table entry counts as present.
    // That is why "esc/011.png" has something to withhold.
    assets.setPlaceholderSize(AssetCatalog::kDefaultPlaceholderSize);
    assets.addPicture("mob/12.png", 200, 300);
    // Asking first puts the file's answer in the cache, so withholding must win over a cached
    // answer too.
    ASSERT_TRUE(assets.hasPicture("sys/003.png"));
    for (const char* name : {"sys/003.png", "mob/12.png", "esc/011.png"}) {
        assets.withholdPicture(name);
        EXPECT_FALSE(assets.hasPicture(name)) << name;
    }
    // The neighbouring name still gets the placeholder, so withholding goes by the exact name.
    EXPECT_TRUE(assets.hasPicture("esc/012.png"));
}

TEST_F(AssetCatalogTest, ReadsARealPictureFromTheFixtures) {
    FileUtils::getInstance().setSearchPaths({std::string(QV_FIXTURES) + "/engine/assets"});
    EXPECT_EQ(AssetCatalog::getInstance().pictureSize("sys/003.png"), Size(3, 2));
}

} // namespace
