// The little state the start-up road and the hub need, and the decision for each of their
// requests: which fixture answers, with which values. Every request is signature-checked first;
// every answer that passes carries a fresh session token. With a state file, each change that a
// request made to what the server keeps is saved before its answer leaves. Safe to call from
// several server threads.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Account.h"
#include "ArenaState.h"
#include "AuctionState.h"
#include "BrawlState.h"
#include "CommunityState.h"
#include "DungeonState.h"
#include "Form.h"
#include "GameReply.h"
#include "GuildRaidState.h"
#include "GuildState.h"
#include "GvgState.h"
#include "ItemState.h"
#include "KeptState.h"
#include "MarketState.h"
#include "RaidRoomState.h"
#include "RaidState.h"
#include "ServerOptions.h"
#include "ShopState.h"
#include "Signer.h"
#include "StateFile.h"

namespace qvdev {

class GameState {
  public:
    // Tokens stay valid for this many later replies, so that the client's ignored pre-posts and
    // requests sent side by side do not lock it out.
    static constexpr size_t kTokenWindow = 64;
    static constexpr size_t kKeyWindow = 16;

    explicit GameState(const ServerOptions& options);

    // A path without the leading "/", such as "auth/check", that this server answers: its own
    // (the start-up road's and the simple screens') or a subsystem's (GameRoutes).
    static bool isGamePath(std::string_view path);
    // The paths answered from their "ok" fixture for a signed-up player, and "error" otherwise;
    // the fixture may use the player's values (player_id, nickname, handover_id, mob_name, and the
    // hourglass counts sand_t1, sand_t2) and, for some paths, a number of the request's form under
    // its field name (such as "mp").
    static std::vector<std::string_view> simplePaths();
    // A nickname or beast name the server accepts: valid UTF-8 of 2 to 10 characters, without
    // control characters or characters beyond the basic plane (emoji).
    static bool isValidName(std::string_view name);

    // Reads what the options' state file keeps, if one is given. A file that cannot be read is
    // set aside under a new name and the state starts afresh, with `notice` saying so. False,
    // with `notice` saying why, only when such a file cannot be set aside: it is left as it is.
    bool restore(std::string& notice);
    // The address the package link starts with, such as "http://127.0.0.1:8931".
    void setBaseUrl(std::string url);
    // Decides the answer to a POST of `form` to a game path.
    GameReply handle(std::string_view path, const Form& form);
    // The next reply to the guild (or guild raid) path answers `ret` (a code the real server's
    // calendar gives).
    void forceGuildReply(std::string path, std::string ret);
    // The next reply to the arena path answers `ret`.
    void forceArenaReply(std::string path, std::string ret);
    // The next reply to the brawl path answers `ret`.
    void forceBrawlReply(std::string path, std::string ret);
    // The guild war's state, and whether later logins find the beast on guard from an earlier round.
    void setWar(int state, bool guarded);
    // Gives the account a one-time hand-over password; {hand-over id, password}, or nullopt
    // when the code is unknown. `expired` makes the password already out of date.
    std::optional<std::pair<std::string, std::string>> issueHandover(std::string_view code, bool expired);

  private:
    struct Issued {
        std::string token;
        std::string account; // code, or "" before an account is known
    };
    // The token the request was signed with, or nullopt when no known token signs it.
    std::optional<Issued> signer(const Form& form) const;
    Account* account(std::string_view code);
    std::string newToken(const std::string& account);
    std::string randomHex(size_t chars);
    std::string randomDigits(size_t chars);

    GameReply check(const Form& form);
    GameReply getKey();
    GameReply order(const Form& form, std::string& accountCode);
    GameReply regist(const Form& form, Account* acc);
    GameReply makeMob(const Form& form, Account* acc);
    GameReply start(Account* acc);
    GameReply change(const Form& form, std::string& accountCode);
    GameReply purchase(const Form& form, Account* acc);
    // A simple path's answer; `echo`: the form field the reply repeats ("": none).
    GameReply simple(const Form& form, std::string_view echo, Account* acc);
    static void addPlayerVars(const Account& acc, GameReply& reply);
    // The account the form names by "code", also made the reply's account; null when unknown.
    Account* named(const Form& form, std::string& accountCode);

    // This server's own paths; `accountCode` is the request's account, and the one a sign-up made.
    struct OwnPath {
        GameReply (*answer)(GameState&, const Form&, std::string& accountCode, std::string_view echo);
        std::string_view echo = {}; // a simple path's form field that the reply repeats ("": none)
    };
    using OwnPaths = std::map<std::string_view, OwnPath, std::less<>>;
    static const OwnPaths& ownPaths();
    static GameReply answerSimple(GameState& s, const Form& form, std::string& accountCode,
                                  std::string_view echo);
    // Writes the kept state to the state file when one is given and it changed.
    void persist();

    const ServerOptions options_;
    const Signer signer_;
    std::string baseUrl_;
    std::string packageName_;

    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    std::deque<Issued> tokens_;     // newest last
    std::deque<std::string> mkeys_; // registration keys handed out, newest last
    KeptState kept_;
    std::string savedJson_; // what the state file holds
    // The kept parts under their own names.
    std::map<std::string, Account, std::less<>>& accounts_ = kept_.accounts;
    int& nextPlayerId_ = kept_.nextPlayerId;
    GuildState& guilds_ = kept_.guilds;
    GvgState& gvg_ = kept_.gvg;
    GuildRaidState& guildRaid_ = kept_.guildRaid;
    RaidState& raids_ = kept_.raids;
    ShopState& shops_ = kept_.shops;
    ArenaState& arena_ = kept_.arena;
    BrawlState& brawls_ = kept_.brawls;
};

} // namespace qvdev
