// The market: narrowing a kind's list by filter flags and search ids, the memory the market
// screens share, the top screen's tabs and grids, the search form, the offers and the buy checks.
#include <functional>

#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "core/CounterObject.h"
#include "core/SpriteMenu.h"
#include "eng/RecordingAudio.h"
#include "hub/Navigator.h"
#include "market/AuctionLayer.h"
#include "market/MarketBuy.h"
#include "market/MarketDisp.h"
#include "market/MarketItem.h"
#include "market/MarketLayer.h"
#include "market/filterPopUp.h"
#include "market/saveDataManager.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;
using testsupport::formFields;

// Tests the market from its pure rules up to its screens. The first tests call the narrowing,
// buying and value functions directly; the screen tests then open a layer on the hub, answer its
// request with handwritten JSON and read back the ids, texts and pictures shown. The filter flags
// and the last search live in the shared saveDataManager, so a test that wants a narrowed list
// sets them before opening the market. On the screens, the filter pop-up locks the market until it
// closes or its search is answered, and a purchase reply replaces the offers of the screen beneath
// the pop-up.
eng::JsonDocument doc(const std::string& text) {
    return parsed(text);
}

// "fs" gives the class of the id at the same place in "i", and class n is governed by flag n-1. In
// the second case 6 and 7 have class 2, flag 1 is off, and only 5 remains.
TEST(MarketNarrowing, FilterClassesSelectIdsInOrder) {
    struct Case {
        const char* name;
        std::string kindObject;
        std::vector<bool> flags;
        std::vector<int> expected;
    };
    // Incomplete class data shows items instead of hiding them. If "fs" is missing or shorter than
    // "i" the flags are ignored for the whole list, and a class with no flag, such as 0, 4 or 99
    // against three flags, leaves its item visible even with all flags off.
    const std::vector<Case> cases = {
        {"all flags on", R"({"i":[5,6,7],"fs":[1,2,3]})", {true, true, true}, {5, 6, 7}},
        {"class 2 off", R"({"i":[5,6,7],"fs":[1,2,2]})", {true, false, true}, {5}},
        {"all off", R"({"i":[5,6,7],"fs":[1,2,3]})", {false, false, false}, {}},
        {"fs shorter than i shows all", R"({"i":[5,6,7],"fs":[1]})", {false, false, false}, {5, 6, 7}},
        {"fs missing shows all", R"({"i":[5,6]})", {false, false, false}, {5, 6}},
        {"i missing shows none", R"({"fs":[1]})", {true, true, true}, {}},
        {"class out of range is shown, not read past the flags",
         R"({"i":[5,6,7],"fs":[0,4,99]})",
         {false, false, false},
         {5, 6, 7}},
        {"not an object", R"(3)", {true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::JsonDocument d = doc(c.kindObject);
        EXPECT_EQ(MarketLayer::getFilterItems(MarketLayer::Offered::read(d.root()), c.flags), c.expected);
    }
}

// The result follows the market's list, and each id appears as often as the search found it: 4
// once, then 16 twice. 8 and 15 were not found, and 99 is not on offer, so they drop out.
TEST(MarketNarrowing, SearchKeepsListOrderAndRepeatsDoubleNames) {
    const std::vector<int> list = {4, 8, 15, 16};
    const std::vector<int> found = {16, 4, 16, 99};
    EXPECT_EQ(MarketLayer::getSearchItems(list, &found), (std::vector<int>{4, 16, 16}));
    // A null search result gives an empty list, not the full one, so it must not be passed to mean
    // that no search was made.
    EXPECT_TRUE(MarketLayer::getSearchItems(list, nullptr).empty());
    const std::vector<int> none = {1, 2};
    EXPECT_TRUE(MarketLayer::getSearchItems(list, &none).empty());
}

// The number of flags depends on the kind: nine for 2, six for 3, three for 4, none for 1. All
// start on.
TEST(MarketMemory, FlagsTogglesAndReset) {
    saveDataManager* m = saveDataManager::getInstance();
    EXPECT_EQ(m->flags(2).size(), 9u);
    EXPECT_EQ(m->flags(3).size(), 6u);
    EXPECT_EQ(m->flags(4).size(), 3u);
    EXPECT_TRUE(m->flags(1).empty());
    m->changeFilterValue(1, false, 2); // unlocked: nothing
    EXPECT_TRUE(m->getFlag(2, 1));
    // Takes the snapshot that flagsChanged compares with. The comparison is by value, so switching
    // a flag off and on again counts as no change.
    m->NowToOld(2);
    m->changeFilterValue(1, true, 2);
    EXPECT_FALSE(m->getFlag(2, 1));
    EXPECT_TRUE(m->flagsChanged(2));
    m->changeFilterValue(1, true, 2); // off and on again: no change
    EXPECT_FALSE(m->flagsChanged(2));
    m->changeFilterValue(42, true, 2); // out of range: nothing
    // Switches a flag off first, so that the reset has something to restore.
    m->changeFilterValue(0, true, 4);
    m->resetFilterData(4);
    EXPECT_TRUE(m->getFlag(4, 0));
    // Fills the name, the ids and the table position so that the checks after destroy can tell a
    // new memory from the old one.
    m->setItemName("剣", 3);
    m->setJsonItemId(std::vector<int>{1}, 3);
    m->tablePosY = -300;
    saveDataManager::destroy();
    // The old pointer is dead after destroy, so the instance has to be fetched again before any
    // further use.
    m = saveDataManager::getInstance();
    EXPECT_EQ(m->getItemName(3), "");
    EXPECT_EQ(m->getJsonItemId(3), nullptr);
    EXPECT_EQ(m->tablePosY, saveDataManager::kUnsetPosition);
}

// The memory outlives the screens; the next test (declared right after, so run after) must still
// start without this search.
TEST(MarketMemory, ASearchOutlivesTheScreens) {
    saveDataManager::getInstance()->setItemName("剣", 3);
    saveDataManager::getInstance()->setJsonItemId(std::vector<int>{1}, 3);
    EXPECT_EQ(saveDataManager::getInstance()->getItemName(3), "剣");
}

// Nothing in this test clears the memory, so the blank state has to come from what runs between
// tests. Run alone it passes without proving that; it needs the test before it.
TEST(MarketMemory, ATestStartsWithoutTheSearchOfTheOneBefore) {
    const saveDataManager* m = saveDataManager::getInstance();
    EXPECT_EQ(m->getItemName(3), "");
    EXPECT_EQ(m->getJsonItemId(3), nullptr);
}

// The checks run in a fixed order and the first failure gives the message; an empty string means
// the purchase may go ahead. The money check comes first: 9 at 500 costs 4500 against 1000, and
// that is reported although 9 also exceeds the stock of 5 and would take 98 held pieces past 99.
TEST(MarketBuyRules, ChecksRefuseInOrder) {
    using C = MarketBuy::Check;
    struct Case {
        const char* name;
        C check;
        std::string expected;
    };
    // The limits are inclusive. For kinds 1 and 2, 97 held plus 2 makes 99 and passes while 3 more
    // is refused; kind 3 stops at 10 in the same way, and equipment at 120.
    const std::string stackFull = "\n\nアイテムは 99 個以上\n所持することができません。";
    const std::string transformFull = "\n\n変化アイテムは 10 個以上\n所持することができません。";
    const std::string equipFull = "\n\n装備アイテムは 120 個以上\n所持することができません。";
    // Each check lists the kind, a bool that is false only in the rows of kind 4, the count, the
    // price, the stock, the money, the pieces held and the equipment held. In the last row 99
    // times 30000000000 is 2970000000000, above the 1000000000000 held; neither the price nor the
    // total fits in 32 bits.
    const std::vector<Case> cases = {
        {"total equal to money passes", {2, true, 2, 500, 5, 1000, 0, 0}, ""},
        {"total above money", {2, true, 3, 500, 5, 1000, 0, 0}, MarketBuy::kMsgMoney},
        {"money before stock and holding", {2, true, 9, 500, 5, 1000, 98, 0}, MarketBuy::kMsgMoney},
        {"count below 1", {2, true, 0, 500, 5, 1000, 0, 0}, MarketBuy::kMsgNoCount},
        {"above stock", {1, true, 6, 1, 5, 1000, 0, 0}, MarketBuy::kMsgStock},
        {"stock 0 refuses any count", {1, true, 1, 1, 0, 1000, 0, 0}, MarketBuy::kMsgStock},
        {"kind 1 to exactly 99", {1, true, 2, 1, 5, 1000, 97, 0}, ""},
        {"kind 2 past 99", {2, true, 3, 1, 5, 1000, 97, 0}, stackFull},
        {"kind 3 to exactly 10", {3, true, 2, 1, 5, 1000, 8, 0}, ""},
        {"kind 3 past 10", {3, true, 3, 1, 5, 1000, 8, 0}, transformFull},
        {"equipment with 119 held", {4, false, 1, 100, 1, 100, 0, 119}, ""},
        {"equipment with 120 held", {4, false, 1, 100, 1, 100, 0, 120}, equipFull},
        {"equipment money", {4, false, 1, 101, 1, 100, 0, 0}, MarketBuy::kMsgMoney},
        {"64-bit price times count", {2, true, 99, 30000000000LL, 99, 1e12, 0, 0}, MarketBuy::kMsgMoney},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarketBuy::refusal(c.check), c.expected);
    }
}

// The value is v times (1 + rate times l), with the rate g/100 + 0.2. For 100, 10, 5 the rate is
// 0.3 and the result 100 times 2.5, or 250. For 50, 25, 3 it is 0.45, giving 117.5, which rounds
// to 118. At l 11 the rate rises by 0.1, so 100, 10, 11 gives 100 times 5.4, or 540.
TEST(MarketBuyRules, EnhancedValue) {
    struct Case {
        int v, g, l, expected;
    };
    // l 10 uses g/100 + 0.2, l 11 adds 0.1 more; l 0 gives v.
    for (const Case& c : std::vector<Case>{{100, 0, 0, 100},
                                           {100, 10, 5, 250},
                                           {100, 0, 11, 430},
                                           {50, 25, 3, 118},
                                           {100, 10, 10, 400},
                                           {100, 10, 11, 540}}) {
        SCOPED_TRACE(c.l);
        EXPECT_EQ(MarketBuy::enhancedValue(c.v, c.g, c.l), c.expected);
    }
}

// Builds the top screen's reply with a group for each kind: mc, ms, mt and me for 1 to 4. Only ms
// can be replaced, since the market opens on it. By default 22 and 23 share class 2, so one flag
// hides both; mt is empty to bring up the message for an empty kind.
std::string marketReply(const std::string& ms = R"({"i":[21,22,23],"fs":[1,2,2]})") {
    return okBody(R"("ret":"OK","mc":{"i":[11]},"ms":)" + ms +
                  R"(,"mt":{"i":[],"fs":[]},"me":{"i":[41],"fs":[1]})");
}

class MarketScreenTest : public ::testing::Test, protected ItemFixture {
  protected:
    MarketScreenTest() {
        for (const char* f : {"shp.030.png", "shp.031.png", "shp.032.png", "shp.033.png", "shp.035.png",
                              "shp.035_o.png", "shp.036.png", "shp.036_o.png", "shp.037.png", "shp.037_o.png",
                              "sys.030.png", "sys.031.png", "sys.031_o.png", "sys.032.png", "sys.032_o.png"})
            addFrame(f, 100, 80);
        for (const char* p : {"shp/m", "shp/030.png", "shp/030_o.png", "shp/031.png", "shp/031_o.png",
                              "shp/070.png", "shp/070_o.png", "gld/002.png", "itm/21.png", "it2/21.png"})
            addPicture(p, 100, 80);
        // The filter's reset button is a sheet-frame button with a file's name.
        for (const char* f : {"shp/070.png", "shp/070_o.png"}) addLooseFrame(f, 100, 80);
        // One pair of pictures for each of the nine flags of kind 2, shp/040 to shp/048. Toggles
        // are later found and tapped by these names.
        for (int i = 0; i < 9; ++i) {
            addPicture(QV::formatCd("shp/04%d.png", i), 100, 80);
            addPicture(QV::formatCd("shp/04%d_o.png", i), 100, 80);
        }
    }
    // Opens the market and answers its list request. A preset of 0 leaves the choice of the first
    // kind to the screen. A hub that is already running is kept, so a test may start one
    // beforehand.
    MarketLayer* openMarket(int preset = 0, const std::string& reply = marketReply()) {
        if (!hub) start();
        eng::Ptr<MarketLayer> l = MarketLayer::create(preset);
        market = l.get();
        hub->changeLayerL(l.get());
        h.stepFrames(1);
        EXPECT_TRUE(answer("/market/get_v2", reply));
        h.advance(0.3f);
        return market;
    }
    // Gives an empty list when there is no market or no grid, so a missing grid fails the
    // comparison and does not crash the test.
    std::vector<int> shown() const {
        MarketItem* g = market ? market->grid() : nullptr;
        return g ? g->ids() : std::vector<int>{};
    }
    // Gives an empty form when nothing is waiting on the path, so a request that was never sent
    // shows up as a wrong field and not as a null access.
    testsupport::Form form(std::string_view path) {
        const auto* r = pending(path);
        return r ? formFields(r->body) : testsupport::Form{};
    }
    MarketLayer* market = nullptr;
};

// Without a preset the market opens on kind 2, not on kind 1.
TEST_F(MarketScreenTest, OpensSpecialFirstAndTabsSwitchKinds) {
    openMarket();
    EXPECT_EQ(market->currentKind(), 2);
    EXPECT_EQ(shown(), (std::vector<int>{21, 22, 23}));
    market->goItemT();
    h.advance(0.3f);
    EXPECT_EQ(market->currentKind(), 3);
    EXPECT_TRUE(h.hasText(MarketItem::kMsgEmpty));
    market->goItemE();
    h.advance(0.3f);
    EXPECT_EQ(shown(), (std::vector<int>{41}));
    // The earlier tab changes may have left sounds in the record; clearing it makes the count
    // below speak for the repeated call alone.
    h.audio().clear();
    market->goItemE(); // already showing: nothing, no sound
    EXPECT_EQ(h.audio().count("playEffect"), 0u);
}

TEST_F(MarketScreenTest, PresetKindAndMemoryApplyOnReturn) {
    saveDataManager* m = saveDataManager::getInstance();
    m->NowToOld(2);
    m->changeFilterValue(1, true, 2); // class 2 off
    // Both narrowings apply together. The flag leaves only 21 of 21, 22 and 23, and the search
    // found 23 and 21, so 21 is the one id in both. This has to be stored before the market opens.
    m->setJsonItemId(std::vector<int>{23, 21}, 2);
    openMarket(2);
    EXPECT_EQ(shown(), (std::vector<int>{21}));
    EXPECT_TRUE(saveDataManager::exists());
}

// The market top and the auction top share the closed answer: back to the shop, with the notice.
TEST_F(MarketScreenTest, NotAvailableGoesBackToTheShop) {
    struct Case {
        const char* path;
        // The screen is made by a function so that it is created inside the loop, after start has
        // run for that round.
        std::function<eng::Ptr<QVMainLayers>()> make;
    } cases[] = {{"/market/get_v2", [] { return eng::Ptr<QVMainLayers>(MarketLayer::create(0)); }},
                 {"/auct/get", [] { return eng::Ptr<QVMainLayers>(AuctionLayer::create(0)); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        start();
        eng::Ptr<QVMainLayers> top = c.make();
        hub->changeLayerL(top.get());
        h.stepFrames(1);
        ASSERT_TRUE(answer(c.path, okBody(R"("ret":"NOT_AVAILABLE")")));
        h.advance(0.3f);
        EXPECT_EQ(lastMessage(hub), MarketStall::kMsgClosed);
        // The notice alone is not enough: the hub must also have moved on to the shop.
        EXPECT_EQ(hub->getLayerID(), QVMainLayers::kShopId);
    }
}

TEST_F(MarketScreenTest, SearchSendsEscapedTextAndNarrowsFromTheReply) {
    openMarket();
    market->setFilterePopUp();
    h.advance(0.3f);
    filterPopUp* popup = childOf<filterPopUp>(hub);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(market->isLocked());
    ASSERT_TRUE(popup->editBox());
    // The text holds characters with a meaning in a form body: a bare & would end the field, %
    // would begin an escape and + would read as a space.
    popup->editBox()->setText("a%b&c+ d=");
    popup->onClose();
    const testsupport::Form f = form("/market/search_items");
    // Kind 2 is sent as "s", not as its number.
    EXPECT_EQ(fieldValue(f, "mt"), "s");
    const auto* r = pending("/market/search_items");
    ASSERT_TRUE(r);
    // Looks at the raw body, since formFields would hide how the text was escaped. %, & and + are
    // escaped with lower-case hex digits, while the space and = go out as they are.
    EXPECT_NE(r->body.find("in=a%25b%26c%2b d="), std::string::npos) << r->body;
    // Closing the pop-up does not unlock the market by itself when a search is under way; the lock
    // stays until the reply.
    EXPECT_TRUE(market->isLocked());
    // The ids are used even though "ret" is SEARCH_NG, so the grid shrinks to 22.
    ASSERT_TRUE(answer("/market/search_items", okBody(R"("ret":"SEARCH_NG","id":[22])")));
    h.advance(0.3f);
    EXPECT_FALSE(market->isLocked());
    EXPECT_EQ(shown(), (std::vector<int>{22}));
    // The memory keeps the text as typed, without the escapes.
    EXPECT_EQ(saveDataManager::getInstance()->getItemName(2), "a%b&c+ d=");
}

TEST_F(MarketScreenTest, AFailedSearchUnlocksTheMarket) {
    openMarket();
    market->setFilterePopUp();
    h.advance(0.3f);
    filterPopUp* popup = childOf<filterPopUp>(hub);
    ASSERT_TRUE(popup && popup->editBox());
    popup->editBox()->setText("x");
    popup->onClose();
    // A reply without a body stands for a failed request. The lock and the busy state must still
    // be released, or the market would stay unusable, and the full list must remain.
    ASSERT_TRUE(answerNoBody("/market/search_items"));
    h.advance(0.3f);
    EXPECT_FALSE(market->isLocked());
    EXPECT_FALSE(hub->isBusy());
    EXPECT_EQ(shown(), (std::vector<int>{21, 22, 23}));
}

TEST_F(MarketScreenTest, ClosingWithAFlagOffRefilters) {
    openMarket();
    market->setFilterePopUp();
    h.advance(0.3f);
    filterPopUp* popup = childOf<filterPopUp>(hub);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->toggles().size(), 9u);
    // Toggle 1 stands for class 2, which covers 22 and 23. Its picture changes at once, but the
    // grid is narrowed only when the pop-up closes.
    popup->goSetFilterFlag(popup->toggles()[1].get());
    EXPECT_TRUE(h.findPicture("shp/041_o.png"));
    popup->onClose();
    h.advance(0.3f);
    EXPECT_EQ(shown(), (std::vector<int>{21}));
    EXPECT_FALSE(market->isLocked());
    EXPECT_FALSE(hub->isBusy());
    // No name was entered, so closing filters the list already loaded and sends no search.
    EXPECT_EQ(pending("/market/search_items"), nullptr);
}

// What the filter's pictures show, read from the screen: toggle i shows "shp/04i.png" while its
// flag is on and "shp/04i_o.png" while it is off; the filter button the "031" pair on collection.
TEST_F(MarketScreenTest, TogglesAndTheFilterButtonShowTheirStateAtOnce) {
    saveDataManager* memory = saveDataManager::getInstance();
    memory->NowToOld(2);
    // Switched off before opening, so that the first look at the pop-up proves the toggles read
    // the memory and do not simply start on.
    memory->changeFilterValue(3, true, 2); // off before the pop-up opens
    openMarket();
    EXPECT_TRUE(h.findPicture("shp/030.png"));
    EXPECT_FALSE(h.findPicture("shp/031.png"));
    // Goes to collection and back, to show that the button's picture changes in both directions.
    market->goItemC();
    h.advance(0.3f);
    EXPECT_TRUE(h.findPicture("shp/031.png"));
    EXPECT_FALSE(h.findPicture("shp/030.png"));
    market->goItemS();
    h.advance(0.3f);
    EXPECT_TRUE(h.findPicture("shp/030.png"));
    EXPECT_FALSE(h.findPicture("shp/031.png"));

    ASSERT_TRUE(h.tapPicture("shp/030.png"));
    h.advance(0.5f);
    ASSERT_TRUE(childOf<filterPopUp>(hub));
    // Exactly one picture of each pair may be on screen, so a toggle showing both or neither fails
    // as well.
    const auto expectShown = [&](const std::vector<bool>& on) {
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            const bool flag = on[static_cast<size_t>(i)];
            EXPECT_EQ(h.findPicture(QV::formatCd("shp/04%d.png", i)) != nullptr, flag);
            EXPECT_EQ(h.findPicture(QV::formatCd("shp/04%d_o.png", i)) != nullptr, !flag);
        }
    };
    {
        SCOPED_TRACE("opened with flag 3 off");
        expectShown({true, true, true, false, true, true, true, true, true});
    }
    ASSERT_TRUE(h.tapPicture("shp/041.png"));
    h.stepFrames(2);
    {
        SCOPED_TRACE("toggle 1 tapped off");
        expectShown({true, false, true, false, true, true, true, true, true});
    }
    // A toggle has to be tapped under the picture it shows at the moment, hence the _o name for
    // one that is off.
    ASSERT_TRUE(h.tapPicture("shp/043_o.png"));
    h.stepFrames(2);
    {
        SCOPED_TRACE("toggle 3 tapped on");
        expectShown({true, false, true, true, true, true, true, true, true});
    }
    ASSERT_TRUE(h.tapPicture("shp/041_o.png"));
    ASSERT_TRUE(h.tapPicture("shp/045.png"));
    h.stepFrames(2);
    {
        SCOPED_TRACE("toggle 1 on again, 5 off");
        expectShown({true, true, true, true, true, false, true, true, true});
    }
    // Flag 5 is off at this point, so the reset has a toggle to turn back on.
    ASSERT_TRUE(h.tapPicture("shp/070.png"));
    h.stepFrames(2);
    {
        SCOPED_TRACE("reset");
        expectShown(std::vector<bool>(9, true));
    }
}

class MarketDispTest : public MarketScreenTest {
  protected:
    // Opens the offers for item 21 of the given kind, checks that the request names both, and
    // answers it. The offers and the item are raw JSON. The reply sets the money to 1000, which
    // the purchases below draw on.
    MarketDisp* openDisp(int kind, const std::string& offers,
                         const std::string& item = R"({"t":2,"i":21,"n":"宝箱","r":3})") {
        start();
        eng::Ptr<MarketDisp> d = MarketDisp::create({kind, 21});
        disp = d.get();
        hub->changeLayerL(d.get());
        h.stepFrames(1);
        const testsupport::Form f = form("/market/disp");
        EXPECT_EQ(fieldValue(f, "t"), QV::toS(kind));
        EXPECT_EQ(fieldValue(f, "i"), "21");
        EXPECT_TRUE(answer("/market/disp", okBody(R"("ret":"DISP_OK","usr":{"g":5,"m":1000},"item":)" + item +
                                                  R"(,"mkt":)" + offers)));
        h.advance(0.3f);
        return disp;
    }
    // Opens the buy pop-up for one offer, or returns null if the row does not exist, so callers
    // assert the result first. The hub holds the pop-up, and the pointer must not be used once a
    // purchase has closed it.
    MarketBuy* openBuy(int row) {
        if (!disp || static_cast<size_t>(row) >= disp->offers().size()) return nullptr;
        eng::Ptr<MarketBuy> b = MarketBuy::create(disp, disp->offers()[static_cast<size_t>(row)]);
        hub->addChild(b.get(), 100);
        h.advance(0.3f);
        return b.get();
    }
    MarketDisp* disp = nullptr;
};

TEST_F(MarketDispTest, OffersShowPriceStockAndSeller) {
    openDisp(2, R"([{"x":"7","m":"1234","c":3,"un":"じろう"},{"x":8,"m":50,"c":1,"un":"さぶろう"}])");
    // The price is read from text or from a number, but the id from text only: "7" gives 7, while
    // the number 8 gives 0.
    ASSERT_EQ(disp->offers().size(), 2u);
    EXPECT_EQ(disp->offers()[0]->x, 7);
    EXPECT_EQ(disp->offers()[0]->m, 1234);
    EXPECT_EQ(disp->offers()[1]->x, 0); // a number is not the server's text
    EXPECT_TRUE(h.hasText("1,234qv"));
    EXPECT_TRUE(h.hasText("じろう"));
    EXPECT_TRUE(h.hasText("宝箱"));
}

TEST_F(MarketDispTest, BuyingTwoSendsTheOfferIdAndRefreshes) {
    openDisp(2, R"([{"x":"7","m":"100","c":3,"un":"じろう"}])");
    MarketBuy* buy = openBuy(0);
    ASSERT_TRUE(buy && buy->counter() && buy->buyButton());
    h.tap(QV::cp(30, -20)); // the lower digit, then its up key
    ASSERT_TRUE(h.tapPicture("sys.031.png"));
    EXPECT_EQ(buy->counter()->getCount(), 2);
    ASSERT_TRUE(h.tapPicture("shp.037.png"));
    h.advance(0.1f);
    EXPECT_EQ(lastMessage(hub).find("このアイテムを 2 個"), 0u) << lastMessage(hub);
    // Calls the purchase directly in place of confirming the question.
    buy->goBuy();
    const testsupport::Form f = form("/market/buy");
    EXPECT_EQ(fieldValue(f, "t"), "2");
    // The id sent is the offer's 7, not the item's 21.
    EXPECT_EQ(fieldValue(f, "i"), "7");
    // Two at 100 bring the money from 1000 to 800. The empty "mkt" replaces the offers, and "c" is
    // the total now held, 7 with the 5 held before.
    ASSERT_TRUE(answer("/market/buy", okBody(R"("ret":"BUY_OK","usr":{"g":5,"m":800},"mkt":[],)"
                                             R"("get":{"t":2,"i":21,"n":"宝箱","c":7})")));
    h.advance(0.3f);
    EXPECT_TRUE(disp->offers().empty());
    EXPECT_EQ(childOf<MarketBuy>(hub), nullptr);
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 7);
}

// An item record without "t" is of the screen's kind: the buy pop-up shows the pieces held of
// that kind and the purchase posts it, never "t=0".
TEST_F(MarketDispTest, AnItemWithoutItsKindTakesTheScreensKind) {
    openDisp(2, R"([{"x":"7","m":"100","c":3,"un":"じろう"}])", R"({"i":21,"n":"宝箱","r":3})");
    ASSERT_TRUE(disp->item());
    MarketBuy* buy = openBuy(0);
    ASSERT_TRUE(buy);
    EXPECT_TRUE(h.hasText("(所持 5 個)"));
    ASSERT_TRUE(h.tapPicture("shp.037.png"));
    // Goes through the dialog this time, so the kind is checked along the path a player takes.
    ASSERT_TRUE(confirm(h));
    EXPECT_EQ(fieldValue(form("/market/buy"), "t"), "2");
}

TEST_F(MarketDispTest, SoldOutRefreshesAndSays) {
    openDisp(2, R"([{"x":"7","m":"100","c":3}])");
    MarketBuy* buy = openBuy(0);
    ASSERT_TRUE(buy);
    buy->goBuy();
    // The refusal brings the current offers with it. The offer stays in the list with its stock at
    // 0, so the row can be shown as sold out instead of vanishing.
    ASSERT_TRUE(answer("/market/buy",
                       okBody(R"("ret":"BUY_NG","usr":{"m":1000},"mkt":[{"x":"7","m":"100","c":0}])")));
    EXPECT_EQ(lastMessage(hub), MarketBuy::kMsgSoldOut);
    ASSERT_EQ(disp->offers().size(), 1u);
    EXPECT_EQ(disp->offers()[0]->c, 0);
}

TEST_F(MarketDispTest, AnOfferWithoutItsIdCannotBeBought) {
    // The id is a number, not text, so it reads as 0 and the offer counts as having none.
    openDisp(2, R"([{"x":7,"m":"100","c":3}])");
    MarketBuy* buy = openBuy(0);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->buyButton(), nullptr);
    // The missing button is not the only barrier: goBuy called directly must send nothing either.
    buy->goBuy();
    EXPECT_EQ(pending("/market/buy"), nullptr);
}

TEST_F(MarketDispTest, RepliesAfterLeavingChangeNothing) {
    replytest::expectNothingAfterLeaving(
        h,
        {.path = "/market/disp",
         .body = okBody(R"("ret":"DISP_OK","item":{"t":2,"i":21,"n":"宝箱"},"mkt":[{"x":"1","m":1,"c":1}])"),
         .send =
             [&] {
                 // Opens the screen by hand, since openDisp would answer the request that has to
                 // be left waiting here.
                 start();
                 eng::Ptr<MarketDisp> d = MarketDisp::create({2, 21});
                 disp = d.get();
                 hub->changeLayerL(d.get());
                 h.stepFrames(1);
             },
         .leave = [&] { disp->removeFromParent(); },
         .check = [&] { EXPECT_FALSE(h.hasText("宝箱")); }});
}

} // namespace

namespace {
// Adds nothing of its own; it takes over the pictures registered for the market screens.
class MarketOpenTest : public MarketScreenTest {};

TEST_F(MarketOpenTest, TheShopTopsEntriesOpenTheMarketScreens) {
    start();
    for (ScreenId id : {ScreenId::MarketLayer, ScreenId::MarketMylist}) {
        ASSERT_TRUE(Navigator::open(id));
        h.advance(0.5f);
        EXPECT_EQ(hub->getLayerID(), QVMainLayers::kMarketId);
        // The requests are left unanswered, so the busy state is cleared by hand before the next
        // screen is opened.
        hub->setBusy(false);
    }
    // Sharing a layer id does not show which screen was opened; the two requests do.
    EXPECT_TRUE(pending("/market/get_v2"));
    EXPECT_TRUE(pending("/market/my"));
}

TEST_F(MarketOpenTest, TheShopTopsMarketButtonTakesATap) {
    // The button's frame must be registered before the shop is built, or there would be no picture
    // to find and tap.
    addFrame("shpv3.022.png", 200, 110);
    start();
    Navigator::open(ScreenId::ShopLayer);
    h.advance(0.5f);
    // The shop's own request has to be answered first, so that the hub is no longer busy when the
    // button is tapped.
    answer("/shop/get_v3", okBody(R"("ret":"OK")"));
    h.advance(2);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_TRUE(h.tapPicture("shpv3.022.png"));
    h.advance(1);
    EXPECT_TRUE(pending("/market/get_v2"));
}
} // namespace
