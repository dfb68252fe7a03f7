// The development server's market purchase: it takes the offer's id, as the client's form sends
// it, and refuses a form that names the item instead.
#include "MarketState.h"

#include <gtest/gtest.h>

#include <string>

#include "ItemState.h"
#include "StateTestKit.h"

namespace {

using statetest::Answer;

class MarketStateTest : public ::testing::Test {
  protected:
    MarketStateTest() : acc(statetest::signedUp()) {}
    Answer send(std::string_view path, const std::string& form) {
        return Answer::of(market.handle(path, qvdev::Form(form), &acc, items));
    }
    long long money() { return send("market/disp", "t=2&i=1").root()["usr"].getInt64Text("m"); }

    qvdev::Account acc;
    qvdev::ItemState items;
    qvdev::MarketState market;
};

TEST_F(MarketStateTest, APurchaseNamesTheOfferNotTheItem) {
    // The herbs (kind 2, item 1) are offered twice.
    const Answer shown = send("market/disp", "t=2&i=1");
    ASSERT_EQ(shown.ret(), "DISP_OK");
    const eng::JsonValue offers = shown.root()["mkt"];
    ASSERT_GE(offers.size(), 1u);
    const std::string offer = offers[0].getString("x");
    const long long price = offers[0].getInt64Text("m");
    const long long before = money();

    const struct {
        const char* name;
        std::string form;
        const char* ret;
        long long paid;
    } cases[] = {
        {"the item's id where the offer's belongs", "t=2&i=1&c=1", "ERR", 0},
        {"an id no offer has", "t=2&i=0&c=1", "ERR", 0},
        {"the offer of another kind", "t=1&i=" + offer + "&c=1", "ERR", 0},
        {"the offer's id", "t=2&i=" + offer + "&c=1", "BUY_OK", price},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send("market/buy", c.form).ret(), c.ret);
        EXPECT_EQ(money(), before - c.paid);
    }
}

} // namespace
