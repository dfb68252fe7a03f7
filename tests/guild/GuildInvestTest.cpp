// The investment: the amount rule (at least 100 and below the money held, checked again before
// the request), the form and the level-up that the reply's "lvup" starts from the dialog's OK.
#include "guild/GuildInvest.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "eng/LabelBMFont.h"

namespace {

using namespace guildtest;

class GuildInvestTest : public ::testing::Test, protected GuildFixture {};

TEST(GuildInvestRule, AnAmountMustBeAtLeast100AndBelowTheMoneyHeld) {
    const struct {
        int amount;
        double money;
        bool ok;
    } cases[] = {{100, 101, true},    {100, 100, false},  {99, 5000, false},
                 {5000, 5000, false}, {4900, 5000, true}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(GuildInvest::isValidAmount(c.amount, c.money), c.ok) << c.amount << " of " << c.money;
}

TEST_F(GuildInvestTest, TheInvestmentAndItsLevelUp) {
    for (int lvup : {0, 1}) {
        SCOPED_TRACE(lvup);
        openGuild(5);
        GuildInvest* invest = show(GuildInvest::create());
        EXPECT_TRUE(h.hasText("1,500qv"));
        EXPECT_TRUE(h.hasText("40"));
        invest->checkInvest();
        EXPECT_EQ(lastMessage(), "\nギルド投資\n100qv\n\n投資を開始しますか？");
        ASSERT_TRUE(confirm());
        EXPECT_NE(form("/guild/invest").find("&token=tok&m=100"), std::string::npos);
        ASSERT_TRUE(
            answer("/guild/invest",
                   okBody("\"ret\":\"INVEST_OK\",\"usr\":{\"x\":5,\"gx\":77,\"m\":4900},\"lvup\":" +
                          std::to_string(lvup) + ",\"gld\":" + guildObject(5, "\"l\":3,\"pm\":1600"))));
        EXPECT_EQ(lastMessage(), GuildInvest::kMsgDone);
        EXPECT_EQ(QVDM::sharedDM()->user->m, 4900);
        EXPECT_TRUE(h.hasText("1,600qv")); // rebuilt from the new record at once
        ASSERT_TRUE(confirm("sys.010.png"));
        h.advance(1.2f); // the last letter plays after 0.9 s
        int letters = 0;
        for (eng::Node* child : invest->getChildren())
            letters += dynamic_cast<eng::LabelBMFont*>(child) ? 1 : 0;
        EXPECT_EQ(letters, lvup == 1 ? 8 : 0);
    }
}

TEST_F(GuildInvestTest, TooLittleMoneyIsRefusedBeforeAndAtTheRequest) {
    openGuild(5);
    setUser(77, 100);
    GuildInvest* invest = show(GuildInvest::create());
    invest->checkInvest();
    EXPECT_EQ(lastMessage(), GuildInvest::kMsgBadAmount);
    invest->setInvest();
    EXPECT_FALSE(pending("/guild/invest"));
}

TEST_F(GuildInvestTest, AnyOtherResultIsAMismatch) {
    openGuild(5);
    GuildInvest* invest = show(GuildInvest::create());
    invest->setInvest();
    ASSERT_TRUE(answer("/guild/invest", okBody("\"ret\":\"INVEST_NG\"")));
    EXPECT_EQ(lastMessage(), QVHttp::kMsgMismatch);
}

// Guild funds and totals beyond 32 bits are shown whole.
TEST_F(GuildInvestTest, FundsBeyond32BitsShowWhole) {
    openGuild(5, "\"pm\":\"3000000000\",\"pe\":4294967296");
    show(GuildInvest::create());
    EXPECT_TRUE(h.hasText("3,000,000,000qv"));
    EXPECT_TRUE(h.hasText("4,294,967,296"));
}

} // namespace
