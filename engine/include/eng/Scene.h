// A scene is the root of what the director shows; a layer is a full-screen container.
#pragma once
#include "eng/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static Ptr<Scene> create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }
};

class Layer : public Node {
  public:
    static Ptr<Layer> create();
    bool init() override;
    const char* kindName() const override { return "Layer"; }
};

} // namespace eng
