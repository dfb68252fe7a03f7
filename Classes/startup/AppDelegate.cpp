/*
 * Reacts to the application's life cycle. The launch sets up the screen and search paths and then
 * runs the splash scene. Going to the background stores the time, and coming back uses it to
 * correct a running wait before scheduling the hub's follow-ups.
 */
#include "startup/AppDelegate.h"

#include <algorithm>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHub.h"
#include "core/QVNatives.h"
#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "hub/MainScene.h"
#include "hub/QVAwayCountdown.h"
#include "startup/SplashScene.h"

AppDelegate::AppDelegate() {
    QVNatives::registerAll();
}

void AppDelegate::applyDesignResolution() {
    eng::Director& director = eng::director();
    // The ratio is 1, so content is not rescaled.
    director.setContentScaleFactor(kDesignWidth / kDesignWidth);
    director.setDesignResolution({kDesignWidth, kDesignHeight});
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Android only: the tall layout always applies.
    QVDM::sharedDM()->isTall = true;
    applyDesignResolution();
    // Set before the splash is created, so that its pictures can be looked up in these folders.
    eng::FileUtils::getInstance().setSearchPaths({"png", "font"});
    eng::Director& director = eng::director();
    director.setAnimationInterval(1.0 / 60);
    eng::Ptr<eng::Scene> splash = SplashScene::scene();
    if (!splash) return false;
    director.runWithScene(splash.get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::director().stopAnimation();
    eng::Audio::get().pauseBackgroundMusic();
    // Read back on return to work out how long the game was away.
    QVDM::sharedDM()->backgroundTime = QV::getTime();
}

void AppDelegate::applicationWillEnterForeground() {
    QVDM* dm = QVDM::sharedDM();
    if (dm->isTall) applyDesignResolution();
    eng::director().startAnimation();
    eng::Audio::get().resumeBackgroundMusic();

    QVHub* hub = QVHub::running();
    // Outside the hub, returning just resumes the screen and the music.
    if (!hub) return;
    eng::Node* node = hub->hubNode();
    // On a changed day the hub is sent to its day-out handling and the countdown is left alone.
    if (!QV::checkDate()) {
        node->scheduleOnce(
            "dayOut", [hub](float) { hub->goDayOut(); }, kForegroundDelay);
    } else if (hub->getLayerID() == kWaitLayerId) {
        // With 100 seconds left, 30 away leaves 70. After 200 away the result would be -100, so it
        // is raised to 1 and the countdown still runs out by itself.
        int away = QV::getTime() - dm->backgroundTime;
        auto* wait = dynamic_cast<QVAwayCountdown*>(hub->getLayer());
        // A wait that has no answer from the server yet (below 0) keeps its marker.
        if (away > 0 && wait && wait->remainingSeconds() >= 0)
            wait->setRemainingSeconds(std::max(wait->remainingSeconds() - away, 1));
    }
    // This and the coin refresh are scheduled whichever branch was taken above.
    node->scheduleOnce(
        "eventEntry", [](float) { MainScene::postNotificationAll(); }, kForegroundDelay);
    node->scheduleOnce(
        "fetchCoin", [hub](float) { hub->fetchCoin(); }, kForegroundDelay);
}
