// The host's request trace prints no secret: signature, token, account code, receipt and any
// password, the hand-over password (field "p" of its own form) included.
#include "TracingHttpClient.h"

#include <gtest/gtest.h>

TEST(TracingHttpClient, MasksSecretsAndTheHandOverPassword) {
    const struct {
        const char* body;
        bool password;
        const char* shown;
    } cases[] = {
        {"key=ab&token=t1&i=9", false, "key=***&token=***&i=9"},
        {"key=ab&token=t1&p=hello", false, "key=***&token=***&p=hello"}, // a profile text
        {"key=ab&token=t1&p=123456", true, "key=***&token=***&p=***"},   // the hand-over password
        {"code=c&pass=x&receipt=r&sign=s", false, "code=***&pass=***&receipt=***&sign=***"},
    };
    for (const auto& c : cases) EXPECT_EQ(TracingHttpClient::masked(c.body, c.password), c.shown) << c.body;
}
