// A renderer that keeps a copy of every quad and target call, for the sprite-family tests.
#pragma once
#include <string>
#include <vector>

#include "eng/Renderer.h"

struct RecordedQuad {
    std::string texture;
    eng::QuadDraw quad; // its texture view is cleared; read `texture`
};

class QuadRecorder : public eng::Renderer {
  public:
    void drawQuad(const eng::QuadDraw& q) override {
        RecordedQuad r{std::string(q.texture), q};
        r.quad.texture = {};
        quads.push_back(r);
    }
    void beginTarget(const eng::Node&, eng::Size size, eng::Color4B color, bool clear) override {
        events.push_back(clear ? "begin+clear" : "begin");
        lastSize = size;
        lastClear = color;
    }
    void endTarget(const eng::Node&) override { events.push_back("end"); }

    std::vector<RecordedQuad> quads;
    std::vector<std::string> events;
    eng::Size lastSize;
    eng::Color4B lastClear;
};
