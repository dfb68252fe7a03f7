// The libcurl client against a loopback server started by the test, the no-reply default, and the
// fake that screen tests answer by hand. Every socket here is on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "eng/FakeHttpClient.h"
#include "eng/HttpClient.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs the real HTTP client against small servers on the loopback address, and the default and
// fake clients with no network at all. A request works in two steps: it is finished first, on a
// worker or by a test's answer, and its callback runs later, inside deliver(), on the thread that
// calls it. The tests hold the clients to that split, counting a request as in flight until its
// callback has run. The loopback server answers from a table of routes and records what it saw
// under a lock. The client in use sits in a process-wide holder, so tests that set it put the
// default back.
double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A TCP socket bound to 127.0.0.1 on a free port; listening when backlog >= 0.
int loopbackSocket(int backlog, int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0, which asks the system for any free port; getsockname then tells
    // which one it gave.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (backlog >= 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        std::abort();
    *port = ntohs(a.sin_port);
    // The caller owns the descriptor and has to close it.
    return fd;
}

std::string loopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// A port nothing listens on: connecting is refused.
int closedPort() {
    // Binds only to learn a free port number, then lets it go at once.
    int port = 0;
    ::close(loopbackSocket(-1, &port));
    return port;
}

// A listener that never accepts, its queue already full: a connect to it hangs until its time-out.
class StalledListener {
  public:
    // Linux lets a queue with backlog 0 hold one finished connection. Once that place is taken and
    // nobody accepts, further connection attempts get no answer.
    StalledListener() {
        fd_ = loopbackSocket(0, &port_);
        for (int i = 0; i < 2; ++i) {
            // Non-blocking, because a blocking connect that finds the queue full would hang the
            // constructor itself.
            int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(port_));
            ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(s);
        }
        // Writable means connected. Waiting for it makes sure the queue is full before the test
        // makes its own attempt.
        pollfd p{fillers_.front(), POLLOUT, 0};
        ::poll(&p, 1, 1000); // the first filler takes the only place in the queue
    }
    // The fillers stay open until here, since they are what keeps the queue full.
    ~StalledListener() {
        for (int s : fillers_) ::close(s);
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// A minimal HTTP/1.1 server: one thread per connection, one request per connection.
class LoopbackServer {
  public:
    // Filled by position in the tests: status, body, location, delay. An empty location sends no
    // Location header.
    struct Route {
        int status = 200;
        std::string body;
        std::string location;
        int delayMs = 0; // before the reply
    };
    // What one request contained, with the header value as it was sent and the body exactly as
    // long as Content-Length says.
    struct Seen {
        std::string method, path, contentType, body;
    };

    // The socket listens before the thread starts, so a request made right after construction
    // waits in the queue instead of being refused.
    explicit LoopbackServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        fd_ = loopbackSocket(16, &port_);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters. The acceptor is joined first because it alone adds to connections_, so
    // the list is final when it is walked. The socket is closed last, when no thread polls it any
    // more.
    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : connections_) t.join();
        ::close(fd_);
    }
    std::string url(const std::string& path) const { return loopbackUrl(port_, path); }
    // Returns a copy made under the lock, so a test may look while requests are still being
    // served.
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The short wait lets the loop notice stop_ within about 10 ms; a blocking accept
            // could keep the destructor waiting for a connection that never comes.
            if (::poll(&p, 1, 10) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) connections_.emplace_back([this, c] { serve(c); });
        }
    }

    // Reads one request, records it, waits as the route says, replies and closes. It owns the
    // descriptor c on all its paths.
    void serve(int c) {
        // Two seconds without data end a read, so a silent client cannot hold this thread, and the
        // join in the destructor, for good.
        timeval tv{2, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string in;
        // Appends whatever has arrived; false means the client closed, an error came or the time
        // ran out.
        auto readMore = [&] {
            char buf[4096];
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) in.append(buf, static_cast<size_t>(n));
            return n > 0;
        };
        size_t headerEnd;
        // The headers may come in several pieces, so the whole buffer is searched again after each
        // one. A client that leaves before the blank line is not recorded.
        while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos)
            if (!readMore()) return (void)::close(c);

        Seen s;
        // For "POST /body HTTP/1.1" the spaces are at 4 and 10, which gives the method from 0 to 4
        // and the path as 10 - 4 - 1 = 5 characters from 5.
        size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
        s.method = in.substr(0, sp1);
        s.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t length = 0;
        // Starts after the request line. The last header ends at headerEnd itself, so the step of
        // 2 past it ends the loop.
        for (size_t at = in.find("\r\n") + 2; at < headerEnd;) {
            size_t end = in.find("\r\n", at);
            std::string line = in.substr(at, end - at);
            // Header names are case-insensitive, so a lower-case copy is used for matching while
            // the value is cut from the original text. The cast matters because tolower is
            // undefined for negative char values.
            for (char& ch : line) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            std::string value = in.substr(at + line.find(':') + 1, end - at - line.find(':') - 1);
            value.erase(0, value.find_first_not_of(' '));
            if (line.starts_with("content-length:")) length = std::stoul(value);
            if (line.starts_with("content-type:")) s.contentType = value;
            at = end + 2;
        }
        // Part of the body may have come along with the headers, so the total is counted from the
        // start of the buffer, with 4 for the blank line. If the client stops early, what came is
        // recorded.
        while (in.size() < headerEnd + 4 + length)
            if (!readMore()) break;
        s.body = in.substr(headerEnd + 4, length);
        {
            // Recorded before the delay and the reply: a test can wait until a request has arrived
            // while its answer is still held back, and a client that has its reply finds the
            // request already listed.
            std::lock_guard lock(mutex_);
            seen_.push_back(s);
        }

        auto it = routes_.find(s.path);
        // A path without a route gets a 404, so a mistyped path shows up as a status and not as a
        // hang.
        const Route r = it != routes_.end() ? it->second : Route{404, "no such route", "", 0};
        std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
        std::string out = "HTTP/1.1 " + std::to_string(r.status) +
                          " X\r\nContent-Length: " + std::to_string(r.body.size()) +
                          "\r\nConnection: close\r\n";
        if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
        out += "\r\n" + r.body;
        // send may take only part of the data, so it goes on from where it stopped. MSG_NOSIGNAL
        // turns a closed connection into an error return; the signal sent otherwise would end the
        // whole test program.
        for (size_t sent = 0; sent < out.size();) {
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break; // the client left
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }

    // Constant after construction, which is why the connection threads read it without the lock.
    const std::map<std::string, Route> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_; // acceptor thread only, until it is joined
    // Guards seen_, which connection threads write and the test reads. Mutable so that the const
    // seen() can lock it.
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// mkdtemp replaces the six X in place, so it needs the string's own buffer. The caller removes the
// folder.
std::string makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "eng-http-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// No value means the file cannot be opened, which the tests keep apart from an existing but empty
// file.
std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Already percent-encoded, so a client that encoded or decoded it once more would change what the
// server records.
const std::string kFormBody = "id=7&name=%E3%81%82+b";
// Binary, with a NUL, so that any text handling of the body shows.
const std::string kPayload("\x89PNG\r\n\x1a\n\0\x01payload", 18);

// Gives each test a new curl client and an empty folder. The helpers below send one request and
// check on the way that the callback waits for deliver().
class CurlHttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client_ = eng::makeCurlHttpClient();
        ASSERT_TRUE(client_);
        dir_ = makeTempDir();
    }
    void TearDown() override {
        // The client goes first, both here and in the holder, so that no transfer still writes
        // into the folder when it is removed.
        client_.reset();
        eng::HttpClient::set(nullptr);
        fs::remove_all(dir_);
    }

    // Posts and waits for the worker; the reply must not arrive before deliver().
    eng::HttpResponse postAndDeliver(const std::string& url, int connectTimeoutSeconds = 5) {
        std::optional<eng::HttpResponse> got;
        client_->post(url, kFormBody, connectTimeoutSeconds, [&](const eng::HttpResponse& r) { got = r; });
        EXPECT_TRUE(client_->waitForIdle(10));
        EXPECT_FALSE(got) << "delivered outside deliver()";
        // Finished but not delivered still counts as in flight.
        EXPECT_EQ(client_->inFlight(), 1u);
        client_->deliver();
        EXPECT_TRUE(got);
        EXPECT_EQ(client_->inFlight(), 0u);
        // Falls back to an empty response, so a callback that never came fails the checks instead
        // of throwing here.
        return got.value_or(eng::HttpResponse{});
    }

    // The result has three states: no value if the callback never ran, otherwise the success it
    // was given.
    std::optional<bool> downloadAndDeliver(const std::string& url, const fs::path& path) {
        std::optional<bool> got;
        client_->download(url, path.string(), [&](bool ok) {
            // The file is closed before the callback: its contents are final here.
            got = ok;
        });
        EXPECT_TRUE(client_->waitForIdle(10));
        EXPECT_FALSE(got) << "delivered outside deliver()";
        client_->deliver();
        return got;
    }

    std::shared_ptr<eng::HttpClient> client_;
    fs::path dir_;
};

TEST_F(CurlHttpClientTest, PostDeliversStatusAndBodyAsReceived) {
    LoopbackServer server({{"/body", {200, "result=0&coin=12", "", 0}},
                           {"/empty", {200, "", "", 0}},
                           {"/error", {500, "oops", "", 0}}});
    struct Case {
        const char* path;
        long status;
        const char* body;
        bool hasBody;
    };
    // A reply with status 500 is still a reply; received tells only whether one came, and hasBody
    // also needs at least one byte.
    const Case cases[] = {
        {"/body", 200, "result=0&coin=12", true},
        {"/empty", 200, "", false}, // received, but nothing to read
        {"/error", 500, "oops", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        eng::HttpResponse r = postAndDeliver(server.url(c.path));
        EXPECT_TRUE(r.received);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.hasBody(), c.hasBody);
    }
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (const auto& s : seen) {
        EXPECT_EQ(s.method, "POST");
        EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(s.body, kFormBody);
    }
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsNoReply) {
    eng::HttpResponse r = postAndDeliver(loopbackUrl(closedPort(), "/api"));
    EXPECT_FALSE(r.received);
    EXPECT_FALSE(r.hasBody());
    // Without a reply there is no HTTP status, and the field stays 0.
    EXPECT_EQ(r.status, 0);
}

TEST_F(CurlHttpClientTest, ConnectTimeoutIsNoReplyAfterAboutTheTimeSet) {
    StalledListener stalled;
    const auto t0 = Clock::now();
    std::optional<eng::HttpResponse> got;
    // The 1 is the connect time-out in seconds. The request can end in no other way, as the
    // listener never takes the connection.
    client_->post(loopbackUrl(stalled.port(), "/api"), kFormBody, 1,
                  [&](const eng::HttpResponse& r) { got = r; });
    ASSERT_TRUE(client_->waitForIdle(10));
    const double waited = secondsSince(t0);
    client_->deliver();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->received);
    // Wide limits around the one second: the lower one shows that the client really waited, the
    // upper one leaves time for a busy machine.
    EXPECT_GE(waited, 0.5);
    EXPECT_LE(waited, 5.0);
}

// Only a 200 leaves a file; anything else leaves none, even where an older file was.
TEST_F(CurlHttpClientTest, DownloadSucceedsOnlyAtStatus200) {
    // The first redirect ends at a 200 and the second at a 404, so success is judged by the last
    // status, not by the 302 on the way.
    LoopbackServer server({{"/file.png", {200, kPayload, "", 0}},
                           {"/missing.png", {404, "not here", "", 0}},
                           {"/moved.png", {302, "", "/file.png", 0}},
                           {"/moved-away.png", {302, "", "/missing.png", 0}}});
    struct Case {
        const char* path;
        bool ok;
    };
    const Case cases[] = {
        {"/file.png", true}, {"/missing.png", false}, {"/moved.png", true}, {"/moved-away.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path file = dir_ / "pic.png";
        // Longer than the 18-byte payload, so a file written over without being cut would keep a
        // tail of the old text.
        writeFile(file, "older and longer contents than the new payload");
        std::optional<bool> ok = downloadAndDeliver(server.url(c.path), file);
        ASSERT_TRUE(ok);
        EXPECT_EQ(*ok, c.ok);
        if (c.ok)
            EXPECT_EQ(readFile(file), kPayload);
        else
            EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(CurlHttpClientTest, DownloadToAPathThatCannotOpenFailsAtDeliver) {
    LoopbackServer server({{"/file.png", {200, kPayload, "", 0}}});
    const fs::path file = dir_ / "no-such-folder" / "pic.png";
    std::optional<bool> got;
    // The folder does not exist, so the file cannot be opened. The failure is already known here,
    // but the callback still has to wait for deliver().
    client_->download(server.url("/file.png"), file.string(), [&](bool ok) { got = ok; });
    EXPECT_FALSE(got);
    // No waitForIdle is needed before this: the request never went out, as the server's empty list
    // confirms.
    client_->deliver();
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_TRUE(server.seen().empty());
}

// Replies are delivered in the order they finish, each inside deliver() on the calling thread.
TEST_F(CurlHttpClientTest, RequestsInFlightArriveOutOfOrderOnlyInsideDeliver) {
    // Asked for as slow, fast, middle with delays of 400, 0 and 200 ms, so the order of finishing
    // differs from the order of asking.
    LoopbackServer server({{"/slow", {200, "slow", "", 400}},
                           {"/fast", {200, "fast", "", 0}},
                           {"/middle", {200, "middle", "", 200}}});
    const auto mainThread = std::this_thread::get_id();
    // A plain bool is enough, since callbacks are expected on this same thread; a call from a
    // worker would also fail the thread check.
    bool insideDeliver = false;
    std::vector<std::string> order;
    for (const char* path : {"/slow", "/fast", "/middle"}) {
        client_->post(server.url(path), kFormBody, 5, [&](const eng::HttpResponse& r) {
            EXPECT_TRUE(insideDeliver);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(r.body);
        });
    }
    // Holds even if the fast reply is already here, because nothing has been delivered yet.
    EXPECT_EQ(client_->inFlight(), 3u);
    const auto t0 = Clock::now();
    // Calls deliver() again and again, as a frame loop would, and gives up after five seconds so
    // that a lost reply fails the test instead of hanging it.
    while (order.size() < 3 && secondsSince(t0) < 5) {
        insideDeliver = true;
        client_->deliver();
        insideDeliver = false;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "middle", "slow"}));
    EXPECT_EQ(client_->inFlight(), 0u);
}

TEST_F(CurlHttpClientTest, DestroyingWithRequestsOutRunsNoCallbackAndLeavesNoFile) {
    LoopbackServer server({{"/quick", {200, "q", "", 0}}, {"/stall", {200, kPayload, "", 400}}});
    int calls = 0;
    client_->post(server.url("/quick"), kFormBody, 5, [&](const eng::HttpResponse&) { ++calls; });
    // This leaves one finished reply in the client, so the destructor has to drop a waiting
    // callback as well as break off two running transfers.
    ASSERT_TRUE(client_->waitForIdle(5)); // finished, never delivered
    client_->post(server.url("/stall"), kFormBody, 5, [&](const eng::HttpResponse&) { ++calls; });
    const fs::path file = dir_ / "pic.png";
    client_->download(server.url("/stall"), file.string(), [&](bool) { ++calls; });
    // The server lists a request before its delay, so three entries mean that both stalled
    // requests are being held back right now.
    const auto t0 = Clock::now();
    while (server.seen().size() < 3 && secondsSince(t0) < 5) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.seen().size(), 3u);

    const auto t1 = Clock::now();
    client_.reset();
    // Below the 400 ms of the stalled routes, so a destructor that waited for the replies would go
    // over it.
    EXPECT_LT(secondsSince(t1), 0.3) << "the destructor waited for the server";
    EXPECT_EQ(calls, 0);
    // The download had opened its file when it started, so an abandoned transfer has to remove it.
    EXPECT_FALSE(fs::exists(file));
}

// The holder may drop the client while its own deliver() runs.
TEST_F(CurlHttpClientTest, ACallbackMayReplaceTheClient) {
    const std::string url = loopbackUrl(closedPort(), "/api");
    int calls = 0;
    client_->post(url, kFormBody, 5, [&](const eng::HttpResponse&) {
        ++calls;
        // Drops the holder's reference while deliver() is still running on that very client.
        eng::HttpClient::set(nullptr);
    });
    client_->post(url, kFormBody, 5, [&](const eng::HttpResponse&) { ++calls; });
    ASSERT_TRUE(client_->waitForIdle(5));
    eng::HttpClient::set(client_);
    // A plain reference that keeps nothing alive. After the reset below the holder is the only
    // owner the test leaves, so the first callback gives up the last outside reference.
    eng::HttpClient& held = eng::HttpClient::get();
    client_.reset();
    held.deliver();
    // The second callback has to run too, so deliver() must keep alive everything it needs until
    // its list is done.
    EXPECT_EQ(calls, 2);
}

TEST(HttpClientDefaultTest, AnswersEveryRequestWithNoReplyAtTheNextDeliver) {
    // Setting null puts the default client in place, so get() has a client to return afterwards.
    eng::HttpClient::set(nullptr);
    eng::HttpClient& http = eng::HttpClient::get();
    const std::string dir = makeTempDir();
    const fs::path file = fs::path(dir) / "keep.png";
    // The default client must not touch the target of a download, unlike the fake one, which
    // empties it at once.
    writeFile(file, "kept");

    std::optional<eng::HttpResponse> reply;
    std::optional<bool> downloaded;
    // No connection is made to this address; the reply below is "not received" by rule.
    http.post("http://127.0.0.1:9/api", kFormBody, 5, [&](const eng::HttpResponse& r) { reply = r; });
    http.download("http://127.0.0.1:9/pic.png", file.string(), [&](bool ok) { downloaded = ok; });
    EXPECT_FALSE(reply);
    EXPECT_EQ(http.inFlight(), 2u);
    http.deliver();
    ASSERT_TRUE(reply && downloaded);
    EXPECT_FALSE(reply->received);
    EXPECT_FALSE(*downloaded);
    EXPECT_EQ(readFile(file), "kept");
    fs::remove_all(dir);

    auto fake = std::make_shared<eng::FakeHttpClient>();
    eng::HttpClient::set(fake);
    // Addresses are compared to show that the holder hands out the very object it was given, and
    // no longer does after the reset.
    EXPECT_EQ(&eng::HttpClient::get(), fake.get());
    eng::HttpClient::set(nullptr);
    EXPECT_NE(&eng::HttpClient::get(), fake.get());
}

TEST(FakeHttpClientTest, RecordsRequestsAndAnswersInAnyOrderAtDeliver) {
    eng::FakeHttpClient fake;
    std::vector<std::pair<char, eng::HttpResponse>> got;
    // Makes a callback labelled with a letter. The letter is copied, as the parameter is gone once
    // this returns, while the list is shared by reference.
    auto recorder = [&](char name) {
        return [&got, name](const eng::HttpResponse& r) { got.push_back({name, r}); };
    };
    const uint64_t a = fake.post("https://example.test/api/login", "id=1", 10, recorder('a'));
    const uint64_t b = fake.post("https://example.test/api/shop/list", "", 5, recorder('b'));
    const uint64_t c = fake.post("https://example.test/api/gacha", "n=10", 5, recorder('c'));
    const uint64_t d = fake.post("https://example.test/api/news", "", 5, recorder('d'));

    ASSERT_EQ(fake.requests().size(), 4u);
    EXPECT_EQ(fake.requests()[0].url, "https://example.test/api/login");
    EXPECT_EQ(fake.requests()[0].body, "id=1");
    EXPECT_EQ(fake.requests()[0].connectTimeoutSeconds, 10);
    EXPECT_EQ(fake.requests()[0].kind, eng::FakeHttpClient::Kind::Post);
    EXPECT_EQ(fake.lastRequest().id, d);
    // Looks among the unanswered requests for one whose URL contains the given part, and gives
    // null if there is none.
    ASSERT_NE(fake.findPending("/shop/list"), nullptr);
    EXPECT_EQ(fake.findPending("/shop/list")->id, b);
    EXPECT_EQ(fake.findPending("/nowhere"), nullptr);

    // Answered as c, a, b, d, which is the order the callbacks must follow; the order of asking
    // plays no part.
    EXPECT_TRUE(fake.answerGarbage(c));
    EXPECT_TRUE(fake.answer(a, "result=0"));
    EXPECT_TRUE(fake.answerNoBody(b));
    EXPECT_TRUE(fake.answer(d, ""));
    EXPECT_TRUE(got.empty()) << "answered outside deliver()";
    // Pending means not answered yet, in flight means not delivered yet. Between an answer and
    // deliver() a request is only in flight.
    EXPECT_TRUE(fake.pending().empty());
    EXPECT_EQ(fake.inFlight(), 4u);
    // A request takes one answer. The refused second one leaves the first in place, as the body
    // checked below shows.
    EXPECT_FALSE(fake.answer(a, "twice"));
    EXPECT_FALSE(fake.answer(12345, "unknown"));

    fake.deliver();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, 'c');
    EXPECT_TRUE(got[0].second.hasBody());
    // The garbage counts as a received body and contains a NUL byte, which shows up code that
    // treats replies as C strings.
    EXPECT_NE(got[0].second.body.find('\0'), std::string::npos);
    EXPECT_EQ(got[1].first, 'a');
    EXPECT_EQ(got[1].second.status, 200);
    EXPECT_EQ(got[1].second.body, "result=0");
    EXPECT_EQ(got[2].first, 'b');
    // No body at all stands for a lost connection, so received is false. The empty answer to d is
    // a real reply that has nothing in it.
    EXPECT_FALSE(got[2].second.received);
    EXPECT_EQ(got[3].first, 'd');
    EXPECT_TRUE(got[3].second.received);
    EXPECT_FALSE(got[3].second.hasBody());
    EXPECT_EQ(fake.inFlight(), 0u);
    EXPECT_FALSE(fake.answer(a, "after delivery"));
}

TEST(FakeHttpClientTest, DownloadTruncatesAtOnceThenWritesOrRemovesTheFile) {
    eng::FakeHttpClient fake;
    const fs::path dir = makeTempDir();
    const fs::path good = dir / "good.png", bad = dir / "bad.png";
    writeFile(good, "old");
    writeFile(bad, "old");
    std::vector<std::pair<std::string, bool>> got;
    const uint64_t g = fake.download("https://example.test/good.png", good.string(), [&](bool ok) {
        got.push_back({"good", ok});
        // Read inside the callback, so the file must be written and closed before the callback
        // runs.
        EXPECT_EQ(readFile(good), kPayload);
    });
    const uint64_t b = fake.download("https://example.test/bad.png", bad.string(), [&](bool ok) {
        got.push_back({"bad", ok});
    });
    // The folder "none" does not exist. This request fails on the spot and needs no answer, so
    // only two of the three are pending below.
    fake.download("https://example.test/x.png", (dir / "none" / "x.png").string(), [&](bool ok) {
        got.push_back({"unopenable", ok});
    });
    // Emptied by the request alone, before any answer.
    EXPECT_EQ(readFile(good), "");
    EXPECT_EQ(fake.lastRequest().path, (dir / "none" / "x.png").string());
    EXPECT_EQ(fake.pending().size(), 2u);
    // An answer meant for a post is refused for a download, and the request stays pending, as its
    // proper answer is taken below.
    EXPECT_FALSE(fake.answer(g, "a post's answer"));

    EXPECT_TRUE(fake.answerDownload(b, "ignored", false));
    EXPECT_TRUE(fake.answerDownload(g, kPayload));
    fake.deliver();
    // The unopenable one comes first because it was settled when it was asked for; the others
    // follow in the order they were answered.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{
                       {"unopenable", false}, {"bad", false}, {"good", true}}));
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_FALSE(fs::exists(dir / "none"));
    fs::remove_all(dir);
}

// A reply handler that posts again gets its answer at a later frame, never within the same deliver().
TEST(FakeHttpClientTest, AutoResponderAnswersNewRequestsByTheNextDeliver) {
    eng::FakeHttpClient fake;
    const fs::path dir = makeTempDir();
    // Called with a URL and a body. A value answers the request, and no value leaves it pending
    // for the test to answer by hand.
    fake.setAutoResponder(
        [](const std::string& url, const std::string& body) -> std::optional<eng::HttpResponse> {
            if (url.ends_with("/ping")) return eng::HttpResponse{true, 200, "pong:" + body};
            if (url.ends_with("/pic.png")) return eng::HttpResponse{true, 200, kPayload};
            return std::nullopt;
        });
    std::vector<std::string> got;
    fake.post("https://example.test/ping", "1", 5, [&](const eng::HttpResponse& r) {
        got.push_back(r.body);
        // Posted from inside a callback while deliver() is running, so it has to be kept for the
        // next call. Otherwise a handler that always asks again would hold one frame forever.
        fake.post("https://example.test/ping", "2", 5,
                  [&](const eng::HttpResponse& r2) { got.push_back(r2.body); });
    });
    fake.post("https://example.test/other", "", 5, [&](const eng::HttpResponse&) { got.push_back("other"); });
    fake.download("https://example.test/pic.png", (dir / "pic.png").string(),
                  [&](bool ok) { got.push_back(ok ? "pic" : "no pic"); });

    fake.deliver();
    // The nested ping has been asked by now but is not delivered, and "/other" got no answer from
    // the responder.
    EXPECT_EQ(got, (std::vector<std::string>{"pong:1", "pic"}));
    EXPECT_EQ(readFile(dir / "pic.png"), kPayload);
    fake.deliver();
    // The second deliver() brings only the nested reply; what was delivered before is not
    // repeated.
    EXPECT_EQ(got, (std::vector<std::string>{"pong:1", "pic", "pong:2"}));
    ASSERT_NE(fake.findPending("/other"), nullptr);
    EXPECT_EQ(fake.pending().size(), 1u);
    fs::remove_all(dir);
}

} // namespace
