// What the game logic decided for one request: the HTTP status, the fixture outcome and the
// variables that fill it.
#pragma once
#include <string>
#include <string_view>

#include "Fixtures.h"

namespace qvdev {

struct GameReply {
    int status = 200;
    std::string outcome;
    Fixtures::Vars vars;
};

// Building a reply body: the states write their JSON members as text that the fixtures take raw.
namespace replies {

inline std::string str(std::string_view text) {
    return "\"" + Fixtures::escapeJson(text) + "\"";
}
inline std::string num(long long n) {
    return std::to_string(n);
}

inline GameReply answer(std::string body) {
    GameReply reply{200, "ok", {}};
    reply.vars["json_body"] = std::move(body);
    return reply;
}

// A body holding only its result code.
inline GameReply code(std::string_view ret) {
    return answer("\"ret\":" + str(ret));
}

} // namespace replies

} // namespace qvdev
