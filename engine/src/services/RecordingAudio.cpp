/*
 * Stands in for an audio player by logging calls instead of producing sound. Each playback method
 * first updates the music or volume state and then appends an entry to calls_, which files and
 * count later search by method name.
 */
#include "eng/RecordingAudio.h"

#include <algorithm>

namespace eng {

namespace {
// NaN and out-of-range volumes land inside 0..1.
float clampVolume(float v) {
    // NaN fails the comparison and becomes 0. Passing it straight to std::min would return NaN.
    return v >= 0 ? std::min(v, 1.0f) : 0.0f;
}
} // namespace

// Snapshots both volumes with the call, so setters must assign before recording for their entry to
// show the new level.
void RecordingAudio::record(const char* method, const std::string& file, bool loop) {
    calls_.push_back({method, file, loop, musicVolume_, effectsVolume_});
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    playing_ = true;
    paused_ = false;
    record("playBackgroundMusic", file, loop);
}

void RecordingAudio::stopBackgroundMusic() {
    music_.clear();
    playing_ = paused_ = false;
    record("stopBackgroundMusic");
}

void RecordingAudio::pauseBackgroundMusic() {
    // Pausing with no music playing leaves paused_ false. playing_ stays true during a pause.
    paused_ = playing_;
    record("pauseBackgroundMusic");
}

void RecordingAudio::resumeBackgroundMusic() {
    paused_ = false;
    record("resumeBackgroundMusic");
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
}

void RecordingAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    record("setBackgroundMusicVolume");
}

unsigned RecordingAudio::playEffect(const std::string& file) {
    record("playEffect", file);
    // Gives each effect a new number, even when the same file is played again.
    return nextEffect_++;
}

void RecordingAudio::stopAllEffects() {
    record("stopAllEffects");
}

void RecordingAudio::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
}

void RecordingAudio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    record("setEffectsVolume");
}

// Clears the music state but keeps the volumes, the log and the effect counter.
void RecordingAudio::end() {
    music_.clear();
    playing_ = paused_ = false;
    record("end");
}

// One entry per matching call, in call order, with repeats kept.
std::vector<std::string> RecordingAudio::files(std::string_view method) const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c.file);
    return out;
}

size_t RecordingAudio::count(std::string_view method) const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

} // namespace eng
