// Background music and sound effects. File names are as found along the search paths.
#pragma once
#include <memory>
#include <string>

namespace eng {

class Audio {
  public:
    virtual ~Audio() = default;
    static Audio& get();
    static void set(std::shared_ptr<Audio> audio);

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float v) = 0; // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    // Returns an effect id (0 when it could not be played).
    virtual unsigned playEffect(const std::string& file) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float v) = 0; // 0..1
    virtual float getEffectsVolume() const = 0;
    virtual void end() = 0;
};

// SDL2_mixer backend (desktop host); null when SDL audio cannot open.
std::shared_ptr<Audio> makeSdlAudio();

} // namespace eng
