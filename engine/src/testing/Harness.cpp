#include "eng/testing/Harness.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/Transition.h"

namespace eng::test {

namespace {
void collect(Node* n, std::vector<Node*>& out) {
    if (!n->isVisible()) return;
    if (n->getDisplayedOpacity() > 0) out.push_back(n);
    for (Node* c : n->getChildren()) collect(c, out);
}
} // namespace

Harness::Harness() {
    Director::resetInstance();
    FileUtils::resetInstance();
    char tmpl[] = "/tmp/qvtest-XXXXXX";
    if (char* d = mkdtemp(tmpl)) writable_ = std::string(d) + "/";
    FileUtils::getInstance().setWritablePath(writable_);
    clock_ = std::make_shared<ManualClock>();
    Clock::set(clock_);
}

Harness::~Harness() {
    Director::resetInstance();
    Clock::set(nullptr);
    FileUtils::resetInstance();
    if (!writable_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
}

void Harness::stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        clock_->advance(kFrame);
        director().mainLoop(kFrame);
    }
}

void Harness::advance(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
    stepFrames(frames);
}

bool Harness::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        stepFrames(1);
    }
    return pred();
}

void Harness::run(Scene* scene) {
    director().runWithScene(scene);
    stepFrames(1);
}

Node* Harness::stage() const {
    Scene* s = director().getRunningScene();
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->inScene();
    return s;
}

void Harness::touchDown(Vec2 p, int finger) { director().getTouchDispatcher().touchBegan(finger, p); }
void Harness::touchMove(Vec2 p, int finger) { director().getTouchDispatcher().touchMoved(finger, p); }
void Harness::touchUp(Vec2 p, int finger) { director().getTouchDispatcher().touchEnded(finger, p); }

void Harness::tap(Vec2 p) {
    touchDown(p);
    touchUp(p);
    stepFrames(1);
}

void Harness::drag(Vec2 from, Vec2 to, float seconds) {
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
    touchDown(from);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / frames;
        touchMove(from + (to - from) * t);
        stepFrames(1);
    }
    touchUp(to);
    stepFrames(1);
}

bool Harness::isShown(const Node* n) {
    for (const Node* p = n; p; p = p->realParent())
        if (!p->isVisible()) return false;
    return n->getDisplayedOpacity() > 0;
}

std::vector<Node*> Harness::visibleNodes() const {
    std::vector<Node*> out;
    if (Node* s = stage()) collect(s, out);
    return out;
}

std::vector<std::string> Harness::visibleTexts() const {
    std::vector<std::string> out;
    for (Node* n : visibleNodes())
        if (!n->shownText().empty()) out.emplace_back(n->shownText());
    return out;
}

Node* Harness::findText(std::string_view contains) const {
    for (Node* n : visibleNodes()) {
        std::string_view t = n->shownText();
        if (!t.empty() && t.find(contains) != std::string_view::npos) return n;
    }
    return nullptr;
}

Node* Harness::findPicture(std::string_view name) const {
    Node* found = nullptr;
    // Drawing order: the last match is the topmost.
    for (Node* n : visibleNodes())
        if (n->shownPicture() == name) found = n;
    return found;
}

Node* Harness::byTagPath(std::initializer_list<int> tags) const {
    Node* n = stage();
    for (int t : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(t);
    }
    return n;
}

Vec2 Harness::worldCenter(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

bool Harness::tapText(std::string_view text) {
    Node* n = findText(text);
    if (!n) return false;
    tap(worldCenter(n));
    return true;
}

bool Harness::tapPicture(std::string_view name) {
    Node* n = findPicture(name);
    if (!n) return false;
    tap(worldCenter(n));
    return true;
}

std::string Harness::dump() const {
    std::string out;
    char line[256];
    std::function<void(Node*, int)> walk = [&](Node* n, int depth) {
        if (!n->isVisible()) return;
        Vec2 w = n->convertToWorldSpace({0, 0});
        std::snprintf(line, sizeof line, "%*s%s tag=%d z=%d pos=(%.0f,%.0f)", depth * 2, "", n->kindName(),
                      n->getTag(), n->getZOrder(), w.x, w.y);
        out += line;
        if (!n->shownText().empty()) out += " text=\"" + std::string(n->shownText()) + "\"";
        if (!n->shownPicture().empty()) out += " picture=" + std::string(n->shownPicture());
        out += '\n';
        for (Node* c : n->getChildren()) walk(c, depth + 1);
    };
    if (Node* s = stage()) walk(s, 0);
    return out;
}

} // namespace eng::test
