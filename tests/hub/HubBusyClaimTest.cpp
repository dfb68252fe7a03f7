// The claim-first form kept for screens that take the hub's flag before they send: the frame
// gives the flag back first on every path, the refused system check included, and a claim given
// back at a close leaves alone the flag another request holds when the reply comes.
#include "hub/HubBusyClaim.h"

#include <gtest/gtest.h>

#include "hub/MainScene.h"
#include "support/HubTestKit.h"

namespace {

using hubtest::okBody;

class HubBusyClaimTest : public ::testing::Test, protected hubtest::HubFixture {};

TEST_F(HubBusyClaimTest, TheFlagGoesBackOnEveryPathAndOnlyOnce) {
    const struct {
        const char* name;
        const char* body; // null: no body
        int handled;
    } paths[] = {
        {"no body", nullptr, 0},
        {"not json", "<html>", 0},
        {"refused system check", R"({"sys":{"m":1},"ret":"OK"})", 0},
        {"known code", nullptr, 1},
    };
    for (const auto& p : paths) {
        for (bool closedEarly : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (closedEarly ? ", given back at the close" : ""));
            start();
            eng::Ptr<MainScene> keep(hub);
            auto claim = std::make_shared<HubBusyClaim>();
            ASSERT_TRUE(claim->claim(hub, nullptr, hub));
            EXPECT_FALSE(std::make_shared<HubBusyClaim>()->claim(hub, nullptr, hub)) << "a second claim while busy";
            int handled = 0;
            HubBusyClaim::send(hub, claim, QVRequest("%s/x"), [&handled](QVReply&) { return ++handled > 0; });
            EXPECT_TRUE(hub->isBusy());
            if (closedEarly) {
                claim->release();
                hub->setBusy(true); // another request's
            }
            const std::string body = p.body ? p.body : okBody("\"ret\":\"OK\"");
            if (p.body || p.handled) ASSERT_TRUE(answer("/x", body));
            else ASSERT_TRUE(answerNoBody("/x"));
            EXPECT_EQ(keep->isBusy(), closedEarly);
            EXPECT_FALSE(claim->held());
            EXPECT_EQ(handled, p.handled);
            keep->setBusy(false);
            h.advance(1.0f);
        }
    }
}

// A claim taken on a screen's own flag (no hub given) keeps to that flag through the request,
// even while a hub runs.
TEST_F(HubBusyClaimTest, AnOwnFlagStaysTheRequestsFlag) {
    start();
    auto own = std::make_shared<bool>(false);
    auto claim = std::make_shared<HubBusyClaim>();
    ASSERT_TRUE(claim->claim(nullptr, own, nullptr));
    EXPECT_TRUE(*own);
    HubBusyClaim::send(hub, claim, QVRequest("%s/x"), [](QVReply&) { return true; });
    EXPECT_TRUE(*own);
    EXPECT_FALSE(hub->isBusy());
    ASSERT_TRUE(answer("/x", okBody("\"ret\":\"OK\"")));
    EXPECT_FALSE(*own);
    EXPECT_FALSE(hub->isBusy());
}

} // namespace
