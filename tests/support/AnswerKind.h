// How a test answers a pending request in a table of failure cases: no body (the connection
// failed), unreadable bytes, or a body.
#pragma once
#include <cstdint>
#include <string>

#include "eng/FakeHttpClient.h"

namespace testsupport {

enum class AnswerKind { NoBody, Garbage, Body };

// Answers request `id` as `kind`; `body` is sent only for AnswerKind::Body. False when no such
// request is pending.
inline bool answerAs(eng::FakeHttpClient& http, uint64_t id, AnswerKind kind, const std::string& body = {}) {
    switch (kind) {
    case AnswerKind::NoBody:
        return http.answerNoBody(id);
    case AnswerKind::Garbage:
        return http.answerGarbage(id);
    case AnswerKind::Body:
        break;
    }
    return http.answer(id, body);
}

// The short form of the tables: nullptr is no body, "garbage" unreadable bytes, anything else
// the body itself.
inline bool answerAs(eng::FakeHttpClient& http, uint64_t id, const char* body) {
    if (!body) return answerAs(http, id, AnswerKind::NoBody);
    if (std::string(body) == "garbage") return answerAs(http, id, AnswerKind::Garbage);
    return answerAs(http, id, AnswerKind::Body, body);
}

} // namespace testsupport
