// The stage every reply fuzzer runs on: a manual clock, replies delivered at each frame's start,
// and one scene on stage.
#pragma once
#include <memory>

#include "eng/Clock.h"
#include "eng/Director.h"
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
