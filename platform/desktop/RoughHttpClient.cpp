#include "RoughHttpClient.h"

#include <algorithm>

uint64_t RoughHttpClient::dueFrame() {
    // A reply can come at the earliest in the frame after its request.
    return frame_ + 1 + static_cast<uint64_t>(schedule_.holdFrames());
}

uint64_t RoughHttpClient::post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                               ResponseFn done) {
    const uint64_t due = dueFrame();
    return inner_->post(url, body, connectTimeoutSeconds,
                        [this, due, done = std::move(done)](const eng::HttpResponse& response) mutable {
                            held_.push_back({due, [done = std::move(done), response] { done(response); }});
                        });
}

uint64_t RoughHttpClient::download(const std::string& url, const std::string& path, DownloadFn done) {
    const uint64_t due = dueFrame();
    return inner_->download(url, path, [this, due, done = std::move(done)](bool ok) mutable {
        held_.push_back({due, [done = std::move(done), ok] { done(ok); }});
    });
}

void RoughHttpClient::deliver() {
    auto keepAlive = weak_from_this().lock(); // a callback may replace this client
    ++frame_;
    inner_->deliver(); // finished requests join the held ones
    due_.clear();
    // In order of arrival among those due; the rest keep theirs.
    auto rest =
        std::stable_partition(held_.begin(), held_.end(), [this](const Held& h) { return h.due > frame_; });
    std::move(rest, held_.end(), std::back_inserter(due_));
    held_.erase(rest, held_.end());
    // A callback may post again: its reply joins held_, never the list being run.
    std::vector<Held> running;
    running.swap(due_);
    for (Held& h : running) h.run();
    running.clear();
    if (due_.empty()) due_.swap(running);
}
