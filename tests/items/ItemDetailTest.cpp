// The item detail: its data request and what it shows, each action's request, and what each reply
// code changes, plays and says, and whether the detail stays.
#include "items/ItemDetail.h"

#include <gtest/gtest.h>

#include "ItemsTestKit.h"
#include "core/GetitemView.h"
#include "core/QVHttp.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TutorialLayer.h"
#include "eng/RecordingAudio.h"
#include "items/ItemCosLayer.h"
#include "items/PandraLayer.h"
#include "support/AnswerKind.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;

// The price 30 matters as much as the count 5: goSell sends nothing at a price of 0, and goUse
// nothing beyond the held count, so lowering them can leave the posting tests without a request to
// read.
constexpr const char* kBoxItem = R"({"t":2,"i":21,"n":"宝箱","c":5,"m":30,"r":3,"f":"箱です","st":1})";
// A piece carries both "i" 42 and "x" 502. The serial is "x": findSerial(502) finds the piece, and
// the piece's requests post 502, not 42, in their field "i".
constexpr const char* kShield = R"({"t":4,"i":42,"n":"盾","x":502,"g":5,"el":10,"et":2,"v":100,"mi":2})";

// The helpers look a record up again on each call instead of keeping a pointer, because a reply
// may replace a record or take it off its list. A check made after a reply thus reads the list as
// it now stands, and a lost record shows as null.
class ItemDetailTest : public ::testing::Test, protected ItemFixture {
  protected:
    QVItem* special(int id) const { return QVDM::sharedDM()->itemS->find(id); }
    QVItemE* piece(int serial) const { return QVDM::sharedDM()->itemE->findSerial(serial); }
    // openBox() comes first, since a detail is created against the box's current tab and added to
    // the hub. `item` becomes the record in the data reply, so it may differ on purpose from the
    // one in the list.
    ItemDetail* openSpecial(const char* item = kBoxItem) {
        openBox();
        return openDetail(special(21), item);
    }
    // The detail belongs to the tab it is opened from, so the box goes to the equipment tab and
    // gets 0.3 s for the change before the detail is opened.
    ItemDetail* openPiece(int serial, const char* item = kShield) {
        openBox();
        box->goItemE();
        h.advance(0.3f);
        return openDetail(piece(serial), item);
    }
    size_t sounds(const char* name) {
        size_t n = 0;
        // Files are matched by substring, so "SE017" is found whatever path or ending surrounds
        // it. Each comparison adds 0 or 1. The sum covers what was recorded since the last
        // clear().
        for (const std::string& f : h.audio().files("playEffect")) n += f.find(name) != std::string::npos;
        return n;
    }
};

// The detail is built by hand here, since openDetail() would answer the data request with an item.
// The four rounds share one box and one hub, so a later round also shows that the failure before
// it left them usable.
TEST_F(ItemDetailTest, AskedDataFailuresCloseTheDetailAndLeaveTheirMessageOnTheHub) {
    // A null body is a reply without a body and gives the connection message; text that is not
    // JSON gives the system message. Two well-formed replies share the third message: a "ret" of
    // NG, and DATA_OK without its "item".
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {nullptr, QVHttp::kMsgConnection},
        {"garbage", QVHttp::kMsgSystem},
        {R"({"sys":{"m":0},"ret":"NG"})", QVHttp::kMsgMismatch},
        {R"({"sys":{"m":0},"ret":"DATA_OK"})", QVHttp::kMsgMismatch},
    };
    openBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        eng::Ptr<ItemDetail> d = ItemDetail::create(box->tabLayer(), special(21));
        hub->addChild(d.get(), MainScene::kDetailDepth);
        h.stepFrames(1);
        const auto* r = pending("/item/data");
        ASSERT_TRUE(r);
        testsupport::answerAs(h.http(), r->id, c.body);
        h.advance(0.5f);
        EXPECT_FALSE(detail());
        EXPECT_EQ(lastMessage(hub), c.message);
        EXPECT_FALSE(hub->isBusy());
    }
}

TEST_F(ItemDetailTest, ACountedItemShowsTheServersCountAndLosesItsNewMark) {
    // Set by hand so that the false checked below can only come from opening the detail.
    special(21)->isNew = true;
    openSpecial(R"({"t":2,"i":21,"n":"宝箱","c":7,"r":3,"f":"箱です","st":1,"fa":1})");
    ASSERT_TRUE(detail());
    EXPECT_TRUE(h.hasText("宝箱"));
    EXPECT_TRUE(h.hasText("箱です"));
    EXPECT_TRUE(h.hasText("7"));
    EXPECT_EQ(special(21)->c, 7); // the server's count is the held one
    EXPECT_FALSE(special(21)->isNew);
    EXPECT_TRUE(h.findPicture("itm/901.png")); // the list record's favourite, not the reply's
    EXPECT_TRUE(h.findPicture("itm.011.png"));
    EXPECT_TRUE(h.findPicture("itm.013.png"));
    EXPECT_EQ(sounds("window_open"), 1u);
}

// Held 0 times by the server's count: the detail closes rather than offer what is not there.
TEST_F(ItemDetailTest, ADetailOfAnItemHeldNoMoreCloses) {
    openSpecial(R"({"t":2,"i":21,"n":"宝箱","c":0,"m":30,"st":1})");
    h.advance(0.5f);
    EXPECT_FALSE(detail());
    EXPECT_FALSE(h.findPicture("itm.012.png"));
    // Two outcomes are accepted: the record gone from the list, or kept with a count of 0.
    EXPECT_FALSE(special(21) && special(21)->c > 0);
    EXPECT_FALSE(hub->isBusy());
}

TEST_F(ItemDetailTest, EquipmentShowsItsValueAndTheButtonsItsStateAllows) {
    // A null `value` is not checked, and an empty `shown` asks for no picture. In the third row
    // "d":5 puts the way back, itm/112.png, in place of itm/111.png and hides the put-on, listing,
    // sale and favourite buttons. With "mi":0 in the fourth row itm/112.png goes as well.
    const struct {
        int serial;
        const char* item;
        std::vector<const char*> shown, hidden;
        const char* value;
    } cases[] = {
        // 501 is worn by the beast of order 2, not the current one: take-off is there but disabled.
        {501,
         R"({"t":4,"x":501,"g":5,"el":10,"et":1,"v":250})",
         {"itm.015.png", "itm.011.png", "itm.012.png"},
         {"itm/111.png"},
         "1300"},
        {502, kShield, {"itm.014.png", "itm/111.png", "itm/901.png"}, {"itm/112.png"}, "100"},
        {502,
         R"({"t":4,"x":502,"d":5,"mi":2,"et":2,"v":100,"exm":3})",
         {"itm/112.png"},
         {"itm.014.png", "itm.011.png", "itm.012.png", "itm/901.png"},
         nullptr},
        {502, R"({"t":4,"x":502,"d":5,"mi":0})", {}, {"itm/112.png", "itm.014.png"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        openPiece(c.serial, c.item);
        ASSERT_TRUE(detail());
        for (const char* p : c.shown) EXPECT_TRUE(h.findPicture(p)) << p;
        for (const char* p : c.hidden) EXPECT_FALSE(h.findPicture(p)) << p;
        if (c.value) {
            EXPECT_TRUE(h.hasText(c.value));
        }
        if (c.serial == 501) {
            // The search finds the drawn node; the cast is needed to ask whether it also takes
            // taps, which its presence alone does not tell.
            auto* takeOff = dynamic_cast<PictureButton*>(h.findPicture("itm.015.png"));
            ASSERT_TRUE(takeOff);
            EXPECT_FALSE(takeOff->isEnabled());
        }
        // The next row opens a new detail, and detail() must then find that one and not this.
        detail()->removeFromParent();
    }
}

TEST_F(ItemDetailTest, EachActionPostsItsForm) {
    // `fields` lists only what the action itself adds; "key" and "token" are checked below for
    // every row. `act` can be a plain function pointer because the lambdas capture nothing and get
    // the detail as their argument.
    struct Case {
        const char* name;
        bool equipment;
        void (*act)(ItemDetail&);
        const char* path;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    // Counted items post the item id 21 and, where a type is sent, type 2; pieces post the serial
    // 502 and type 4. The row that lists a piece passes a count of 7 but must post "c" 1, because
    // a piece is a single thing whatever count is given.
    const Case cases[] = {
        {"use one", false, [](ItemDetail& d) { d.goUseOne(); }, "/item/used", {{"i", "21"}, {"c", "1"}}},
        {"favourite",
         false,
         [](ItemDetail& d) { d.goFavorite(2); },
         "/item/favcon",
         {{"i", "21"}, {"t", "2"}}},
        {"list",
         false,
         [](ItemDetail& d) { d.goMarket(1000, 3); },
         "/market/put",
         {{"t", "2"}, {"i", "21"}, {"m", "1000"}, {"c", "3"}}},
        {"auction",
         false,
         [](ItemDetail& d) { d.goAuction(150); },
         "/auct/entry",
         {{"t", "2"}, {"i", "21"}, {"m", "150"}}},
        {"give",
         false,
         [](ItemDetail& d) { d.goSend(77, 2); },
         "/pbox/send",
         {{"t", "2"}, {"i", "21"}, {"c", "2"}, {"to", "77"}}},
        {"sell", false, [](ItemDetail& d) { d.goSell(4); }, "/item/sell", {{"i", "21"}, {"c", "4"}}},
        {"equip", true, [](ItemDetail& d) { d.goEquip(); }, "/item/eset", {{"i", "502"}}},
        {"piece favourite",
         true,
         [](ItemDetail& d) { d.goFavorite(4); },
         "/item/favcon",
         {{"i", "502"}, {"t", "4"}}},
        {"wardrobe", true, [](ItemDetail& d) { d.goCostume(); }, "/item/set_ebox", {{"i", "502"}}},
        {"list a piece",
         true,
         [](ItemDetail& d) { d.goMarket(500, 7); },
         "/market/put",
         {{"t", "4"}, {"i", "502"}, {"m", "500"}, {"c", "1"}}},
        {"sell a piece", true, [](ItemDetail& d) { d.goSellEquip(); }, "/item/esell", {{"i", "502"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemDetail* d =
            c.equipment ? openPiece(502, R"({"t":4,"x":502,"el":1,"et":2,"m":40,"mi":2})") : openSpecial();
        ASSERT_TRUE(d);
        c.act(*d);
        const testsupport::Form f = form(c.path);
        ASSERT_FALSE(f.empty());
        // "key" must be the first field of the form. The others are looked up by name, so their
        // order is free.
        EXPECT_EQ(f[0].first, "key");
        EXPECT_EQ(fieldValue(f, "token"), "tok");
        for (const auto& [name, value] : c.fields) EXPECT_EQ(fieldValue(f, name), value) << name;
        EXPECT_TRUE(hub->isBusy());
        // NOT_AVAILABLE ends the request without changing what is held, so the next row starts
        // from the same lists.
        answer(c.path, okBody(R"("ret":"NOT_AVAILABLE")"));
        // The same code leaves a counted item's detail open but closes a piece's, so the detail
        // may already be gone here.
        if (detail()) detail()->removeFromParent();
        h.advance(1);
    }
}

// The detail's own buttons while the hub is busy: nothing goes, the detail keeps its back
// button, and the same tap works once the hub is free.
TEST_F(ItemDetailTest, ButtonsWhileTheHubIsBusyWorkOnceFree) {
    constexpr const char* kPiece = R"({"t":4,"x":502,"el":1,"et":2,"m":40,"mi":2})";
    // Builds the action of a row. The returned lambda outlives this call and keeps only the
    // pointer to the picture's name, so callers must pass string literals.
    auto tap = [this](const char* picture) {
        return [this, picture] {
            h.tapPicture(picture);
            h.stepFrames(2);
        };
    };
    // A refused action must not have taken the menu away first: without the back button the detail
    // could no longer be left by its own means.
    auto backDrawn = [this] {
        EXPECT_TRUE(detail());
        EXPECT_TRUE(h.findPicture("sys.007.png")) << "no back button";
    };
    const momenttest::BusyAction rows[] = {
        {"equip", [this, kPiece] { openPiece(502, kPiece); }, tap("itm.014.png"), "/item/eset", backDrawn},
        {"piece favourite", [this, kPiece] { openPiece(502, kPiece); }, tap("itm/901.png"), "/item/favcon",
         backDrawn},
        {"to the wardrobe", [this, kPiece] { openPiece(502, kPiece); }, tap("itm/111.png"), "/item/set_ebox",
         backDrawn},
        {"item favourite", [this] { openSpecial(); }, tap("itm/901.png"), "/item/favcon", backDrawn},
        {"sale of a piece", [this, kPiece] { openPiece(502, kPiece); },
         [this] {
             // The action runs while the hub is busy and again once it is free. A question still
             // standing from the first run is answered directly; the sale button is tapped only
             // when none stands, so the question is not asked twice.
             if (dialogs(hub).empty()) h.tapPicture("itm.012.png");
             confirm(h);
         },
         "/item/esell", backDrawn},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        // The request that finally went out is failed and its message answered, so that the next
        // row finds a free hub without a dialog on it.
        answerNoBody(row.path);
        momenttest::answerDialog(h);
    }
}

// Every request of the detail: no body or an unreadable body closes the detail under the
// standard message, the hub is free, the item box stays live and the same action sends again.
TEST_F(ItemDetailTest, FailedRequestsCloseTheDetailAndLeaveTheBoxLive) {
    constexpr const char* kPiece = R"({"t":4,"x":502,"el":1,"et":2,"m":40,"mi":2})";
    // `act` calls the detail's methods directly, past the dialogs that ask for counts and prices,
    // so a row tests only the request and its failure.
    struct Row {
        const char* name;
        const char* path;
        bool equipment;
        void (*act)(ItemDetail&);
    };
    const Row rows[] = {
        {"use", "/item/used", false, [](ItemDetail& d) { d.goUseOne(); }},
        {"favourite", "/item/favcon", false, [](ItemDetail& d) { d.goFavorite(2); }},
        {"list", "/market/put", false, [](ItemDetail& d) { d.goMarket(1000, 3); }},
        {"auction", "/auct/entry", false, [](ItemDetail& d) { d.goAuction(150); }},
        {"give", "/pbox/send", false, [](ItemDetail& d) { d.goSend(77, 2); }},
        {"sell", "/item/sell", false, [](ItemDetail& d) { d.goSell(4); }},
        {"equip", "/item/eset", true, [](ItemDetail& d) { d.goEquip(); }},
        {"wardrobe", "/item/set_ebox", true, [](ItemDetail& d) { d.goCostume(); }},
        {"sell a piece", "/item/esell", true, [](ItemDetail& d) { d.goSellEquip(); }},
    };
    for (const Row& row : rows) {
        // The braces hold the name, the path, the step that sends and the check after the failure.
        // The sending step opens its own detail, because a failure closes the one before.
        momenttest::expectFailureRecovers(h, {row.name, row.path,
                                              [this, &row, kPiece] {
                                                  ItemDetail* d =
                                                      row.equipment ? openPiece(502, kPiece) : openSpecial();
                                                  // ASSERT_TRUE returns from this lambda alone, which
                                                  // is enough to keep `act` from being called through
                                                  // null.
                                                  ASSERT_TRUE(d);
                                                  row.act(*d);
                                              },
                                              [this] {
                                                  EXPECT_FALSE(detail());
                                                  // The tab picture belongs to the box underneath, so
                                                  // finding it shows that the failure took only the
                                                  // detail away.
                                                  EXPECT_TRUE(h.findPicture("itm.001.png"))
                                                      << "the box's tabs are gone";
                                              }});
    }
    // The data request is sent by the detail itself and not by an action, so it stands outside the
    // table: adding a new detail to the hub is the sending step.
    momenttest::expectFailureRecovers(h, {"the detail's data", "/item/data",
                                          [this] {
                                              openBox();
                                              eng::Ptr<ItemDetail> d =
                                                  ItemDetail::create(box->tabLayer(), special(21));
                                              hub->addChild(d.get(), MainScene::kDetailDepth);
                                              h.stepFrames(1);
                                          },
                                          [this] { EXPECT_FALSE(detail()); }});
}

// A reply that comes after the detail has been taken away: what the server did reaches the
// player's data and the box, and the gone detail says and draws nothing.
TEST_F(ItemDetailTest, ActionsAnsweredAfterTheDetailHasGoneAreStillApplied) {
    struct Row {
        const char* name;
        const char* path;
        void (*act)(ItemDetail&);
        const char* body;
        int money, held; // afterwards; money -1: unchanged
        const char* unsaid;
    };
    // The held counts follow from the starting 5: a sale or listing of 3 leaves 2; the present,
    // the use and the auction leave 4. Money starts at 500, which the replies without "usr" keep;
    // 3 sold at 30 bring 90, hence 590. The client takes these figures from the reply and does not
    // work them out, as ReplyCodesOfACountedItem shows by answering a single use with a count of
    // 2.
    const Row rows[] = {
        {"sale", "/item/sell", [](ItemDetail& d) { d.goSell(3); },
         R"("ret":"SELL_OK","usr":{"g":5,"m":590},"item":{"t":2,"i":21,"c":2})", 590, 2,
         "\n\nアイテムを売却しました！"},
        {"present", "/pbox/send", [](ItemDetail& d) { d.goSend(77, 1); },
         R"("ret":"SEND_OK","usr":{"g":5,"m":500},"item":{"t":2,"i":21,"c":4})", 500, 4,
         "\n\nアイテムを送りました！"},
        {"use", "/item/used", [](ItemDetail& d) { d.goUseOne(); },
         R"("ret":"USE_OK","usr":{"g":5,"m":500},"item":{"t":2,"i":21,"c":4},"info":"使いました")", 500, 4,
         "使いました"},
        // The listings take the items off the box; the auction spends its hammer too.
        {"market listing", "/market/put", [](ItemDetail& d) { d.goMarket(1000, 3); },
         R"("ret":"PUT_OK","item":{"t":2,"i":21,"c":2})", 500, 2, "出品しました！"},
        {"auction listing", "/auct/entry", [](ItemDetail& d) { d.goAuction(150); },
         R"("ret":"ENTRY_OK","get":[{"t":2,"i":70,"c":0}],"item":{"t":2,"i":21,"c":4})", 500, 4,
         "\n\nアイテムをオークションに\n出品しました！"},
    };
    for (const Row& row : rows) {
        momenttest::expectAppliedAfterClose(
            h,
            {row.name, row.path, okBody(row.body),
             [this, &row] {
                 setUser(5);
                 // Each row needs its own start: 5 of the item and the one hammer, item 70, that
                 // the auction row spends.
                 QVDM::sharedDM()->setItemS(parsed(R"([{"t":2,"i":21,"c":5},{"t":2,"i":70,"c":1}])").root());
                 // With "st" 2 the use is answered by its "info" text, which the check can look
                 // for; with "st" 1 it would be a box and bring the presentation instead.
                 ItemDetail* d = openSpecial(R"({"t":2,"i":21,"n":"札","c":5,"m":30,"st":2})");
                 ASSERT_TRUE(d);
                 row.act(*d);
             },
             [this] { detail()->removeFromParent(); },
             [this, &row] {
                 EXPECT_EQ(QVDM::sharedDM()->user->m, row.money);
                 // A record that is no longer in the list counts as 0.
                 EXPECT_EQ(special(21) ? special(21)->c : 0, row.held);
                 // string_view compares the text; comparing the two char pointers would compare
                 // addresses.
                 if (std::string_view(row.path) == "/auct/entry") {
                     EXPECT_EQ(special(70) ? special(70)->c : 0, 0) << "the hammer is still held";
                 }
                 EXPECT_FALSE(detail());
                 EXPECT_FALSE(h.hasText(row.unsaid));
                 EXPECT_TRUE(h.findPicture("itm.001.png")); // the box is still live
             }});
        h.stepFrames(2);
    }
}

TEST_F(ItemDetailTest, RequestsWithBadNumbersSendNothing) {
    // One detail serves all seven calls. Its count of 2 and price of 0 are chosen so that
    // goSell(1) stays within the count and fails on the price alone, and goUse(3) fails on the
    // count.
    ItemDetail* d = openSpecial(R"({"t":2,"i":21,"c":2,"m":0,"st":1})");
    // The lowest price is 100, so 99 is refused with a good count, and the next call has a good
    // price but a count of 0. goAuction(99) meets the same floor, goSend(0, 1) lacks a friend and
    // goSend(5, 0) a count.
    d->goMarket(99, 1);
    d->goMarket(100, 0);
    d->goAuction(99);
    d->goSend(0, 1);
    d->goSend(5, 0);
    d->goSell(1); // price 0
    d->goUse(3);  // 2 held
    // The whole list of requests is checked and not one path, so a request sent to an unexpected
    // path would be caught too.
    EXPECT_TRUE(h.http().pending().empty());
}

TEST_F(ItemDetailTest, ReplyCodesOfACountedItem) {
    // All these replies answer the same /item/used request: the code in "ret" decides what
    // happens, not the path that was asked. A null sound is not checked. The detail stays while
    // some are held and closes when the count reaches 0; the unknown code closes it although 5 are
    // still held. The "get" of ENTRY_OK is a single object here and an array in the test above, so
    // both forms must be read.
    const struct {
        const char* reply;
        const char* sound;
        const char* message;
        bool stays;
        int held;
    } cases[] = {
        {R"("ret":"SELL_OK","usr":{"m":900},"item":{"t":2,"i":21,"c":2})", "SE017",
         "\n\nアイテムを売却しました！", true, 2},
        {R"("ret":"SELL_OK","item":{"t":2,"i":21,"c":0})", "SE017", "\n\nアイテムを売却しました！", false, 0},
        {R"("ret":"SEND_OK","item":{"t":2,"i":21,"c":4})", "SE019", "\n\nアイテムを送りました！", true, 4},
        {R"("ret":"PUT_NG")", "SE010",
         "\n出品できませんでした。\n出品可能数をオーバー\nしています。\n\n現在の出品可能数 15 品", true, 5},
        {R"("ret":"USE_NG")", "SE010", "\n\nアイテムを使用\nできませんでした。", true, 5},
        {R"("ret":"ENTRY_OK","get":{"t":2,"i":70,"c":0},"item":{"t":2,"i":21,"c":4})", nullptr,
         "\n\nアイテムをオークションに\n出品しました！", true, 4},
        {R"("ret":"NOT_AVAILABLE")", nullptr, "\n\n\n現在この機能は利用できません。", true, 5},
        {R"("ret":"WHAT")", nullptr, QVHttp::kMsgMismatch, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // User and lists are set afresh for each reply, since the one before may have changed or
        // removed both records.
        setUser(5);
        QVDM::sharedDM()->setItemS(parsed(R"([{"t":2,"i":21,"c":5},{"t":2,"i":70,"c":1}])").root());
        openSpecial();
        detail()->goUseOne();
        // Cleared after the use has been sent, so that only the reply's own sounds are counted.
        h.audio().clear();
        answer("/item/used", okBody(c.reply));
        h.advance(0.3f);
        EXPECT_EQ(detail() != nullptr, c.stays);
        EXPECT_EQ(lastMessage(hub), c.message);
        if (c.sound) {
            EXPECT_EQ(sounds(c.sound), 1u);
        }
        // The list must agree with the reply even where the detail has closed. In the hammer check
        // that follows, the comparison gives 1, still held, for every code but ENTRY_OK, and 0 for
        // that one.
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), c.held);
        // The auction's "get" spends the hammer.
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 70),
                  std::string(c.reply).find("ENTRY_OK") == std::string::npos);
        // A detail that stays must show the new count and have its menu, or the player could start
        // nothing more from it.
        if (c.stays) {
            EXPECT_TRUE(h.hasText(QV::toS(c.held)));
            EXPECT_TRUE(detail()->getChildByTag(ItemDetail::kMenuTag));
            detail()->removeFromParent();
        }
        // The messages hang on the hub, so they outlive the detail; one left here could be taken
        // for the next round's message.
        for (AlertView* a : dialogs(hub)) a->removeFromParent();
        h.advance(0.3f);
    }
}

TEST_F(ItemDetailTest, NotAvailableClosesAPieceAndStillSaysSo) {
    // A counted item's detail stays after this code, a piece's closes. The message stands on the
    // hub and so survives the closing.
    openPiece(502)->goCostume();
    answer("/item/set_ebox", okBody(R"("ret":"NOT_AVAILABLE")"));
    EXPECT_FALSE(detail());
    EXPECT_EQ(lastMessage(hub), "\n\n\n現在この機能は利用できません。");
}

TEST_F(ItemDetailTest, PuttingOnTakesOffThePieceOfTheSameTypeAndCloses) {
    // The current beast (order 1) wears piece 505 of type 2 (s 2).
    QVDM::sharedDM()->itemE->setUpdate(QVItemE::make(parsed(R"({"x":505,"i":45,"et":2,"s":2})").root()));
    // Both the request and the reply speak of 502 alone. That 505 loses its place must be worked
    // out by the client, from the equal type "et" 2 and the equal wearer.
    openPiece(502)->goEquip();
    // The "s" of a worn piece is the beast's order plus one, here 1 + 1 = 2, and 0 means that
    // nobody wears it. "mpr" stands outside "mob", yet its "n" ends up in the beast's prN.
    answer("/item/eset", okBody(R"("ret":"SET_OK","mob":{"x":1,"l":21},"mpr":{"n":"甲"},)"
                                R"("item":{"x":502,"i":42,"n":"盾","et":2,"l":0,"s":2})"));
    EXPECT_EQ(piece(502)->s, 2);
    EXPECT_EQ(piece(505)->s, 0);
    EXPECT_EQ(QVDM::sharedDM()->mob->l, 21);
    EXPECT_EQ(QVDM::sharedDM()->mob->prN, "甲");
    EXPECT_EQ(lastMessage(hub), "\n\n「盾 +0」を\n装備しました！");
    EXPECT_TRUE(QVDM::sharedDM()->itemE->at(0)->s > 0); // worn pieces first
    EXPECT_FALSE(detail());

    // The same call also takes a piece off: the reply's "s" of 0 picks the other message.
    openPiece(502)->goEquip();
    answer("/item/eset", okBody(R"("ret":"SET_OK","item":{"x":502,"n":"盾","et":2,"s":0})"));
    EXPECT_EQ(lastMessage(hub), "\n\n「盾 +0」を\nはずしました。");
    // The last check below asks for no dialog at all, because SET_OK without "item" must say
    // nothing; a message left from this round would spoil it.
    for (AlertView* a : dialogs(hub)) a->removeFromParent();
    openPiece(502)->goEquip();
    answer("/item/eset", okBody(R"("ret":"SET_OK")"));
    EXPECT_TRUE(dialogs(hub).empty());
}

TEST_F(ItemDetailTest, FavouriteReplacesTheRecordAndCloses) {
    openSpecial()->goFavorite(2);
    // The reply's item has no "n", so the name in the message must come from what was known before
    // the record was replaced.
    answer("/item/favcon", okBody(R"("ret":"FAV_DATA_OK","item":{"t":2,"i":21,"c":5,"fa":1})"));
    EXPECT_EQ(special(21)->fa, 1);
    EXPECT_EQ(lastMessage(hub), "\n\n「宝箱」を\nお気に入りに設定しました！");
    EXPECT_FALSE(detail());
    // Without "item" nothing happens and the detail stays.
    openSpecial()->goFavorite(2);
    answer("/item/favcon", okBody(R"("ret":"FAV_DATA_OK")"));
    EXPECT_TRUE(detail());
}

TEST_F(ItemDetailTest, TheWardrobeTakesAndGivesBackAPiece) {
    openPiece(502)->goCostume();
    // "del" 1 tells the client to take 502 off the equipment list. The reply has no name, so the
    // one in the message comes from the data already held.
    answer("/item/set_ebox", okBody(R"("ret":"SET_EBOX_OK","item":{"x":502,"del":1})"));
    EXPECT_FALSE(piece(502));
    EXPECT_EQ(lastMessage(hub), "\n\n「盾」を\nキグルミ箪笥へ移動しました！");
    EXPECT_FALSE(detail());
    for (AlertView* a : dialogs(hub)) a->removeFromParent();

    // Out again from the wardrobe tab: back in the equipment list, gone from the wardrobe.
    box->goItemE();
    h.advance(0.3f);
    // The wardrobe's pieces are fetched when its tab is opened: it asks /item/ebox, and the
    // reply's "ie" fills box->wardrobe().
    box->goItemCostume();
    answer("/item/ebox", okBody(R"("ret":"EBOX_OK","ie":[{"x":502,"i":42,"n":"盾","et":2,"mi":2}])"));
    h.advance(0.3f);
    // The cast shows that the wardrobe's tab is the one standing, before a piece is taken from its
    // list.
    auto* wardrobe = dynamic_cast<ItemCosLayer*>(box->tabLayer());
    ASSERT_TRUE(wardrobe);
    openDetail(box->wardrobe()->at(0), R"({"t":4,"x":502,"n":"盾","d":5,"mi":2})");
    // The way back is tried through its button and not by calling goCostume(), so the test also
    // covers what the button is tied to.
    ASSERT_TRUE(h.tapPicture("itm/112.png"));
    h.stepFrames(2);
    ASSERT_TRUE(pending("/item/set_ebox"));
    // One code answers both directions. Without "del" the piece goes into the equipment list and
    // out of the wardrobe, and the other message is chosen.
    answer("/item/set_ebox", okBody(R"("ret":"SET_EBOX_OK","item":{"x":502,"i":42,"n":"盾","et":2,"mi":2})"));
    EXPECT_TRUE(piece(502));
    EXPECT_EQ(box->wardrobe()->size(), 0u);
    EXPECT_TRUE(h.hasText(ItemCosLayer::kMsgEmpty));
    EXPECT_EQ(lastMessage(hub), "\n\n「盾」を\n装備一覧へ移動しました！");
}

TEST_F(ItemDetailTest, UseRepliesByUseType) {
    // The use type "st" chooses the sound and what follows. Type 3 has a text of its own when no
    // "info" comes, while type 7 then says nothing. Type 4 opens tutorial step 101 at grade 2 but
    // not at grade 3, and type 10 opens step 111 with a party of two. A null sound is not checked.
    const struct {
        int useType;
        const char* extra;
        int grade, party;
        const char* sound;
        const char* message; // null: none
        int tutorialStep;    // 0: none
    } cases[] = {
        {2, R"("info":"体力回復")", 5, 2, "SE021", "体力回復", 0},
        {3, "", 5, 2, "SE022", "\n\n装備中のアイテムに\nアビリティを付加しました！", 0},
        {4, R"("info":"グレード")", 2, 2, "SE023", "グレード", 101},
        {4, R"("info":"グレード")", 3, 2, "SE023", "グレード", 0},
        {10, R"("info":"仲間","mp":2,"mob":[{"x":1,"tx":1},{"x":2,"tx":2}])", 5, 2, nullptr, "仲間", 111},
        {7, "", 5, 2, nullptr, nullptr, 0},
        {7, R"("info":"なにか")", 5, 2, "SE022", "なにか", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useType);
        setUser(c.grade);
        setBeasts(c.party + 1, 1);
        // The joined string is a temporary that lives until this whole call has returned, so the
        // pointer from c_str() is good for openSpecial() but not for a later line.
        openSpecial(
            ("{\"t\":2,\"i\":21,\"n\":\"札\",\"c\":5,\"st\":" + std::to_string(c.useType) + "}").c_str());
        detail()->goUseOne();
        h.audio().clear();
        // The grade is repeated in "usr" because the reply updates the user, and the tutorial
        // choice of type 4 depends on it.
        std::string reply = R"("ret":"USE_OK","usr":{"g":)" + std::to_string(c.grade) +
                            R"(},"coin":3,"item":{"t":2,"i":21,"c":4})";
        if (*c.extra) reply += std::string(",") + c.extra;
        answer("/item/used", okBody(reply));
        // lastMessage() is empty when no dialog stands, which is how a row with a null message is
        // checked.
        EXPECT_EQ(lastMessage(hub), c.message ? c.message : "");
        if (c.sound) {
            EXPECT_EQ(sounds(c.sound), 1u);
        }
        EXPECT_EQ(QVDM::sharedDM()->coin, 3);
        auto* tutorial = childOf<TutorialLayer>(hub);
        EXPECT_EQ(tutorial ? tutorial->presetStep : 0, c.tutorialStep);
        // Of the two records in the reply's "mob", the second becomes the current beast.
        if (c.useType == 10) {
            EXPECT_EQ(QVDM::sharedDM()->mob->x, 2);
        }
        // The tutorial and the dialogs hang on the hub and do not go with the detail, so each is
        // removed by itself before the next row.
        if (tutorial) tutorial->removeFromParent();
        if (detail()) detail()->removeFromParent();
        for (AlertView* a : dialogs(hub)) a->removeFromParent();
        h.advance(0.3f);
    }
}

TEST_F(ItemDetailTest, TheLastBoxUsedClosesTheDetailAndItsPresentationStillHandsOut) {
    // Only one box is held, so its use brings the count to 0 and closes the detail while the reply
    // still has a presentation to start.
    QVDM::sharedDM()->setItemS(parsed(R"([{"t":2,"i":21,"c":1}])").root());
    openSpecial(R"({"t":2,"i":21,"n":"宝箱","c":1,"st":1})");
    detail()->goUseOne();
    // A "c" in "get" is the new total and not an addition: 4 here gives 4 held, just as 0 spends
    // the auction's hammer.
    answer("/item/used", okBody(R"("ret":"USE_OK","item":{"t":2,"i":21,"c":0},)"
                                R"("get":[{"t":1,"i":11,"n":"石","c":4}])"));
    EXPECT_FALSE(detail());
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(1, 11), 4);
    // The presentation must be a child of the hub: as a child of the detail it would have gone
    // with it.
    auto* presentation = childOf<PandraLayer>(hub);
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->getZOrder(), ItemDetail::kPresentationDepth);
    // The stones were counted when the reply came; this time only lets the presentation run on
    // until it shows what was received.
    h.advance(2.5f);
    EXPECT_TRUE(childOf<GetitemView>(hub));
}

TEST_F(ItemDetailTest, AfterAUseTheGuardReadsTheNewCount) {
    QVDM::sharedDM()->setItemS(parsed(R"([{"t":2,"i":21,"c":5}])").root());
    openSpecial(R"({"t":2,"i":21,"n":"札","c":5,"st":2,"ef":"-mu"})");
    detail()->goUseNum(4);
    answer("/item/used", okBody(R"("ret":"USE_OK","info":"ok","item":{"t":2,"i":21,"c":1})"));
    ASSERT_TRUE(detail());
    // The detail has a record of its own beside the list's. If the reply updated only the list,
    // the detail would still read 5 and let the next use of 2 through.
    EXPECT_EQ(detail()->detailRecord()->c, 1);
    detail()->goUseNum(2); // only one is left: the client refuses, as the server would
    EXPECT_FALSE(pending("/item/used"));
}

TEST_F(ItemDetailTest, TheSingleUseQuestionReadsWell) {
    openSpecial(R"({"t":2,"i":21,"n":"札","c":5,"st":2})");
    // Without "-mu" in "ef" no count picker opens: the question goes straight to the hub, names no
    // count, and its Yes posts 1.
    detail()->checkUse();
    EXPECT_EQ(lastMessage(hub), "\n「札」を\n使用します。\n\nよろしいですか？");
    ASSERT_TRUE(confirm(h));
    EXPECT_EQ(fieldValue(form("/item/used"), "c"), "1");
}

// The detail's data request answered after the detail has gone changes nothing; an action's
// failure then says nothing and frees the hub (its success is applied, see above).
TEST_F(ItemDetailTest, RepliesAfterTheDetailHasGoneChangeNothing) {
    // Gives each round a new box and known lists. `hub` is set to null first so that no pointer to
    // the previous round's screen is carried over.
    auto resetItems = [this] {
        hub = nullptr;
        setItems(R"([{"t":1,"i":11,"c":3}])", R"([{"t":2,"i":21,"c":5}])", "[]", "[]");
        openBox();
    };
    // The counts are those resetItems() put in. A reply applied by mistake would show in them: the
    // data reply below carries 9 for the item that must stay at 5.
    auto unchanged = [this] {
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 5);
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(1, 11), 3);
        EXPECT_FALSE(childOf<PandraLayer>(hub));
        EXPECT_TRUE(dialogs(hub).empty());
        EXPECT_FALSE(hub->isBusy());
    };
    // The reply is well formed, so only the detail's absence can be the reason that nothing
    // changes.
    replytest::expectNothingAfterLeaving(h, {.path = "/item/data",
                                             .body = okBody(R"("ret":"DATA_OK","item":{"t":2,"i":21,"c":9})"),
                                             .send =
                                                 [&] {
                                                     resetItems();
                                                     eng::Ptr<ItemDetail> d =
                                                         ItemDetail::create(box->tabLayer(), special(21));
                                                     hub->addChild(d.get(), MainScene::kDetailDepth);
                                                     h.stepFrames(1);
                                                 },
                                             .leave = [&] { detail()->removeFromParent(); },
                                             .check = unchanged});
    // Both actions are failed in two ways, without a body and with text that is not JSON.
    const struct {
        const char* path;
        void (*act)(ItemDetail&);
    } actions[] = {{"/item/sell", [](ItemDetail& d) { d.goSell(2); }},
                   {"/item/used", [](ItemDetail& d) { d.goUseOne(); }}};
    for (const auto& a : actions)
        for (bool noBody : {true, false}) {
            SCOPED_TRACE(std::string(a.path) + (noBody ? " no body" : " not JSON"));
            resetItems();
            a.act(*openDetail(special(21), R"({"t":2,"i":21,"c":5,"m":30,"st":1})"));
            // The id is taken while the detail still stands, because the answer must be addressed
            // to this request after the detail has gone. An id of 0 means that nothing was sent.
            const uint64_t id = momenttest::pendingId(h, a.path);
            ASSERT_NE(id, 0u);
            detail()->removeFromParent();
            h.stepFrames(1);
            if (noBody)
                h.http().answerNoBody(id);
            else
                h.http().answer(id, "<html>");
            h.stepFrames(2);
            unchanged();
        }
}

} // namespace
