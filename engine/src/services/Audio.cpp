/*
 * Holds the process-wide audio backend in one shared slot. Audio::get() fills an empty slot with a
 * silent backend, so callers have a usable object before one is set. After Audio::set() swaps the
 * slot, a reference from an earlier get() stays valid only while something else owns that object.
 */
#include "eng/Audio.h"

#include <algorithm>

namespace eng {

namespace {

// Plays nothing and keeps no record; remembers only the volumes a caller may read back.
class NullAudio : public Audio {
  public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void preloadBackgroundMusic(const std::string&) override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    // NaN fails the comparison and so becomes 0, as do negative values; 1.7 is cut to 1.
    void setBackgroundMusicVolume(float v) override { music_ = v >= 0 ? std::min(v, 1.0f) : 0.0f; }
    float getBackgroundMusicVolume() const override { return music_; }
    unsigned playEffect(const std::string&) override { return 0; }
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void setEffectsVolume(float v) override { effects_ = v >= 0 ? std::min(v, 1.0f) : 0.0f; }
    float getEffectsVolume() const override { return effects_; }
    void end() override {}

  private:
    float music_ = 1;
    float effects_ = 1;
};

std::shared_ptr<Audio>& slot() {
    static std::shared_ptr<Audio> audio;
    return audio;
}

} // namespace

Audio& Audio::get() {
    auto& a = slot();
    if (!a) a = std::make_shared<NullAudio>();
    return *a;
}

// nullptr restores the silent default.
void Audio::set(std::shared_ptr<Audio> audio) {
    slot() = std::move(audio);
}

} // namespace eng
