#include "DevServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Form.h"

namespace qvdev {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
// Neither JSON nor text: what a broken proxy might send.
constexpr char kGarbage[] = "\xff\xfe<ht\x01ml>{\"ret\x80\":";

bool isLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// A result code a test may force: capitals, digits and "_".
bool isResultCode(const std::string& ret) {
    return !ret.empty() && std::all_of(ret.begin(), ret.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void send(httplib::Response& res, const DevServer::Answer& a) {
    res.status = a.status;
    // With neither body nor type, only the status is set, so the empty fault replies carry no
    // content type.
    if (!a.body.empty() || !a.contentType.empty())
        res.set_content(a.body, a.contentType.empty() ? "text/plain" : a.contentType.c_str());
}

} // namespace

// fixtures_ and state_ are built from options_, the member, because the parameter has been moved
// from by then. This works only while options_ is declared before them in the class.
DevServer::DevServer(ServerOptions options)
    : options_(std::move(options)), fixtures_(options_.fixturesDir), state_(options_),
      http_(std::make_unique<httplib::Server>()) {
    routes();
}

DevServer::~DevServer() {
    // stop() has to come first: wait() joins a thread that ends only when the server stops.
    // Destroying a std::thread that is still joinable would terminate the program.
    stop();
    wait();
}

std::string DevServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int DevServer::start() {
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = http_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        port_ = -1;
        return -1;
    }
    // Set before the thread starts, so the first request already finds the real port in the
    // address, even when the system chose it.
    state_.setBaseUrl(baseUrl());
    listenEnded_ = false;
    // Before start() is called again, wait() must have joined the earlier thread, since assigning
    // to a joinable std::thread terminates the program. listenEnded_ lets the loop below finish if
    // listening fails at once and is_running() never turns true.
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        listenEnded_ = true;
    });
    // A stop() before the loop runs would be lost and the loop would never end.
    while (!http_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void DevServer::wait() {
    if (thread_.joinable()) thread_.join();
}

void DevServer::stop() {
    if (http_) http_->stop();
}

void DevServer::logRequest(std::string_view path, int status, std::string_view outcome) const {
    if (!options_.logRequests) return;
    // Never the form: it holds the signature, tokens, account codes and passwords.
    std::fprintf(stderr, "devserver: %.*s %d %.*s\n", static_cast<int>(path.size()), path.data(), status,
                 static_cast<int>(outcome.size()), outcome.data());
}

DevServer::Answer DevServer::answerGame(std::string_view path, std::string_view body) {
    if (!GameState::isGamePath(path)) return Answer{404, "", "", "unknown path"};
    // Faults are answered before GameState sees the request, so a request that meets one changes
    // no account: no item is spent and nothing is claimed.
    switch (faults_.get(path)) {
    case FaultMode::Error:
        return Answer{500, "", "", "fault error"};
    case FaultMode::NoBody:
        return Answer{200, "", "", "fault nobody"};
    case FaultMode::Garbage:
        // The minus one drops the terminating NUL of the literal, which is not part of the reply.
        return Answer{200, "application/octet-stream", std::string(kGarbage, sizeof kGarbage - 1),
                      "fault garbage"};
    case FaultMode::Maintenance: {
        std::string error;
        std::optional<std::string> text = fixtures_.render("_common", "maintenance", {}, error);
        return text ? Answer{200, kJson, *text, "fault maintenance"}
                    : Answer{500, "text/plain", error, "fixture"};
    }
    case FaultMode::None:
        break;
    }
    const GameReply reply = state_.handle(path, Form(body));
    if (reply.status == 404) return Answer{404, "", "", "unknown path"};
    std::string error;
    std::optional<std::string> text = fixtures_.render(path, reply.outcome, reply.vars, error);
    if (!text) {
        std::fprintf(stderr, "devserver: %s\n", error.c_str());
        return Answer{500, "text/plain", error, "fixture"};
    }
    // Applied to the rendered text, so it covers fixtures for any path without each state class
    // having to supply event values.
    event_.apply(*text);
    return Answer{reply.status, kJson, std::move(*text), reply.outcome};
}

DevServer::Answer DevServer::packageAnswer(std::string_view name) const {
    // The requested name is only compared, never opened: with a package file of "/data/res.zip",
    // "res.zip" is the one name that matches. The file is read again for each request, so a
    // rebuilt package is served without a restart.
    if (options_.packageFile.empty() || name != baseName(options_.packageFile))
        return Answer{404, "", "", "no package"};
    std::ifstream in(options_.packageFile, std::ios::binary);
    if (!in) return Answer{404, "", "", "no package"};
    return Answer{200, "application/zip",
                  std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  "package"};
}

void DevServer::routes() {
    // The server tries handlers in the order they were registered. The control routes must
    // therefore stay ahead of the catch-all post at the end, whose pattern matches their paths
    // too.
    http_->Post("/_control/fault", [this](const httplib::Request& req, httplib::Response& res) {
        if (!isLoopback(req.remote_addr)) return send(res, Answer{403, "", "", "not loopback"});
        std::string path = req.get_param_value("path");
        if (!path.empty() && path.front() == '/') path.erase(0, 1);
        const std::optional<FaultMode> mode = FaultTable::parse(req.get_param_value("mode"));
        if (!GameState::isGamePath(path) || !mode)
            return send(res, Answer{400, "text/plain", "unknown path or mode\n", ""});
        faults_.set(path, *mode);
        send(res, Answer{200, kJson, "{\"ok\": true}", ""});
    });
    http_->Post("/_control/handover", [this](const httplib::Request& req, httplib::Response& res) {
        if (!isLoopback(req.remote_addr)) return send(res, Answer{403, "", "", "not loopback"});
        const auto pair =
            state_.issueHandover(req.get_param_value("code"), req.get_param_value("expired") == "1");
        if (!pair) return send(res, Answer{404, "text/plain", "unknown account\n", ""});
        send(res, Answer{200, kJson,
                         "{\"id\": \"" + Fixtures::escapeJson(pair->first) + "\", \"pass\": \"" +
                             Fixtures::escapeJson(pair->second) + "\"}",
                         ""});
    });
    http_->Post("/_control/event", [this](const httplib::Request& req, httplib::Response& res) {
        if (!isLoopback(req.remote_addr)) return send(res, Answer{403, "", "", "not loopback"});
        // An absent grade means 1, but one that is not a number becomes 0 through atoi, as does a
        // missing kind.
        const int grade = req.has_param("grade") ? std::atoi(req.get_param_value("grade").c_str()) : 1;
        event_.set(std::atoi(req.get_param_value("kind").c_str()), grade);
        send(res, Answer{200, kJson, "{\"ok\": true}", ""});
    });
    // The next reply to a path of the guilds, the brawl raid or the arena answers a forced result code.
    const auto forceCode = [this](bool (*handles)(std::string_view),
                                  void (GameState::*force)(std::string, std::string)) {
        // Captures by value because the handler outlives this call of routes(), while `handles`
        // and `force` are parameters that end with it.
        return [this, handles, force](const httplib::Request& req, httplib::Response& res) {
            if (!isLoopback(req.remote_addr)) return send(res, Answer{403, "", "", "not loopback"});
            const std::string path = req.get_param_value("path");
            const std::string ret = req.get_param_value("ret");
            // The code must fit the strict alphabet: "ERR_5" is accepted, "ok" and an empty code
            // are refused with 400.
            if (!handles(path) || !isResultCode(ret))
                return send(res, Answer{400, "text/plain", "unknown path or code\n", ""});
            (state_.*force)(path, ret);
            send(res, Answer{200, kJson, "{\"ok\": true}", ""});
        };
    };
    http_->Post("/_control/guild", forceCode(
                                       [](std::string_view path) {
                                           return GuildState::handles(path) || GvgState::handles(path) ||
                                                  GuildRaidState::handles(path);
                                       },
                                       &GameState::forceGuildReply));
    http_->Post("/_control/arena", forceCode(&ArenaState::handles, &GameState::forceArenaReply));
    http_->Post("/_control/brawl", forceCode(&BrawlState::handles, &GameState::forceBrawlReply));
    http_->Post("/_control/gvg", [this](const httplib::Request& req, httplib::Response& res) {
        if (!isLoopback(req.remote_addr)) return send(res, Answer{403, "", "", "not loopback"});
        const int state = req.has_param("state") ? std::atoi(req.get_param_value("state").c_str()) : 4;
        state_.setWar(state, req.get_param_value("guarded") == "1");
        send(res, Answer{200, kJson, "{\"ok\": true}", ""});
    });
    http_->Get(R"(/package/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const Answer a = packageAnswer(req.matches[1].str());
        logRequest(req.path, a.status, "package");
        send(res, a);
    });
    http_->Post(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        // The capture leaves out the leading slash, so "/dung/go" becomes "dung/go", the form used
        // by the route tables.
        const std::string path = req.matches[1].str();
        const Answer a = answerGame(path, req.body);
        logRequest(req.path, a.status, a.note);
        send(res, a);
    });
}

} // namespace qvdev
