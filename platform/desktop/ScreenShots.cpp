#include "ScreenShots.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "HostWindow.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Transition.h"
#include "eng/testing/SceneQuery.h"

namespace {

std::string demangle(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

// Engine classes say nothing about which screen it is.
bool isGameClass(const std::type_info& t) {
    return std::string_view(demangle(t)).substr(0, 5) != "eng::";
}

// Some part of the node's content lies on the screen.
bool onScreen(const eng::Node* n) {
    eng::Size s = n->getContentSize();
    eng::Size screen = eng::director().getWinSize();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (eng::Vec2 corner :
         {eng::Vec2{0, 0}, eng::Vec2{s.width, 0}, eng::Vec2{0, s.height}, eng::Vec2{s.width, s.height}}) {
        eng::Vec2 w = n->convertToWorldSpace(corner);
        left = std::min(left, w.x);
        right = std::max(right, w.x);
        bottom = std::min(bottom, w.y);
        top = std::max(top, w.y);
    }
    return right > 0 && left < screen.width && top > 0 && bottom < screen.height;
}

// The names of the pictures the scene query sees on the screen, one a line, sorted, each once.
bool writePictures(const std::string& path) {
    std::vector<std::string_view> names;
    for (const eng::Node* n : eng::test::SceneQuery::visibleNodes())
        if (!n->shownPicture().empty() && onScreen(n)) names.push_back(n->shownPicture());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::ofstream out(path, std::ios::trunc);
    for (std::string_view name : names) out << name << '\n';
    return static_cast<bool>(out);
}

std::string picturesPath(const std::string& shot) {
    return shot.substr(0, shot.size() - 4) + ".pictures";
}

} // namespace

// Layers up to two levels below the stage: the scene's own layer and the screens and popups it
// holds. Type names, so that a change costs no string work.
void ScreenShots::layers(const eng::Node* n, int depth, std::vector<const std::type_info*>& out) {
    for (const eng::Node* c : n->getChildren()) {
        if (!c->isVisible()) continue;
        if (dynamic_cast<const eng::Layer*>(c)) {
            const std::type_info& t = typeid(*c);
            bool known = false;
            for (const std::type_info* k : out) known = known || *k == t;
            if (!known) out.push_back(&t);
        }
        if (depth < 2) layers(c, depth + 1, out);
    }
}

std::string ScreenShots::screenName() {
    eng::Scene* running = eng::director().getRunningScene();
    if (!running || dynamic_cast<eng::TransitionScene*>(running)) return {};
    std::vector<const std::type_info*> found;
    layers(running, 1, found);
    std::string name;
    for (const std::type_info* t : found) {
        if (!isGameClass(*t)) continue;
        if (!name.empty()) name += '_';
        name += demangle(*t);
    }
    for (char& ch : name)
        if (ch == ':' || ch == '<' || ch == '>' || ch == ' ' || ch == ',') ch = '-';
    return name;
}

bool ScreenShots::settled() {
    return eng::director().getActionManager().countEnding() == 0 &&
           eng::director().getScheduler().countEnding() == 0;
}

void ScreenShots::afterFrame(HostWindow& window) {
    eng::Scene* running = eng::director().getRunningScene();
    if (!running || dynamic_cast<eng::TransitionScene*>(running)) {
        stableFrames_ = 0;
        return;
    }
    probe_.clear();
    layers(running, 1, probe_);
    if (probe_ != current_) {
        keepPending();
        current_.swap(probe_);
        name_ = screenName();
        stableFrames_ = unsettledFrames_ = 0;
        touched_ = false;
        shot_ = name_.empty() || done_.count(name_) > 0;
        return;
    }
    if (shot_) return;
    if (!settled()) {
        stableFrames_ = 0;
        // After an input the picture taken just before it stays: the input is what most often
        // makes a screen leave, and its closing (an iris, a fade) is no picture of it.
        if (unsettledFrames_++ % kRedrawFrames == 0 && !touched_) drawPending(window);
        return;
    }
    if (++stableFrames_ >= kSettleFrames) shoot(window);
}

void ScreenShots::beforeInput(HostWindow& window) {
    if (shot_ || current_.empty()) return;
    if (settled()) {
        shoot(window);
    } else {
        drawPending(window);
        touched_ = true;
    }
}

ScreenShots::~ScreenShots() {
    keepPending();
    std::error_code ec;
    std::filesystem::remove(pendingPath(), ec);
    std::filesystem::remove(picturesPath(pendingPath()), ec);
}

void ScreenShots::drawPending(HostWindow& window) {
    pending_ = window.shot(pendingPath(), scale_) && writePictures(picturesPath(pendingPath()));
}

void ScreenShots::keepPending() {
    if (!pending_) return;
    pending_ = false;
    if (shot_ || name_.empty() || unsettledFrames_ < kPassingFrames || !done_.insert(name_).second) return;
    std::string path = folder_ + "/" + name_ + ".png";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return;
    std::filesystem::rename(pendingPath(), path, ec);
    if (!ec) std::filesystem::rename(picturesPath(pendingPath()), picturesPath(path), ec);
    if (!ec) std::printf("shots: %s (the last picture before it left)\n", path.c_str());
}

void ScreenShots::shoot(HostWindow& window) {
    if (shot_) return;
    shot_ = true;
    pending_ = false;
    if (name_.empty() || !done_.insert(name_).second) return;
    std::string path = folder_ + "/" + name_ + ".png";
    // A picture from an earlier run of the same folder is kept: the first run to reach a screen
    // shows it.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return;
    }
    if (window.shot(path, scale_) && writePictures(picturesPath(path)))
        std::printf("shots: %s\n", path.c_str());
}
