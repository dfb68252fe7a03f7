#pragma once
#include "eng/Scene.h"

class SplashScene : public eng::Layer {
public:
    static eng::Ptr<eng::Scene> scene();
};
