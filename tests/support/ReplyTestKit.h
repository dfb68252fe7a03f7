// The row "the reply arrives after the screen has left", for every screen that sends a request:
// whatever the answer (the body that would succeed, no body, no JSON), a screen that has left the
// stage shows no dialog, starts no scene and changes what `check` watches.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/QVHttp.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/testing/Harness.h"

namespace replytest {

struct AfterLeaving {
    std::string path;            // the request's URL ends so ("/dung/go")
    std::string body;            // the answer that would succeed while the screen shows
    std::function<void()> send;  // from a fresh start: the screen on stage sends the request
    std::function<void()> leave; // the screen leaves the stage (and may be freed)
    std::function<void()> check; // expectations once the answer has arrived; may be empty
};

inline void expectNothingAfterLeaving(eng::test::Harness& h, const AfterLeaving& row) {
    enum class Answer { Body, NoBody, Garbage };
    for (Answer answer : {Answer::Body, Answer::NoBody, Answer::Garbage}) {
        SCOPED_TRACE(row.path + (answer == Answer::Body     ? " answered"
                                 : answer == Answer::NoBody ? " no body"
                                                            : " not JSON"));
        row.send();
        // The newest such request: a screen may wake the server up first with an empty post.
        uint64_t id = 0;
        for (const eng::FakeHttpClient::Request& r : h.http().pending())
            if (r.url.ends_with(row.path)) id = r.id;
        ASSERT_NE(id, 0u) << "no request to " << row.path;
        row.leave();
        h.stepFrames(1);
        eng::Scene* before = eng::director().getRunningScene();
        if (answer == Answer::Body)
            h.http().answer(id, row.body);
        else if (answer == Answer::NoBody)
            h.http().answerNoBody(id);
        else
            h.http().answer(id, "<html>");
        h.stepFrames(2);
        for (const char* message : {QVHttp::kMsgConnection, QVHttp::kMsgSystem, QVHttp::kMsgMismatch})
            EXPECT_FALSE(h.hasText(message));
        EXPECT_EQ(eng::director().getRunningScene(), before);
        EXPECT_FALSE(eng::director().isInTransition());
        if (row.check) row.check();
    }
}

} // namespace replytest
