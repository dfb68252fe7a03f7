// The phone's moments that no script chooses, as rows every screen test can run:
//   - the hub is busy when the action runs (the foreground's coin refresh, the store's sheet);
//   - the request fails (no body, then an unreadable body);
//   - the popup closes while its request is out.
// Each row starts the screen afresh through its own functions, so one row serves a table of
// actions. Expectations read what is drawn (texts, pictures) and what the server was sent.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/QVHttp.h"
#include "core/QVHub.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/testing/Harness.h"

namespace momenttest {

// The OK (or Yes) of the dialog on top, once its opening has ended; false when none shows.
inline bool answerDialog(eng::test::Harness& h, const char* button = "sys.010.png") {
    h.advance(0.4f);
    bool tapped = h.tapPicture(button);
    h.advance(0.4f);
    return tapped;
}

// Requests posted so far to a URL ending in `path`.
inline size_t posts(eng::test::Harness& h, std::string_view path) {
    size_t n = 0;
    for (const eng::FakeHttpClient::Request& r : h.http().requests())
        if (r.url.ends_with(path)) ++n;
    return n;
}

// The newest pending request to `path`; 0 when none.
inline uint64_t pendingId(eng::test::Harness& h, std::string_view path) {
    uint64_t id = 0;
    for (const eng::FakeHttpClient::Request& r : h.http().pending())
        if (r.url.ends_with(path)) id = r.id;
    return id;
}

inline void setHubBusy(bool busy) {
    if (QVHub* hub = QVHub::current()) hub->setBusy(busy);
}
inline bool hubBusy() {
    QVHub* hub = QVHub::current();
    return hub && hub->isBusy();
}

// "The hub is busy when the action runs": the action is refused or waits, the screen keeps a
// live way out, and the same action sends its request once the flag is free.
struct BusyAction {
    std::string name;
    std::function<void()> ready;            // the screen on stage, ready for the action (a fresh start)
    std::function<void()> act;              // the player's tap, or what ends the presentation
    std::string path;                       // the request the action sends once the flag is free
    std::function<void()> wayOut = nullptr; // while refused: expectations on the drawn way out
    // For an action that sends nothing (a mode switch): what shows once it has worked; `path`
    // is then not read.
    std::function<bool()> done = nullptr;
};

inline void expectBusyThenWorks(eng::test::Harness& h, const BusyAction& row) {
    SCOPED_TRACE(row.name + ": the hub is busy when the action runs");
    row.ready();
    ASSERT_NE(QVHub::current(), nullptr) << "no hub";
    const size_t before = posts(h, row.path);
    auto worked = [&] { return row.done ? row.done() : posts(h, row.path) > before; };
    setHubBusy(true);
    row.act();
    h.stepFrames(3);
    EXPECT_FALSE(worked()) << "done while the hub was busy";
    for (const char* message : {QVHttp::kMsgConnection, QVHttp::kMsgSystem, QVHttp::kMsgMismatch})
        EXPECT_FALSE(h.hasText(message));
    if (row.wayOut) row.wayOut();
    setHubBusy(false);
    // An action that waits goes on by itself; one that was refused is tapped again.
    h.advance(1.0f);
    if (!worked()) {
        row.act();
        h.stepFrames(3);
    }
    EXPECT_TRUE(worked()) << "the same action does not work once the flag is free";
}

// "The request fails": no body and then an unreadable body each show the standard dialog, leave
// the hub's busy flag free and the screen live; the same action then sends again.
struct FailedRequest {
    std::string name;
    std::string path;
    std::function<void()> send; // from a fresh start, or again on the same screen: sends the request
    std::function<void()> live = nullptr; // after the dialog is answered: the screen's buttons are live
    const char* okButton = "sys.010.png";
};

inline void expectFailureRecovers(eng::test::Harness& h, const FailedRequest& row) {
    for (bool noBody : {true, false}) {
        SCOPED_TRACE(row.name + (noBody ? ": no body" : ": not JSON"));
        row.send();
        uint64_t id = pendingId(h, row.path);
        ASSERT_NE(id, 0u) << "no request to " << row.path;
        if (noBody)
            h.http().answerNoBody(id);
        else
            h.http().answer(id, "<html>");
        h.stepFrames(2);
        EXPECT_TRUE(h.hasText(noBody ? QVHttp::kMsgConnection : QVHttp::kMsgSystem));
        EXPECT_FALSE(hubBusy()) << "the busy flag stays set after a failed request";
        EXPECT_TRUE(answerDialog(h, row.okButton));
        if (row.live) row.live();
        const size_t before = posts(h, row.path);
        row.send();
        EXPECT_GT(posts(h, row.path), before) << "the same action does not send again";
        if (uint64_t again = pendingId(h, row.path))
            h.http().answerNoBody(again); // leave nothing pending for the next pass
        h.stepFrames(2);
        answerDialog(h, row.okButton);
    }
}

// "The popup closes while its request is out": the server's effect still reaches the player's
// data and the screens still on stage; the closed popup draws nothing and the reply frees no busy
// flag that another request holds by then.
struct ClosedPopup {
    std::string name;
    std::string path;
    std::string body;              // the reply that says the server did it
    std::function<void()> send;    // the popup open and its request sent (a fresh start)
    std::function<void()> close;   // the player closes the popup, or it is taken away
    std::function<void()> applied; // expectations on the data and the surviving screens
};

inline void expectAppliedAfterClose(eng::test::Harness& h, const ClosedPopup& row) {
    SCOPED_TRACE(row.name + ": the popup closes while its request is out");
    row.send();
    uint64_t id = pendingId(h, row.path);
    ASSERT_NE(id, 0u) << "no request to " << row.path;
    row.close();
    h.stepFrames(2);
    // A claim given back at the close lets another request take the flag meanwhile.
    const bool otherHolds = QVHub::current() && !hubBusy();
    if (otherHolds) setHubBusy(true);
    eng::Scene* before = eng::director().getRunningScene();
    h.http().answer(id, row.body);
    h.stepFrames(2);
    for (const char* message : {QVHttp::kMsgConnection, QVHttp::kMsgSystem, QVHttp::kMsgMismatch})
        EXPECT_FALSE(h.hasText(message));
    EXPECT_EQ(eng::director().getRunningScene(), before);
    if (otherHolds) {
        EXPECT_TRUE(hubBusy()) << "the late reply freed a flag another request holds";
        setHubBusy(false);
    } else {
        EXPECT_FALSE(hubBusy()) << "the reply did not give the busy flag back";
    }
    if (row.applied) row.applied();
}

} // namespace momenttest
