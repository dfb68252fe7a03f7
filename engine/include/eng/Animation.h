// The frames of a frame animation, with the delay of each frame and a loop count.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "eng/Ref.h"
#include "eng/SpriteFrame.h"
#include "eng/Texture.h"

namespace eng {

class Animation : public Ref {
  public:
    static constexpr long kMaxCells = 4096;
    // An empty animation; frames are added with addSpriteFrame.
    static Ptr<Animation> create(float delayPerUnit = 0);
    // Frames of the frame cache in this order. Missing names are skipped; null when none is found.
    static Ptr<Animation> createWithSpriteFrameNames(const std::vector<std::string>& names,
                                                     float delayPerUnit);
    // `count` cells of `cell` pixels cut from one picture, left to right then top to bottom from the
    // top left corner (count 0: every whole cell). Null when the picture is missing or no whole
    // cell fits. At most kMaxCells cells.
    static Ptr<Animation> createWithCells(Texture* texture, Size cell, int count, float delayPerUnit);
    static Ptr<Animation> createWithCells(std::string_view file, Size cell, int count, float delayPerUnit);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames_; }
    // Seconds each frame shows (negative counts as 0).
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    // Times the frames play in one run (at least 1).
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // Whether the sprite shows its earlier picture again when the animation ends.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool v) { restore_ = v; }
    // Seconds of one run: frames x delay x loops.
    float getDuration() const {
        return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
    }

  private:
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

} // namespace eng
