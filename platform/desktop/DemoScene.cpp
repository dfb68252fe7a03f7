/*
 * Builds a small scene with a title and a text button, and counts taps in the title. A touch is
 * taken when it begins on the button, and its end raises the count.
 */
#include "DemoScene.h"

#include <string>

#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/Touch.h"

namespace {

class DemoLayer : public eng::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        // The depth of -1 keeps the background behind the labels.
        addChild(eng::LayerColor::create({40, 60, 90, 255}), -1);
        title_ = eng::LabelTTF::create("demo", "font/C4_Tantalum_H_04.ttf", 40);
        title_->setPosition(320, 900);
        addChild(title_);
        button_ = eng::LabelTTF::create("tap me", "font/C4_Tantalum_H_04.ttf", 36);
        button_->setPosition(320, 500);
        addChild(button_);
        registerTouch(0, true);
        return true;
    }
    bool onTouchBegan(eng::Touch& t) override {
        // The button's box is in the layer's coordinates, so the touch is converted first.
        return button_->boundingBox().contains(convertToNodeSpace(t.getLocation()));
    }
    void onTouchEnded(eng::Touch&) override {
        ++taps_;
        title_->setString("tapped " + std::to_string(taps_));
    }

  private:
    eng::Ptr<eng::LabelTTF> title_, button_;
    int taps_ = 0;
};

} // namespace

eng::Ptr<eng::Scene> makeDemoScene() {
    auto scene = eng::Scene::create();
    auto layer = eng::makeRef<DemoLayer>();
    // If init fails, the scene is returned empty.
    if (layer->init()) scene->addChild(layer);
    return scene;
}
