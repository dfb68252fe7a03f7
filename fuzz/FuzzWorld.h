// The stage every reply fuzzer runs on: a manual clock, replies delivered at each frame's start,
// and one scene on stage.
#pragma once
#include <memory>
#include <string>

#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/HttpClient.h"
#include "eng/Scene.h"

struct FuzzWorld {
    eng::Ptr<eng::Scene> scene;
    FuzzWorld() {
        eng::Clock::set(std::make_shared<eng::ManualClock>());
        eng::director().addFrameStartHook([] { eng::HttpClient::get().deliver(); });
        scene = eng::Scene::create();
        eng::director().runWithScene(scene);
        eng::director().mainLoop(1.0f / 60);
    }
};

// Coarse frames: a fuzz run wants the screens' timers to pass, not smooth motion.
inline void fuzzStep(float seconds) {
    for (float t = 0; t < seconds; t += 0.25f) eng::director().mainLoop(0.25f);
}

// Answers the newest request still waiting, if any, and lets the reply be read.
inline void answerLast(eng::FakeHttpClient& http, const std::string& body) {
    if (!http.pending().empty()) http.answer(http.pending().back().id, body);
    fuzzStep(0.25f);
}
