// An audio backend that plays nothing and records every call, for tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "eng/Audio.h"

namespace eng {

class RecordingAudio : public Audio {
  public:
    // One call: the method's name as declared in Audio ("playEffect"), its file ("" when it
    // takes none) and both volumes (0..1) as they stand after the call.
    struct Call {
        std::string method;
        std::string file;
        bool loop = false; // playBackgroundMusic only
        float musicVolume = 1;
        float effectsVolume = 1;
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void preloadBackgroundMusic(const std::string& file) override;
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    // Ids count up from 1.
    unsigned playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void end() override;

    const std::vector<Call>& calls() const { return calls_; }
    // Files given to `method`, in call order.
    std::vector<std::string> files(std::string_view method) const;
    size_t count(std::string_view method) const;
    // The music last started, "" after a stop or end.
    const std::string& currentMusic() const { return music_; }
    void clear() { calls_.clear(); }

  private:
    void record(const char* method, const std::string& file = {}, bool loop = false);

    std::vector<Call> calls_;
    std::string music_;
    bool playing_ = false;
    bool paused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextEffect_ = 1;
};

} // namespace eng
