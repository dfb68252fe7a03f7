// SDL2_mixer backend of eng::Audio for the desktop host.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "eng/Audio.h"
#include "eng/FileUtils.h"
#include "eng/Log.h"

namespace eng {

namespace {

constexpr int kChannels = 16;

// Maps 0..1 to the mixer's range, so 0.5 gives 64 of 128. The test v >= 0 is false for NaN as well
// as for negative values, and both become 0.
int toMixVolume(float v) {
    return static_cast<int>((v >= 0 ? std::min(v, 1.0f) : 0.0f) * MIX_MAX_VOLUME);
}

// Decoded files stay cached until end(); a name that resolves to no file is ignored.
class SdlAudio : public Audio {
  public:
    // end() returns at once when the device is already closed, so an explicit end() before
    // destruction does not free anything twice.
    ~SdlAudio() override { end(); }

    // False when the device cannot open; the caller falls back to silence.
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            logLine("audio", std::string("cannot open: ") + Mix_GetError());
            // Undo the initialisation here, because end() does nothing while open_ is false.
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        // Set before applyVolumes(), which returns early while the device is closed. Volumes
        // chosen before open() take effect here.
        open_ = true;
        applyVolumes();
        return true;
    }

    void playBackgroundMusic(const std::string& file, bool loop) override {
        // Null when the device is closed, the name resolves to no file or loading failed; the
        // music now playing then goes on.
        Mix_Music* m = music(file);
        if (!m) return;
        // -1 repeats forever; 1 plays once.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) logLine("audio", std::string("music: ") + Mix_GetError());
    }
    void stopBackgroundMusic() override {
        if (open_) Mix_HaltMusic();
    }
    void pauseBackgroundMusic() override {
        if (open_) Mix_PauseMusic();
    }
    void resumeBackgroundMusic() override {
        if (open_) Mix_ResumeMusic();
    }
    void preloadBackgroundMusic(const std::string& file) override { music(file); }
    bool isBackgroundMusicPlaying() const override {
        // SDL_mixer still counts paused music as playing, so the pause is tested separately.
        return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
    }
    void setBackgroundMusicVolume(float v) override {
        musicVolume_ = v >= 0 ? std::min(v, 1.0f) : 0.0f;
        applyVolumes();
    }
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    // The id is the mixer channel plus one.
    unsigned playEffect(const std::string& file) override {
        Mix_Chunk* c = chunk(file);
        if (!c) return 0;
        // -1 takes a free channel and 0 means no repeats. With all 16 channels busy the call
        // fails, the effect is dropped and the id is 0.
        int channel = Mix_PlayChannel(-1, c, 0);
        if (channel < 0) return 0;
        // Set again for the channel just chosen, so the effect follows the current effects volume.
        Mix_Volume(channel, toMixVolume(effectsVolume_));
        return static_cast<unsigned>(channel) + 1;
    }
    void stopAllEffects() override {
        if (open_) Mix_HaltChannel(-1);
    }
    void preloadEffect(const std::string& file) override { chunk(file); }
    void setEffectsVolume(float v) override {
        effectsVolume_ = v >= 0 ? std::min(v, 1.0f) : 0.0f;
        applyVolumes();
    }
    float getEffectsVolume() const override { return effectsVolume_; }

    // Stops everything, frees the decoded files and closes the device; later calls do nothing.
    void end() override {
        if (!open_) return;
        // Playback stops before the data it reads is freed, and the data is freed before the
        // device closes.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [name, m] : music_) Mix_FreeMusic(m);
        for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
        // The maps hold raw pointers that are now dangling, so they are emptied.
        music_.clear();
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

  private:
    void applyVolumes() {
        if (!open_) return;
        Mix_VolumeMusic(toMixVolume(musicVolume_));
        Mix_Volume(-1, toMixVolume(effectsVolume_));
    }

    // Returns the cached music or loads it. A failure is not stored, so the next call with that
    // name tries again.
    Mix_Music* music(const std::string& file) {
        if (!open_) return nullptr;
        auto it = music_.find(file);
        if (it != music_.end()) return it->second;
        std::string full = FileUtils::getInstance().fullPathForFilename(file);
        if (full.empty()) return nullptr;
        Mix_Music* m = Mix_LoadMUS(full.c_str());
        if (!m) {
            logLine("audio", "cannot load " + file + ": " + Mix_GetError());
            return nullptr;
        }
        music_.emplace(file, m);
        return m;
    }

    // Works as music() does, but for effects. The returned pointer belongs to chunks_ and is valid
    // until end().
    Mix_Chunk* chunk(const std::string& file) {
        if (!open_) return nullptr;
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        std::string full = FileUtils::getInstance().fullPathForFilename(file);
        if (full.empty()) return nullptr;
        Mix_Chunk* c = Mix_LoadWAV(full.c_str());
        if (!c) {
            logLine("audio", "cannot load " + file + ": " + Mix_GetError());
            return nullptr;
        }
        chunks_.emplace(file, c);
        return c;
    }

    bool open_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    // Both maps own their raw pointers; end() frees them.
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

} // namespace

std::shared_ptr<Audio> makeSdlAudio() {
    auto audio = std::make_shared<SdlAudio>();
    if (!audio->open()) return nullptr;
    return audio;
}

} // namespace eng
