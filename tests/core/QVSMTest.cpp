/*
 * Calls the static sound functions and reads the outcome back from the harness's recording audio,
 * together with the music group number kept in QVDM. The sound switch lives in UserDefault, and
 * the volume tests call QVSM::end() before reading the volumes, after any write to the switch.
 * File names go in with their source extension and appear in the recording as .ogg paths under
 * se/.
 */
#include "core/QVSM.h"

#include <gtest/gtest.h>

#include "core/QVDM.h"
#include "eng/RecordingAudio.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"

namespace {

class QVSMTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so the call counts start afresh.
    eng::test::Harness h;
};

TEST_F(QVSMTest, PathMapping) {
    EXPECT_EQ(QVSM::getPath("SE019.caf"), "se/SE019.ogg");
    EXPECT_EQ(QVSM::getPath("BG01.m4a"), "se/BG01.ogg");
    EXPECT_EQ(QVSM::getPath("a.mp3"), "se/a.ogg");
    EXPECT_EQ(QVSM::getPath("caf"), ""); // too short to carry an extension
    EXPECT_EQ(QVSM::getPath(""), "");
}

TEST_F(QVSMTest, SoundSwitchOffSilencesEffectsButMusicStillStarts) {
    eng::UserDefault::getInstance().setBoolForKey(QVSM::kSoundKey, false);
    QVSM::end();
    EXPECT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(h.audio().getEffectsVolume(), 0.0f);
    QVSM::playEffect("SE008.caf");
    EXPECT_EQ(h.audio().count("playEffect"), 0u);
    // The music is started at volume 0 rather than refused, so its file and group are still
    // tracked.
    QVSM::playBackgroundMusic("BG06.m4a", 6);
    EXPECT_EQ(h.audio().currentMusic(), "se/BG06.ogg");
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 6);
}

TEST_F(QVSMTest, SoundSwitchDefaultsToOn) {
    QVSM::end();
    EXPECT_EQ(h.audio().count("end"), 1u);
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 1.0f);
    QVSM::playEffect("SE008.caf");
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE008.ogg"});
}

TEST_F(QVSMTest, StopThenPlayRestartsAndTracksTheGroup) {
    QVSM::playBackgroundMusic("BG01.m4a", 1);
    QVSM::stopBackgroundMusic();
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 0);
    EXPECT_EQ(h.audio().currentMusic(), "");
    QVSM::playBackgroundMusic("BG01.m4a", 1);
    // Two entries show that the stop cleared the playing state: the second request for the same
    // file is a real start.
    EXPECT_EQ(h.audio().files("playBackgroundMusic"),
              (std::vector<std::string>{"se/BG01.ogg", "se/BG01.ogg"}));
    EXPECT_TRUE(h.audio().calls().back().loop);
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 1);
}

} // namespace
