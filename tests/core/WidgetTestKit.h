// Shared set-up of the widget tests: pictures and sheet frames that exist without files, and a
// receiver below everything that records the touches reaching it.
#pragma once
#include <string>

#include "eng/Node.h"
#include "eng/Touch.h"
#include "support/TestArt.h"

namespace widgettest {

using testsupport::addFrame;
using testsupport::addPicture;

// Claims every touch that reaches it; register it at a priority after the widgets under test.
class TouchCatcher : public eng::Node {
  public:
    static eng::Ptr<TouchCatcher> create(int priority) {
        eng::Ptr<TouchCatcher> c(new TouchCatcher());
        c->priority_ = priority;
        return c;
    }
    void onEnter() override {
        eng::Node::onEnter();
        registerTouch(priority_, true);
    }
    void onExit() override {
        unregisterTouch();
        eng::Node::onExit();
    }
    bool onTouchBegan(eng::Touch&) override {
        ++began;
        return true;
    }
    int began = 0;

  private:
    int priority_ = 0;
};

} // namespace widgettest
