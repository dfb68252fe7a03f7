// The development server's routes: a path several subsystems answer reaches the one its form
// names, and a path no subsystem takes is not found.
#include "GameRoutes.h"

#include <gtest/gtest.h>

#include <string>

#include "StateTestKit.h"

namespace {

TEST(GameRoutes, ASharedPathGoesWhereItsFormSays) {
    struct Case {
        const char* path;
        const char* form;
        const char* outcome;
        const char* var; // a value only that subsystem's answer has
        const char* holds;
    };
    const Case cases[] = {
        {"shop/disp", "i=9101", "guild", "members", ",\"trd\":[]"},        // the guild raid's point goods
        {"shop/disp", "i=101", "ok", "json_body", "\"ret\":\"DISP_OK\""},  // a trade shop's goods
        {"shop/disp", "i=801", "guild", "members", "\"c\":1}]"},           // the guild's trade shop
        {"enemy/make", "i=11&c=3&b=r21", "guild", "ret", "STATUS_NG"},     // a war room: no round entered
        {"enemy/make", "i=11&c=3", "ok", "act", "\"ow\":1"},               // a raid room, with its places
        {"item/used", "i=802", "ok_coin", "used_item", "802"},             // a raid coin item
        {"item/used", "i=1&c=1", "ok", "json_body", "\"ret\":\"USE_OK\""}, // from the item box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + "?" + c.form);
        statetest::Kept server;
        server.acc().coinItem = 1;
        const qvdev::GameReply reply =
            qvdev::GameRoutes::answer(server.kept, c.path, qvdev::Form(c.form), &server.acc(), 1700000000);
        EXPECT_EQ(reply.outcome, c.outcome);
        const auto var = reply.vars.find(c.var);
        ASSERT_NE(var, reply.vars.end());
        EXPECT_NE(var->second.find(c.holds), std::string::npos) << var->second;
    }
}

TEST(GameRoutes, APathNoSubsystemTakesIsNotFound) {
    statetest::Kept server;
    for (const char* path : {"nothing/here", "shop", "/shop/disp", "shop/disp/"}) {
        EXPECT_FALSE(qvdev::GameRoutes::takes(path)) << path;
        EXPECT_EQ(qvdev::GameRoutes::answer(server.kept, path, qvdev::Form(""), &server.acc(), 0).status, 404)
            << path;
    }
}

} // namespace
