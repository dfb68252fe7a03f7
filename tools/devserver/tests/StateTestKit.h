// What the state tests share: a reply's body read back as JSON, and a signed-up account.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Account.h"
#include "GameReply.h"
#include "GameRoutes.h"
#include "KeptState.h"
#include "eng/Json.h"

namespace statetest {

struct Answer {
    std::string outcome;
    std::shared_ptr<eng::JsonDocument> doc = std::make_shared<eng::JsonDocument>();
    eng::JsonValue root() const { return doc->root(); }
    std::string ret() const { return root().getString("ret"); }

    // The body the fixtures wrap ("json_body"), which must parse whenever there is one.
    static Answer of(const qvdev::GameReply& reply) {
        Answer a;
        a.outcome = reply.outcome;
        const auto body = reply.vars.find("json_body");
        if (body != reply.vars.end()) {
            EXPECT_TRUE(a.doc->parse("{" + body->second + "}")) << body->second;
        }
        return a;
    }
};

// The count of item `id` in the list `key` ("ic", "is", "it") of an "item/get" answer; 0 when it
// is not listed.
// A reply read by its result code: the guild-style fixtures carry "ret" and the members after it
// as variables; the others carry the whole body.
struct Coded {
    std::string ret;
    std::shared_ptr<eng::JsonDocument> doc = std::make_shared<eng::JsonDocument>();
    eng::JsonValue operator[](std::string_view key) const { return doc->root()[key]; }

    // Empty when the reply is not of the fixture `outcome`.
    static Coded of(const qvdev::GameReply& reply, std::string_view outcome) {
        Coded a;
        if (reply.outcome != outcome) return a;
        a.ret = reply.vars.at("ret");
        const std::string& members = reply.vars.at("members");
        EXPECT_TRUE(a.doc->parse("{\"ret\":\"" + a.ret + "\"" + members + "}")) << members;
        return a;
    }
    static Coded ofBody(const qvdev::GameReply& reply) {
        Coded a;
        const std::string& body = reply.vars.at("json_body");
        EXPECT_TRUE(a.doc->parse("{" + body + "}")) << body;
        a.ret = a.doc->root().getString("ret");
        return a;
    }
};

inline int heldIn(const Answer& items, const char* key, int id) {
    const eng::JsonValue rows = items.root()[key];
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].getInt("i") == id) return rows[k].getInt("c", 1);
    return 0;
}

inline qvdev::Account signedUp(const char* code = "c1", int playerId = 1001) {
    qvdev::Account acc;
    acc.code = code;
    acc.registered = true;
    acc.nickname = "ぽん";
    acc.playerId = playerId;
    return acc;
}

// What a server keeps with one signed-up player, asked through the server's own routes.
struct Kept {
    qvdev::KeptState kept;

    Kept() { kept.accounts.emplace("c1", signedUp()); }
    qvdev::Account& acc() { return kept.accounts.at("c1"); }
    Answer send(std::string_view path, const std::string& form = "", int64_t now = 1700000000) {
        return Answer::of(qvdev::GameRoutes::answer(kept, path, qvdev::Form(form), &acc(), now));
    }
};

} // namespace statetest
