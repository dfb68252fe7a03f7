#include "eng/HttpClient.h"

#include <utility>
#include <vector>

namespace eng {

namespace {

// Stands in while no backend is set: each request fails with no reply at the next deliver().
// A download never touches its file.
class NoReplyHttpClient final : public HttpClient, public std::enable_shared_from_this<NoReplyHttpClient> {
  public:
    uint64_t post(const std::string&, const std::string&, int, ResponseFn done) override {
        queued_.push_back({++lastId_, std::move(done), nullptr});
        return lastId_;
    }

    uint64_t download(const std::string&, const std::string&, DownloadFn done) override {
        queued_.push_back({++lastId_, nullptr, std::move(done)});
        return lastId_;
    }

    void deliver() override {
        auto keepAlive = weak_from_this().lock(); // a callback may replace this client
        std::vector<Queued> due;
        due.swap(queued_);
        for (Queued& q : due) {
            if (q.response) q.response(HttpResponse{});
            if (q.download) q.download(false);
        }
    }

    size_t inFlight() const override { return queued_.size(); }
    bool waitForIdle(double) override { return true; }

  private:
    struct Queued {
        uint64_t id;
        ResponseFn response;
        DownloadFn download;
    };
    std::vector<Queued> queued_;
    uint64_t lastId_ = 0;
};

std::shared_ptr<HttpClient>& slot() {
    static std::shared_ptr<HttpClient> client;
    return client;
}

} // namespace

HttpClient& HttpClient::get() {
    auto& c = slot();
    if (!c) c = std::make_shared<NoReplyHttpClient>();
    return *c;
}

// nullptr restores the no-reply default.
void HttpClient::set(std::shared_ptr<HttpClient> client) {
    slot() = std::move(client);
}

} // namespace eng
