// Sound effects and the looping background music over the engine's audio, with the player's
// sound switch. Sounds are named with a three-letter extension ("SE008.caf", "BG01.m4a"); the
// file played is always the .ogg of the same name in "se/".
#pragma once
#include <string>
#include <string_view>

class QVSM {
  public:
    QVSM() = delete;

    static constexpr const char* kSoundKey = "QV_AUTH_SOUND";
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kEffectsVolume = 1.0f;

    // "se/" + the name without its last three characters + "ogg"; a name of three characters or
    // fewer maps to "" (plays nothing).
    static std::string getPath(std::string_view name);
    // Once, only while the effects volume is above 0.
    static void playEffect(std::string_view name);
    static void stopAllEffects();
    static void preloadEffect(std::string_view name);
    // Records `group` as the music group of QVDM, then plays the music looping.
    static void playBackgroundMusic(std::string_view name, int group);
    // Music group 0, then stops the music.
    static void stopBackgroundMusic();
    static void preloadBackgroundMusic(std::string_view name);
    // Ends the audio engine (dropping every loaded sound), then applies the sound switch.
    static void end();
    // Volumes for the switch: music 0.7 and effects 1, or both 0.
    static void applySoundSwitch(bool on);
};
