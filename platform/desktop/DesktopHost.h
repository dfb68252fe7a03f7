// Runs the library on the desktop: sets up the platform services, starts the application as the
// phone's launch glue would, and steps frames in real time or, with --fast, as fast as possible
// with the network in lockstep. With --rough SEED the network stays in step with the frames but
// holds each reply back a seeded number of frames, and the script's waits take the app to the
// background and back at seeded moments.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArtReport.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "RoughSchedule.h"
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
    // Steps frames until `done` holds, checked before each frame, or `maxSeconds` of game time
    // have gone; true when it held. Rough mode may take a trip inside it, as inside wait().
    bool waitUntil(const std::function<bool()>& done, double maxSeconds, bool mayTrip = true);
    // Before the script delivers input: a picture of the screen it is about to leave. In rough mode
    // the input first waits, as a player waits out the spinner, until no request is out (see
    // waitIdle), for at most kInputSettle seconds: the coin refresh of a trip late in the last
    // wait would otherwise refuse a tap at random.
    void beforeInput();
    // Steps frames until no request has been out for kIdleFrames frames in a row, or `maxSeconds`
    // of game time have gone; true when it came.
    bool waitIdle(double maxSeconds, bool mayTrip);
    // Past the hub's follow-ups of a return to the foreground (sent 0.1 s on) and the coin
    // refresh's retry while the hub is busy (0.5 s on), which would otherwise come in the tap.
    static constexpr int kIdleFrames = 40;
    static constexpr double kInputSettle = 3;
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

    // Rough mode's record, in frames stepped (stepFrame calls) since the start: where each trip
    // left and came back, and where each piece of script input began.
    struct Trip {
        uint64_t leftAt;
        uint64_t backAt;
    };
    const std::vector<Trip>& trips() const { return trips_; }
    const std::vector<uint64_t>& inputFrames() const { return inputFrames_; }
    uint64_t framesStepped() const { return frames_; }

  private:
    // The wait's trip, if rough mode gives it one, as frame `at` of the wait comes.
    void maybeTrip(const std::optional<RoughSchedule::Trip>& trip, int at);
    HostOptions options_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<HostWindow> window_;
    std::unique_ptr<eng::Application> app_;
    std::unique_ptr<ArtReport> artReport_;
    std::unique_ptr<ScreenShots> shots_;
    std::string standin_;
    bool background_ = false;
    bool purchaseSheet_ = false; // the store's sheet covers the app until its answer
    std::unique_ptr<RoughSchedule> rough_;
    std::vector<Trip> trips_;
    std::vector<uint64_t> inputFrames_;
    uint64_t frames_ = 0;
};
