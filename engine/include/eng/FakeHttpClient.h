// An HTTP backend for tests: records every request and answers only when the test (or its
// auto-responder) says so. Answers reach their callbacks in deliver(), as real replies do, so a
// handler runs only during a frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/HttpClient.h"

namespace eng {

class FakeHttpClient : public HttpClient, public std::enable_shared_from_this<FakeHttpClient> {
  public:
    enum class Kind { Post, Download };
    struct Request {
        uint64_t id = 0;
        Kind kind = Kind::Post;
        std::string url;
        std::string body;              // posts only
        int connectTimeoutSeconds = 0; // posts only
        std::string path;              // downloads only
    };
    // Asked for each new request with its URL and body (empty for a download). Nothing leaves the
    // request pending. A download's answer succeeds when received with status 200; its body is the file.
    using AutoResponder =
        std::function<std::optional<HttpResponse>(const std::string& url, const std::string& body)>;

    uint64_t post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                  ResponseFn done) override;
    // Creates or truncates `path` at once, as the real client does.
    uint64_t download(const std::string& url, const std::string& path, DownloadFn done) override;
    void deliver() override;
    size_t inFlight() const override { return open_.size(); }
    // Nothing runs in the background.
    bool waitForIdle(double) override { return true; }

    // Every request so far, oldest first.
    const std::vector<Request>& requests() const { return requests_; }
    // Requests not yet answered, oldest first.
    std::vector<Request> pending() const;
    // The newest request; an empty one (id 0) when there is none. Valid until the next request.
    const Request& lastRequest() const;
    // The oldest unanswered request whose URL ends with `urlSuffix`; null when none.
    // Valid until the next request.
    const Request* findPending(std::string_view urlSuffix) const;

    // Each answers one pending request, in any order; its callback runs at the next deliver().
    // False when `id` is not pending or is a request of the other kind.
    bool answer(uint64_t id, std::string body, long status = 200);
    // No reply at all: refused, timed out or cut off.
    bool answerNoBody(uint64_t id);
    // A reply of bytes that are neither JSON nor text.
    bool answerGarbage(uint64_t id);
    // ok: `bytes` become the file, then done(true). Otherwise the file is removed, then done(false).
    bool answerDownload(uint64_t id, std::string bytes, bool ok = true);

    void setAutoResponder(AutoResponder responder) { responder_ = std::move(responder); }

  private:
    struct Open {
        Kind kind;
        std::string path;
        ResponseFn response;
        DownloadFn download;
        bool answered = false;
    };
    struct Answer {
        uint64_t id;
        HttpResponse reply;
    };
    uint64_t record(Request r, Open open);
    bool queue(uint64_t id, Kind kind, HttpResponse reply);

    std::vector<Request> requests_;
    std::unordered_map<uint64_t, Open> open_; // not yet delivered
    std::vector<Answer> answers_;             // in the order given
    AutoResponder responder_;
    uint64_t lastId_ = 0;
};

} // namespace eng
