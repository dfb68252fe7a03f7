// The stage of the widget tests: a harness with an empty scene running, to which a test adds the
// piece it draws.
#pragma once
#include <gtest/gtest.h>

#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "support/TestArt.h"

namespace widgetstest {

class StageTest : public ::testing::Test {
  protected:
    StageTest() : scene(eng::Scene::create()) { h.run(scene.get()); }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

} // namespace widgetstest
