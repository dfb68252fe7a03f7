// Particle systems from a plist: what is read, and a simulation that is deterministic and bounded.
#include <gtest/gtest.h>

#include <memory>

#include "QuadRecorder.h"
#include "eng/AssetCatalog.h"
#include "eng/FileUtils.h"
#include "eng/ParticleSystem.h"
#include "eng/Plist.h"
#include "eng/Random.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

// Loads an emitter from a fixture plist and checks the values read, the particle counts over time
// and the quads drawn. The fixture points the file search at the test assets and runs an empty
// scene; a system added to that scene is updated as the harness steps frames. Tests that call
// update themselves leave the scene alone and choose their own time step.
class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::getInstance().setSearchPaths({std::string(QV_FIXTURES) + "/engine/assets"});
        scene_ = Scene::create();
        h_.run(scene_.get());
    }
    test::Harness h_;
    Ptr<Scene> scene_;
};

TEST_F(ParticleSystemTest, ReadsTheEmitterFromThePlist) {
    Ptr<ParticleSystem> p = ParticleSystem::create("int/rame.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getTextureName(), "int/rame.png");
    EXPECT_EQ(p->shownPicture(), "int/rame.png");
    EXPECT_EQ(p->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(p->getDuration(), 1);
    EXPECT_FLOAT_EQ(p->getLife(), 0.5f);
    // 20 particles over a life of 0.5 give 40 a second, enough to keep the full total alive at
    // once.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 40); // the total over the life
    EXPECT_FLOAT_EQ(p->getStartColor().g, 1);
    EXPECT_FLOAT_EQ(p->getEndColor().g, 0.5f);
    EXPECT_FLOAT_EQ(p->getStartSize(), 16);
    EXPECT_FLOAT_EQ(p->getEndSize(), 4);
    EXPECT_FLOAT_EQ(p->getAngle(), 90);
    EXPECT_EQ(p->getGravity(), Vec2(0, -50));
    EXPECT_EQ(p->getBlendMode(), BlendMode::Additive);

    // The factories report failure as null for a missing file, for a file that is no plist and for
    // a dictionary without any emitter keys.
    EXPECT_FALSE(ParticleSystem::create("int/none.plist"));
    EXPECT_FALSE(ParticleSystem::create("sys/003.png"));
    EXPECT_FALSE(
        ParticleSystem::createWithDictionary(*PlistValue::parse("<plist><dict/></plist>"), "x.plist"));
}

TEST_F(ParticleSystemTest, RunsOutAfterItsDurationAndStaysWithinItsTotal) {
    Ptr<ParticleSystem> p = ParticleSystem::create("int/rame.plist");
    scene_->addChild(p.get());
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        h_.stepFrames(1);
        most = std::max(most, p->getParticleCount());
    }
    // The lower bound keeps the next check honest: a system that emitted nothing would also stay
    // within 20.
    EXPECT_GT(most, 10);
    EXPECT_LE(most, 20);
    EXPECT_FALSE(p->isActive()); // one second has passed
    // Being inactive only ends the emission. Particles already out live on for their life of about
    // half a second, so a further second empties the system.
    h_.advance(1);
    EXPECT_EQ(p->getParticleCount(), 0);

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // At 40 a second, 0.2 seconds is time for about 8 particles, so there is something left to die
    // out after the stop.
    h_.advance(0.2f);
    EXPECT_GT(p->getParticleCount(), 0);
    p->stopSystem();
    h_.advance(1);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedDrawsTheSameParticles) {
    auto run = [&] {
        // Seeds again before each system is made. Otherwise the second run would go on from where
        // the first left the sequence and draw other particles.
        Random::set(std::make_shared<SeededRandom>(42));
        Ptr<ParticleSystem> p = ParticleSystem::create("int/rame.plist");
        for (int i = 0; i < 20; ++i) p->update(1.0f / 60);
        QuadRecorder r;
        p->draw(r);
        return r.quads;
    };
    std::vector<RecordedQuad> a = run(), b = run();
    // Two empty runs would be equal as well, and the loop below would then check nothing.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].quad.offset, b[i].quad.offset);
        EXPECT_EQ(a[i].quad.size, b[i].quad.size);
        EXPECT_EQ(a[i].quad.opacity, b[i].quad.opacity);
        EXPECT_EQ(a[i].texture, "int/rame.png");
        EXPECT_EQ(a[i].quad.source, Rect(0, 0, 8, 8));
    }
}

TEST_F(ParticleSystemTest, ExtremeValuesStayFinite) {
    // 1e308 fits a double but lies far above the largest float, about 3.4e38, so these values have
    // to be limited when they are narrowed.
    auto dict = PlistValue::parse(
        "<plist><dict><key>maxParticles</key><integer>999999999</integer>"
        "<key>particleLifespan</key><real>1e308</real><key>speed</key><real>1e308</real>"
        "<key>gravityy</key><real>-1e308</real><key>startParticleSize</key><real>1e308</real>"
        "<key>finishColorAlpha</key><real>-1e308</real><key>textureFileName</key><string>../../x.png</string>"
        "</dict></plist>");
    ASSERT_TRUE(dict);
    Ptr<ParticleSystem> p = ParticleSystem::createWithDictionary(*dict, "int/x.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getTotalParticles(), ParticleSystem::kMaxParticles);
    EXPECT_EQ(p->getTextureName(), ""); // an unsafe picture name is not used
    // Steps of a whole second push the huge speed, gravity and life through the simulation; the
    // particle count must stay within the cap throughout.
    for (int i = 0; i < 10; ++i) p->update(1.0f);
    EXPECT_LE(p->getParticleCount(), ParticleSystem::kMaxParticles);
}

} // namespace
