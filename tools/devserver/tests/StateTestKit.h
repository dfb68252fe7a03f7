// What the state tests share: a reply's body read back as JSON, and a signed-up account.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Account.h"
#include "GameReply.h"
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

} // namespace statetest
