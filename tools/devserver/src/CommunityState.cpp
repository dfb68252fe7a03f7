#include "CommunityState.h"

#include <algorithm>

#include "Fixtures.h"
#include "GameState.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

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
           ",\"ml\":" + std::to_string(level) + ",\"mn\":\"\",\"mr\":1,\"t\":" + std::to_string(seconds) + "}";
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
constexpr Mission kMissions[] = {
    {1, "ログインする", "ログインしてください", 0, 0, 1, 1, 0, false},
    {2, "ダンジョンを3回探索する", "ダンジョンを探索しよう", 0, 0, 3, 1, 0, false},
    {3, "ダンジョンを10回探索する", "ダンジョンを探索しよう", 0, 0, 10, 10, 2, false},
    {4, "イベントに参加する", "イベントに参加しよう", 1, 1, 1, 1, 0, false},
    {5, "旧イベントを遊ぶ", "終了したイベントです", 1, 0, 1, 1, 0, true},
};

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

const std::vector<CommunityState::Player>& CommunityState::players() {
    static const std::vector<Player> kPlayers = {
        {2001, "ライバル", "QV2001", 5, 12, "ライバル募集中です！", false},
        {2002, "ミカ", "QV2002", 3, 0, "のんびり遊んでます", false},
        {2003, "クロ", "QV2003", 8, 0, "", true},
    };
    return kPlayers;
}

const std::vector<std::string_view>& CommunityState::paths() {
    static const std::vector<std::string_view> kPaths = {
        "media/other",  "media/fadd",   "media/fdel",  "media/bk_add",     "media/bk_del",     "media/fprint",
        "media/foot",   "media/favoa",  "media/favo",  "media/bk_get",     "media/invite",     "media/chprf",
        "media/book",   "media/binfo",  "mob/rename",  "media/get_change", "media/set_change", "Mission/get",
        "Mission/Check",
    };
    return kPaths;
}

bool CommunityState::handles(std::string_view path) {
    const auto& all = paths();
    return std::find(all.begin(), all.end(), path) != all.end();
}

GameReply CommunityState::handle(std::string_view path, const Form& form, Account* acc, int64_t now) {
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    Social& me = social_[acc->code];
    if (!me.seeded) {
        me.seeded = true;
        me.friends = {2002}; // 2002 follows back: a fan too
    }
    GameReply reply{200, "ok", {}};
    reply.vars["player_id"] = std::to_string(acc->playerId);
    reply.vars["nickname"] = acc->nickname;
    reply.vars["handover_id"] = acc->handoverId;
    reply.vars["mob_name"] = acc->mobName;

    if (path == "media/other") return other(form, *acc, me);
    if (path == "media/fadd" || path == "media/fdel" || path == "media/bk_add" || path == "media/bk_del" ||
        path == "media/fprint")
        return changeList(path, form, *acc, me, now);
    if (path == "Mission/get" || path == "Mission/Check") return missions(path, form, me);
    if (path == "media/foot") {
        reply.vars["fot"] = "[{\"x\":2001,\"n\":\"ライバル\",\"mi\":3,\"ml\":40,\"mn\":\"\",\"mr\":2,\"t\":300,\"tp\":1},"
                            "{\"x\":2002,\"n\":\"ミカ\",\"mi\":1,\"ml\":12,\"mn\":\"\",\"mr\":0,\"t\":7200,\"tp\":2}]";
    } else if (path == "media/favoa" || path == "media/favo") {
        reply.vars["fav"] = rows(me.friends);
        reply.vars["fans"] = rows({2002});
        reply.vars["count"] = std::to_string(me.friends.size());
    } else if (path == "media/bk_get") {
        reply.vars["log"] = rows(me.blocked);
    } else if (path == "media/invite") {
        reply.vars["search_id"] = "QV" + std::to_string(acc->playerId);
    } else if (path == "media/chprf") {
        const std::string text = form.get("p");
        if (text.empty()) return GameReply{200, "ng", {}};
        me.profile = text;
        reply.vars["profile"] = me.profile;
    } else if (path == "mob/rename") {
        const std::string name = form.get("mn");
        if (!GameState::isValidName(name)) return GameReply{200, "ng", {}};
        acc->mobName = name;
        acc->hasMob = true;
        reply.vars["mob_name"] = name;
        reply.vars["profile"] = me.profile;
    } else if (path == "media/binfo") {
        // The found species of the book's list (media/book/ok.json).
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
        const int picture = form.getInt("i", 0);
        const auto it = std::find_if(std::begin(kSpecies), std::end(kSpecies),
                                     [picture](const Species& s) { return s.picture == picture; });
        if (it == std::end(kSpecies)) return GameReply{200, "error", {}};
        reply.vars["picture"] = std::to_string(it->picture);
        reply.vars["species"] = it->name;
        reply.vars["class"] = std::to_string(it->cls);
        reply.vars["type"] = std::to_string(it->type);
        reply.vars["text"] = it->text;
    } else if (path == "media/get_change" || path == "media/set_change") {
        if (path == "media/set_change") {
            const std::string pass = form.get("p");
            if (pass.size() != 6 || !isDigits(pass)) return GameReply{200, "ng", {}};
            acc->handoverPass = pass;
            acc->handoverExpired = false;
            me.passwordUntil = now + kPasswordSeconds;
            reply.outcome = "set";
        }
        const bool valid = !acc->handoverPass.empty() && me.passwordUntil > now;
        reply.vars["password"] = valid ? acc->handoverPass : std::string();
        reply.vars["remaining"] = std::to_string(valid ? me.passwordUntil - now : 0);
    }
    return reply;
}

GameReply CommunityState::other(const Form& form, const Account& acc, Social& me) {
    const Player* p = nullptr;
    bool own = false;
    if (const std::optional<std::string> search = form.find("u")) {
        p = findSearch(*search);
        own = *search == "QV" + std::to_string(acc.playerId);
    } else {
        const int id = form.getInt("i", 0);
        p = findPlayer(id);
        own = id == acc.playerId;
    }
    if (!p && !own) return GameReply{200, "ng", {}};
    GameReply reply{200, "ok", {}};
    reply.vars["oth"] = own ? ownJson(acc, me) : otherJson(*p, me);
    const int picture = own ? 1 : 3;
    const std::string name = own ? acc.mobName : std::string("ガルム");
    reply.vars["mob"] = "[{\"x\":1,\"tx\":1,\"i\":" + std::to_string(picture) + ",\"n\":" + quoted(name) +
                        ",\"l\":40,\"r\":2},{\"x\":2,\"tx\":2,\"i\":1,\"n\":\"ポチ\",\"l\":12,\"r\":0}]";
    reply.vars["log"] = "[[{\"x\":0,\"n\":\"\",\"mi\":" + std::to_string(picture) +
                        ",\"ml\":30,\"mn\":\"ガルム\",\"mr\":2,\"t\":86400}],[]]";
    reply.vars["lst"] = "[[{\"x\":7,\"i\":12,\"n\":\"炎の剣\",\"r\":3,\"et\":1,\"l\":5,\"ma\":2,\"a\":0,\"s\":1}],[]]";
    return reply;
}

std::string CommunityState::otherJson(const Player& p, const Social& me) const {
    return "{\"x\":" + std::to_string(p.id) + ",\"n\":" + quoted(p.name) + ",\"mi\":3,\"ml\":40,\"mn\":\"ガルム\",\"mr\":2" +
           ",\"g\":" + std::to_string(p.grade) + ",\"gx\":" + std::to_string(p.guild) + ",\"p\":" + quoted(p.profile) +
           ",\"f\":" + (me.friends.count(p.id) ? "1" : "0") + ",\"bk\":" + (me.blocked.count(p.id) ? "1" : "0") +
           ",\"me\":0,\"mp\":1}";
}

std::string CommunityState::ownJson(const Account& acc, const Social& me) const {
    return "{\"x\":" + std::to_string(acc.playerId) + ",\"n\":" + quoted(acc.nickname) +
           ",\"mi\":1,\"ml\":40,\"mn\":" + quoted(acc.mobName) + ",\"mr\":2,\"g\":1,\"gx\":0,\"p\":" +
           quoted(me.profile) + ",\"f\":0,\"bk\":0,\"me\":1,\"mp\":1}";
}

std::string CommunityState::rows(const std::set<int>& ids) const {
    std::string out = "[";
    for (int id : ids) {
        const Player* p = findPlayer(id);
        if (!p) continue;
        if (out.size() > 1) out += ",";
        out += summary(p->id, p->name, 3, 40, 0);
    }
    return out + "]";
}

GameReply CommunityState::changeList(std::string_view path, const Form& form, const Account& acc, Social& me,
                                     int64_t now) {
    const int id = form.getInt("i", 0);
    const Player* p = findPlayer(id);
    if (!p) return GameReply{200, "error", {}};
    GameReply reply{200, "ok", {}};
    if (path == "media/fadd") {
        if (p->blocksViewer) reply.outcome = "blocked";
        else if (me.friends.size() >= kListLimit) reply.outcome = "ng";
        else me.friends.insert(id);
    } else if (path == "media/fdel") {
        me.friends.erase(id);
    } else if (path == "media/bk_add") {
        if (me.blocked.size() >= kListLimit) reply.outcome = "ng";
        else me.blocked.insert(id);
    } else if (path == "media/bk_del") {
        me.blocked.erase(id);
    } else {
        // A footprint on a player who blocks the viewer is refused, but reads as left.
        auto it = me.printedAt.find(id);
        if (it != me.printedAt.end() && now - it->second < kFootprintGap) return GameReply{200, "ng", {}};
        if (p->blocksViewer) return GameReply{200, "blocked", {}};
        me.printedAt[id] = now;
        (void)acc;
        return reply;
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
               ",\"tp\":" + std::to_string(m.tp) + ",\"ev\":" + std::to_string(m.ev) + ",\"cc\":" + std::to_string(m.cc) +
               ",\"p\":" + std::to_string(m.p) + ",\"cp\":" + (me.claimed.count(m.id) ? "1" : "0") +
               ",\"rt\":2,\"ri\":802}";
    }
    // The ended event mission shows until a completion is asked of it.
    if (!me.claimed.count(5)) {
        const Mission& m = kMissions[4];
        out += ",{\"mi\":5,\"t\":" + quoted(m.title) + ",\"i\":" + quoted(m.unmet) +
               ",\"tp\":1,\"ev\":0,\"cc\":1,\"p\":1,\"cp\":0,\"rt\":2,\"ri\":802}";
    }
    return out + "]";
}

GameReply CommunityState::missions(std::string_view path, const Form& form, Social& me) {
    GameReply reply{200, "ok", {}};
    if (path == "Mission/Check") {
        const int id = form.getInt("i", 0);
        const Mission* m = nullptr;
        for (const Mission& k : kMissions)
            if (k.id == id) m = &k;
        if (!m || me.claimed.count(id)) return GameReply{200, "error", {}};
        const Mission* lower = nullptr;
        for (const Mission& k : kMissions)
            if (k.id == m->lower) lower = &k;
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

void CommunityState::Social::keep(StateArchive& a) {
    a("friends", friends);
    a("blocked", blocked);
    a("printed_at", printedAt);
    a("profile", profile);
    a("password_until", passwordUntil);
    a("claimed", claimed);
    a("seeded", seeded);
}

void CommunityState::keep(StateArchive& a) { a("social", social_); }

} // namespace qvdev
