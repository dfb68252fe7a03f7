// Sprite-sheet plists into named frames: formats 2 and 3, rotation, trimming, the sheet's picture,
// bad frames skipped, removal by sheet with loads counted, declared sheets, and no placeholder for a
// name the app's sheets hold.
#include <gtest/gtest.h>

#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Plist.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

using namespace eng;

namespace {

// Loads sprite sheets into the frame cache and checks which frames can then be found by name, with
// what geometry and picture. Sheets come from fixture files or from inline XML built with parsed()
// and frame2(). The fixture resets the engine singletons before each test, so loaded sheets and
// declared frames do not carry over. Later tests follow a sheet's load count, which adding raises
// and removing lowers, and the frames that are declared or refused without a plist entry.
PlistValue parsed(const std::string& dictBody) {
    auto v = PlistValue::parse("<plist><dict>" + dictBody + "</dict></plist>");
    EXPECT_TRUE(v) << dictBody;
    return v ? *v : PlistValue();
}

// Builds a frame entry with only the frame key, leaving out offset, rotation and source size. Both
// arguments go into the XML unescaped, so they must not hold characters such as < or &.
std::string frame2(const char* name, const char* rect) {
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect + "</string></dict>";
}

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::resetInstance();
        FileUtils::resetInstance();
        AssetCatalog::resetInstance();
        SpriteFrameCache::resetInstance();
        // Set after the reset, which would otherwise discard the search path along with the old
        // instance.
        FileUtils::getInstance().setSearchPaths({std::string(QV_FIXTURES) + "/engine/assets"});
    }
    // Asks for the instance on every use, as a kept reference would go stale when a test resets
    // the cache midway.
    SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, ReadsAFormat2SheetWithRotatedAndTrimmedFrames) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    SpriteFrame* plain = cache().getSpriteFrame("sys.001.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(plain->isRotated());
    // The picture is the metadata's file beside the plist, found with its real size.
    EXPECT_EQ(plain->getTextureName(), "sys/001.png");
    ASSERT_TRUE(plain->getTexture());
    EXPECT_EQ(plain->getTexture()->getPixelSize(), Size(64, 32));

    SpriteFrame* turned = cache().getSpriteFrame("sys.002.png");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->isRotated());
    // The trimmed rectangle is 12 x 30 while the original picture is 16 x 38, so 4 columns and 8
    // rows were cut off. The offset places the remainder within the original.
    EXPECT_EQ(turned->getRect(), Rect(20, 0, 12, 30));
    EXPECT_EQ(turned->getOffset(), Vec2(1, -2));
    EXPECT_EQ(turned->getOriginalSize(), Size(16, 38));

    // A frame with a negative size is skipped; the rest of the sheet stays.
    EXPECT_FALSE(cache().getSpriteFrame("sys.bad.png"));
    EXPECT_EQ(cache().size(), 2u);

    Ptr<Sprite> s = Sprite::createWithSpriteFrameName("sys.002.png");
    ASSERT_TRUE(s);
    // A sprite takes the original size and not the trimmed one, so trimming a sheet does not shift
    // a layout.
    EXPECT_EQ(s->getContentSize(), Size(16, 38));
    EXPECT_TRUE(s->isTextureRectRotated());
}

TEST_F(SpriteFrameCacheTest, ReadsAFormat3SheetWithAliases) {
    // Format 3 names its keys differently from the format 2 entries built by frame2(): textureRect
    // holds the place in the sheet and spriteSourceSize the untrimmed size.
    PlistValue sheet = parsed(R"(<key>frames</key><dict>
        <key>a.png</key><dict>
            <key>aliases</key><array><string>a_alias.png</string></array>
            <key>spriteOffset</key><string>{-1,2}</string>
            <key>spriteSize</key><string>{8,6}</string>
            <key>spriteSourceSize</key><string>{10,10}</string>
            <key>textureRect</key><string>{{4,5},{8,6}}</string>
            <key>textureRotated</key><true/>
        </dict></dict>
        <key>metadata</key><dict><key>format</key><integer>3</integer>
            <key>textureFileName</key><string>atlas.png</string></dict>)");
    ASSERT_TRUE(cache().addSpriteFramesWithDictionary(sheet, "ui/atlas.plist"));
    // An alias gives a frame with the same geometry that reports the alias as its own name.
    for (const char* name : {"a.png", "a_alias.png"}) {
        SpriteFrame* f = cache().getSpriteFrame(name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->getName(), name);
        EXPECT_EQ(f->getRect(), Rect(4, 5, 8, 6));
        EXPECT_EQ(f->getOffset(), Vec2(-1, 2));
        EXPECT_EQ(f->getOriginalSize(), Size(10, 10));
        EXPECT_TRUE(f->isRotated());
        // The metadata's bare file name is joined to the folder of the plist path.
        EXPECT_EQ(f->getTextureName(), "ui/atlas.png");
    }
    // The sprite answers with the name it was made from, so the harness finds it by that name.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("a_alias.png")->shownPicture(), "a_alias.png");
}

TEST_F(SpriteFrameCacheTest, TheSheetPictureFallsBackToThePlistName) {
    struct Case {
        const char* why;
        std::string meta;
        const char* picture;
    };
    // Without a usable textureFileName the plist's own path is taken with .png, so ui/s.plist
    // gives ui/s.png. Names that leave the plist's folder count as unusable; a plain t.png becomes
    // ui/t.png.
    const Case cases[] = {
        {"no metadata", "", "ui/s.png"},
        {"no textureFileName", "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>",
         "ui/s.png"},
        {"a path that climbs out",
         "<key>metadata</key><dict><key>textureFileName</key><string>../../etc/x.png</string></dict>",
         "ui/s.png"},
        {"an absolute path",
         "<key>metadata</key><dict><key>textureFileName</key><string>/tmp/x.png</string></dict>", "ui/s.png"},
        {"a plain name", "<key>metadata</key><dict><key>textureFileName</key><string>t.png</string></dict>",
         "ui/t.png"},
    };
    for (const Case& c : cases) {
        // Each row uses the same plist path and frame name, so a cache kept from the row before
        // could answer with the old picture.
        SpriteFrameCache::resetInstance();
        ASSERT_TRUE(cache().addSpriteFramesWithDictionary(
            parsed("<key>frames</key><dict>" + frame2("f.png", "{{0,0},{1,1}}") + "</dict>" + c.meta),
            "ui/s.plist"))
            << c.why;
        EXPECT_EQ(cache().getSpriteFrame("f.png")->getTextureName(), c.picture) << c.why;
    }
}

TEST_F(SpriteFrameCacheTest, BadFramesAreSkippedAndBadSheetsRefused) {
    // Each entry fails in its own way: a letter for a number, a missing number, a third group, a
    // negative origin, a value too large for a float, and a string in place of a dictionary. Only
    // ok.png is left.
    PlistValue sheet =
        parsed("<key>frames</key><dict>" + frame2("ok.png", "{{1,2},{3,4}}") +
               frame2("junk.png", "{{1,2},{3,x}}") + frame2("short.png", "{{1,2},{3}}") +
               frame2("long.png", "{{1,2},{3,4},{5}}") + frame2("negative.png", "{{-1,0},{3,4}}") +
               frame2("huge.png", "{{1e99,0},{3,4}}") + "<key>notadict.png</key><string>x</string></dict>");
    // Bad entries do not make the call fail; it still reports success for the sheet.
    ASSERT_TRUE(cache().addSpriteFramesWithDictionary(sheet, "s.plist"));
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_TRUE(cache().getSpriteFrame("ok.png"));

    EXPECT_FALSE(cache().addSpriteFramesWithFile("sys/none.plist"));
    EXPECT_FALSE(cache().addSpriteFramesWithFile("sys/003.png")); // not a plist
    // A sheet is refused as a whole when frames is not a dictionary, and below when the format
    // number is not supported. Both texts are well-formed plists, so it is the cache that turns
    // them down.
    EXPECT_FALSE(cache().addSpriteFramesWithDictionary(parsed("<key>frames</key><array/>"), "a.plist"));
    EXPECT_FALSE(cache().addSpriteFramesWithDictionary(
        parsed(
            "<key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>9</integer></dict>"),
        "b.plist"));
}

TEST_F(SpriteFrameCacheTest, ParsesPointsAndRectangles) {
    EXPECT_EQ(SpriteFrameCache::parseRect("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    // Spaces, a leading plus sign and exponents are accepted: 4e1 is read as 40.
    EXPECT_EQ(SpriteFrameCache::parseRect(" { { 1.5 , -2 } , { +3 , 4e1 } } "), Rect(1.5f, -2, 3, 40));
    EXPECT_EQ(SpriteFrameCache::parsePoint("{7,-8}"), Vec2(7, -8));
    // The last entry is a well-formed number, but 1e40 is above the largest float, about 3.4e38.
    for (const char* bad : {"", "{}", "{1}", "{1,2,3}", "{a,b}", "{1;2}", "{1,,}", "{1e40,2}"})
        EXPECT_FALSE(SpriteFrameCache::parsePoint(bad)) << bad;
}

TEST_F(SpriteFrameCacheTest, RemovingASheetLeavesFramesThatReplacedIts) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    Ptr<SpriteFrame> other =
        SpriteFrame::create("", "x.png", nullptr, Rect(0, 0, 1, 1), false, Vec2(), Size(1, 1));
    // Takes over a name that the sheet had supplied, so from here on the name no longer belongs to
    // the sheet.
    cache().addSpriteFrame(other, "sys.002.png");
    // Made before the removal, to show below that the sprite holds on to its frame by itself.
    Ptr<Sprite> user = Sprite::createWithSpriteFrameName("sys.001.png");

    cache().removeSpriteFramesFromFile("sys/001.plist");
    EXPECT_FALSE(cache().getSpriteFrame("sys.001.png"));
    // Removal has to compare the frame and not just the name, or it would take the replacement
    // away too.
    EXPECT_EQ(cache().getSpriteFrame("sys.002.png"), other.get());
    EXPECT_EQ(user->shownPicture(), "sys.001.png"); // a sprite keeps its frame

    // Removed, the sheet is read again when added again.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    // Removal must also forget that the sheet was read; otherwise the second add would succeed
    // without bringing any frames back.
    EXPECT_TRUE(cache().getSpriteFrame("sys.001.png"));
    cache().removeSpriteFrames();
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(SpriteFrameCacheTest, ASheetAddedTwiceIsReadOnce) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    size_t lookups = FileUtils::getInstance().lookupCount();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    // An unchanged lookup count shows that the second add did not search for the file again.
    EXPECT_EQ(FileUtils::getInstance().lookupCount(), lookups);
}

// Two screens hold one sheet: the first to leave gives back only its own load.
TEST_F(SpriteFrameCacheTest, ASheetStaysUntilItsLastLoadIsGivenBack) {
    EXPECT_FALSE(cache().addSpriteFramesWithFile("none/404.plist"));
    // A failed add must not count as a load, or a later removal would have something false to give
    // back.
    EXPECT_EQ(cache().loadCount("none/404.plist"), 0);
    cache().removeSpriteFramesFromFile("sys/001.plist"); // not loaded: nothing to give back

    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    // The two adds bring the count to 2. The first removal lowers it to 1 and the frames stay; the
    // second reaches 0 and takes them away.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    EXPECT_EQ(cache().loadCount("sys/001.plist"), 2);
    cache().removeSpriteFramesFromFile("sys/001.plist");
    EXPECT_TRUE(cache().getSpriteFrame("sys.001.png"));
    EXPECT_TRUE(cache().isSheetLoaded("sys/001.plist"));
    cache().removeSpriteFramesFromFile("sys/001.plist");
    EXPECT_FALSE(cache().getSpriteFrame("sys.001.png"));
    EXPECT_FALSE(cache().isSheetLoaded("sys/001.plist"));
    cache().removeSpriteFramesFromFile("sys/001.plist"); // one too many leaves the next load whole
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sys/001.plist"));
    // The count stops at 0. Had the extra removal taken it to -1, this add would have brought it
    // only to 0.
    EXPECT_EQ(cache().loadCount("sys/001.plist"), 1);
    EXPECT_TRUE(cache().getSpriteFrame("sys.001.png"));

    cache().removeSpriteFrames();
    // Clearing all frames drops the load counts as well, however many loads were open.
    EXPECT_EQ(cache().loadCount("sys/001.plist"), 0);
}

TEST_F(SpriteFrameCacheTest, DeclaredFramesExistOnlyWhileTheirSheetIsLoaded) {
    cache().declareSheetFrame("gldx/100.plist", "gldx.101.png", Size(200, 80));
    // Declaring only records the frame for its sheet; it can be found once the sheet is loaded.
    EXPECT_FALSE(cache().getSpriteFrame("gldx.101.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("gldx/100.plist"));
    SpriteFrame* header = cache().getSpriteFrame("gldx.101.png");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->getOriginalSize(), Size(200, 80));
    EXPECT_EQ(header->getTextureName(), "gldx/100.png");

    // Declared while the sheet is loaded, a frame is there at once and goes with the sheet.
    cache().declareSheetFrame("gldx/100.plist", "gldx.102.png", Size(10, 10));
    EXPECT_TRUE(cache().getSpriteFrame("gldx.102.png"));
    // A second load, so the first removal below leaves one open and the declared frame stays until
    // the second removal.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("gldx/100.plist"));
    cache().removeSpriteFramesFromFile("gldx/100.plist");
    EXPECT_TRUE(cache().getSpriteFrame("gldx.102.png"));
    cache().removeSpriteFramesFromFile("gldx/100.plist");
    EXPECT_FALSE(cache().getSpriteFrame("gldx.101.png"));
    EXPECT_FALSE(cache().getSpriteFrame("gldx.102.png"));
    // Declarations outlast the unloading: loading the sheet again brings gldx.102.png back without
    // declaring it again.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("gldx/100.plist"));
    EXPECT_TRUE(cache().getSpriteFrame("gldx.102.png"));
}

// With placeholder art, a loose picture still gets a placeholder frame; a name that a sheet of
// the app holds does not, and the ask is told to the miss watcher.
TEST_F(SpriteFrameCacheTest, ANameTheSheetsHoldGetsNoPlaceholder) {
    AssetCatalog::getInstance().setPlaceholderSize(AssetCatalog::kDefaultPlaceholderSize);
    // Tells the cache which names belong to sheets; here that is every name starting with "gldx.".
    cache().setSheetNames([](std::string_view name) { return name.starts_with("gldx."); });
    std::vector<std::string> missed;
    cache().setMissWatcher([&](std::string_view name) { missed.emplace_back(name); });

    SpriteFrame* loose = cache().getSpriteFrame("gvg/160.png");
    // The slash in "gvg/160.png" marks no sheet name here, so the frame is made up with
    // placeholder art instead of being refused.
    ASSERT_TRUE(loose);
    EXPECT_TRUE(loose->getTexture()->isPlaceholder());
    EXPECT_FALSE(cache().getSpriteFrame("gldx.101.png"));
    // Only the refused name is reported; the loose picture, answered with a placeholder, is not.
    EXPECT_EQ(missed, std::vector<std::string>{"gldx.101.png"});

    cache().declareSheetFrame("gldx/100.plist", "gldx.101.png", Size(200, 80));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("gldx/100.plist"));
    ASSERT_TRUE(cache().getSpriteFrame("gldx.101.png"));
    // Placeholders are still switched on, but once its sheet is declared and loaded the same name
    // gives a frame whose texture is not one.
    EXPECT_FALSE(cache().getSpriteFrame("gldx.101.png")->getTexture()->isPlaceholder());
    // Still 1, because a name that is found is not reported as missed.
    EXPECT_EQ(missed.size(), 1u);
}

} // namespace
