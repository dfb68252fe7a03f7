/*
 * Maps sound names to .ogg paths and hands them to the engine's audio, keeping the current music
 * group in QVDM. The sound switch works through volumes alone: effects are skipped at volume 0,
 * while music still starts, silently, and is heard once the volume is raised.
 */
#include "core/QVSM.h"

#include "core/QVDM.h"
#include "eng/Audio.h"
#include "eng/UserDefault.h"

std::string QVSM::getPath(std::string_view name) {
    if (name.size() <= 3) return {};
    std::string path = "se/";
    // The dot stays with the name: "SE008.caf" keeps "SE008.", giving "se/SE008.ogg".
    path.append(name.substr(0, name.size() - 3));
    path += "ogg";
    return path;
}

void QVSM::playEffect(std::string_view name) {
    eng::Audio& audio = eng::Audio::get();
    if (audio.getEffectsVolume() <= 0) return;
    std::string path = getPath(name);
    if (!path.empty()) audio.playEffect(path);
}

void QVSM::stopAllEffects() {
    eng::Audio::get().stopAllEffects();
}

void QVSM::preloadEffect(std::string_view name) {
    std::string path = getPath(name);
    if (!path.empty()) eng::Audio::get().preloadEffect(path);
}

void QVSM::playBackgroundMusic(std::string_view name, int group) {
    // The group is recorded even when the name gives no path and no music starts.
    QVDM::sharedDM()->bgmId = group;
    std::string path = getPath(name);
    if (!path.empty()) eng::Audio::get().playBackgroundMusic(path, true);
}

void QVSM::stopBackgroundMusic() {
    QVDM::sharedDM()->bgmId = 0;
    eng::Audio::get().stopBackgroundMusic();
}

void QVSM::preloadBackgroundMusic(std::string_view name) {
    std::string path = getPath(name);
    if (!path.empty()) eng::Audio::get().preloadBackgroundMusic(path);
}

void QVSM::end() {
    eng::Audio::get().end();
    // A missing setting counts as sound on.
    applySoundSwitch(eng::UserDefault::getInstance().getBoolForKey(kSoundKey, true));
}

void QVSM::applySoundSwitch(bool on) {
    eng::Audio& audio = eng::Audio::get();
    audio.setBackgroundMusicVolume(on ? kMusicVolume : 0.0f);
    audio.setEffectsVolume(on ? kEffectsVolume : 0.0f);
}
