/*
 * Simulates an HTTP client without any network: requests are logged and held open until an answer
 * is queued, and callbacks run only in deliver(). Both request methods go through record(), which
 * assigns the id, while the responder and the answer methods go through queue(), which takes one
 * answer per request. The log keeps answered requests too, so finding the pending ones means
 * checking the open table as well.
 */
#include "eng/FakeHttpClient.h"

#include <cstdio>
#include <utility>

namespace eng {

namespace {

bool writeWhole(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and a failed close counts because buffered
    // bytes may reach the disk only then.
    return std::fclose(f) == 0 && wrote;
}

} // namespace

uint64_t FakeHttpClient::post(const std::string& url, const std::string& body, int connectTimeoutSeconds,
                              ResponseFn done) {
    Request r{0, Kind::Post, url, body, connectTimeoutSeconds, {}};
    return record(std::move(r), Open{Kind::Post, {}, std::move(done), nullptr});
}

uint64_t FakeHttpClient::download(const std::string& url, const std::string& path, DownloadFn done) {
    Open open{Kind::Download, path, nullptr, std::move(done)};
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fclose(f);
    } else {
        // As the real client: a failure at the next deliver(), and the path is left alone.
        open.path.clear();
        // Marked answered before record(), so neither the responder nor a later answerDownload()
        // can add a second answer to the failure queued below.
        open.answered = true;
    }
    const bool opened = f != nullptr;
    const uint64_t id = record(Request{0, Kind::Download, url, {}, 0, path}, std::move(open));
    if (!opened) answers_.push_back({id, HttpResponse{}});
    return id;
}

uint64_t FakeHttpClient::record(Request r, Open open) {
    r.id = ++lastId_;
    const bool answered = open.answered;
    // The entry must be in the table before the responder is asked, because queue() looks the id
    // up there.
    open_.emplace(r.id, std::move(open));
    requests_.push_back(std::move(r));
    const Request& req = requests_.back();
    if (responder_ && !answered) {
        if (std::optional<HttpResponse> reply = responder_(req.url, req.body))
            queue(req.id, req.kind, std::move(*reply));
    }
    return lastId_;
}

void FakeHttpClient::deliver() {
    auto keepAlive = weak_from_this().lock(); // a callback may replace this client
    std::vector<Answer> due;
    // Answers queued by a callback land in the emptied list and wait for the next deliver().
    due.swap(answers_);
    for (Answer& a : due) {
        auto it = open_.find(a.id);
        if (it == open_.end()) continue;
        Open o = std::move(it->second);
        open_.erase(it);
        if (o.kind == Kind::Post) {
            if (o.response) o.response(a.reply);
            continue;
        }
        bool ok = a.reply.received && a.reply.status == 200;
        // An empty path marks a download whose file could not be opened, so nothing is written or
        // removed for it.
        if (!o.path.empty()) {
            if (ok) ok = writeWhole(o.path, a.reply.body);
            if (!ok) std::remove(o.path.c_str());
        }
        if (o.download) o.download(ok);
    }
}

std::vector<FakeHttpClient::Request> FakeHttpClient::pending() const {
    std::vector<Request> out;
    for (const Request& r : requests_) {
        auto it = open_.find(r.id);
        if (it != open_.end() && !it->second.answered) out.push_back(r);
    }
    return out;
}

const FakeHttpClient::Request& FakeHttpClient::lastRequest() const {
    static const Request kNone;
    return requests_.empty() ? kNone : requests_.back();
}

const FakeHttpClient::Request* FakeHttpClient::findPending(std::string_view urlSuffix) const {
    for (const Request& r : requests_) {
        auto it = open_.find(r.id);
        if (it != open_.end() && !it->second.answered && r.url.ends_with(urlSuffix)) return &r;
    }
    return nullptr;
}

// Returns false and changes nothing for an unknown or delivered id, one already answered, or an
// answer of the wrong kind.
bool FakeHttpClient::queue(uint64_t id, Kind kind, HttpResponse reply) {
    auto it = open_.find(id);
    if (it == open_.end() || it->second.answered || it->second.kind != kind) return false;
    it->second.answered = true;
    answers_.push_back({id, std::move(reply)});
    return true;
}

bool FakeHttpClient::answer(uint64_t id, std::string body, long status) {
    return queue(id, Kind::Post, HttpResponse{true, status, std::move(body)});
}

bool FakeHttpClient::answerNoBody(uint64_t id) {
    return queue(id, Kind::Post, HttpResponse{});
}

bool FakeHttpClient::answerGarbage(uint64_t id) {
    // The text has a NUL inside, so its length is taken from the array, less the terminator.
    static constexpr char kGarbage[] = "\xff\xfe<ht\0ml>{\"res\x80ult\":";
    return answer(id, std::string(kGarbage, sizeof kGarbage - 1));
}

bool FakeHttpClient::answerDownload(uint64_t id, std::string bytes, bool ok) {
    return queue(id, Kind::Download, HttpResponse{ok, ok ? 200L : 404L, std::move(bytes)});
}

} // namespace eng
