// A picture of every screen a run reaches, one PNG per screen in a folder, named after the
// screen: the game's own layer classes on stage (the scene's layers and theirs), joined by '_',
// e.g. "MainScene_HomeLayer". A screen is shot once it has settled: no transition, and no action
// on stage that will end by itself (its slides, fades and openings done; endless loops may go on).
// A screen that never settles (a battle's playback) is shown by the last picture taken before it
// left: while unsettled, a picture is drawn every kRedrawFrames frames and before each input,
// and after an input the picture taken before it stays (what follows is mostly its closing).
// One that stood for less than kPassingFrames is a passage between two screens (the hub's slide
// from one to the next): it gets no picture. A name already shot is not shot again. Beside each PNG,
// NAME.pictures names the pictures on the screen in it, as the scene query sees them, one a line.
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
    // The screen on stage at the end keeps its pending picture.
    ~ScreenShots();
    ScreenShots(const ScreenShots&) = delete;
    ScreenShots& operator=(const ScreenShots&) = delete;
    // After each frame: notes a change of screen and shoots one that has settled.
    void afterFrame(HostWindow& window);
    // Before a tap, a drag, typed text or a Java callback: the screen is about to change.
    void beforeInput(HostWindow& window);
    // The screen's name for the current stage ("" while a transition runs or nothing is on stage).
    static std::string screenName();
    // Frames a screen must stay settled before its shot; frames between pictures while it is not.
    static constexpr int kSettleFrames = 3;
    static constexpr int kRedrawFrames = 15;
    static constexpr int kPassingFrames = 45;

  private:
    static void layers(const eng::Node* n, int depth, std::vector<const std::type_info*>& out);
    static bool settled();
    void shoot(HostWindow& window);
    // Draws the current screen into the pending picture, kept until the screen leaves.
    void drawPending(HostWindow& window);
    // The screen left unsettled: its pending picture becomes its shot.
    void keepPending();

    std::string folder_;
    float scale_;
    std::vector<const std::type_info*> current_, probe_;
    int stableFrames_ = 0, unsettledFrames_ = 0;
    bool shot_ = false;    // the current screen is shot (or has a picture already)
    std::string name_;     // the current screen's name
    bool pending_ = false; // a picture of the current screen waits in pendingPath()
    bool touched_ = false; // an input came while the current screen had not settled
    std::string pendingPath() const { return folder_ + "/.pending.png"; }
    std::unordered_set<std::string> done_;
};
