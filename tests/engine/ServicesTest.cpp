// The small replaceable services: audio and Java recorders, the clocks, the random source, the log.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "eng/Audio.h"
#include "eng/Clock.h"
#include "eng/JavaBridge.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"

namespace {

// Exercises the services that the engine reaches through a global get() and that set() replaces:
// audio, the Java bridge, the clock and the random source, together with the log line. Passing
// nullptr to set() brings the default back. The installed service outlasts a single test, so tests
// that install one restore the default before they end. The recorders are checked by making calls
// through the general interface and then reading back what was kept.
TEST(ServicesTest, RecordingAudioKeepsEveryCallAndTheMusicState) {
    auto audio = std::make_shared<eng::RecordingAudio>();
    eng::Audio::set(audio);
    eng::Audio& a = eng::Audio::get();
    a.setEffectsVolume(0.5f);
    a.playBackgroundMusic("bgm/hub.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    // Effect ids must be non-zero and distinct, since 0 is what the silent default returns when
    // nothing was played.
    unsigned first = a.playEffect("se/tap.wav");
    unsigned second = a.playEffect("se/ok.wav");
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    a.setBackgroundMusicVolume(0.25f);
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");

    struct Expected {
        const char* method;
        const char* file;
        bool loop;
        float music, effects;
    };
    // Each record holds both volumes as they stand after the call, so the first row already shows
    // effects at 0.5 and music changes to 0.25 in the row that sets it.
    const std::vector<Expected> expected = {
        {"setEffectsVolume", "", false, 1, 0.5f},
        {"playBackgroundMusic", "bgm/hub.mp3", true, 1, 0.5f},
        {"pauseBackgroundMusic", "", false, 1, 0.5f},
        {"resumeBackgroundMusic", "", false, 1, 0.5f},
        {"playEffect", "se/tap.wav", false, 1, 0.5f},
        {"playEffect", "se/ok.wav", false, 1, 0.5f},
        {"setBackgroundMusicVolume", "", false, 0.25f, 0.5f},
        {"stopBackgroundMusic", "", false, 0.25f, 0.5f},
    };
    // Fatal on a mismatch, because the loop below indexes calls() by the expected size.
    ASSERT_EQ(audio->calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = audio->calls()[i];
        EXPECT_EQ(c.method, expected[i].method);
        EXPECT_EQ(c.file, expected[i].file);
        EXPECT_EQ(c.loop, expected[i].loop);
        EXPECT_EQ(c.musicVolume, expected[i].music);
        EXPECT_EQ(c.effectsVolume, expected[i].effects);
    }
    EXPECT_EQ(audio->files("playEffect"), (std::vector<std::string>{"se/tap.wav", "se/ok.wav"}));
    EXPECT_EQ(audio->count("playEffect"), 2u);
    audio->clear();
    EXPECT_TRUE(audio->calls().empty());
    eng::Audio::set(nullptr);
}

TEST(ServicesTest, VolumesStayWithinZeroToOne) {
    eng::RecordingAudio recorder;
    eng::Audio::set(nullptr);
    // The same limits are checked on the recorder and on the default service, both through the
    // base type.
    for (eng::Audio* a : {static_cast<eng::Audio*>(&recorder), &eng::Audio::get()}) {
        a->setBackgroundMusicVolume(1.5f);
        EXPECT_EQ(a->getBackgroundMusicVolume(), 1.0f);
        a->setBackgroundMusicVolume(-0.5f);
        EXPECT_EQ(a->getBackgroundMusicVolume(), 0.0f);
        // NaN compares false with everything, so a plain pair of limit checks could let it
        // through; here it has to become 0.
        a->setEffectsVolume(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(a->getEffectsVolume(), 0.0f);
        a->setEffectsVolume(0.75f);
        EXPECT_EQ(a->getEffectsVolume(), 0.75f);
    }
}

TEST(ServicesTest, DefaultAudioIsSilent) {
    eng::Audio::set(nullptr);
    eng::Audio& a = eng::Audio::get();
    // Makes sure a recorder left by another test is not what answers here.
    EXPECT_EQ(dynamic_cast<eng::RecordingAudio*>(&a), nullptr);
    a.playBackgroundMusic("bgm/hub.mp3", true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.playEffect("se/tap.wav"), 0u);
    a.end();
}

TEST(ServicesTest, RecordingJavaBridgeRecordsAndAnswersFromItsTable) {
    eng::JavaBridge::set(nullptr);
    auto* bridge = dynamic_cast<eng::RecordingJavaBridge*>(&eng::JavaBridge::get());
    ASSERT_NE(bridge, nullptr) << "the default Java side records";

    std::vector<std::string> printed;
    // The view is copied into a string, as it need not stay valid after the printer returns. A
    // line holds the method and its arguments, without class or signature.
    bridge->setPrinter([&](std::string_view line) { printed.emplace_back(line); });
    bridge->setIntAnswer("getNetworkState", 2);
    EXPECT_TRUE(
        bridge->callStaticVoid("app/Main", "openUrl", "(Ljava/lang/String;)V", {"http://localhost/a b"}));
    EXPECT_EQ(bridge->callStaticInt("app/Main", "getNetworkState", "()I", {}), 2);
    EXPECT_EQ(bridge->callStaticInt("app/Main", "unknown", "()I", {}), 0);
    // Changes only methods with no set answer: "unknown" goes from 0 to nullopt, while
    // "getNetworkState" still answers 2.
    bridge->setUnknownIntIsNotFound(true);
    EXPECT_EQ(bridge->callStaticInt("app/Main", "unknown", "()I", {}), std::nullopt);
    EXPECT_EQ(bridge->callStaticInt("app/Main", "getNetworkState", "()I", {}), 2);
    bridge->callStaticVoid("app/Main", "purchase", "(Ljava/lang/String;Ljava/lang/String;)V", {"item1", "7"});

    // One openUrl, two getNetworkState, two unknown and one purchase. The call answered with
    // nullopt is recorded too.
    ASSERT_EQ(bridge->calls().size(), 6u);
    const auto* last = bridge->last("purchase");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->className, "app/Main");
    EXPECT_EQ(last->signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(last->args, (std::vector<std::string>{"item1", "7"}));
    EXPECT_EQ(bridge->count("unknown"), 2u);
    EXPECT_EQ(bridge->last("never"), nullptr);
    EXPECT_EQ(printed, (std::vector<std::string>{"java: openUrl http://localhost/a b",
                                                 "java: getNetworkState", "java: unknown", "java: unknown",
                                                 "java: getNetworkState", "java: purchase item1 7"}));
    // Resetting gives a fresh recorder.
    eng::JavaBridge::set(nullptr);
    // Looked up again because bridge and last refer to the recorder that was just replaced.
    auto* fresh = dynamic_cast<eng::RecordingJavaBridge*>(&eng::JavaBridge::get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->calls().empty());
}

TEST(ServicesTest, ManualClockDayFollowsItsUtcOffset) {
    // Seconds since the epoch in UTC, the local offset in seconds, and the expected day. A day of
    // 0 asks only for some value from 1 to 31.
    struct Case {
        double epoch;
        int offset;
        int day;
    };
    // The second row adds 32400 s to 1767193200 and lands exactly on local midnight, 1767225600;
    // one second less is still the 31st. The -0.5 row needs rounding down, since cutting toward
    // zero would give January 1st. The last two rows cannot be converted to an integer directly,
    // as such a conversion is undefined.
    const Case cases[] = {
        {1767225600, 9 * 3600, 1},   // 2026-01-01 00:00 UTC, 09:00 local
        {1767193200, 9 * 3600, 1},   // 2025-12-31 15:00 UTC is already the 1st at +9
        {1767193199, 9 * 3600, 31},  // one second earlier
        {1772334000, -5 * 3600, 28}, // 2026-03-01 03:00 UTC is still Feb 28 at -5
        {1709208000, 0, 29},         // 2024-02-29 12:00 UTC, a leap day
        {-1, 0, 31},                 // 1969-12-31 23:59:59
        {-0.5, 0, 31},               // a fraction before the epoch is still the day before
        {1e300, 0, 0},               // absurd times answer some valid day (checked below)
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epoch);
        eng::ManualClock clock(c.epoch, c.offset);
        int day = clock.localDayOfMonth();
        if (c.day)
            EXPECT_EQ(day, c.day);
        else
            EXPECT_TRUE(day >= 1 && day <= 31) << day;
    }
    eng::ManualClock clock(1767193199, 9 * 3600);
    clock.advance(1);
    EXPECT_EQ(clock.localDayOfMonth(), 1);
    // Nine and a half days after January 1st 00:00 UTC is the 10th at noon, 21:00 local, so the
    // offset does not change the day.
    clock.set(1767225600 + 86400 * 9.5);
    EXPECT_EQ(clock.localDayOfMonth(), 10);
}

TEST(ServicesTest, ClockIsReplaceableAndDefaultsToTheSystem) {
    auto manual = std::make_shared<eng::ManualClock>(1000.0);
    eng::Clock::set(manual);
    EXPECT_EQ(eng::Clock::get().now(), 1000.0);
    manual->advance(2.5);
    EXPECT_EQ(eng::Clock::get().now(), 1002.5);
    eng::Clock::set(nullptr);
    // std::time counts whole seconds and the two reads happen at different moments, hence the
    // tolerance of 2 s.
    EXPECT_NEAR(eng::Clock::get().now(), static_cast<double>(std::time(nullptr)), 2.0);
    int day = eng::Clock::get().localDayOfMonth();
    EXPECT_TRUE(day >= 1 && day <= 31) << day;
}

TEST(ServicesTest, SeededRandomIsDeterministicAndInRange) {
    eng::SeededRandom a(42), b(42), c(43), zero(0);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.next01();
        EXPECT_EQ(x, b.next01());
        // Gathered over all draws, because two seeds may agree on a single value. The draw from c
        // happens on every pass, as |= does not skip its right side.
        differs |= x != c.next01();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        double z = zero.next01(); // a zero seed must not stick at zero
        EXPECT_GE(z, 0.0);
        EXPECT_LT(z, 1.0);
    }
    EXPECT_TRUE(differs);
    EXPECT_NE(zero.next01(), zero.next01());

    // Roughly uniform whole numbers.
    eng::SeededRandom r(7);
    int buckets[10] = {};
    for (int i = 0; i < 10000; ++i) {
        int n = r.nextInt(10);
        // Fatal, since n is the index into buckets on the next line.
        ASSERT_TRUE(n >= 0 && n < 10) << n;
        ++buckets[n];
    }
    // 10000 draws over 10 buckets average 1000 each, and 15 percent either way is allowed. The
    // fixed seed makes the counts the same on every run.
    for (int count : buckets) EXPECT_TRUE(count > 850 && count < 1150) << count;
    // A bound of zero or less leaves no valid range and answers 0.
    EXPECT_EQ(r.nextInt(0), 0);
    EXPECT_EQ(r.nextInt(-3), 0);
    double s = r.nextMinus1To1();
    EXPECT_TRUE(s >= -1 && s < 1);
}

TEST(ServicesTest, RandomIsReplaceable) {
    eng::Random::set(std::make_shared<eng::SeededRandom>(5));
    double first = eng::Random::get().next01();
    // A new source with the same seed starts its sequence over, so its first draw repeats the one
    // saved above.
    eng::Random::set(std::make_shared<eng::SeededRandom>(5));
    EXPECT_EQ(eng::Random::get().next01(), first);
    eng::Random::set(nullptr);
    double x = eng::Random::get().next01();
    EXPECT_TRUE(x >= 0 && x < 1);
}

TEST(ServicesTest, LogLineGoesToStandardErrorWithItsTag) {
    // Capturing has to begin before the line is logged. The comparison is exact, including the
    // closing newline.
    testing::internal::CaptureStderr();
    eng::logLine("http", "reply 200");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[http] reply 200\n");
}

} // namespace
