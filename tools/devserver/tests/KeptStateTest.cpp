// What the development server keeps, written to its state file's text and read back into a fresh
// server: each subsystem, after a player changed it, answers its next look as if the server had
// not stopped.
#include "KeptState.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "StateFile.h"
#include "StateTestKit.h"

namespace {

// Plays a change on one server, writes its state to text, reads that into a second server and
// compares what both then answer. A table pairs each kind of state with a step that changes it and
// a look that shows it, and one test runs the whole table. Two more tests read a file that lacks a
// subsystem and texts with broken bytes. Handlers that take a time get this fixed one or a few
// seconds after it, so their answers do not depend on when the test runs.
constexpr int64_t kNow = 1700000000;

// The kept state of a server with one signed-up player, asked as the game server asks it.
struct World {
    qvdev::KeptState kept;

    // The next id is moved past the player's, so that a later sign-up could not be given the same
    // one.
    World() {
        const qvdev::Account acc = statetest::signedUp();
        kept.accounts.emplace(acc.code, acc);
        kept.nextPlayerId = acc.playerId + 1;
    }
    // Looked up on each call, so it finds the account that a state file has just put in place. It
    // throws if the file brought no "c1".
    qvdev::Account& acc() { return kept.accounts.at("c1"); }
    int level() { return kept.dungeons.beastLevel(acc().code); }

    // Every answer as one text: its outcome and its values in order.
    static std::string text(const qvdev::GameReply& reply) {
        std::string out = std::to_string(reply.status) + " " + reply.outcome;
        for (const auto& [name, value] : reply.vars) out += "\n" + name + "=" + value;
        return out;
    }
    // Asked through the server's own routes, with what they do beyond the subsystem's answer.
    std::string ask(std::string_view path, const char* form) {
        return text(qvdev::GameRoutes::answer(kept, path, qvdev::Form(form), &acc(), kNow));
    }
    // Passes a default beast instead of the dungeons' one, so an item look depends on the item
    // state and the account alone.
    std::string item(std::string_view path, const char* form) {
        return text(kept.items.handle(path, qvdev::Form(form), &acc(), qvdev::ItemState::Beast{}));
    }
};

// `play` makes the change and `look` returns a text that must differ once it was made. A look goes
// through the ordinary handlers, so it may change state too.
struct Kind {
    const char* name;
    std::function<void(World&)> play;
    std::function<std::string(World&)> look;
};

const Kind kKinds[] = {
    {"accounts",
     [](World& w) {
         qvdev::Account& a = w.acc();
         a.hasMob = true;
         a.mobName = "たま";
         a.sandT1 = 4;
         a.raidCoins = 2;
         a.coinUptime = 123;
         a.points = 70;
     },
     [](World& w) {
         // The fields are read directly, so this entry depends on no subsystem's answer.
         const qvdev::Account& a = w.acc();
         return a.mobName + " " + std::to_string(a.sandT1) + " " + std::to_string(a.raidCoins) + " " +
                std::to_string(a.coinUptime) + " " + std::to_string(a.points);
     }},
    {"dungeons",
     [](World& w) { w.kept.dungeons.handle("dung/go", qvdev::Form("i=1&pi=101"), &w.acc(), kNow); },
     [](World& w) {
         return World::text(
             w.kept.dungeons.handle("dung/result", qvdev::Form("pi=101"), &w.acc(), kNow + 10));
     }},
    {"market listings", [](World& w) { w.ask("market/put", "t=1&i=1&m=100&c=1"); },
     [](World& w) {
         return World::text(w.kept.market.handle("market/my", qvdev::Form(""), &w.acc(), w.kept.items));
     }},
    {"market offers bought from",
     [](World& w) {
         w.kept.market.handle("market/buy", qvdev::Form("t=2&i=7001&c=1"), &w.acc(), w.kept.items);
     },
     [](World& w) {
         // The offers and the held items are read together, since the purchase is given both the
         // market and the items.
         return World::text(
                    w.kept.market.handle("market/disp", qvdev::Form("t=2&i=1"), &w.acc(), w.kept.items)) +
                w.item("item/get", "");
     }},
    {"auction lots and bids",
     [](World& w) {
         w.ask("auct/entry", "t=1&i=1&m=150");
         w.ask("auct/bid", "i=1&m=100");
     },
     [](World& w) {
         return World::text(w.kept.auction.handle("auct/my", qvdev::Form(""), &w.acc(), w.kept.items)) +
                World::text(w.kept.auction.handle("auct/disp", qvdev::Form("i=1"), &w.acc(), w.kept.items));
     }},
    {"guilds",
     [](World& w) {
         // The founding comes first: the investment and the profile text are for the guild it
         // makes.
         w.kept.guilds.handle("guild/make", qvdev::Form("n=竜の牙団"), &w.acc(), kNow);
         w.kept.guilds.handle("guild/invest", qvdev::Form("m=1000"), &w.acc(), kNow);
         w.kept.guilds.handle("guild/chprf", qvdev::Form("p=ようこそ"), &w.acc(), kNow);
     },
     [](World& w) {
         return World::text(w.kept.guilds.handle("guild/get", qvdev::Form(""), &w.acc(), kNow)) +
                World::text(w.kept.guilds.handle("guild/memb", qvdev::Form(""), &w.acc(), kNow));
     }},
    {"guild war",
     [](World& w) {
         w.kept.gvg.handle("gvg/entry", qvdev::Form(""), &w.acc(), kNow, 1);
         // One blow of 300 leaves r21 with 200 of its 500, so the state is saved with a base half
         // beaten.
         w.kept.gvg.handle("gvg/attack", qvdev::Form("b=r21"), &w.acc(), kNow, 1);
     },
     [](World& w) {
         return World::text(w.kept.gvg.handle("gvg/mybase", qvdev::Form(""), &w.acc(), kNow + 1, 1)) +
                World::text(w.kept.gvg.handle("gvg/base", qvdev::Form("i=2"), &w.acc(), kNow + 1, 1));
     }},
    {"guild raid",
     [](World& w) {
         // An attack is refused without an entry, so the order matters.
         w.kept.guildRaid.handle("guild/entry", qvdev::Form("ei=12"), &w.acc(), kNow);
         w.kept.guildRaid.handle("guild/attack", qvdev::Form("ei=12"), &w.acc(), kNow);
     },
     [](World& w) {
         // One second after the attack the cool-down still runs, so its start has to survive the
         // restart as well.
         return World::text(w.kept.guildRaid.handle("guild/boss", qvdev::Form("ei=12"), &w.acc(), kNow + 1)) +
                World::text(w.kept.guildRaid.handle("guild/check", qvdev::Form("ei=12"), &w.acc(), kNow + 1));
     }},
    {"raids and their rooms",
     [](World& w) {
         w.ask("enemy/make", "i=11&c=3");
         w.ask("enemy/check", "");
     },
     [](World& w) {
         // The handlers are asked directly here, without the routes, so the places in the room are
         // added by hand from `acts`.
         return World::text(w.kept.raids.handle("enemy/make", qvdev::Form("i=11&c=3"), &w.acc(), kNow, 1)) +
                World::text(w.kept.rooms.handle("enemy/check", qvdev::Form(""), &w.acc())) +
                w.kept.rooms.acts(w.acc());
     }},
    {"held items and presents",
     [](World& w) {
         // The herbs go 3 + 2 from the box, less one sold, less one given: 3 again. Their count
         // alone would hide the change; the opened box, down from 2 to 1, shows it.
         w.item("item/used", "i=1&c=1");
         w.item("item/sell", "i=1&c=1");
         w.item("pbox/send", "t=1&i=1&c=1&to=9");
     },
     [](World& w) { return w.item("item/get", "") + w.item("pbox/get", ""); }},
    {"friends, blocks, footprints, profile and missions",
     [](World& w) {
         // Each step is a path and its form joined by "?", and is cut at the first one:
         // "media/fadd?i=2001" becomes "media/fadd" and "i=2001". A step without "?" would be sent
         // whole as both.
         for (const char* step : {"media/fadd?i=2001", "media/bk_add?i=2002", "media/fprint?i=2001&f=1",
                                  "media/chprf?p=hello", "Mission/Check?i=4"}) {
             const std::string_view s = step;
             const size_t q = s.find('?');
             w.kept.community.handle(s.substr(0, q), qvdev::Form(std::string(s.substr(q + 1))), &w.acc(),
                                     kNow);
         }
     },
     [](World& w) {
         std::string out;
         for (const char* path : {"media/favoa", "media/bk_get", "Mission/get"})
             out += World::text(w.kept.community.handle(path, qvdev::Form(""), &w.acc(), kNow + 5));
         out += World::text(
             w.kept.community.handle("media/fprint", qvdev::Form("i=2001&f=2"), &w.acc(), kNow + 5));
         out += World::text(
             w.kept.community.handle("media/other", qvdev::Form("u=QV1001&all=1"), &w.acc(), kNow + 5));
         return out;
     }},
    {"shops",
     [](World& w) {
         w.kept.shops.handle("zpt/buy", qvdev::Form("i=61&c=1"), &w.acc(), w.kept.items);
         w.kept.shops.credit(w.acc(), kNow);
     },
     [](World& w) {
         std::string out;
         for (const char* path : {"zpt/get", "zpt/p_log", "shop/e_log"})
             out += World::text(w.kept.shops.handle(path, qvdev::Form(""), &w.acc(), w.kept.items));
         return out;
     }},
    {"arena",
     [](World& w) {
         // The paths run in this order on one arena state, so each call meets what the one before
         // it left.
         for (const char* path : {"pvp/mypage", "pvp/start", "pvp/check", "pvp/result"})
             w.kept.arena.handle(path, qvdev::Form(""), &w.acc(), w.kept.items, kNow, "たま", 1);
     },
     [](World& w) {
         return World::text(
             w.kept.arena.handle("pvp/mypage", qvdev::Form(""), &w.acc(), w.kept.items, kNow, "たま", 1));
     }},
    {"brawl boss and its log",
     [](World& w) { w.kept.brawls.handle("boss/atk", qvdev::Form(""), &w.acc(), kNow); },
     [](World& w) {
         return World::text(w.kept.brawls.handle("boss/get", qvdev::Form(""), &w.acc(), kNow + 1)) +
                World::text(w.kept.brawls.handle("boss/rank", qvdev::Form("i=1&t=2"), &w.acc(), kNow + 1));
     }},
};

// `look` of both worlds within one wall-clock second, for the subsystems that read the clock.
std::pair<std::string, std::string> lookBoth(const Kind& kind, World& a, World& b) {
    std::pair<std::string, std::string> seen;
    // If the second turns between the two looks, their texts could differ for that reason alone,
    // so both are taken again. After three tries the last pair is used as it is. Both worlds are
    // looked at equally often, which keeps them in step.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t second = std::time(nullptr);
        seen = {kind.look(a), kind.look(b)};
        if (std::time(nullptr) == second) break;
    }
    return seen;
}

TEST(KeptState, EachSubsystemAnswersAfterARestartAsBefore) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // `fresh` is never played and serves as the measure for whether the look notices the
        // change at all.
        World played, fresh;
        kind.play(played);
        const std::string json = qvdev::StateFile::toJson(played.kept);
        World restarted;
        std::string error;
        ASSERT_TRUE(qvdev::StateFile::fromJson(json, restarted.kept, error)) << error << "\n" << json;
        // Finds a value that is written but not read back. It comes before the looks because they
        // may change the state. A value that is never written passes here, and only the comparison
        // of the looks can catch it.
        EXPECT_EQ(qvdev::StateFile::toJson(restarted.kept), json);
        // The look sees what was played, and the restarted server sees the same.
        const auto [before, after] = lookBoth(kind, played, restarted);
        // Without this check, a look that ignores the change would give equal texts and the
        // restart would seem to work.
        EXPECT_NE(before, lookBoth(kind, fresh, fresh).first) << "the look does not show the change";
        EXPECT_EQ(after, before);
    }
}

// A name missing from the table throws, so renaming an entry fails the test that asks for it
// instead of skipping it.
const Kind& kindNamed(std::string_view name) {
    for (const Kind& kind : kKinds)
        if (kind.name == name) return kind;
    throw std::logic_error("no kind " + std::string(name));
}

// The file holds a version and one account, nothing else. That account has the code and nickname
// World starts with, because the guild answers are compared whole.
TEST(KeptState, AFileWithoutASubsystemLeavesItsStartingState) {
    const Kind& guilds = kindNamed("guilds");
    World older;
    std::string error;
    ASSERT_TRUE(qvdev::StateFile::fromJson(
        R"({"version": 1, "accounts": [{"code": "c1", "player_id": 1001, "registered": true, "nickname": "ぽん"}]})",
        older.kept, error))
        << error;
    World fresh;
    EXPECT_EQ(guilds.look(older), guilds.look(fresh));
}

// The literal is split after its hex escapes because "\xff" followed directly by "b" would be read
// as one longer escape.
TEST(KeptState, TextsAFormBroughtInStayReadable) {
    World w;
    // A stray byte, a cut sequence and an encoded surrogate: strict JSON would refuse them all.
    w.acc().nickname = std::string("a\xff"
                                   "b\xe3\x81"
                                   "c\xed\xa0\x80") +
                       '"' + '\\' + '\n';
    std::string error;
    World back;
    ASSERT_TRUE(qvdev::StateFile::fromJson(qvdev::StateFile::toJson(w.kept), back.kept, error)) << error;
    // Each bad byte becomes one U+FFFD: one for the stray byte, two for the cut sequence, three
    // for the surrogate. The quote, the backslash and the line break come back unchanged.
    EXPECT_EQ(back.acc().nickname, "a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD\"\\\n");
}

} // namespace
