// The development server's items: a use, a sale, a present received or a box opened changes what
// the next list shows, and the answers the client's item screens expect.
#include "ItemState.h"

#include <gtest/gtest.h>

#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using statetest::Answer;

// Requests go straight to an ItemState, without the server's routes. GoogleTest builds a new
// fixture for each test, so the starting stock is the same each time. A test sends a path and
// form, checks the answer's code and values, and then usually asks for the lists again to see
// whether the change was kept. The beast is handed in with each request, so a test sets its level
// or exploring flag before sending.
class ItemStateTest : public ::testing::Test {
  protected:
    ItemStateTest() : acc(statetest::signedUp()) {}
    Answer send(std::string_view path, const std::string& form = "") {
        const qvdev::GameReply r = items.handle(path, qvdev::Form(form), &acc, beast);
        return Answer::of(r);
    }
    // The count of item `id` in list `key` of the item lists; 0 when it is not listed.
    int held(const char* key, int id) {
        // The list is asked for anew on each call, so the count is what a client would see now,
        // not what an earlier answer reported.
        const Answer list = send("item/get");
        const eng::JsonValue rows = list.root()[key];
        // A row without a "c" counts as one piece, which keeps it apart from an item that is not
        // listed.
        for (size_t k = 0; k < rows.size(); ++k)
            if (rows[k].getInt("i") == id) return rows[k].getInt("c", 1);
        return 0;
    }
    // Counts the equipment rows of the main list. Pieces put away in the wardrobe are not among
    // them; "item/ebox" lists those.
    int pieces() { return static_cast<int>(send("item/get").root()["ie"].size()); }

    qvdev::Account acc;
    qvdev::ItemState::Beast beast;
    qvdev::ItemState items;
};

// Two ways to have no player: an account that exists but is not registered, and no account at all.
TEST_F(ItemStateTest, AnUnknownOrUnregisteredPlayerGetsTheErrorAnswer) {
    acc.registered = false;
    EXPECT_EQ(send("item/get").outcome, "error");
    EXPECT_EQ(items.handle("item/get", qvdev::Form(""), nullptr, beast).outcome, "error");
}

TEST_F(ItemStateTest, OpeningABoxShowsInTheNextList) {
    EXPECT_EQ(held("is", 1), 2);
    EXPECT_EQ(send("item/data", "t=2&i=1").root()["item"].getInt("st"), 1);
    const Answer used = send("item/used", "i=1&c=1");
    ASSERT_EQ(used.ret(), "USE_OK");
    EXPECT_EQ(used.root()["item"].getInt("c"), 1);
    ASSERT_EQ(used.root()["get"].size(), 2u);
    EXPECT_EQ(used.root()["get"][0].getInt("c"), 5); // the new held count: 3 + 2
    EXPECT_EQ(held("is", 1), 1);
    EXPECT_EQ(held("ic", 1), 5);
    // One box is left after the first use, so asking for two is refused.
    EXPECT_EQ(send("item/used", "i=1&c=2").ret(), "USE_NG");
    EXPECT_EQ(send("item/used", "i=70&c=1").ret(), "USE_NG"); // a hammer is not used
}

TEST_F(ItemStateTest, ASaleAddsMoneyAndTakesThePieces) {
    const Answer sold = send("item/sell", "i=1&c=2");
    ASSERT_EQ(sold.ret(), "SELL_OK");
    EXPECT_EQ(sold.root()["usr"].getInt("m"), 500020); // 500,000 to start, two herbs at 10
    EXPECT_EQ(sold.root()["usr"].getString("n"), "ぽん");
    EXPECT_EQ(held("ic", 1), 1);
    EXPECT_EQ(send("item/sell", "i=1&c=2").ret(), "SELL_NG");
    ASSERT_EQ(send("item/esell", "i=1").ret(), "ESELL_OK");
    // The start is two pieces, so selling one leaves one.
    EXPECT_EQ(pieces(), 1);
}

TEST_F(ItemStateTest, EquippingWearsOnePieceOfATypeAndRaisesTheBeast) {
    // The level is set before the request because the answer's "mob" block takes it from the beast
    // passed in.
    beast.level = 3;
    const Answer on = send("item/eset", "i=1");
    ASSERT_EQ(on.ret(), "SET_OK");
    EXPECT_EQ(on.root()["item"].getInt("s"), 1);
    EXPECT_EQ(on.root()["mob"].getInt("ea"), 5);
    EXPECT_EQ(on.root()["mob"].getInt("l"), 3);
    EXPECT_EQ(send("item/esell", "i=1").ret(), "ESELL_NG"); // worn
    EXPECT_EQ(send("item/set_ebox", "i=3").ret(), "SET_EBOX_OK");
    // The same request takes a worn piece off again, and its bonus of 5 goes with it.
    const Answer off = send("item/eset", "i=1");
    EXPECT_EQ(off.root()["item"].getInt("s"), 0);
    EXPECT_EQ(off.root()["mob"].getInt("ea"), 0);
    beast.exploring = true;
    EXPECT_EQ(send("item/eset", "i=1").ret(), "SET_NG");
}

TEST_F(ItemStateTest, TheWardrobeTakesCostumesOnly) {
    EXPECT_EQ(send("item/ebox").root()["ie"].size(), 1u);
    EXPECT_EQ(send("item/set_ebox", "i=1").ret(), "SET_EBOX_NG"); // a sword is no costume
    const Answer out = send("item/set_ebox", "i=3");
    ASSERT_EQ(out.ret(), "SET_EBOX_OK");
    EXPECT_EQ(out.root()["item"].getInt("del"), 0);
    EXPECT_EQ(send("item/ebox").root()["ie"].size(), 0u);
    // Two pieces at the start and the costume taken out make three.
    EXPECT_EQ(pieces(), 3);
    // Sending the same request again puts the costume back, and "del" tells that it left the main
    // list.
    EXPECT_EQ(send("item/set_ebox", "i=3").root()["item"].getInt("del"), 1);
}

TEST_F(ItemStateTest, PresentsAreReceivedOneThenAll) {
    const Answer box = send("pbox/get");
    ASSERT_EQ(box.ret(), "OK");
    ASSERT_EQ(box.root()["item"].size(), 3u);
    EXPECT_EQ(box.root()["usr"].getInt("pb"), 3);
    const Answer one = send("pbox/recv", "i=1");
    ASSERT_EQ(one.ret(), "RECV_ONE_OK");
    EXPECT_EQ(one.root()["get"][0].getInt("c"), 5);
    EXPECT_EQ(one.root()["item"].size(), 2u);
    EXPECT_EQ(send("pbox/recv", "i=1").ret(), "RECV_NG");
    const Answer all = send("pbox/recv");
    ASSERT_EQ(all.ret(), "RECV_OK");
    EXPECT_EQ(all.root()["item"].size(), 0u);
    // Two boxes at the start and one from the presents.
    EXPECT_EQ(held("is", 1), 3);
    EXPECT_EQ(pieces(), 3); // the iron sword came
}

// Three herbs at the start: one is given away and leaves 2, the four gifts of the other kind do
// not touch them, and two market listings of one each bring them to 0.
TEST_F(ItemStateTest, GivingAndListingTakeFromTheCounts) {
    EXPECT_EQ(send("pbox/send", "t=1&i=1&c=1&to=9").ret(), "SEND_OK");
    for (int k = 0; k < 4; ++k) send("pbox/send", "t=3&i=1&c=0&to=9");
    EXPECT_EQ(held("ic", 1), 2);
    EXPECT_EQ(send("market/put", "t=1&i=1&m=100&c=1").ret(), "PUT_OK");
    EXPECT_EQ(send("market/put", "t=1&i=1&m=100&c=1").ret(), "PUT_OK");
    EXPECT_EQ(held("ic", 1), 0);
    const Answer lot = send("auct/entry", "t=4&i=2&m=100");
    ASSERT_EQ(lot.ret(), "ENTRY_OK");
    // The default of -1 makes a missing count fail here instead of passing as 0.
    EXPECT_EQ(lot.root()["get"].getInt("c", -1), 0); // the hammer is spent
    EXPECT_EQ(lot.root()["item"].getInt("del"), 1);
    // The two market listings and the auction lot count together, so this would be the fourth.
    EXPECT_EQ(send("market/put", "t=4&i=1&m=100&c=1").ret(), "PUT_NG"); // grade 1: 3 listings
}

} // namespace
