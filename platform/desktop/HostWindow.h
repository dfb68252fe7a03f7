// What the host needs of a window: input, presenting a frame and writing a screenshot.
// The SDL window implements it; without SDL the host runs with none.
#pragma once
#include <memory>
#include <string>

class HostWindow {
  public:
    virtual ~HostWindow() = default;
    // Feeds input to the engine; false once the user closed the window.
    virtual bool pollEvents() = 0;
    // Minimised and restored since the last poll (the app's trips to the background).
    virtual bool takeMinimised() { return false; }
    virtual bool takeRestored() { return false; }
    virtual void present() = 0;
    // Draws the running scene into a PNG of the design size times `scale`.
    virtual bool shot(const std::string& path, float scale) = 0;
};

// Null when SDL is not built in or cannot start.
std::unique_ptr<HostWindow> makeSdlWindow(bool headless, float scale, const std::string& fontPath);
