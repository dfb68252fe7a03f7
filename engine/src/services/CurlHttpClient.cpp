#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "eng/HttpClient.h"

namespace eng {

namespace {

// The read time-out is a stall limit: a transfer fails once fewer than kStallBytesPerSecond arrive
// on average over kReadTimeoutSeconds. A whole-transfer limit would instead cut off a large download
// that is slow but still moving.
constexpr long kReadTimeoutSeconds = 60;
constexpr long kStallBytesPerSecond = 1;
// Downloads are given no connect time-out by their callers.
constexpr long kDownloadConnectTimeoutSeconds = 30;
constexpr long kMaxRedirects = 10;
// Longest sleep of an idle worker; new work and stop requests wake it at once.
constexpr int kIdlePollMs = 1000;
// Only the web: a URL from server data must not read local files or reach other protocols.
constexpr const char* kProtocols = "http,https";

enum class Kind { Post, Download };

// One request. Created on the main thread, owned by the worker while it runs, handed back through
// the finished queue; the worker never runs a callback or touches the caller's objects.
struct Transfer {
    uint64_t id = 0;
    Kind kind = Kind::Post;
    std::string url;
    std::string body;
    long connectTimeoutSeconds = 0;
    std::string path;
    std::FILE* file = nullptr; // downloads: opened and closed on the main thread, written by the worker

    std::string reply;
    long status = 0;
    CURLcode result = CURLE_OK;
    bool writeFailed = false;

    CURL* easy = nullptr; // worker only
    curl_slist* headers = nullptr;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // Only a safety net (a callback that throws): every path closes the file before this.
    ~Transfer() {
        if (file) std::fclose(file);
    }
};

size_t appendReply(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    try {
        t->reply.append(data, n);
    } catch (...) { // no exception may cross libcurl
        return 0;
    }
    return n;
}

size_t writeFile(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return n; // an error page never reaches the file
    if (std::fwrite(data, 1, n, t->file) != n) {
        t->writeFailed = true;
        return 0;
    }
    return n;
}

// Closes a download's file and removes it; for downloads that failed or will never be delivered.
void discardFile(Transfer& t) {
    if (!t.file) return;
    std::fclose(t.file);
    t.file = nullptr;
    std::remove(t.path.c_str());
}

class CurlHttpClient final : public HttpClient, public std::enable_shared_from_this<CurlHttpClient> {
  public:
    explicit CurlHttpClient(CURLM* multi) : multi_(multi) {
        worker_ = std::thread([this] { run(); });
    }

    // Stops the worker with requests still out; no callback runs after this.
    ~CurlHttpClient() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        worker_.join();
        for (auto* list : {&incoming_, &active_, &finished_})
            for (auto& t : *list) discardFile(*t);
        curl_multi_cleanup(multi_);
    }

    uint64_t post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                  ResponseFn done) override {
        auto t = std::make_unique<Transfer>();
        t->id = ++lastId_;
        t->kind = Kind::Post;
        t->url = url;
        t->body = body;
        t->connectTimeoutSeconds = std::max(connectTimeoutSeconds, 0); // 0: libcurl's default
        callbacks_[t->id] = {std::move(done), nullptr};
        return submit(std::move(t));
    }

    uint64_t download(const std::string& url, const std::string& path, DownloadFn done) override {
        auto t = std::make_unique<Transfer>();
        t->id = ++lastId_;
        t->kind = Kind::Download;
        t->url = url;
        t->path = path;
        t->connectTimeoutSeconds = kDownloadConnectTimeoutSeconds;
        callbacks_[t->id] = {nullptr, std::move(done)};
        t->file = std::fopen(path.c_str(), "wb");
        if (!t->file) {
            // Reported at the next deliver(), like any other failure; the path was never ours to remove.
            const uint64_t id = t->id;
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(t));
            return id;
        }
        return submit(std::move(t));
    }

    void deliver() override {
        auto keepAlive = weak_from_this().lock(); // a callback may replace this client
        std::vector<std::unique_ptr<Transfer>> done;
        {
            std::lock_guard lock(mutex_);
            if (finished_.empty()) return;
            done.swap(finished_);
        }
        for (auto& t : done) {
            auto it = callbacks_.find(t->id);
            if (it == callbacks_.end()) continue;
            Callback cb = std::move(it->second);
            callbacks_.erase(it);
            if (t->kind == Kind::Post) {
                HttpResponse r;
                r.received = t->result == CURLE_OK;
                if (r.received) {
                    r.status = t->status;
                    r.body = std::move(t->reply);
                }
                if (cb.response) cb.response(r);
            } else {
                bool ok = t->file && t->result == CURLE_OK && t->status == 200 && !t->writeFailed;
                if (ok) {
                    ok = std::fclose(t->file) == 0; // a failed flush is a failed download
                    t->file = nullptr;
                    if (!ok) std::remove(t->path.c_str());
                } else {
                    discardFile(*t);
                }
                if (cb.download) cb.download(ok);
            }
        }
    }

    size_t inFlight() const override { return callbacks_.size(); }

    bool waitForIdle(double seconds) override {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)),
                              [this] { return busy_ == 0; });
    }

  private:
    struct Callback {
        ResponseFn response;
        DownloadFn download;
    };

    uint64_t submit(std::unique_ptr<Transfer> t) {
        const uint64_t id = t->id;
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(t));
            ++busy_;
        }
        curl_multi_wakeup(multi_);
        return id;
    }

    // --- worker thread ---

    void run() {
        std::vector<std::unique_ptr<Transfer>> fresh;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                fresh.swap(incoming_);
            }
            for (auto& t : fresh) start(std::move(t));
            fresh.clear();
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left))
                if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result);
            curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
        }
        for (auto& t : active_) release(*t);
    }

    void start(std::unique_ptr<Transfer> t) {
        CURL* e = curl_easy_init();
        if (!e) {
            t->result = CURLE_FAILED_INIT;
            complete(std::move(t));
            return;
        }
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, t->connectTimeoutSeconds);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kReadTimeoutSeconds);
        if (t->kind == Kind::Post) {
            t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
            // No "Expect: 100-continue" round trip before larger bodies.
            t->headers = curl_slist_append(t->headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendReply);
        } else {
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeFile);
        }
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            t->result = CURLE_FAILED_INIT;
            release(*t);
            complete(std::move(t));
            return;
        }
        active_.push_back(std::move(t));
    }

    void finish(CURL* easy, CURLcode result) {
        auto it =
            std::find_if(active_.begin(), active_.end(), [easy](const auto& t) { return t->easy == easy; });
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        active_.erase(it);
        t->result = result;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->status);
        release(*t);
        complete(std::move(t));
    }

    // Frees the libcurl side of a transfer (detaching it from the multi handle if attached).
    void release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    void complete(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(t));
        if (--busy_ == 0) idle_.notify_all();
    }

    CURLM* const multi_;
    uint64_t lastId_ = 0;                              // main thread
    std::unordered_map<uint64_t, Callback> callbacks_; // main thread
    std::vector<std::unique_ptr<Transfer>> active_;    // worker; the main thread after join

    std::mutex mutex_; // guards the members below
    std::condition_variable idle_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::unique_ptr<Transfer>> finished_;
    size_t busy_ = 0; // submitted, not yet finished
    bool stop_ = false;

    std::thread worker_;
};

} // namespace

std::shared_ptr<HttpClient> makeCurlHttpClient() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; // once per process
    if (!ready) return nullptr;
    CURLM* multi = curl_multi_init();
    if (!multi) return nullptr;
    return std::make_shared<CurlHttpClient>(multi);
}

} // namespace eng
