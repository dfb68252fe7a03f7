// The network of a phone for the host's rough mode: each reply, once the inner client has it, is
// held back a seeded number of frames of game time before its callback runs. Frames are counted
// by deliver(), which the frame loop calls once a frame, and not in the background, when no frame
// runs. A reply held 0 frames comes when the inner client alone would bring it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RoughSchedule.h"
#include "eng/HttpClient.h"

class RoughHttpClient : public eng::HttpClient, public std::enable_shared_from_this<RoughHttpClient> {
  public:
    RoughHttpClient(std::shared_ptr<eng::HttpClient> inner, RoughSchedule& schedule)
        : inner_(std::move(inner)), schedule_(schedule) {}
    uint64_t post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                  ResponseFn done) override;
    uint64_t download(const std::string& url, const std::string& path, DownloadFn done) override;
    void deliver() override;
    // Held replies are still out, as far as the game can tell.
    size_t inFlight() const override { return inner_->inFlight() + held_.size(); }
    bool waitForIdle(double seconds) override { return inner_->waitForIdle(seconds); }
    // deliver() calls so far: the frame a request is posted in is the count at the time.
    uint64_t frame() const { return frame_; }

  private:
    struct Held {
        uint64_t due; // the deliver() call whose count reaches it runs the callback
        std::function<void()> run;
    };
    // The frame a reply to a request posted now may run in.
    uint64_t dueFrame();
    std::shared_ptr<eng::HttpClient> inner_;
    RoughSchedule& schedule_;
    std::vector<Held> held_;
    std::vector<Held> due_; // kept between frames for its capacity
    uint64_t frame_ = 0;
};
