// The present box: its list and empty state, the holding-limit question per kind, the present id
// sent back, receiving one and all with the counts that follow, and the senders.
#include "items/PboxLayer.h"

#include <gtest/gtest.h>

#include "ItemsTestKit.h"
#include "core/GetitemView.h"
#include "core/OtherLayerArgs.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "hub/Navigator.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;

// Builds one present as JSON. x is pasted in raw, so the caller decides whether the id is a
// number, a quoted string or null. The sender's name is the same in each present; only ux differs
// between senders.
std::string present(const std::string& x, int ux, int t, int i, int c) {
    return "{\"x\":" + x + ",\"ux\":" + std::to_string(ux) + ",\"un\":\"はなこ\",\"t\":" + std::to_string(t) +
           ",\"i\":" + std::to_string(i) + ",\"c\":" + std::to_string(c) + "}";
}

class PboxLayerTest : public ::testing::Test, protected ItemFixture {
  protected:
    // Starts a hub, opens the box on it and answers its list request; items must be a whole JSON
    // array. The reply is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    PboxLayer* openPbox(const std::string& items) {
        start();
        eng::Ptr<PboxLayer> l = PboxLayer::create();
        pbox = l.get();
        hub->changeLayerL(l.get());
        h.stepFrames(1);
        EXPECT_TRUE(answer("/pbox/get", okBody(R"("ret":"OK","usr":{"g":5,"pb":3},"item":)" + items)));
        h.advance(0.3f);
        return pbox;
    }
    // Disabled, it shows its pressed frame.
    SpriteMenuAtlas* allButton() const {
        // Gives null when neither frame is on screen, so tests assert the button before using it.
        eng::Node* b = h.findPicture("pbx.001.png");
        return dynamic_cast<SpriteMenuAtlas*>(b ? b : h.findPicture("pbx.001_o.png"));
    }
    // Calls the button handler directly with the row's tag, so no touch, scrolling or picture is
    // involved.
    void receive(int row) { pbox->menuSelected(nullptr, row + PboxLayer::kRowButtonBase); }
    // Not owning: the layer belongs to the hub it was put on, so it has to be opened again once
    // that hub is replaced.
    PboxLayer* pbox = nullptr;
};

TEST_F(PboxLayerTest, AnEmptyBoxSaysSoAndCannotReceiveAll) {
    openPbox("[]");
    EXPECT_TRUE(h.hasText(PboxLayer::kMsgEmpty));
    ASSERT_TRUE(allButton());
    EXPECT_FALSE(allButton()->isEnabled());
    // Goes past the disabled button: the check itself must also refuse an empty list and ask
    // nothing.
    pbox->checkAllRecv();
    EXPECT_TRUE(dialogs(hub).empty());
}

TEST_F(PboxLayerTest, RowsNameTheirSenders) {
    // All three presents carry the name はなこ, yet 3 and 10 are system senders shown under the
    // team's name; only 1234 shows its own.
    openPbox("[" + present("1", 3, 1, 11, 2) + "," + present("2", 10, 1, 11, 2) + "," +
             present("3", 1234, 4, 41, 1) + "]");
    EXPECT_TRUE(allButton()->isEnabled());
    EXPECT_TRUE(h.hasText("運営チーム"));
    EXPECT_TRUE(h.hasText("はなこ"));
    EXPECT_EQ(QVDM::sharedDM()->user->pb, 3);
    std::vector<int> opened;
    // Puts a recorder in place of the other player's screen: it notes the id asked for and returns
    // an empty layer.
    Navigator::addOverlay<OtherLayerArgs>(ScreenId::OtherLayer, [&](const OtherLayerArgs& a) {
        opened.push_back(a.otherId);
        return eng::Layer::create();
    });
    auto* table = dynamic_cast<eng::TableView*>(pbox->getChildByTag(PboxLayer::kTableTag));
    ASSERT_TRUE(table);
    for (int row : {0, 1, 2}) {
        h.tap(eng::test::Harness::worldCenter(table->cellAtIndex(row)));
        h.stepFrames(1);
    }
    EXPECT_EQ(opened, std::vector<int>{1234}); // system senders open nothing
}

TEST_F(PboxLayerTest, TheHoldingLimitAsksFirstOnlyWhenItWouldPass) {
    // Kinds 1 and 2 ask above 99: 95 + 4 = 99 passes, 95 + 5 = 100 asks. Kind 3 asks above 10: 8 +
    // 2 passes, 8 + 3 = 11 asks. Kind 4 does not ask.
    const struct {
        int kind, held, count;
        bool asks;
    } cases[] = {
        {1, 95, 4, false}, {1, 95, 5, true}, {2, 99, 1, true},
        {3, 8, 2, false},  {3, 8, 3, true},  {4, 119, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.held) + "+" + std::to_string(c.count));
        const std::string held =
            "[{\"t\":" + std::to_string(c.kind) + ",\"i\":9,\"c\":" + std::to_string(c.held) + "}]";
        setItems(c.kind == 1 ? held : "[]", c.kind == 2 ? held : "[]", c.kind == 3 ? held : "[]", "[]");
        eng::Ptr<QVPresent> p = QVPresent::make(parsed(present("1", 3, c.kind, 9, c.count)).root());
        EXPECT_EQ(PboxLayer::passesLimit(*p), c.asks);
    }
    // The same 8 + 3 = 11 through the row's button: the question comes first, and the request goes
    // out only after it is confirmed.
    setItems("[]", "[]", R"([{"t":3,"i":9,"c":8}])", "[]");
    openPbox("[" + present("5", 3, 3, 9, 3) + "]");
    receive(0);
    EXPECT_EQ(lastMessage(hub), PboxLayer::kMsgOverLimit);
    EXPECT_FALSE(pending("/pbox/recv"));
    ASSERT_TRUE(confirm(h));
    EXPECT_TRUE(pending("/pbox/recv"));
}

TEST_F(PboxLayerTest, ThePresentIdGoesBackAsText) {
    // A number and a string both go back as plain text, and null becomes an empty value. The id
    // with & and = must arrive whole, which fails if it is put into the form unescaped.
    const struct {
        const char* x;
        const char* sent;
    } cases[] = {{"42", "42"}, {"\"p-7\"", "p-7"}, {"\"a&b=c\"", "a&b=c"}, {"null", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        hub = nullptr;
        openPbox("[" + present(c.x, 3, 1, 11, 1) + "]");
        receive(0);
        const testsupport::Form f = form("/pbox/recv");
        EXPECT_EQ(fieldValue(f, "i"), c.sent);
        EXPECT_EQ(f.size(), 3u); // key, token and the id: an id cannot add a field
        answer("/pbox/recv", okBody(R"("ret":"RECV_ONE_OK","item":[]})"));
    }
}

TEST_F(PboxLayerTest, ReceivingOneUpdatesTheCountAndShowsTheItem) {
    openPbox("[" + present("1", 3, 1, 11, 2) + "," + present("2", 3, 1, 11, 4) + "]");
    // The second call must be dropped, not queued; otherwise two requests would be pending and a
    // present could be received on a list about to change.
    receive(1);
    receive(0); // the first request is still out
    ASSERT_EQ(h.http().pending().size(), 1u);
    answer("/pbox/recv", okBody(R"("ret":"RECV_ONE_OK","usr":{"pb":1},"get":[{"t":1,"i":11,"n":"石","c":7}],)"
                                R"("item":[)" +
                                present("1", 3, 1, 11, 2) + "]"));
    // The fixture starts with 3 of this item, so adding the reply's 7 instead of storing it would
    // give 10.
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(1, 11), 7); // the new held count
    // The list is replaced by the reply's "item", which holds just the present that is left.
    EXPECT_EQ(pbox->presents().size(), 1u);
    EXPECT_TRUE(childOf<GetitemView>(hub));
    EXPECT_EQ(QVDM::sharedDM()->user->pb, 1);
}

TEST_F(PboxLayerTest, ReceivingTheLastOneWithoutAGetShowsTheEmptyBox) {
    openPbox("[" + present("1", 3, 1, 11, 2) + "]");
    receive(0);
    // With no "get" in the reply there is nothing to show in an item dialog, but the empty list
    // must still be drawn.
    answer("/pbox/recv", okBody(R"("ret":"RECV_ONE_OK","item":[])"));
    EXPECT_FALSE(childOf<GetitemView>(hub));
    EXPECT_TRUE(h.hasText(PboxLayer::kMsgEmpty));
    EXPECT_FALSE(allButton()->isEnabled());
}

TEST_F(PboxLayerTest, ReceivingAllAsksEveryTimeAndPostsTheTokenAlone) {
    // Neither present would pass a holding limit, so the question seen here is the one receive-all
    // asks by itself.
    openPbox("[" + present("1", 3, 1, 11, 2) + "," + present("2", 3, 4, 41, 1) + "]");
    pbox->checkAllRecv();
    EXPECT_EQ(lastMessage(hub), PboxLayer::kMsgAll);
    ASSERT_TRUE(confirm(h));
    const testsupport::Form f = form("/pbox/recv");
    // Both ways of receiving post to the same path; the missing id field is what sets this request
    // apart from a single receive.
    EXPECT_EQ(testsupport::fieldNames(f), (std::vector<std::string>{"key", "token"}));
    answer("/pbox/recv",
           okBody(R"("ret":"RECV_OK","get":[{"t":1,"i":11,"c":5},{"t":4,"x":900,"i":41,"n":"剣"}],)"
                  R"("item":[])"));
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(1, 11), 5);
    // Equipment is not counted but kept piece by piece, so the new one is looked up by its serial,
    // the reply's x.
    EXPECT_TRUE(QVDM::sharedDM()->itemE->findSerial(900));
    EXPECT_EQ(lastMessage(hub), PboxLayer::kMsgAllDone);
    EXPECT_EQ(h.findText(PboxLayer::kMsgEmpty) != nullptr, true);
}

TEST_F(PboxLayerTest, AFailedReceiveKeepsTheList) {
    openPbox("[" + present("1", 3, 1, 11, 2) + "]");
    receive(0);
    answerNoBody("/pbox/recv");
    // The present stays in the list so that it can be received again, and the hub must be free for
    // that.
    EXPECT_EQ(pbox->presents().size(), 1u);
    EXPECT_FALSE(hub->isBusy());
}

// Receiving while the hub is busy: nothing goes, the rows and the receive-all button stay, and
// the same tap receives once the flag is free; each request recovers from a failure.
TEST_F(PboxLayerTest, ReceivingWaitsForABusyHubAndRecoversFromFailures) {
    const std::string two = "[" + present("1", 3, 1, 11, 2) + "," + present("2", 3, 2, 21, 1) + "]";
    // What must hold whenever nothing was received: the row buttons are drawn and both presents
    // are still listed.
    auto rowsLive = [this] {
        EXPECT_TRUE(h.findPicture("pbx.002.png"));
        EXPECT_EQ(pbox->presents().size(), 2u);
    };
    const momenttest::BusyAction busy[] = {
        {"one", [&, this] { openPbox(two); }, [this] { receive(0); }, "/pbox/recv", rowsLive},
        {"all", [&, this] { openPbox(two); },
         [this] {
             // This action can run again while its question is still up; it then only confirms, so
             // no second question is stacked on the first.
             if (dialogs(hub).empty()) pbox->checkAllRecv();
             confirm(h);
         },
         "/pbox/recv", rowsLive},
    };
    for (const momenttest::BusyAction& row : busy) {
        momenttest::expectBusyThenWorks(h, row);
        // Ends the request that finally went out and closes its message, so the next row starts
        // with nothing pending.
        answerNoBody("/pbox/recv");
        momenttest::answerDialog(h);
    }
    openPbox(two);
    momenttest::expectFailureRecovers(h, {"receive one", "/pbox/recv", [this] { receive(0); }, rowsLive});
    momenttest::expectFailureRecovers(h, {"the list", "/pbox/get",
                                          [this] {
                                              // The list request goes out as the screen opens, so
                                              // repeating it means building the screen anew.
                                              // openPbox() would not do, as it answers that
                                              // request itself. With no list, the receive-all
                                              // button shows its disabled frame.
                                              start();
                                              eng::Ptr<PboxLayer> l = PboxLayer::create();
                                              pbox = l.get();
                                              hub->changeLayerL(l.get());
                                              h.stepFrames(1);
                                          },
                                          [this] { EXPECT_TRUE(h.findPicture("pbx.001_o.png")); }});
}

} // namespace

namespace {

using namespace itemtest;

class PboxLeavingTest : public ::testing::Test, protected ItemFixture {};

TEST_F(PboxLeavingTest, RepliesAfterTheBoxHasGoneChangeNothing) {
    // An owning pointer, since the checks read the layer after it has been taken off the hub.
    eng::Ptr<PboxLayer> pbox;
    // Leaves the list request unanswered, so the reply can be given after the box has gone.
    auto open = [&] {
        hub = nullptr;
        start();
        pbox = PboxLayer::create();
        hub->changeLayerL(pbox.get());
        h.stepFrames(1);
    };
    replytest::expectNothingAfterLeaving(
        h, {.path = "/pbox/get",
            .body = okBody(R"("ret":"OK","usr":{"pb":7},"item":[{"x":1,"ux":3,"t":1,"i":11,"c":2}])"),
            .send = open,
            .leave = [&] { pbox->removeFromParent(); },
            .check = [&] { EXPECT_TRUE(pbox->presents().empty()); }});
    // Here the list is answered first and goAllRecv() is called directly, past the question, so
    // only the receive is out when the box leaves. The count must stay at the 3 held before, not
    // become the reply's 50.
    replytest::expectNothingAfterLeaving(
        h, {.path = "/pbox/recv",
            .body = okBody(R"("ret":"RECV_OK","get":[{"t":1,"i":11,"c":50}],"item":[])"),
            .send =
                [&] {
                    open();
                    answer("/pbox/get", okBody(R"("ret":"OK","item":[{"x":1,"ux":3,"t":1,"i":11,"c":2}])"));
                    pbox->goAllRecv();
                },
            .leave = [&] { pbox->removeFromParent(); },
            .check = [&] { EXPECT_EQ(QVDM::sharedDM()->getItemCount(1, 11), 3); }});
}

} // namespace
