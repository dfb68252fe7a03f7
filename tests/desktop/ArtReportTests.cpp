// The host's art check: a loose picture drawn as a placeholder box is reported, and so is a sheet
// frame asked for while no loaded sheet holds it; a sprite keeps reading as real art after its
// sheet is given back.
#include <gtest/gtest.h>

#include "ArtReport.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

namespace {

class ArtReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::resetInstance();
        eng::FileUtils::resetInstance();
        eng::AssetCatalog::resetInstance();
        eng::SpriteFrameCache::resetInstance();
        eng::AssetCatalog::getInstance().setPlaceholderSize(eng::AssetCatalog::kDefaultPlaceholderSize);
        frames().setSheetNames([](std::string_view name) { return name.starts_with("gldx."); });
        frames().setMissWatcher([this](std::string_view name) { report.missedFrame(name); });
        frames().declareSheetFrame("gldx/100.plist", "gldx.101.png", {200, 80});
    }
    void TearDown() override {
        eng::SpriteFrameCache::resetInstance();
        eng::AssetCatalog::resetInstance();
    }
    static eng::SpriteFrameCache& frames() { return eng::SpriteFrameCache::getInstance(); }
    ArtReport report;
};

TEST_F(ArtReportTest, AFrameOnNoLoadedSheetIsReportedOnce) {
    EXPECT_FALSE(eng::Sprite::createWithSpriteFrameName("gldx.101.png"));
    EXPECT_FALSE(eng::Sprite::createWithSpriteFrameName("gldx.101.png"));
    EXPECT_EQ(report.missing(), std::vector<std::string>{"gldx.101.png"});
}

TEST_F(ArtReportTest, ASpriteOfAGivenBackSheetIsNoDefaultBoxButALoosePlaceholderIs) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("gldx/100.plist"));
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<eng::Sprite> header = eng::Sprite::createWithSpriteFrameName("gldx.101.png");
    ASSERT_TRUE(header);
    scene->addChild(header.get());
    frames().removeSpriteFramesFromFile("gldx/100.plist");
    eng::Ptr<eng::Sprite> loose = eng::Sprite::create("gvg/160.png");
    ASSERT_TRUE(loose);
    scene->addChild(loose.get());

    report.scan(scene.get());
    EXPECT_EQ(report.missing(), std::vector<std::string>{"gvg/160.png"});
}

} // namespace
