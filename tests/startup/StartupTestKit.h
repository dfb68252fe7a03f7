// Shared set-up of the start-up screen tests: every picture and sheet frame exists as a
// placeholder, the title is a recognisable stand-in, and posted forms can be read back as the
// server would decode them.
#pragma once
#include <string>
#include <string_view>

#include "core/QV.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Transition.h"
#include "support/PostedForm.h"
#include "support/TestArt.h"

namespace startuptest {

constexpr int kTitleStandInTag = 4242;

inline eng::Ptr<eng::Scene> titleStandIn() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->setTag(kTitleStandInTag);
    return scene;
}

using testsupport::addFrame;
using testsupport::addPicture;

// Screens find every picture they ask for (call after the harness is made): the dialogs, popups
// and buttons that tests tap at their real sizes, everything else as a placeholder.
inline void usePlaceholderArt() {
    testsupport::usePlaceholderArt();
    addFrame("sys.009.png", 540, 360);
    for (const char* f : {"sys.010.png", "sys.010_o.png", "sys.011.png", "sys.011_o.png", "sys.012.png",
                          "sys.012_o.png", "sys.043.png", "sys.043_o.png", "sys.044.png", "sys.044_o.png"})
        addFrame(f, 240, 80);
    for (const char* f : {"sys.040.png", "sys.042.png"}) addFrame(f, 560, 90);
    addPicture("sys/041.png", 560, 1);
    addPicture("int/052.png", 500, 650);
    for (const char* f : {"int/050.png", "int/050_o.png", "int/051.png", "int/051_o.png"})
        addPicture(f, 400, 80);
    addPicture("tlk/001.png", 300, 120);
}

// The scene on its way in (during a transition) or running.
inline eng::Scene* arrivingScene() {
    eng::Scene* running = eng::director().getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(running)) return t->inScene();
    return running;
}

inline bool titleStandInArriving() {
    eng::Scene* s = arrivingScene();
    return s && s->getTag() == kTitleStandInTag;
}

// The first child of the arriving scene as T, or null.
template <class T> T* arrivingLayer() {
    eng::Scene* s = arrivingScene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(s->getChildren()[0]);
}

using testsupport::fieldNames;
using testsupport::fieldValue;
using testsupport::Form;
using testsupport::formFields;

// A "sys" block with which the system check answers 1.
inline std::string reply(std::string_view ret, std::string_view extra = {}) {
    std::string body = R"({"sys":{"m":0},"token":"T2","ret":")" + std::string(ret) + "\"";
    if (!extra.empty()) body += "," + std::string(extra);
    return body + "}";
}

} // namespace startuptest
