/*
 * Sets up the engine's services for a desktop run and then moves the game on one frame at a time.
 * start() has to succeed before anything is stepped, since it makes the clock and the HTTP client
 * that the later calls use. The waits and trips pass time through stepFrame(), which runs the main
 * loop and then moves the manual clock, so game time follows frames and not the machine. The
 * window, the purchase sheet and the trips share one flag, background_, for being away.
 */
#include "DesktopHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "DemoScene.h"
#include "RoughHttpClient.h"
#include "SheetTable.h"
#include "StandinScreens.h"
#include "TracingHttpClient.h"
#include "app/QVApp.h"
#include "core/QV.h"
#include "core/QVNatives.h"
#include "eng/Application.h"
#include "eng/AssetCatalog.h"
#include "eng/Audio.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/HttpClient.h"
#include "eng/JavaNatives.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/SpriteFrameCache.h"
#include "eng/UserDefault.h"
#include "eng/testing/SceneQuery.h"
#include "startup/AppDelegate.h"

namespace {

// An empty variable counts as unset. With neither variable the folder is relative to the current
// directory.
std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/qvgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/qvgame";
    return "qvgame-data";
}

// Seconds east of UTC, with daylight saving as it stands now: one hour ahead gives 3600.
int localUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return static_cast<int>(tm.tm_gmtoff);
}

std::string findFont(const std::string& assets) {
    if (!assets.empty()) {
        std::string own = assets + "/font/C4_Tantalum_H_04.ttf";
        if (std::FILE* f = std::fopen(own.c_str(), "rb")) {
            std::fclose(f);
            return own;
        }
    }
    return "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
}

// The stand-in art the build draws (tools/standin): the folder given, else standin-art beside the
// program. Absolute, since the game's search paths are joined to it. "" when there is none.
std::string findStandin(const std::string& given) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = given;
    if (folder.empty()) {
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return {};
        folder = self.parent_path() / "standin-art";
    }
    // canonical() fails on a path that does not exist, so a missing folder ends in "" just like
    // one without a png folder.
    fs::path absolute = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(absolute / "png", ec)) return {};
    return absolute.string();
}

// The sheet table the stand-in art was drawn with; null without one.
std::shared_ptr<const SheetTable> readSheets(const std::string& standin) {
    if (standin.empty()) return nullptr;
    std::ifstream in(standin + "/sheets.csv");
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto table = std::make_shared<SheetTable>();
    // parse() returns its error text, empty on success; after an error no part of the table is
    // used.
    if (std::string error = table->parse(text.str()); !error.empty()) {
        std::fprintf(stderr, "qvgame: %s/sheets.csv: %s\n", standin.c_str(), error.c_str());
        return nullptr;
    }
    return table;
}

} // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    eng::director().end();
    app_.reset();
    eng::SpriteFrameCache::getInstance().setMissWatcher(nullptr); // it reports to artReport_
    // The client may be the rough one, which holds a reference to *rough_, and that goes with this
    // host.
    eng::HttpClient::set(nullptr);
    eng::Audio::get().end();
}

bool DesktopHost::start() {
    auto& files = eng::FileUtils::getInstance();
    if (!options_.assets.empty()) {
        files.setResourceRoot(options_.assets);
    } else {
        // Without the app's art, the stand-in art gives the pictures the sizes the screens are
        // laid out for.
        standin_ = findStandin(options_.standin);
        if (!standin_.empty()) {
            files.setResourceRoot(standin_);
            auto keyed = std::make_shared<StandinScreens>(standin_);
            if (!keyed->empty())
                eng::AssetCatalog::getInstance().setFileChooser(
                    [keyed](std::string_view name) { return keyed->choose(name); });
        } else if (!options_.standin.empty())
            std::fprintf(stderr, "qvgame: no stand-in art in %s\n", options_.standin.c_str());
    }
    files.setWritablePath(options_.data.empty() ? defaultDataFolder() : options_.data);
    // Any picture still missing shows as a labelled box, and is reported; so is a sheet frame
    // asked for while no loaded sheet holds it.
    if (options_.usePlaceholderArt()) {
        eng::AssetCatalog::getInstance().setPlaceholderSize(eng::AssetCatalog::kDefaultPlaceholderSize);
        artReport_ = std::make_unique<ArtReport>();
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
        // The stand-in sheets stand for the app's: their frames never get a placeholder.
        if (std::shared_ptr<const SheetTable> sheets = readSheets(standin_))
            frames.setSheetNames([sheets](std::string_view name) { return !sheets->sheetOf(name).empty(); });
        frames.setMissWatcher(
            [report = artReport_.get()](std::string_view name) { report->missedFrame(name); });
    }

    // Starts at the real time; from here stepFrame() moves it by kFrame, so in a --fast run game
    // time can outrun the wall clock.
    clock_ = std::make_shared<eng::ManualClock>(static_cast<double>(std::time(nullptr)), localUtcOffset());
    eng::Clock::set(clock_);

    std::shared_ptr<eng::HttpClient> http = eng::makeCurlHttpClient();
    // Tracing goes inside the rough client, so it meets a reply as it arrives and not after its
    // hold.
    if (options_.trace) http = std::make_shared<TracingHttpClient>(http);
    if (options_.rough) {
        rough_ = std::make_unique<RoughSchedule>(*options_.rough);
        http = std::make_shared<RoughHttpClient>(http, *rough_);
    }
    eng::HttpClient::set(http);
    // Looks the client up in each frame, so one set later is the one that delivers.
    eng::director().addFrameStartHook([] { eng::HttpClient::get().deliver(); });

    auto java = std::make_shared<eng::RecordingJavaBridge>();
    java->setPrinter([this](std::string_view line) {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
        // The store's purchase sheet covers the app: it goes to the background until the answer.
        if (line.rfind("java: startPurchase", 0) == 0) {
            purchaseSheet_ = true;
            goBackground();
        }
    });
    eng::JavaBridge::set(java);

    window_ = makeSdlWindow(options_.headless, options_.scale, findFont(options_.assets));
    if (!window_ && !options_.headless) {
        std::fprintf(stderr, "qvgame: no window could be opened; try --headless\n");
        return false;
    }
    if (!options_.shots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.shots, ec);
        // Made only with a window, which is why stepFrame() and beforeInput() may use *window_
        // wherever shots_ is set.
        if (window_)
            shots_ = std::make_unique<ScreenShots>(options_.shots, options_.scale);
        else
            std::fprintf(stderr, "qvgame: this build cannot draw screenshots\n");
    }
    if (!options_.headless) {
        if (auto audio = eng::makeSdlAudio()) eng::Audio::set(audio);
    }

    if (!options_.server.empty()) QV::setBaseURL(options_.server);
    if (!options_.demo) {
        app_ = QVApp::create();
        return app_->applicationDidFinishLaunching();
    }
    eng::director().setFrameSize({640, 1136});
    eng::director().runWithScene(makeDemoScene());
    return true;
}

void DesktopHost::stepFrame() {
    // Taken before the work, so the sleep at the end fills only what is left: after 5 ms of work,
    // about 11.7 ms. A frame that overruns still moves the game clock by one kFrame.
    auto begin = std::chrono::steady_clock::now();
    // Lockstep: every request still out finishes before the frame that may deliver it. Rough mode
    // needs it too: a reply's hold then counts from a frame that does not depend on the machine.
    if (options_.fast || rough_) eng::HttpClient::get().waitForIdle(30);
    if (window_) {
        window_->pollEvents();
        if (window_->takeMinimised()) goBackground();
        if (window_->takeRestored()) goForeground();
    }
    eng::director().mainLoop(static_cast<float>(kFrame));
    clock_->advance(kFrame);
    if (artReport_) artReport_->scan(eng::test::SceneQuery::stage());
    if (shots_) shots_->afterFrame(*window_);
    if (window_ && !options_.headless) window_->present();
    ++frames_;
    if (!options_.fast) std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
}

// The away frames come on top of the wait's own: a trip of 5 at frame 10 of a 60-frame wait steps
// 10, then 5 away, then the other 50. A trip skipped because the app is away already is not made
// up later.
void DesktopHost::maybeTrip(const std::optional<RoughSchedule::Trip>& trip, int at) {
    // Not while the app is away already (the store's sheet, the script's own trip).
    if (!trip || trip->atFrame != at || background_) return;
    Trip t{frames_, 0};
    std::printf("rough: background for %d frames at frame %llu\n", trip->awayFrames,
                static_cast<unsigned long long>(frames_));
    std::fflush(stdout);
    goBackground();
    for (int i = 0; i < trip->awayFrames; ++i) stepFrame();
    t.backAt = frames_;
    goForeground();
    trips_.push_back(t);
}

void DesktopHost::wait(double seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 and 0.005 s gives none.
    int frames = static_cast<int>(seconds / kFrame + 0.5);
    std::optional<RoughSchedule::Trip> trip = rough_ ? rough_->tripFor(frames) : std::nullopt;
    for (int i = 0; i < frames; ++i) {
        maybeTrip(trip, i);
        stepFrame();
    }
}

bool DesktopHost::waitUntil(const std::function<bool()>& done, double maxSeconds, bool mayTrip) {
    int frames = static_cast<int>(maxSeconds / kFrame + 0.5);
    // Without mayTrip nothing is drawn from the schedule, so such a wait does not shift the trips
    // of later ones.
    std::optional<RoughSchedule::Trip> trip = rough_ && mayTrip ? rough_->tripFor(frames) : std::nullopt;
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        maybeTrip(trip, i);
        stepFrame();
    }
    // Looks once more, so a condition met by the last frame counts, and a wait of no frames still
    // tests it.
    return done();
}

bool DesktopHost::waitIdle(double maxSeconds, bool mayTrip) {
    int quiet = 0;
    return waitUntil(
        [&] {
            // Counts checks, one before each frame; a request still out sets it back to 0. With
            // none out from the start, the 41st check ends the wait, after 40 stepped frames. In
            // rough mode replies held back count as out.
            quiet = eng::HttpClient::get().inFlight() == 0 ? quiet + 1 : 0;
            return quiet > kIdleFrames;
        },
        maxSeconds, mayTrip);
}

void DesktopHost::beforeInput() {
    if (rough_) {
        // The result is not needed: the input goes ahead after kInputSettle at the latest. The
        // frame is noted after the wait, so it is the one the input falls in.
        waitIdle(kInputSettle, false);
        inputFrames_.push_back(frames_);
    }
    if (shots_) shots_->beforeInput(*window_);
}

void DesktopHost::goBackground() {
    if (background_) return;
    background_ = true;
    if (app_)
        app_->applicationDidEnterBackground();
    else
        eng::director().stopAnimation();
}

void DesktopHost::goForeground() {
    if (!background_) return;
    background_ = false;
    if (app_)
        app_->applicationWillEnterForeground();
    else
        eng::director().startAnimation();
}

bool DesktopHost::deliverJava(const std::string& name, const std::vector<std::string>& args) {
    // The game gets the answer while still in the background, and only then does the sheet close.
    // An unknown name leaves the sheet open.
    if (!eng::JavaNatives::deliver(name, args)) return false;
    const bool answer = name == QVNatives::kPurchaseSuccess || name == QVNatives::kPurchaseFailed ||
                        name == QVNatives::kPurchaseFailedWithMessage;
    // Without an open sheet an answer does not bring the app back, which may be away for another
    // reason.
    if (answer && purchaseSheet_) {
        purchaseSheet_ = false;
        goForeground();
    }
    return true;
}

int DesktopHost::runInteractive() {
    while (true) {
        // Without a window nothing ends this loop. stepFrame() polls too but ignores the result,
        // so closing is noticed here.
        if (window_ && !window_->pollEvents()) return 0;
        stepFrame();
    }
}
