// The host's rough mode: seeded, repeatable moments; replies held the frames drawn for them;
// trips to the background only inside a script's waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DesktopHost.h"
#include "RoughHttpClient.h"
#include "RoughSchedule.h"
#include "ScriptRunner.h"

namespace {

// Finishes each request at once; deliver() runs what finished, as the lockstep host sees it.
class InstantHttpClient : public eng::HttpClient {
  public:
    uint64_t post(const std::string&, const std::string& body, int, ResponseFn done) override {
        // The reply is queued, not called here, so no caller sees its callback run inside post().
        // It echoes the request's body, which lets a test tell which request a reply belongs to.
        finished_.push_back([done = std::move(done), body] { done({true, 200, body}); });
        return ++ids_;
    }
    uint64_t download(const std::string&, const std::string&, DownloadFn done) override {
        finished_.push_back([done = std::move(done)] { done(true); });
        return ++ids_;
    }
    void deliver() override {
        std::vector<std::function<void()>> run;
        // Swapped out first because a callback may post again: that pushes into finished_, which
        // would upset a loop over it, and the new reply waits for the next deliver().
        run.swap(finished_);
        for (auto& f : run) f();
    }
    size_t inFlight() const override { return finished_.size(); }
    bool waitForIdle(double) override { return true; }

  private:
    std::vector<std::function<void()>> finished_;
    uint64_t ids_ = 0;
};

struct Draws {
    std::vector<int> holds;
    std::vector<std::optional<RoughSchedule::Trip>> trips;
};

Draws draw(uint64_t seed, int n) {
    RoughSchedule s(seed);
    Draws d;
    for (int i = 0; i < n; ++i) {
        d.holds.push_back(s.holdFrames());
        d.trips.push_back(s.tripFor(60));
    }
    return d;
}

// Walks a's length, so b must be at least as long. Presence is compared first; after that a trip
// in a means one in b, and both can be dereferenced.
bool sameTrips(const Draws& a, const Draws& b) {
    for (size_t i = 0; i < a.trips.size(); ++i) {
        if (a.trips[i].has_value() != b.trips[i].has_value()) return false;
        if (a.trips[i] &&
            (a.trips[i]->atFrame != b.trips[i]->atFrame || a.trips[i]->awayFrames != b.trips[i]->awayFrames))
            return false;
    }
    return true;
}

} // namespace

TEST(RoughSchedule, SameSeedSameMomentsOtherSeedOthersAllInBounds) {
    Draws a = draw(7, 200), again = draw(7, 200), other = draw(8, 200);
    EXPECT_EQ(a.holds, again.holds);
    EXPECT_TRUE(sameTrips(a, again));
    EXPECT_NE(a.holds, other.holds);
    EXPECT_FALSE(sameTrips(a, other));

    // The set is sorted: its first and last elements are the least and greatest hold of 200 draws,
    // and both ends of the range must really turn up.
    std::set<int> seen(a.holds.begin(), a.holds.end());
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), RoughSchedule::kMaxHoldFrames);
    EXPECT_GT(seen.size(), 20u); // spread over the range, not a few values
    int taken = 0;
    for (const auto& t : a.trips) {
        if (!t) continue;
        ++taken;
        EXPECT_GE(t->atFrame, 1);
        EXPECT_LE(t->atFrame, 59);
        EXPECT_GE(t->awayFrames, 1);
        EXPECT_LE(t->awayFrames, RoughSchedule::kMaxAwayFrames);
    }
    EXPECT_GT(taken, 20);
    EXPECT_LT(taken, 180);
}

TEST(RoughSchedule, AShortWaitHasNoTripAndKeepsTheLaterOnes) {
    RoughSchedule s(3), same(3);
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(s.tripFor(1)) << "a one-frame wait leaves no frame inside it";
        auto t = s.tripFor(60);
        // Thrown away: it stands against the one-frame draw of s. The next trips agree only if a
        // wait too short for a trip uses up as much of the seeded sequence as a long one, so
        // shortening one wait does not shift the trips after it.
        same.tripFor(60);
        auto u = same.tripFor(60);
        EXPECT_EQ(t.has_value(), u.has_value());
        if (t && u) {
            EXPECT_EQ(t->atFrame, u->atFrame);
        }
    }
}

TEST(RoughHttpClient, EachReplyComesInTheFrameItsHoldNames) {
    // Two schedules with one seed: the client draws from the first, the test from the second, in
    // the order the requests go out, to foretell each hold.
    RoughSchedule schedule(42), expected(42);
    auto rough = std::make_shared<RoughHttpClient>(std::make_shared<InstantHttpClient>(), schedule);
    std::vector<uint64_t> arrived(40, 0), due(40, 0);
    bool downloaded = false;
    uint64_t downloadDue = 0;
    // Two requests a frame for 20 frames, then frames until all are in.
    for (int frame = 1; frame <= 80; ++frame) {
        rough->deliver();
        ASSERT_EQ(rough->frame(), static_cast<uint64_t>(frame));
        if (frame <= 20)
            for (int k = 0; k < 2; ++k) {
                const int i = (frame - 1) * 2 + k;
                // A request sent in frame f, after its deliver(), is answered at the earliest in f
                // + 1, and the hold is added to that: sent in frame 3 with a hold of 4, it is due
                // in frame 8.
                due[i] = frame + 1 + expected.holdFrames();
                rough->post("u", std::to_string(i), 5, [&, i](const eng::HttpResponse& r) {
                    EXPECT_EQ(r.body, std::to_string(i));
                    arrived[i] = rough->frame();
                });
            }
        if (frame == 21) {
            downloadDue = frame + 1 + expected.holdFrames();
            rough->download("u", "p", [&](bool ok) { downloaded = ok && rough->frame() == downloadDue; });
        }
    }
    // A reply that never came leaves 0, while the least due frame is 2, so a lost one shows here
    // too.
    EXPECT_EQ(arrived, due);
    EXPECT_TRUE(downloaded);
    EXPECT_EQ(rough->inFlight(), 0u);
}

TEST(RoughHttpClient, AHeldReplyCountsAsOutAndAReplyMayPostAgain) {
    RoughSchedule schedule(5);
    auto rough = std::make_shared<RoughHttpClient>(std::make_shared<InstantHttpClient>(), schedule);
    int replies = 0;
    // Refers to itself by reference, so it must outlive the replies still out. The first post and
    // the four made from replies 1 to 4 give five in all.
    std::function<void(const eng::HttpResponse&)> again = [&](const eng::HttpResponse&) {
        if (++replies < 5) rough->post("u", "b", 5, again);
    };
    rough->post("u", "b", 5, again);
    int frames = 0;
    // Works only if a held reply still counts in inFlight(); otherwise the loop would end before
    // it came. The bound of 500 stops a lost reply from hanging the test.
    while (rough->inFlight() > 0 && frames < 500) {
        rough->deliver();
        ++frames;
    }
    EXPECT_EQ(replies, 5);
    EXPECT_GE(frames, 5);
}

namespace {

struct HostRun {
    std::vector<DesktopHost::Trip> trips;
    std::vector<uint64_t> inputs;
    int rc;
};

HostRun runDemo(uint64_t seed) {
    HostOptions o;
    o.headless = o.fast = o.demo = true;
    o.rough = seed;
    o.data = QV_ROUGH_WORK;
    DesktopHost host(o);
    EXPECT_TRUE(host.start());
    // Taps between waits of every length around a trip's.
    std::vector<std::string> script;
    for (int i = 1; i <= 30; ++i) {
        // Every seventh wait is 0.02 s, little more than one frame; the others run from 0.1 to 0.5
        // s: i = 4 gives 0.5, i = 5 gives 0.1.
        script.push_back("wait " + std::to_string(i % 7 == 0 ? 0.02 : 0.1 * (i % 5 + 1)));
        script.push_back("tap-text tap me");
        script.push_back("expect-text tapped " + std::to_string(i));
    }
    ScriptRunner runner(host);
    HostRun r{{}, {}, runner.runLines(script)};
    r.trips = host.trips();
    r.inputs = host.inputFrames();
    return r;
}

} // namespace

TEST(RoughHost, TripsRepeatForASeedAndFallOnlyInsideWaits) {
    HostRun a = runDemo(11);
    ASSERT_EQ(a.rc, 0) << "every tap reached the scene";
    ASSERT_FALSE(a.trips.empty());
    ASSERT_EQ(a.inputs.size(), 30u);
    // A tap is down for one frame and up for the next: no trip may leave or be away from the frame
    // before the touch to the frame right after the release.
    for (uint64_t input : a.inputs)
        for (const auto& t : a.trips) {
            // Two spans that must not touch: the trip's, and input to input + 2. For a tap at 100,
            // trips 90-99 and 103-110 pass, while 90-100 and 102-110 fail.
            EXPECT_FALSE(t.leftAt <= input + 2 && t.backAt >= input)
                << "trip " << t.leftAt << "-" << t.backAt << " meets the tap at " << input;
            EXPECT_GT(t.backAt, t.leftAt);
        }

    HostRun b = runDemo(11);
    ASSERT_EQ(b.trips.size(), a.trips.size());
    for (size_t i = 0; i < a.trips.size(); ++i) {
        EXPECT_EQ(b.trips[i].leftAt, a.trips[i].leftAt);
        EXPECT_EQ(b.trips[i].backAt, a.trips[i].backAt);
    }
    EXPECT_EQ(b.inputs, a.inputs);
}

TEST(RoughHost, InputWaitsUntilNoRequestIsOut) {
    HostOptions o;
    o.headless = o.fast = o.demo = true;
    o.rough = 9;
    o.data = QV_ROUGH_WORK;
    DesktopHost host(o);
    ASSERT_TRUE(host.start());
    // Nothing listens on port 1: the reply is "no reply", held like any other.
    uint64_t answeredAt = 0;
    // The latest of the four replies sets the mark, as the tap has to wait for all of them.
    for (int i = 0; i < 4; ++i)
        eng::HttpClient::get().post("http://127.0.0.1:1/x", "", 1, [&](const eng::HttpResponse& r) {
            EXPECT_FALSE(r.received);
            answeredAt = std::max(answeredAt, host.framesStepped());
        });
    ScriptRunner runner(host);
    ASSERT_EQ(runner.runLines({"tap-text tap me", "expect-text tapped 1"}), 0);
    ASSERT_EQ(host.inputFrames().size(), 1u);
    ASSERT_GT(answeredAt, 0u);
    EXPECT_GE(host.inputFrames()[0], answeredAt + DesktopHost::kIdleFrames);
}

TEST(RoughHost, AWaitForATextThatNeverComesFailsAtItsBound) {
    HostOptions o;
    o.headless = o.fast = o.demo = true;
    o.rough = 3;
    o.data = QV_ROUGH_WORK;
    DesktopHost host(o);
    ASSERT_TRUE(host.start());
    ScriptRunner runner(host);
    EXPECT_EQ(runner.runLines({"wait-until-text tapped"}), 1);
    EXPECT_GE(host.framesStepped(), 600u); // ten seconds of game time, trips besides
    // The same runner and host go on after a failed script; here the text does come, because the
    // tap makes it.
    EXPECT_EQ(runner.runLines({"tap-text tap me", "wait-until-text tapped 1", "wait-idle"}), 0);
}
