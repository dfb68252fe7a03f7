// Runs the library on the desktop: sets up the platform services, starts the application as the
// phone's launch glue would, and steps frames in real time or, with --fast, as fast as possible
// with the network in lockstep.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ArtReport.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "ScreenShots.h"

namespace eng {
class Application;
class ManualClock;
} // namespace eng

class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    bool start();
    // Runs until the window closes (or forever headless without a script).
    int runInteractive();

    // One frame of 1/60 s.
    void stepFrame();
    void wait(double seconds);
    // Before the script delivers input: a picture of the screen it is about to leave.
    void beforeInput();
    void goBackground();
    void goForeground();
    // Delivers a callback from the Java side; false when no native has that name. An answer to
    // the store's purchase sheet (opened by startPurchase) closes it: the app returns to the
    // foreground once the answer is in, as on the phone.
    bool deliverJava(const std::string& name, const std::vector<std::string>& args);
    bool inBackground() const { return background_; }
    eng::ManualClock& clock() { return *clock_; }
    HostWindow* window() { return window_.get(); }
    const HostOptions& options() const { return options_; }
    // Null unless pictures may fall back to the default box (no art for them).
    const ArtReport* artReport() const { return artReport_.get(); }
    // The stand-in art in use, "" when none.
    const std::string& standinFolder() const { return standin_; }
    static constexpr double kFrame = 1.0 / 60;

private:
    HostOptions options_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<HostWindow> window_;
    std::unique_ptr<eng::Application> app_;
    std::unique_ptr<ArtReport> artReport_;
    std::unique_ptr<ScreenShots> shots_;
    std::string standin_;
    bool background_ = false;
    bool purchaseSheet_ = false; // the store's sheet covers the app until its answer
};
