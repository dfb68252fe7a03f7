// A picture of every screen a run reaches, one PNG per screen in a folder, named after the
// screen: the game's own layer classes on stage (the scene's layers and theirs), joined by '_',
// e.g. "MainScene_HomeLayer". A screen is shot once it has stood still for a moment, or just
// before input is delivered to it, whichever comes first; a name already shot is not shot again.
#pragma once
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

class HostWindow;

namespace eng {
class Node;
}

class ScreenShots {
public:
    ScreenShots(std::string folder, float scale) : folder_(std::move(folder)), scale_(scale) {}
    // After each frame: notes a change of screen and shoots one that has settled.
    void afterFrame(HostWindow& window);
    // Before a tap, a drag, typed text or a Java callback: the screen is about to change.
    void beforeInput(HostWindow& window);
    // The screen's name for the current stage ("" while a transition runs or nothing is on stage).
    static std::string screenName();
    static constexpr int kSettleFrames = 30;

private:
    static void layers(const eng::Node* n, int depth, std::vector<const std::type_info*>& out);
    void shoot(HostWindow& window);

    std::string folder_;
    float scale_;
    std::vector<const std::type_info*> current_, probe_;
    int stableFrames_ = 0;
    bool shot_ = false; // the current screen is shot (or has a picture already)
    std::unordered_set<std::string> done_;
};
