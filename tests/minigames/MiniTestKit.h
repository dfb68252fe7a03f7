// Shared set-up of the mini-game tests: stage files written into the harness's own folder, which
// becomes the only search path, and every picture present as a placeholder.
#pragma once
#include <string>
#include <string_view>

#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Scene.h"
#include "eng/Transition.h"
#include "eng/testing/Harness.h"
#include "support/TestArt.h"

namespace minitest {

// Every picture exists; the menu buttons at their real size, so that their labels lie on them.
inline void usePlaceholderArt() {
    testsupport::usePlaceholderArt();
    for (const char* button : {"int/050.png", "int/051.png"})
        eng::AssetCatalog::getInstance().addPicture(button, 400, 80);
}

// Makes the harness's folder the search path, holding "png/adv/stage<n>" for each text given
// (stage 1 first); a null text leaves that stage out.
inline void writeStages(eng::test::Harness& h, std::initializer_list<const char*> texts) {
    auto& files = eng::FileUtils::getInstance();
    const std::string root = h.writablePath() + "stages/";
    files.createDirectory(root + "png/adv");
    int n = 1;
    for (const char* text : texts) {
        const std::string path = root + "png/adv/stage" + std::to_string(n++);
        files.removeFile(path);
        if (text) files.writeFile(path, text);
    }
    files.setSearchPaths({root});
}

// The first child of the running scene (or of the one arriving) as T.
template <class T> T* runningLayer() {
    eng::Scene* s = eng::director().getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) s = t->inScene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(s->getChildren()[0]);
}

// True while a cross-fade of `seconds` is running.
inline bool crossFading(float seconds) {
    auto* fade = dynamic_cast<eng::TransitionCrossFade*>(eng::director().getRunningScene());
    return fade && fade->getDuration() == seconds;
}

} // namespace minitest
