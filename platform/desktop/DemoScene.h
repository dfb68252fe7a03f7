// A small scene for the host's own tests: a counter label and a tap area that moves it on.
#pragma once
#include "eng/Scene.h"

eng::Ptr<eng::Scene> makeDemoScene();
