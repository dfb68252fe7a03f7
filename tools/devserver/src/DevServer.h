// The development game server: answers the game's signed form posts from fixtures on loopback,
// serves the resource package, and takes test controls (faults, hand-over passwords) from
// loopback only.
//
//   POST /<game path>                       the game's requests (see GameState::isGamePath)
//   GET  /package/<name>.zip                the resource package the version check offers
//   POST /_control/fault?path=P&mode=M      M: error | nobody | garbage | maintenance | none
//   POST /_control/handover?code=C[&expired=1]  -> {"id": ..., "pass": ...}
//   POST /_control/event?kind=K&grade=G       the event kind and the players' grade
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "EventState.h"
#include "FaultTable.h"
#include "Fixtures.h"
#include "GameState.h"
#include "ServerOptions.h"

namespace httplib {
class Server;
}

namespace qvdev {

class DevServer {
  public:
    struct Answer {
        int status = 200;
        std::string contentType;
        std::string body;
        std::string note; // for the request log: the outcome or the fault
    };

    explicit DevServer(ServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1 at the options' port (0: a free one) and serves on a thread of its own.
    // Returns the port, or -1 when it cannot bind. Connections made after it returns are served.
    int start();
    // Blocks until stop() (from another thread) has ended the serving thread.
    void wait();
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;

    // The answer to a POST of `body` to a game path given without the leading "/".
    Answer answerGame(std::string_view path, std::string_view body);
    FaultTable& faults() { return faults_; }
    EventState& event() { return event_; }
    GameState& state() { return state_; }

  private:
    void routes();
    Answer packageAnswer(std::string_view name) const;
    void logRequest(std::string_view path, int status, std::string_view outcome) const;

    ServerOptions options_;
    Fixtures fixtures_;
    GameState state_;
    FaultTable faults_;
    EventState event_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = -1;
};

} // namespace qvdev
