// What drives a guide talk: asked for the next step at the talk's start and at every accepted tap.
#pragma once

class TalkLayer;

class TalkLayerDelegate {
  public:
    virtual ~TalkLayerDelegate() = default;
    // Shows the next text or hand, switches the background, or closes the talk. A step that shows
    // nothing leaves the talk ignoring taps for good.
    virtual void nextTalk(TalkLayer*) {}
};
