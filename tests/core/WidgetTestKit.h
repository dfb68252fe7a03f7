// Shared set-up of the widget tests: pictures and sheet frames that exist without files, and a
// receiver below everything that records the touches reaching it.
#pragma once
#include <string>

#include "eng/AssetCatalog.h"
#include "eng/Node.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture.h"
#include "eng/Touch.h"

namespace widgettest {

inline void addPicture(const std::string& name, int w, int h) { eng::AssetCatalog::getInstance().addPicture(name, w, h); }

inline void addFrame(const std::string& name, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    eng::Ptr<eng::Texture> sheet = eng::Texture::create("sheet/" + name, {fw, fh});
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::create(name, sheet->getName(), sheet, {0, 0, fw, fh}, false, {}, {fw, fh}), name);
}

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
