// Asynchronous HTTP. Requests run off the main thread; their results are queued and delivered
// by deliver(), which the frame loop calls at the start of each frame on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct HttpResponse {
    bool received = false; // false: no reply at all (refused, time-out, network error)
    long status = 0;
    std::string body;
    // True when a reply arrived with a non-empty body.
    bool hasBody() const { return received && !body.empty(); }
};

class HttpClient {
  public:
    using ResponseFn = std::function<void(const HttpResponse&)>;
    using DownloadFn = std::function<void(bool ok)>;
    virtual ~HttpClient() = default;

    // Until a backend is set (or after set(nullptr)), every request is answered with no reply
    // (a failed download) at the next deliver(), so no caller waits forever.
    static HttpClient& get();
    static void set(std::shared_ptr<HttpClient> client);

    // POSTs `body` as application/x-www-form-urlencoded. connectTimeout in seconds; reads
    // time out after 60 s without data. Returns a request id.
    virtual uint64_t post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                          ResponseFn done) = 0;
    // Downloads into `path` (created or truncated), following redirects. Success only at status 200;
    // the file is closed on the main thread before `done` runs, success or not. On failure the file
    // is removed: after done(false) nothing is left at `path` from this download.
    virtual uint64_t download(const std::string& url, const std::string& path, DownloadFn done) = 0;
    // Runs the callbacks of finished requests. Main thread only. A callback may post again (its
    // answer comes at a later deliver()) or replace the client.
    virtual void deliver() = 0;
    // Requests not yet delivered.
    virtual size_t inFlight() const = 0;
    // Blocks until every request in flight has finished (not delivered) or the time is up (seconds);
    // true when nothing is left running.
    virtual bool waitForIdle(double seconds) = 0;
};

// libcurl backend with one worker thread; null when libcurl cannot start. Destroying it drops the
// requests still out: their callbacks never run and their download files are removed.
std::shared_ptr<HttpClient> makeCurlHttpClient();

} // namespace eng
