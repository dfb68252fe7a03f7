/*
 * Decides the game client's requests and looks after the accounts, sign-up keys and session tokens
 * they rely on. handle finds the signing session, lets a path's own function or GameRoutes decide,
 * saves the state if it changed, and then completes the reply with the guild, a fresh token and
 * the time. Sign-up has an order: order needs a key from getKey, regist the code from order, and
 * makeMob and start a registered account. One mutex guards all this; entries such as handle and
 * setWar lock it, and the helpers they call expect it held and must not lock it again.
 */
#include "GameState.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "GameRoutes.h"

namespace qvdev {

namespace {

constexpr size_t kCodeChars = 20;
constexpr size_t kTokenChars = 32;
constexpr size_t kMkeyChars = 16;
constexpr size_t kHandoverIdDigits = 10;
constexpr size_t kHandoverPassDigits = 6;

// The part after the last slash: "a/b.zip" gives "b.zip". A path that is empty or ends in a slash
// gives an empty name, which check and handle take as no package to offer.
std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sets "gx" of every user record ("usr", a flat object) in `json` that names no guild.
void keepGuildInUserRecords(std::string& json, int guildId) {
    // Guild 0 is no guild, so the records are right already.
    if (guildId == 0) return;
    constexpr std::string_view kRecord = "\"usr\":{", kNone = "\"gx\":0";
    // Going on from at + 1 is enough to end the search, since the replacement text never holds a
    // new "usr" record.
    for (size_t at = json.find(kRecord); at != std::string::npos; at = json.find(kRecord, at + 1)) {
        const size_t end = json.find('}', at);
        const size_t gx = json.find(kNone, at);
        // A "gx" beyond the closing brace belongs to something else, and this record is left
        // alone.
        if (end == std::string::npos || gx == std::string::npos || gx > end) continue;
        // The 0 must be the whole number, so the character after it has to end the member. With
        // guild 12, "usr":{"g":1,"gx":0} ends in "gx":12}.
        const char after = json[gx + kNone.size()];
        if (after == ',' || after == '}') json.replace(gx, kNone.size(), "\"gx\":" + std::to_string(guildId));
    }
}

} // namespace

GameState::GameState(const ServerOptions& options)
    : options_(options), signer_(options.apiKey, options.signSalt),
      packageName_(fileName(options.packageFile)), random_(std::random_device{}()) {}

// Maps each path decided here to its function and, for some, the form field that the reply echoes.
// The account code is passed by reference because a function may replace it: handle ties the next
// token to whatever code it holds afterwards. Functions that go through named work on the account
// the form names, not the one that signed.
const GameState::OwnPaths& GameState::ownPaths() {
    static const OwnPaths kPaths = {
        {"auth/check",
         {[](GameState& s, const Form& f, std::string&, std::string_view) { return s.check(f); }}},
        {"auth/getkey",
         {[](GameState& s, const Form&, std::string&, std::string_view) { return s.getKey(); }}},
        {"auth/order",
         {[](GameState& s, const Form& f, std::string& code, std::string_view) { return s.order(f, code); }}},
        {"auth/change_v3", {[](GameState& s, const Form& f, std::string& code, std::string_view) {
             return s.change(f, code);
         }}},
        {"auth/regist", {[](GameState& s, const Form& f, std::string& code, std::string_view) {
             return s.regist(f, s.named(f, code));
         }}},
        {"auth/start", {[](GameState& s, const Form& f, std::string& code, std::string_view) {
             return s.start(s.named(f, code));
         }}},
        {"mob/make", {[](GameState& s, const Form& f, std::string& code, std::string_view) {
             return s.makeMob(f, s.named(f, code));
         }}},
        {"zpt/android", {[](GameState& s, const Form& f, std::string& code, std::string_view) {
             return s.purchase(f, s.named(f, code));
         }}},
        // A screen whose request needs no decision of its own gets one line here and its fixture.
        {"mob/change", {&GameState::answerSimple, "mp"}},
        {"mob/status", {&GameState::answerSimple}},
        {"mob/ulist", {&GameState::answerSimple}},
        {"mob/unlimit", {&GameState::answerSimple}},
        {"mob/tlist", {&GameState::answerSimple}},
        {"mob/trans", {&GameState::answerSimple}},
        {"inn/get", {&GameState::answerSimple}},
        {"inn/swap", {&GameState::answerSimple}},
        {"inn/buyslot", {&GameState::answerSimple}},
    };
    return kPaths;
}

// Picks the entries by the address of their function, so a path added with answerSimple is listed
// without further work.
std::vector<std::string_view> GameState::simplePaths() {
    std::vector<std::string_view> out;
    for (const auto& [path, own] : ownPaths())
        if (own.answer == &GameState::answerSimple) out.push_back(path);
    return out;
}

// The account here is the one whose token signed the request; the form has no say in it.
GameReply GameState::answerSimple(GameState& s, const Form& form, std::string& accountCode,
                                  std::string_view echo) {
    return s.simple(form, echo, s.account(accountCode));
}

bool GameState::isGamePath(std::string_view path) {
    return ownPaths().count(path) != 0 || GameRoutes::takes(path);
}

// Decodes the UTF-8 by hand and counts characters, not bytes: さなぎ takes nine bytes and counts as
// three. The first malformed or unwanted character refuses the whole name. regist and makeMob
// share this rule.
bool GameState::isValidName(std::string_view name) {
    size_t chars = 0;
    for (size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        size_t length = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            length = 1;
            cp = c;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            cp = c & 0x0f;
        } else {
            return false; // four-byte characters (emoji) and stray bytes
        }
        // A character cut off by the end of the name is refused here, before the loop below would
        // read past it.
        if (i + length > name.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each following byte adds six bits. For さ, the bytes e3 81 95, cp goes from 0x3 to
            // 0xc1 and then to 0x3055.
            cp = cp << 6 | (next & 0x3f);
        }
        // Overlong forms, surrogates and the C1 controls.
        if ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (cp >= 0xd800 && cp <= 0xdfff) ||
            (cp >= 0x80 && cp < 0xa0))
            return false;
        i += length;
        ++chars;
    }
    return chars >= 2 && chars <= 10;
}

// Loads the kept state; false means that the server has neither read the old state nor been able
// to put it aside. `notice` stays empty after a normal load or when no file exists yet, and
// otherwise says what happened. An unreadable file is set aside so that the next persist does not
// write over it.
bool GameState::restore(std::string& notice) {
    notice.clear();
    if (options_.stateFile.empty()) return true;
    const StateFile file(options_.stateFile);
    std::lock_guard lock(mutex_);
    std::string error;
    switch (file.load(kept_, error)) {
    case StateFile::Load::Read:
        break;
    case StateFile::Load::Missing:
        return true;
    case StateFile::Load::Unreadable: {
        // Drops whatever the failed load may have put into the state already.
        kept_ = KeptState{};
        const std::string aside = file.setAside(notice);
        if (aside.empty()) {
            notice = error + "; " + notice;
            return false;
        }
        notice = error + "; kept as " + aside + ", starting afresh";
        return true;
    }
    }
    // Taken from the loaded state and not from the file's own text, so that persist compares like
    // with like and a first request that changes nothing writes nothing.
    savedJson_ = StateFile::toJson(kept_);
    return true;
}

// Must run with the mutex held, since it reads the whole kept state. It compares the full text, so
// no handler has to report that it changed something.
void GameState::persist() {
    if (options_.stateFile.empty()) return;
    // Whatever a request changed, the state written is then another text.
    std::string json = StateFile::toJson(kept_);
    if (json == savedJson_) return;
    std::string error;
    if (!StateFile(options_.stateFile).save(json, error)) {
        // The answer still goes out; the change then lives until this server stops, or until a
        // later save succeeds.
        std::fprintf(stderr, "devserver: state not saved: %s\n", error.c_str());
        return;
    }
    // Set only after a successful save. After a failed one the texts still differ, so the next
    // request tries again even if it changes nothing itself.
    savedJson_ = std::move(json);
}

void GameState::setBaseUrl(std::string url) {
    std::lock_guard lock(mutex_);
    baseUrl_ = std::move(url);
}

// Draws from the shared generator, so the mutex must be held; the low four bits of each draw pick
// one digit.
std::string GameState::randomHex(size_t chars) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(chars);
    while (out.size() < chars) out += kHex[random_() & 15];
    return out;
}

std::string GameState::randomDigits(size_t chars) {
    std::string out;
    out.reserve(chars);
    while (out.size() < chars) out += static_cast<char>('0' + random_() % 10);
    return out;
}

// Remembers the token with its account, which may be empty for a session that has none yet. The
// window is shared by all accounts: once kTokenWindow newer tokens exist, the oldest is forgotten
// and a request signed with it is refused.
std::string GameState::newToken(const std::string& account) {
    std::string token = randomHex(kTokenChars);
    tokens_.push_back({token, account});
    if (tokens_.size() > kTokenWindow) tokens_.pop_front();
    return token;
}

Account* GameState::account(std::string_view code) {
    // A session without an account carries an empty code.
    if (code.empty()) return nullptr;
    const auto it = accounts_.find(code);
    return it == accounts_.end() ? nullptr : &it->second;
}

// Finds the session that signed the form. The result is its token entry, an entry without an
// account when the signature was made with no token, or nullopt when nothing fits. It is a copy,
// so it stays usable when newToken later drops the entry from the window.
std::optional<GameState::Issued> GameState::signer(const Form& form) const {
    const std::string key = form.get("key");
    // A request that names its session token must be signed with exactly that token.
    if (const std::optional<std::string> token = form.find("token")) {
        for (const Issued& issued : tokens_)
            if (!token->empty() && issued.token == *token && signer_.matches(key, issued.token))
                return issued;
        // A named token that fails is final; the other tokens are not tried for it.
        return std::nullopt;
    }
    if (signer_.matches(key, "")) return Issued{};
    // Newest first, so a client that signs with the token of its last reply is found early.
    for (auto it = tokens_.rbegin(); it != tokens_.rend(); ++it)
        if (signer_.matches(key, it->token)) return *it;
    return std::nullopt;
}

GameReply GameState::handle(std::string_view path, const Form& form) {
    std::lock_guard lock(mutex_);
    const std::optional<Issued> by = signer(form);
    if (!by) return GameReply{403, "refused", {}};

    // The code starts as the signer's, and a path's own function may replace it: order and change
    // put in the code they give out, named the one in the form.
    std::string accountCode = by->account;
    GameReply reply;
    if (const auto own = ownPaths().find(path); own != ownPaths().end()) {
        reply = own->second.answer(*this, form, accountCode, own->second.echo);
    } else {
        reply = GameRoutes::answer(kept_, path, form, account(accountCode),
                                   static_cast<int64_t>(std::time(nullptr)));
        // An unknown path leaves before persist and newToken, so it takes no place in the token
        // window.
        if (reply.status == 404) return reply;
    }
    persist();
    const bool offersPackage = !packageName_.empty();
    // The user records keep the player's guild: those the fixtures write, and those a subsystem
    // without guilds built.
    const int guildId = guilds_.guildIdOf(accountCode);
    // emplace keeps a value that the handler has set itself.
    reply.vars.emplace("user_gx", std::to_string(guildId));
    // These two variables hold JSON text that was built before the reply got here, so the guild
    // has to be edited into the text.
    for (const char* built : {"json_body", "members"})
        if (const auto it = reply.vars.find(built); it != reply.vars.end())
            keepGuildInUserRecords(it->second, guildId);
    // Uses the code as the handler left it. After order, the token therefore belongs to the new
    // account, and the client's next request is signed for it. These last three variables are
    // assigned, so they replace values of the same name from a handler.
    reply.vars["token"] = newToken(accountCode);
    reply.vars["vr"] = std::to_string(offersPackage ? options_.packageVersion : 0);
    reply.vars["now"] = std::to_string(static_cast<long long>(std::time(nullptr)));
    return reply;
}

Account* GameState::named(const Form& form, std::string& accountCode) {
    // The sign-up requests and the receipt name their account by its code.
    accountCode = form.get("code");
    Account* acc = account(accountCode);
    // A code that no account has is cleared, so that the reply's token stands for no account.
    if (!acc) accountCode.clear();
    return acc;
}

// A client that sends no "ver" counts as version 0. With package version 5, "ver=4" is offered the
// package and "ver=5" gets "ok"; without a package file the answer is "ok" for both.
GameReply GameState::check(const Form& form) {
    GameReply reply;
    // The client sends the version codes it holds; it is offered what it lacks.
    const bool behind = !packageName_.empty() && form.getInt("ver", 0) < options_.packageVersion;
    reply.outcome = behind ? "package" : "ok";
    reply.vars["package_version"] = std::to_string(options_.packageVersion);
    reply.vars["package_url"] = baseUrl_ + "/package/" + packageName_;
    return reply;
}

// Issues the key that order asks for. Only the newest kKeyWindow unused keys are remembered, so a
// sign-up that waits too long has to fetch another.
GameReply GameState::getKey() {
    GameReply reply{200, "ok", {}};
    std::string mkey = randomHex(kMkeyChars);
    mkeys_.push_back(mkey);
    if (mkeys_.size() > kKeyWindow) mkeys_.pop_front();
    reply.vars["mkey"] = std::move(mkey);
    return reply;
}

// Creates an account in exchange for a key from getKey. The client proves it has the key by
// sending it wrapped: for the key "ab12" it must send "Qab12V".
GameReply GameState::order(const Form& form, std::string& accountCode) {
    const std::string skey = form.get("skey");
    const auto it = std::find_if(mkeys_.begin(), mkeys_.end(),
                                 [&](const std::string& m) { return skey == "Q" + m + "V"; });
    if (it == mkeys_.end()) return GameReply{200, "ng", {}};
    mkeys_.erase(it); // one account per key
    Account acc;
    // Draws again when the code is taken, since emplace would otherwise keep the old account and
    // drop the new one.
    do {
        acc.code = randomHex(kCodeChars);
    } while (accounts_.count(acc.code));
    acc.playerId = nextPlayerId_++;
    acc.handoverId = randomDigits(kHandoverIdDigits);
    // The code is copied here and into the reply first, because the account itself is moved into
    // the map below.
    accountCode = acc.code;
    GameReply reply{200, "ok", {}};
    reply.vars["code"] = acc.code;
    accounts_.emplace(acc.code, std::move(acc));
    return reply;
}

// Names the player and marks the account as registered, which most other requests here demand. All
// checks come before the first change, so a refused request leaves the account as it was.
GameReply GameState::regist(const Form& form, Account* acc) {
    if (!acc) return GameReply{200, "error", {}};
    const std::string name = form.get("n");
    if (!isValidName(name)) return GameReply{200, "ng", {}};
    const std::string invitation = form.get("uk");
    if (!invitation.empty()) {
        // The invitation must be the player id of another account that is itself registered. The
        // ids are compared as text, so "07" does not match player 7.
        const bool known = std::any_of(accounts_.begin(), accounts_.end(), [&](const auto& entry) {
            return &entry.second != acc && entry.second.registered &&
                   std::to_string(entry.second.playerId) == invitation;
        });
        if (!known) return GameReply{200, "uk_ng", {}};
    }
    acc->registered = true;
    acc->nickname = name;
    return GameReply{200, "ok", {}};
}

// Names the beast, which needs a registered account. A later call simply renames it.
GameReply GameState::makeMob(const Form& form, Account* acc) {
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    const std::string name = form.get("mn");
    if (!isValidName(name)) return GameReply{200, "ng", {}};
    acc->hasMob = true;
    acc->mobName = name;
    return GameReply{200, "ok", {}};
}

GameReply GameState::start(Account* acc) {
    if (!acc || !acc->registered) return GameReply{200, "ng", {}};
    // The outcome is chosen before the flag is set below, so an account's first start gives
    // "ok_bonus" and later ones "ok".
    GameReply reply{200, acc->bonusGiven ? "ok" : "ok_bonus", {}};
    acc->bonusGiven = true;
    addPlayerVars(*acc, reply);
    raids_.login(*acc, reply, static_cast<int64_t>(std::time(nullptr)));
    gvg_.login(*acc, reply.vars);
    // Runs after both logins: the guild's id goes in only where they left "0", and any other value
    // stays.
    if (reply.vars["login_gx"] == "0") reply.vars["login_gx"] = std::to_string(guilds_.guildIdOf(acc->code));
    return reply;
}

// The names are stored as they are, since Fixtures::fill escapes them when it puts them into the
// JSON.
void GameState::addPlayerVars(const Account& acc, GameReply& reply) {
    reply.vars["player_id"] = std::to_string(acc.playerId);
    reply.vars["nickname"] = acc.nickname;
    reply.vars["handover_id"] = acc.handoverId;
    reply.vars["mob_name"] = acc.hasMob ? acc.mobName : std::string(GameRoutes::kDefaultMobName);
}

// Serves all the plain screens with one set of variables. A fixture uses those it names, and the
// rest do no harm because fill looks up only the placeholders it meets.
GameReply GameState::simple(const Form& form, std::string_view echo, Account* acc) {
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    GameReply reply{200, "ok", {}};
    addPlayerVars(*acc, reply);
    reply.vars["sand_t1"] = std::to_string(acc->sandT1);
    reply.vars["sand_t2"] = std::to_string(acc->sandT2);
    reply.vars["coin_item"] = std::to_string(acc->coinItem);
    reply.vars["coin_item_m"] = std::to_string(acc->coinItemM);
    if (!echo.empty()) {
        // Only a number goes back: the fixture may hold it outside quotes.
        const std::optional<std::string> value = form.find(echo);
        const int number = form.getInt(echo, -1);
        // The text must equal its own number printed again: "7" passes, while "07", "-1", "7x" and
        // an empty or missing value give "error".
        if (!value || number < 0 || *value != std::to_string(number)) return GameReply{200, "error", {}};
        reply.vars[std::string(echo)] = *value;
    }
    return reply;
}

GameReply GameState::purchase(const Form& form, Account* acc) {
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    // No store to ask here: any receipt with a signature is taken as paid.
    if (form.get("receipt").empty() || form.get("sign").empty()) return GameReply{200, "ng", {}};
    // The credit comes before the points are read, so the reply shows the balance it leaves.
    shops_.credit(*acc, static_cast<long long>(std::time(nullptr)));
    GameReply reply{200, "ok", {}};
    addPlayerVars(*acc, reply);
    reply.vars["points"] = std::to_string(acc->points);
    return reply;
}

// Gives an existing account to a client that sends its handover id and pass. Setting accountCode
// makes handle issue the next token for that account. An empty id, or an account with no pass
// outstanding, never matches.
GameReply GameState::change(const Form& form, std::string& accountCode) {
    const std::string id = form.get("ckey");
    const std::string pass = form.get("cpass");
    for (auto& [code, acc] : accounts_) {
        if (id.empty() || acc.handoverId != id || acc.handoverPass.empty() || acc.handoverPass != pass)
            continue;
        // The pass is kept in this case, so trying again gives "expired" again and not "ng".
        if (acc.handoverExpired) return GameReply{200, "expired", {}};
        // A second try with the same pass gives "ng" until issueHandover sets a new one.
        acc.handoverPass.clear(); // one use
        accountCode = code;
        GameReply reply{200, "ok", {}};
        reply.vars["code"] = code;
        return reply;
    }
    return GameReply{200, "ng", {}};
}

void GameState::forceArenaReply(std::string path, std::string ret) {
    std::lock_guard lock(mutex_);
    arena_.force(std::move(path), std::move(ret));
}

void GameState::forceBrawlReply(std::string path, std::string ret) {
    std::lock_guard<std::mutex> lock(mutex_);
    brawls_.force(std::move(path), std::move(ret));
}

// Both values change under one lock, so no request sees the new state with the old guard.
void GameState::setWar(int state, bool guarded) {
    std::lock_guard lock(mutex_);
    gvg_.setState(state);
    gvg_.setGuarded(guarded);
}

void GameState::forceGuildReply(std::string path, std::string ret) {
    std::lock_guard lock(mutex_);
    // The first state that knows the path takes the forced code, and the guilds get whatever is
    // left, without a check of their own.
    if (GvgState::handles(path))
        gvg_.force(std::move(path), std::move(ret));
    else if (GuildRaidState::handles(path))
        guildRaid_.force(std::move(path), std::move(ret));
    else
        guilds_.force(std::move(path), std::move(ret));
}

// The id stays the one that order drew and only the pass is new, so an earlier pass stops working.
// With `expired` set, change finds the account but answers "expired". An unknown code gives
// nullopt.
std::optional<std::pair<std::string, std::string>> GameState::issueHandover(std::string_view code,
                                                                            bool expired) {
    std::lock_guard lock(mutex_);
    Account* acc = account(code);
    if (!acc) return std::nullopt;
    acc->handoverPass = randomDigits(kHandoverPassDigits);
    acc->handoverExpired = expired;
    return std::make_pair(acc->handoverId, acc->handoverPass);
}

} // namespace qvdev
