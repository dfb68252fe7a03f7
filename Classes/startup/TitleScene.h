#pragma once
#include "eng/Scene.h"

class TitleScene : public eng::Layer {
public:
    static eng::Ptr<eng::Scene> scene();
};
