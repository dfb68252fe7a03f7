/*
 * Answers requests about other players, friends, blocks, footprints, profiles, species and
 * missions by filling the values that a reply's fixture needs. handle() looks the path up in one
 * route table, finds or creates the account's Social record and passes both to the handler in a
 * Call, whose base reply already carries the account's own values. Handlers copy that base or
 * build a fresh reply, and change the record or the account in place. Players, missions and
 * species are fixed tables; what varies by account lives in social_, which keep() carries over a
 * restart.
 */
#include "CommunityState.h"

#include <algorithm>

#include "Fixtures.h"
#include "GameState.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

// Returns a pointer into the static list of players(), so it stays valid for the life of the
// program, or null for an unknown id.
const CommunityState::Player* findPlayer(int id) {
    for (const CommunityState::Player& p : CommunityState::players())
        if (p.id == id) return &p;
    return nullptr;
}

const CommunityState::Player* findSearch(std::string_view searchId) {
    for (const CommunityState::Player& p : CommunityState::players())
        if (searchId == p.searchId) return &p;
    return nullptr;
}

constexpr auto quoted = replies::str;

std::string summary(int id, std::string_view name, int picture, int level, int seconds) {
    return "{\"x\":" + std::to_string(id) + ",\"n\":" + quoted(name) + ",\"mi\":" + std::to_string(picture) +
           ",\"ml\":" + std::to_string(level) + ",\"mn\":\"\",\"mr\":1,\"t\":" + std::to_string(seconds) +
           "}";
}

// The missions every player has: id, kind (0 normal), highlight, target, progress, lower mission
// that must be achieved first (0 none), ended.
struct Mission {
    int id;
    const char* title;
    const char* unmet;
    int tp;
    int ev;
    int cc;
    int p;
    int lower;
    bool ended;
};
// A mission is achieved once p has reached cc. On a first claim 1 and 4 succeed, 2 is unmet at 1
// of 3, 3 is full at 10 of 10 but held back by 2, and 5 has ended. Keep the order: missionsJson()
// takes the ended row by its index, 4.
constexpr Mission kMissions[] = {
    {1, "ログインする", "ログインしてください", 0, 0, 1, 1, 0, false},
    {2, "ダンジョンを3回探索する", "ダンジョンを探索しよう", 0, 0, 3, 1, 0, false},
    {3, "ダンジョンを10回探索する", "ダンジョンを探索しよう", 0, 0, 10, 10, 2, false},
    {4, "イベントに参加する", "イベントに参加しよう", 1, 1, 1, 1, 0, false},
    {5, "旧イベントを遊ぶ", "終了したイベントです", 1, 0, 1, 1, 0, true},
};

// all_of is true for an empty range, so empty text has to be ruled out separately.
bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Ids and search ids must stay unique, since both lookups stop at the first match. Saved friend
// and block sets hold these ids, so renumbering a player makes old entries drop out of rows().
const std::vector<CommunityState::Player>& CommunityState::players() {
    static const std::vector<Player> kPlayers = {
        {2001, "ライバル", "QV2001", 5, 12, "ライバル募集中です！", false},
        {2002, "ミカ", "QV2002", 3, 0, "のんびり遊んでます", false},
        {2003, "クロ", "QV2003", 8, 0, "", true},
    };
    return kPlayers;
}

const RouteTable<CommunityState::Handler>& CommunityState::routes() {
    // Handler is a plain function pointer, so these lambdas capture nothing and get the object as
    // an argument. Call is const, but its acc and me are references, so a handler can still change
    // the account and the record through it.
    static const RouteTable<Handler> kRoutes = {
        {"media/other", [](CommunityState& s, const Call& c) { return s.other(c.form, c.acc, c.me); }},
        {"media/fadd", [](CommunityState& s, const Call& c) { return s.changeList(Change::Follow, c); }},
        {"media/fdel", [](CommunityState& s, const Call& c) { return s.changeList(Change::Unfollow, c); }},
        {"media/bk_add", [](CommunityState& s, const Call& c) { return s.changeList(Change::Block, c); }},
        {"media/bk_del", [](CommunityState& s, const Call& c) { return s.changeList(Change::Unblock, c); }},
        {"media/fprint", [](CommunityState& s, const Call& c) { return s.changeList(Change::Footprint, c); }},
        {"Mission/get", [](CommunityState& s, const Call& c) { return s.missions(false, c.form, c.me); }},
        {"Mission/Check", [](CommunityState& s, const Call& c) { return s.missions(true, c.form, c.me); }},
        {"media/foot",
         [](CommunityState&, const Call& c) {
             GameReply reply = c.base;
             reply.vars["fot"] =
                 "[{\"x\":2001,\"n\":\"ライバル\",\"mi\":3,\"ml\":40,\"mn\":\"\",\"mr\":2,\"t\":300,\"tp\":1}"
                 ","
                 "{\"x\":2002,\"n\":\"ミカ\",\"mi\":1,\"ml\":12,\"mn\":\"\",\"mr\":0,\"t\":7200,\"tp\":2}]";
             return reply;
         }},
        {"media/favoa", [](CommunityState& s, const Call& c) { return s.friends(c); }},
        {"media/favo", [](CommunityState& s, const Call& c) { return s.friends(c); }},
        {"media/bk_get",
         [](CommunityState& s, const Call& c) {
             GameReply reply = c.base;
             reply.vars["log"] = s.rows(c.me.blocked);
             return reply;
         }},
        {"media/invite",
         [](CommunityState&, const Call& c) {
             GameReply reply = c.base;
             // Must keep the form that other() compares with, "QV" plus the player id, so that
             // searching for one's own invite id finds one's own profile.
             reply.vars["search_id"] = "QV" + std::to_string(c.acc.playerId);
             return reply;
         }},
        {"media/chprf",
         [](CommunityState&, const Call& c) {
             const std::string text = c.form.get("p");
             if (text.empty()) return GameReply{200, "ng", {}};
             c.me.profile = text;
             GameReply reply = c.base;
             reply.vars["profile"] = c.me.profile;
             return reply;
         }},
        {"mob/rename",
         [](CommunityState&, const Call& c) {
             const std::string name = c.form.get("mn");
             // Checked before either field is written, so a refused name leaves the account as it
             // was.
             if (!GameState::isValidName(name)) return GameReply{200, "ng", {}};
             c.acc.mobName = name;
             c.acc.hasMob = true;
             GameReply reply = c.base;
             reply.vars["mob_name"] = name;
             reply.vars["profile"] = c.me.profile;
             return reply;
         }},
        // The book's list itself is its fixture alone.
        {"media/book", [](CommunityState&, const Call& c) { return c.base; }},
        {"media/binfo", [](CommunityState&, const Call& c) { return species(c); }},
        {"media/get_change", [](CommunityState&, const Call& c) { return password(false, c); }},
        {"media/set_change", [](CommunityState&, const Call& c) { return password(true, c); }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& CommunityState::paths() {
    return routes().paths();
}

GameReply CommunityState::handle(std::string_view path, const Form& form, Account* acc, int64_t now) {
    const Handler* route = routes().find(path);
    // Tested before social_ is touched, so an unknown path or an unregistered account creates no
    // record.
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    Social& me = social_[acc->code];
    // A flag, not an empty friends set, marks a new record: an account that has unfollowed 2002
    // must not get that friend back on its next request.
    if (!me.seeded) {
        me.seeded = true;
        me.friends = {2002}; // 2002 follows back: a fan too
    }
    GameReply reply{200, "ok", {}};
    reply.vars["player_id"] = std::to_string(acc->playerId);
    reply.vars["nickname"] = acc->nickname;
    reply.vars["handover_id"] = acc->handoverId;
    reply.vars["mob_name"] = acc->mobName;
    return (*route)(*this, Call{form, *acc, me, now, std::move(reply)});
}

GameReply CommunityState::friends(const Call& c) {
    GameReply reply = c.base;
    reply.vars["fav"] = rows(c.me.friends);
    reply.vars["fans"] = rows({2002});
    reply.vars["count"] = std::to_string(c.me.friends.size());
    return reply;
}

// The found species of the book's list (media/book/ok.json).
GameReply CommunityState::species(const Call& c) {
    struct Species {
        int picture;
        const char* name;
        int cls;
        int type;
        const char* text;
    };
    static constexpr Species kSpecies[] = {
        {1, "ポチ", 1, 1, "はじめての幻獣。"},
        {3, "ガルム", 4, 2, "夜の森を駆ける狼の幻獣。"},
        {4, "フェニックス", 7, 5, "炎から何度でも蘇る。"},
        {6, "リヴァイアサン", 9, 3, "深海の王。"},
    };
    const int picture = c.form.getInt("i", 0);
    const auto it = std::find_if(std::begin(kSpecies), std::end(kSpecies),
                                 [picture](const Species& s) { return s.picture == picture; });
    if (it == std::end(kSpecies)) return GameReply{200, "error", {}};
    GameReply reply = c.base;
    reply.vars["picture"] = std::to_string(it->picture);
    reply.vars["species"] = it->name;
    reply.vars["class"] = std::to_string(it->cls);
    reply.vars["type"] = std::to_string(it->type);
    reply.vars["text"] = it->text;
    return reply;
}

// `set`: a new hand-over password from the form first.
GameReply CommunityState::password(bool set, const Call& c) {
    GameReply reply = c.base;
    Account& acc = c.acc;
    if (set) {
        const std::string pass = c.form.get("p");
        // Six bytes are six digits here because isDigits() accepts ASCII only: "012345" passes,
        // "12345" and "12a456" do not. A refused attempt leaves the earlier password and its
        // expiry in force.
        if (pass.size() != 6 || !isDigits(pass)) return GameReply{200, "ng", {}};
        acc.handoverPass = pass;
        acc.handoverExpired = false;
        // The password is kept in the account but its expiry in the social record, so the two have
        // to be written together.
        c.me.passwordUntil = c.now + kPasswordSeconds;
        reply.outcome = "set";
    }
    // The end is exclusive. A password set at second 1000 expires at 260200: at 260199 it is still
    // shown with 1 second remaining, at 260200 it reads as empty with 0.
    const bool valid = !acc.handoverPass.empty() && c.me.passwordUntil > c.now;
    reply.vars["password"] = valid ? acc.handoverPass : std::string();
    reply.vars["remaining"] = std::to_string(valid ? c.me.passwordUntil - c.now : 0);
    return reply;
}

GameReply CommunityState::other(const Form& form, const Account& acc, Social& me) {
    const Player* p = nullptr;
    bool own = false;
    // A search id in "u" wins over "i", which is then not read even if the search finds nobody.
    if (const std::optional<std::string> search = form.find("u")) {
        p = findSearch(*search);
        own = *search == "QV" + std::to_string(acc.playerId);
    } else {
        const int id = form.getInt("i", 0);
        p = findPlayer(id);
        own = id == acc.playerId;
    }
    // The account itself need not be in players(), so p can be null when own is true. Below this
    // line p may be dereferenced only when own is false.
    if (!p && !own) return GameReply{200, "ng", {}};
    GameReply reply{200, "ok", {}};
    reply.vars["oth"] = own ? ownJson(acc, me) : otherJson(*p, me);
    const int picture = own ? 1 : 3;
    const std::string name = own ? acc.mobName : std::string("ガルム");
    reply.vars["mob"] = "[{\"x\":1,\"tx\":1,\"i\":" + std::to_string(picture) + ",\"n\":" + quoted(name) +
                        ",\"l\":40,\"r\":2},{\"x\":2,\"tx\":2,\"i\":1,\"n\":\"ポチ\",\"l\":12,\"r\":0}]";
    reply.vars["log"] = "[[{\"x\":0,\"n\":\"\",\"mi\":" + std::to_string(picture) +
                        ",\"ml\":30,\"mn\":\"ガルム\",\"mr\":2,\"t\":86400}],[]]";
    reply.vars["lst"] =
        "[[{\"x\":7,\"i\":12,\"n\":\"炎の剣\",\"r\":3,\"et\":1,\"l\":5,\"ma\":2,\"a\":0,\"s\":1}],[]]";
    return reply;
}

// "f" and "bk" are the viewer's side: `me` is the record of the account that asks, not of the
// player shown.
std::string CommunityState::otherJson(const Player& p, const Social& me) const {
    return "{\"x\":" + std::to_string(p.id) + ",\"n\":" + quoted(p.name) +
           ",\"mi\":3,\"ml\":40,\"mn\":\"ガルム\",\"mr\":2" + ",\"g\":" + std::to_string(p.grade) +
           ",\"gx\":" + std::to_string(p.guild) + ",\"p\":" + quoted(p.profile) +
           ",\"f\":" + (me.friends.count(p.id) ? "1" : "0") +
           ",\"bk\":" + (me.blocked.count(p.id) ? "1" : "0") + ",\"me\":0,\"mp\":1}";
}

std::string CommunityState::ownJson(const Account& acc, const Social& me) const {
    return "{\"x\":" + std::to_string(acc.playerId) + ",\"n\":" + quoted(acc.nickname) +
           ",\"mi\":1,\"ml\":40,\"mn\":" + quoted(acc.mobName) +
           ",\"mr\":2,\"g\":1,\"gx\":0,\"p\":" + quoted(me.profile) + ",\"f\":0,\"bk\":0,\"me\":1,\"mp\":1}";
}

std::string CommunityState::rows(const std::set<int>& ids) const {
    std::string out = "[";
    for (int id : ids) {
        const Player* p = findPlayer(id);
        // A saved set can hold an id that players() no longer lists; such an id is skipped.
        if (!p) continue;
        // Looks at the text written so far, not at the loop position, so a skipped first id leaves
        // no stray comma.
        if (out.size() > 1) out += ",";
        out += summary(p->id, p->name, 3, 40, 0);
    }
    return out + "]";
}

// Applies one change to the viewer's record and, except for a footprint, answers with the player's
// profile built afterwards, so "f" and "bk" already show the result. Friends and blocks are
// independent sets: blocking a player does not unfollow them.
GameReply CommunityState::changeList(Change change, const Call& c) {
    Social& me = c.me;
    const int id = c.form.getInt("i", 0);
    const Player* p = findPlayer(id);
    if (!p) return GameReply{200, "error", {}};
    GameReply reply{200, "ok", {}};
    switch (change) {
    case Change::Follow:
        // The size is tested before the insert, so the list stops at 100 entries. Below that a
        // repeated follow changes nothing and is still "ok"; at 100 even a repeat gets "ng".
        if (p->blocksViewer)
            reply.outcome = "blocked";
        else if (me.friends.size() >= kListLimit)
            reply.outcome = "ng";
        else
            me.friends.insert(id);
        break;
    case Change::Unfollow:
        me.friends.erase(id);
        break;
    case Change::Block:
        if (me.blocked.size() >= kListLimit)
            reply.outcome = "ng";
        else
            me.blocked.insert(id);
        break;
    case Change::Unblock:
        me.blocked.erase(id);
        break;
    case Change::Footprint: {
        // A footprint on a player who blocks the viewer is refused, but reads as left.
        auto it = me.printedAt.find(id);
        // The gap runs per player from the last accepted footprint: after one at second 1000, a
        // try at 4599 is refused and one at 4600 passes. Refused tries do not restart it, because
        // the time is stored only further down.
        if (it != me.printedAt.end() && c.now - it->second < kFootprintGap) return GameReply{200, "ng", {}};
        if (p->blocksViewer) return GameReply{200, "blocked", {}};
        me.printedAt[id] = c.now;
        return reply;
    }
    }
    reply.vars["oth"] = otherJson(*p, me);
    return reply;
}

std::string CommunityState::missionsJson(const Social& me) const {
    std::string out = "[";
    for (const Mission& m : kMissions) {
        if (m.ended) continue;
        if (out.size() > 1) out += ",";
        out += "{\"mi\":" + std::to_string(m.id) + ",\"t\":" + quoted(m.title) + ",\"i\":" + quoted(m.unmet) +
               ",\"tp\":" + std::to_string(m.tp) + ",\"ev\":" + std::to_string(m.ev) +
               ",\"cc\":" + std::to_string(m.cc) + ",\"p\":" + std::to_string(m.p) +
               ",\"cp\":" + (me.claimed.count(m.id) ? "1" : "0") + ",\"rt\":2,\"ri\":802}";
    }
    // The ended event mission shows until a completion is asked of it.
    if (!me.claimed.count(5)) {
        // Index 4 must stay the row with id 5. The leading comma relies on the loop having written
        // at least one row, so the table needs a mission that has not ended.
        const Mission& m = kMissions[4];
        out += ",{\"mi\":5,\"t\":" + quoted(m.title) + ",\"i\":" + quoted(m.unmet) +
               ",\"tp\":1,\"ev\":0,\"cc\":1,\"p\":1,\"cp\":0,\"rt\":2,\"ri\":802}";
    }
    return out + "]";
}

GameReply CommunityState::missions(bool claim, const Form& form, Social& me) {
    GameReply reply{200, "ok", {}};
    if (claim) {
        const int id = form.getInt("i", 0);
        const Mission* m = nullptr;
        for (const Mission& k : kMissions)
            if (k.id == id) m = &k;
        if (!m || me.claimed.count(id)) return GameReply{200, "error", {}};
        // A `lower` of 0 matches no id and leaves this null, meaning no prerequisite. What counts
        // later is the lower mission's progress, not whether its reward was claimed.
        const Mission* lower = nullptr;
        for (const Mission& k : kMissions)
            if (k.id == m->lower) lower = &k;
        // The order decides the outcome. "Ended" comes first because mission 5 has full progress,
        // 1 of 1, and would otherwise be granted. Mission 3 passes the progress test with 10 of 10
        // and then stops at "lower", since mission 2 stands at 1 of 3.
        if (m->ended) {
            reply.outcome = "ended";
            me.claimed.insert(id); // gone from the next list
        } else if (m->p < m->cc) {
            reply.outcome = "unmet";
        } else if (lower && lower->p < lower->cc) {
            reply.outcome = "lower";
        } else {
            me.claimed.insert(id);
        }
    }
    reply.vars["mis"] = missionsJson(me);
    return reply;
}

// One function serves both saving and loading, so a new field of Social needs a line here to
// outlive a restart.
void CommunityState::Social::keep(StateArchive& a) {
    a("friends", friends);
    a("blocked", blocked);
    a("printed_at", printedAt);
    a("profile", profile);
    a("password_until", passwordUntil);
    a("claimed", claimed);
    a("seeded", seeded);
}

void CommunityState::keep(StateArchive& a) {
    a("social", social_);
}

} // namespace qvdev
