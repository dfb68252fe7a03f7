// The phone's moments across the guild screens: every guild request that fails (no body, then an
// unreadable body) shows the standard message, gives the hub back and leaves its screen live;
// every guild action that checks the busy flag is refused or waits while another request holds
// the hub and works once it is free; a detail or offer that closes as its request goes out still
// sees the server's change reach the screen below it (the armoury, the raid room); the goods
// popups of the guild shops cannot close while their trade is out.
#include <gtest/gtest.h>

#include <functional>

#include "GvgTestKit.h"
#include "core/PictureButton.h"
#include "core/QV.h"
#include "guild/EquipDetail.h"
#include "guild/EquipInner.h"
#include "guild/GBossRoomLayer.h"
#include "guild/GBossShopLayer.h"
#include "guild/GBossTopLayer.h"
#include "guild/GuildBossGoods.h"
#include "guild/GuildDung.h"
#include "guild/GuildEditPOW.h"
#include "guild/GuildEditPRF.h"
#include "guild/GuildEditTAG.h"
#include "guild/GuildEquip.h"
#include "guild/GuildGoods.h"
#include "guild/GuildHome.h"
#include "guild/GuildInfo.h"
#include "guild/GuildInvest.h"
#include "guild/GuildMake.h"
#include "guild/GuildMember.h"
#include "guild/GuildMemberList.h"
#include "guild/GuildPickup.h"
#include "guild/GuildShop.h"
#include "guild/GuildTlist.h"
#include "guild/GuildTrade.h"
#include "guild/GvgAction.h"
#include "guild/GvgDefense.h"
#include "guild/GvgDetail.h"
#include "guild/GvgEntry.h"
#include "guild/GvgList.h"
#include "guild/GvgMylist.h"
#include "guild/GvgResult.h"
#include "guild/GvgTop.h"
#include "shared/EcoinView.h"
#include "shared/ShopGoods.h"
#include "support/MomentTestKit.h"

namespace {

using namespace gvgtest;

// Two entries, because the tag tests tap row 1.
const std::string kTags =
    "<dict><key>key</key><string>2</string><key>value</key><string>まったり</string></dict>"
    "<dict><key>key</key><string>5</string><key>value</key><string>毎日</string></dict>";
// Row 2 has power 5. power() opens its popup on that row, so asking for administrator is a real
// change and is sent.
const std::string kMembers =
    R"([{"x":5,"n":"あるじ","p":9,"me":1},{"x":6,"n":"ふく","p":8},{"x":7,"n":"いち","p":5}])";
// Two stored items. The test of a closed detail expects the first one's name to vanish and the
// count to fall from two to one.
const std::string kStored =
    R"([{"t":4,"i":1,"n":"木の剣","x":31,"et":1,"v":5},{"t":4,"i":2,"n":"盾","x":32,"et":2}])";
const std::string kShopList = R"([{"x":1,"t":3,"v":100,"m":200}])";

// Builds the reply to the room's check. The two arguments vary what the room offers, and the rest
// is fixed. The reply also carries 3 coins, so a test that needs another number sets it after the
// room is open.
std::string roomCheck(int ent, int cd) {
    return okBody(
        "\"ret\":\"CHECK_OK\",\"boss\":{\"t_stm\":500,\"m_stm\":1000,\"count\":3},\"act\":[],\"ent\":" +
        std::to_string(ent) + ",\"cd\":" + std::to_string(cd) +
        ",\"coin\":3,\"coin_uptime\":0,\"coin_interval\":600");
}
// The reply that defence() gives to the detail request: a base, the player's guild and one guard.
std::string defenceDetail() {
    return ret("OK", "\"base\":" + baseObject() + ",\"gld\":{\"n\":\"竜の牙団\"},\"gmob\":[" +
                         guardObject(8, 2, 0) + "]");
}

// The openers below bring up a screen and answer the requests it makes on the way, so that the
// next request to go out is the one under test. The tables call them again from their steps, which
// is why they check what is on show before they build anything.
class GuildMomentsTest : public ::testing::Test, protected GvgFixture {
  protected:
    // For pages put up with show(). Null when another kind of page is there, which the openers
    // take as the sign to build a new one.
    template <class T> T* page() const { return dynamic_cast<T*>(shown()); }
    // The counterpart of page() for screens put up with showOnHub(), such as the war's area and
    // base lists.
    template <class T> T* hubShows() const { return dynamic_cast<T*>(showing()); }
    // At the start of a test there is no hub yet, so popups are looked for only once one exists.
    // Code that runs after an opener can call onHub() directly.
    template <class T> T* onHubIfAny() const { return hub ? onHub<T>() : nullptr; }

    // Each opener reuses its screen while it is still up, so that "again" is the same screen.
    GuildInvest* invest() {
        // The hub is tested first because the very first call comes before any hub has been made.
        if (!hub || !page<GuildInvest>()) {
            openGuild(5);
            show(GuildInvest::create());
        }
        return page<GuildInvest>();
    }
    GuildEditPRF* profile() {
        if (!hub || !page<GuildEditPRF>()) {
            openGuild(8);
            show(GuildEditPRF::create());
            h.advance(0.3f);
        }
        GuildEditPRF* editor = page<GuildEditPRF>();
        // The text is set on reuse as well, so a second attempt with the same editor again has a
        // text to send.
        if (editor && editor->profileBox) editor->profileBox->setText("やあ");
        return editor;
    }
    // Returns the popup's table, or null when the popup is gone, so a caller can use the result
    // both to tap a row and to check that the popup is still up.
    eng::TableView* tags() {
        if (!onHubIfAny<GuildEditTAG>()) {
            // The tag list has to be in place before the popup opens, since the rows come from it.
            writeTags(kTags);
            openGuild(8, "\"t\":[0,0,0]");
            guild->showEditTag();
            h.advance(0.6f);
        }
        GuildEditTAG* popup = onHubIfAny<GuildEditTAG>();
        return popup ? dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag)) : nullptr;
    }
    // Opens the popup for the power 5 member as the master. From there a change to administrator
    // sends at once, while a kick asks first.
    GuildEditPOW* power() {
        if (!onHubIfAny<GuildEditPOW>()) {
            openGuild(9);
            GuildMember* members = show(GuildMember::create());
            EXPECT_TRUE(answer("/guild/memb", okBody("\"ret\":\"MEMB_OK\",\"lst\":" + kMembers)));
            h.advance(0.3f);
            if (auto* list = dynamic_cast<GuildMemberList*>(members->getChildByTag(QVGuildLayers::kPageTag)))
                list->menuSelected(nullptr, GuildMemberList::kBadgeTagBase + 2);
            h.advance(0.5f);
        }
        return onHubIfAny<GuildEditPOW>();
    }
    GuildShop* shop() {
        if (!hub || !page<GuildShop>()) {
            openGuild(9);
            show(GuildShop::create());
            EXPECT_TRUE(answer("/guildex/shop", okBody("\"ret\":\"SHOP_OK\",\"lst\":" + kShopList)));
        }
        return page<GuildShop>();
    }
    GuildEquip* armoury() {
        if (!hub || !page<GuildEquip>()) {
            openGuild(5, "\"q\":3");
            show(GuildEquip::create());
            EXPECT_TRUE(answer("/guildex/elist", okBody("\"ret\":\"ELIST_OK\",\"lst\":" + kStored)));
        }
        return page<GuildEquip>();
    }
    // Builds on armoury() and checks the detail separately. When the detail has closed but the
    // armoury is still up, only the row is tapped again.
    EquipDetail* takeOutDetail() {
        GuildEquip* a = armoury();
        if (a && !onHub<EquipDetail>()) {
            tapRow(tableOf(a), 0);
            h.advance(0.5f);
        }
        return onHub<EquipDetail>();
    }
    // Gives the player a single piece of equipment before opening the deposit list, so row 0 is
    // the one that can be deposited. Its x is 3, the same value that the reply in the
    // closed-detail test marks as deleted.
    eng::TableView* depositList() {
        GuildEquip* a = armoury();
        if (a && !onHub<EquipInner>()) {
            eng::JsonDocument doc;
            doc.parse(R"([{"x":3,"i":3,"n":"剣3","et":1,"s":0,"fa":0,"v":3}])");
            QVDM::sharedDM()->setItemE(doc.root());
            a->setEquipIn();
            h.advance(0.6f);
        }
        EquipInner* popup = onHub<EquipInner>();
        return popup ? dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag)) : nullptr;
    }
    // Answers the status request so that the war top appears with its entry button. The same
    // request answered with other values leads to other screens, as preEntry() shows.
    GvgTop* warTop() {
        if (!hub || !page<GvgTop>()) {
            openWar();
            EXPECT_TRUE(answer("/gvg/status",
                               ret("NO_ENTRY", "\"gvgf\":4,\"gld\":" + guildObject(9, "\"l\":10,\"m\":5"))));
            h.advance(0.5f);
        }
        return page<GvgTop>();
    }
    GvgDefense* defence() {
        if (!hub || !hubShows<GvgDefense>()) {
            setBeast(0, 3);
            eng::Ptr<GvgDefense> made = GvgDefense::create();
            // The base has to be set before the screen is shown, because showing it sends the
            // detail request.
            made->baseId = "b7";
            showOnHub(made);
            EXPECT_TRUE(answer("/gvg/detail", defenceDetail()));
            h.advance(0.5f);
        }
        return hubShows<GvgDefense>();
    }
    // The detail lies on the hub over the area screen, so the area screen is opened and answered
    // first. The coins are set before the detail opens.
    GvgDetail* warDetail() {
        if (!onHubIfAny<GvgDetail>()) {
            setBeast(0);
            showOnHub(GvgAction::create());
            // The result is not checked here. The detail's own reply below is the one that must be
            // accepted.
            answer("/gvg/area", ret("OK"));
            QVDM::sharedDM()->coin = 3;
            GvgDetail::open(hub, "b7", 2);
            h.stepFrames(1);
            EXPECT_TRUE(answer("/gvg/detail", ret("OK", "\"base\":" + baseObject() + ",\"gmob\":[" +
                                                            guardObject(8, 2, 60) + "]")));
            h.advance(0.5f);
        }
        return onHubIfAny<GvgDetail>();
    }
    // The entry state picks the button the tests tap: 1 for the attack, 0 for the join and 2 for
    // the cancel.
    GBossRoomLayer* room(int ent = 1, int cd = 1) {
        // Only the entry state is compared, so a call that differs in cd alone gets the room
        // already on show. A room with another state is removed, and one frame is run before the
        // search below.
        if (GBossRoomLayer* old = onHubIfAny<GBossRoomLayer>(); old && old->entryState != ent) {
            old->removeFromParent();
            h.stepFrames(1);
        }
        if (!onHubIfAny<GBossRoomLayer>()) {
            openGuild(5);
            GBossTopLayer* top = show(GBossTopLayer::create());
            EXPECT_TRUE(answer("/guild/boss",
                               okBody(R"("ret":"BOSS_OK","ei":12,"en":"竜","et":3,"ti":"攻略戦","p":10)")));
            top->goRoom();
            h.stepFrames(1);
            EXPECT_TRUE(answer("/guild/check", roomCheck(ent, cd)));
            h.advance(0.5f);
        }
        return onHubIfAny<GBossRoomLayer>();
    }
    // gx is the player's guild, with 0 for none, and pw is the power in the guild shown on the
    // page. A page of another mode is replaced; differences in gx or pw alone do not cause a new
    // one.
    GuildHome* home(int mode, int gx, int pw) {
        if (!hub || !page<GuildHome>() || page<GuildHome>()->mode != mode) {
            openGuild(gx ? 5 : 0);
            // A player without a guild lands on the guild search, whose request is answered here
            // so that it does not stay open beside the one under test.
            if (gx == 0) answer("/guild/pickup", okBody("\"ret\":\"PICKUP_OK\""));
            setUser(gx);
            eng::Ptr<GuildHome> made = GuildHome::create();
            made->mode = mode;
            made->guildId = 77;
            eng::JsonDocument doc;
            doc.parse(guildObject(pw));
            // The guild is filled in before the page is shown, so no reply for /guild/data is
            // given here. The table row that tests that request leaves the guild unset.
            made->guild = QVGuild::create(doc.root());
            show(made);
        }
        return page<GuildHome>();
    }
    // The list holds one dungeon, so a tap on row 0 is the departure.
    GuildDung* dungeons() {
        if (!hub || !page<GuildDung>()) {
            openGuild(5);
            hubtest::setBeastState(0);
            show(GuildDung::create());
            EXPECT_TRUE(
                answer("/guildex/dung",
                       okBody(R"("ret":"DUNG_OK","lst":[{"x":3,"n":"洞窟","un":"あお","m":30,"t":3600}])")));
        }
        return page<GuildDung>();
    }
    // Two status replies are needed. The first brings up the war top; checkStat() then asks again,
    // and the second reply, which has the time and the areas, leads on to the entry page.
    GvgEntry* preEntry() {
        if (!hub || !page<GvgEntry>()) {
            openWar();
            EXPECT_TRUE(answer("/gvg/status",
                               ret("NO_ENTRY", "\"gvgf\":2,\"gld\":" + guildObject(9, "\"l\":10,\"m\":5"))));
            h.advance(0.5f);
            page<GvgTop>()->checkStat();
            h.advance(0.3f);
            EXPECT_TRUE(answer("/gvg/status", ret("NO_ENTRY", "\"gvgf\":2,\"time\":60,\"area\":{\"1\":10}")));
            h.advance(0.5f);
        }
        return page<GvgEntry>();
    }
    // Opens the result over the area screen and answers the score with REWARD_OK, after which the
    // reward button is there to tap.
    GvgResult* warResult() {
        if (!onHubIfAny<GvgResult>()) {
            showOnHub(GvgAction::create());
            answer("/gvg/area", ret("OK"));
            GvgResult::open(hub);
            h.advance(0.5f);
            EXPECT_TRUE(
                answer("/gvg/score", ret("REWARD_OK", "\"base\":{\"gn\":\"竜の牙団\",\"p\":1,\"r\":1}")));
            h.advance(0.3f);
        }
        return onHubIfAny<GvgResult>();
    }
    // The trade shop's goods popup with its costs answered.
    GuildGoods* goods() {
        if (!onHubIfAny<GuildGoods>()) {
            openGuild(2);
            GuildTrade* trade = show(GuildTrade::create());
            EXPECT_TRUE(answer(
                "/guildex/trade",
                okBody(
                    R"("ret":"TRADE_OK","is":[{"t":2,"i":50,"n":"時の砂時計","m":100,"r":2,"x":801}],"ic":[],"ie":[])")));
            h.advance(0.3f);
            // A row tap opens the popup, which asks for its costs. Until /shop/disp is answered
            // that request would be the one pending, not the trade.
            tapRow(tableOf(trade->getChildByTag(QVGuildLayers::kPageTag)), 0);
            EXPECT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[])")));
            h.advance(0.5f);
        }
        return onHubIfAny<GuildGoods>();
    }
    // The raid point shop's goods popup with its costs answered.
    GuildBossGoods* raidGoods() {
        if (!onHubIfAny<GuildBossGoods>()) {
            openGuild(5);
            GBossShopLayer* shop = show(GBossShopLayer::create(1500));
            EXPECT_TRUE(answer(
                "/guild/b_shop",
                okBody(
                    R"("ret":"B_SHOP_OK","lst":[{"t":2,"i":50,"n":"時の砂時計","m":100,"r":2,"x":9101,"p":1500}])")));
            h.advance(0.2f);
            tapRow(tableOf(shop), 0);
            EXPECT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[])")));
            h.advance(0.5f);
        }
        return onHubIfAny<GuildBossGoods>();
    }
    // Taps a raid button and takes whatever step follows: a coin offer, a confirmation or neither.
    // That lets the join, the cancel and the item use share one helper.
    void tapRaidButton(const char* picture) {
        EXPECT_TRUE(h.tapPicture(picture));
        h.stepFrames(1);
        if (EcoinView* offer = onHub<EcoinView>()) offer->setOK();
        yesIfAsked();
    }
    // Checks for the button's enabled state as well as its presence, since a room whose button
    // stays disabled after a failure would look right but could not be used.
    void expectRoomLive() {
        GBossRoomLayer* shown = onHubIfAny<GBossRoomLayer>();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->actionButton() && shown->actionButton()->isEnabled());
    }
    // The founding page of a player without a guild who holds the founding key.
    GuildMake* founding() {
        // The founding page is a child of the search page, so it can be found only while that page
        // is on show. Null at either step means it has to be opened anew.
        GuildPickup* pickup = hub ? page<GuildPickup>() : nullptr;
        GuildMake* make =
            pickup ? dynamic_cast<GuildMake*>(pickup->getChildByTag(GuildPickup::kPageTag)) : nullptr;
        if (!make) {
            eng::JsonDocument doc;
            doc.parse(R"([{"t":2,"i":90,"c":1}])");
            // The key is given to the player before the hub opens, so it is already held when the
            // founding page is reached.
            QVDM::sharedDM()->setItemS(doc.root());
            openGuild(0);
            EXPECT_TRUE(answer("/guild/pickup", okBody(R"("ret":"PICKUP_OK","gld":[],"lst":[])")));
            h.advance(0.5f);
            page<GuildPickup>()->goMake();
            h.advance(0.5f);
            make = dynamic_cast<GuildMake*>(page<GuildPickup>()->getChildByTag(GuildPickup::kPageTag));
        }
        // The name is entered on each call, so a repeated attempt does not depend on what the box
        // kept from the last one.
        if (make && make->nameBox()) make->nameBox()->setText("蒼の旅団");
        return make;
    }
    // The Yes of a confirmation when one shows.
    void yesIfAsked() { confirm(); }
};

TEST_F(GuildMomentsTest, EveryGuildRequestThatFailsRecovers) {
    // For pages inside the guild layer the sign of life is the guild menu, since a player leaves
    // the page through it.
    auto stripLive = [&] { EXPECT_TRUE(h.findPicture("gld/111.png")) << "the guild menu is gone"; };
    // A row's send step must bring the request out again after a failure, because the request is
    // failed in more than one way. Rows that test a screen's first request therefore open the
    // screen anew, and rows that test an action go through an opener.
    const momenttest::FailedRequest rows[] = {
        {.name = "members",
         .path = "/guild/memb",
         .send =
             [&] {
                 openGuild(9);
                 show(GuildMember::create());
             },
         .live = stripLive},
        {.name = "armoury",
         .path = "/guildex/elist",
         .send =
             [&] {
                 openGuild(5);
                 show(GuildEquip::create());
             },
         .live = stripLive},
        {.name = "master shop",
         .path = "/guildex/shop",
         .send =
             [&] {
                 openGuild(9);
                 show(GuildShop::create());
             },
         .live = stripLive},
        {.name = "trade shop",
         .path = "/guildex/trade",
         .send =
             [&] {
                 openGuild(5);
                 show(GuildTrade::create());
             },
         .live = stripLive},
        {.name = "news",
         .path = "/guild/info",
         .send =
             [&] {
                 openGuild(9);
                 show(GuildInfo::create());
             },
         .live = stripLive},
        {.name = "guild dungeons",
         .path = "/guildex/dung",
         .send =
             [&] {
                 openGuild(5);
                 hubtest::setBeastState(0);
                 show(GuildDung::create());
             },
         .live = stripLive},
        {.name = "raid point shop",
         .path = "/guild/b_shop",
         .send =
             [&] {
                 openGuild(5);
                 show(GBossShopLayer::create(10));
             },
         .live = stripLive},
        {.name = "another guild's page",
         .path = "/guild/data",
         .send =
             [&] {
                 openGuild(0);
                 // Clears the search request of a player without a guild, so the page's own
                 // request is the one left to fail.
                 answer("/guild/pickup", okBody("\"ret\":\"PICKUP_OK\""));
                 eng::Ptr<GuildHome> made = GuildHome::create();
                 // With only a mode and an id and no guild object, the page has to ask the server
                 // for its data.
                 made->mode = GuildHome::kFromSearch;
                 made->guildId = 31;
                 show(made);
             },
         .live = [&] { EXPECT_TRUE(page<GuildHome>()); }},
        {.name = "war areas",
         .path = "/gvg/area",
         .send = [&] { showOnHub(GvgAction::create()); },
         .live = [&] { EXPECT_TRUE(hubShows<GvgAction>()); }},
        {.name = "an area's bases",
         .path = "/gvg/base",
         .send =
             [&] {
                 eng::Ptr<GvgList> made = GvgList::create();
                 // The area is set before the list is shown, because showing it sends the request.
                 made->area = 3;
                 showOnHub(made);
             },
         .live = [&] { EXPECT_TRUE(hubShows<GvgList>()); }},
        {.name = "own bases",
         .path = "/gvg/mybase",
         .send = [&] { showOnHub(GvgMylist::create()); },
         .live = [&] { EXPECT_TRUE(hubShows<GvgMylist>()); }},
        {.name = "defence detail",
         .path = "/gvg/detail",
         .send =
             [&] {
                 eng::Ptr<GvgDefense> made = GvgDefense::create();
                 made->baseId = "b7";
                 showOnHub(made);
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("sys.008.png")); }},
        {.name = "goods costs",
         .path = "/shop/disp",
         .send =
             [&] {
                 // A popup left from the previous attempt is taken away first, so that the tap on
                 // the row opens a new one and asks for the costs again.
                 if (GuildGoods* old = onHubIfAny<GuildGoods>()) old->removeFromParent();
                 // The shop is kept between attempts. It is built and answered only when it is not
                 // on show.
                 if (!hub || !page<GuildTrade>()) {
                     openGuild(2);
                     show(GuildTrade::create());
                     EXPECT_TRUE(answer(
                         "/guildex/trade",
                         okBody(
                             R"("ret":"TRADE_OK","is":[{"t":2,"i":50,"n":"時の砂時計","m":100,"r":2,"x":801}],"ic":[],"ie":[])")));
                     h.advance(0.3f);
                 }
                 tapRow(tableOf(page<GuildTrade>()->getChildByTag(QVGuildLayers::kPageTag)), 0);
             },
         .live = [&] { EXPECT_TRUE(page<GuildTrade>()); }},
        {.name = "guild search",
         .path = "/guild/pickup",
         .send = [&] { openGuild(0); },
         .live = [&] { EXPECT_TRUE(page<GuildPickup>()); }},
        {.name = "founding",
         .path = "/guild/make",
         .send =
             [&] {
                 // founding() also enters a name, so the check goes on to its question and the Yes
                 // sends the request.
                 founding()->checkMake();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(founding()); }},
        {.name = "raid top",
         .path = "/guild/boss",
         .send =
             [&] {
                 openGuild(5);
                 show(GBossTopLayer::create());
             },
         .live = stripLive},
        {.name = "war status",
         .path = "/gvg/status",
         .send = [&] { openWar(); },
         .live = [&] { EXPECT_TRUE(hubShows<GuildLayer>()); }},
        {.name = "investment",
         .path = "/guild/invest",
         .send =
             [&] {
                 invest()->checkInvest();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }},
        {.name = "profile",
         .path = "/guild/chprf",
         .send = [&] { profile()->goProfile(); },
         .live = stripLive},
        {.name = "tags",
         .path = "/guild/chtag",
         .send = [&] { tapRow(tags(), 1); },
         .live = [&] { EXPECT_TRUE(tags()); }},
        {.name = "power",
         .path = "/guild/chpow",
         .send = [&] { power()->goEditAdmin(); },
         .live = [&] { EXPECT_TRUE(onHub<GuildEditPOW>()); }},
        {.name = "master shop purchase",
         .path = "/guildex/sbuy",
         .send =
             [&] {
                 tapRow(tableOf(shop()), 0);
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(page<GuildShop>()); }},
        {.name = "take-out",
         .path = "/guildex/eout",
         .send =
             [&] {
                 // The detail closes as its request goes out, so on the next attempt
                 // takeOutDetail() taps the row again. For the same reason the check afterwards
                 // accepts the armoury page itself.
                 takeOutDetail()->checkEquipOut();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("gldx.101.png") || page<GuildEquip>()); }},
        {.name = "deposit",
         .path = "/guildex/ein",
         .send =
             [&] {
                 tapRow(depositList(), 0);
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(page<GuildEquip>()); }},
        {.name = "war entry",
         .path = "/gvg/entry",
         .send =
             [&] {
                 // Called to have the screen up; the entry then goes through a real tap on its
                 // button.
                 warTop();
                 EXPECT_TRUE(h.tapPicture("gvg/093.png"));
                 h.stepFrames(1);
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("gvg/093.png")); }},
        {.name = "defence placement",
         .path = "/gvg/set_guard",
         .send =
             [&] {
                 defence()->checkSetDefense();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("emy.032.png")); }},
        {.name = "war attack",
         .path = "/gvg/attack",
         .send =
             [&] {
                 // The attack can pass through a coin offer before it is sent. The pauses give the
                 // detail and the offer time to settle, and the offer is accepted when one is
                 // there.
                 h.advance(0.3f);
                 warDetail()->checkMakeC();
                 h.advance(0.5f);
                 if (EcoinView* offer = onHub<EcoinView>()) offer->setOK();
                 h.advance(0.5f);
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("sys.007.png")); }},
        {.name = "raid attack",
         .path = "/guild/attack",
         .send =
             [&] {
                 // The default arguments give the room in which the attack button shows.
                 room();
                 EXPECT_TRUE(h.tapPicture("gldb/251.png"));
                 h.stepFrames(1);
             },
         .live = [&] { expectRoomLive(); }},
        {.name = "raid join",
         .path = "/guild/entry",
         .send =
             [&] {
                 // The room comes first and the coin after it. The other way round, the 3 coins in
                 // the room's check reply would come after the value set here.
                 room(0, 0);
                 hubtest::setBeastState(0);
                 QVDM::sharedDM()->coin = 1;
                 h.advance(0.3f);
                 tapRaidButton("gldb/250.png");
             },
         .live = [&] { expectRoomLive(); }},
        {.name = "raid cancel",
         .path = "/guild/cancel",
         .send =
             [&] {
                 room(2, 0);
                 h.advance(0.3f);
                 tapRaidButton("gldb/252.png");
             },
         .live = [&] { expectRoomLive(); }},
        {.name = "join request",
         .path = "/guild/req",
         .send =
             [&] {
                 // The player has no guild and looks at one from the search, which is the page
                 // that offers the join request.
                 home(GuildHome::kFromSearch, 0, 0)->checkRequest();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("gld.008.png")); }},
        {.name = "leave",
         .path = "/guild/leave",
         .send =
             [&] {
                 // Here the player belongs to guild 77 and views it as the own guild with power 5,
                 // so the page offers to leave.
                 home(GuildHome::kOwnGuild, 77, 5)->checkLeave();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(h.findPicture("gld.009.png")); }},
        {.name = "guild dungeon departure",
         .path = "/dung/go",
         .send =
             [&] {
                 tapRow(tableOf(dungeons()), 0);
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(page<GuildDung>()); }},
        {.name = "war pre-entry",
         .path = "/gvg/entry",
         .send =
             [&] {
                 // The child with tag 0 is handed over as the sender, as a tap on it would do.
                 GvgEntry* entry = preEntry();
                 h.advance(0.3f);
                 entry->checkEntry(entry->getChildByTag(0));
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(page<GvgEntry>()); }},
        {.name = "guild goods trade",
         .path = "/shop/trade",
         .send =
             [&] {
                 // The check for this row looks at the shop below and not at the popup, so it does
                 // not depend on whether the popup stays.
                 goods()->checkTrade();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(page<GuildTrade>()); }},
        {.name = "raid point goods trade",
         .path = "/shop/trade",
         .send =
             [&] {
                 raidGoods()->checkTrade();
                 yesIfAsked();
             },
         .live = [&] { EXPECT_TRUE(page<GBossShopLayer>()); }},
    };
    // The rows run in order on one harness, so a row can begin with the screen of the row before
    // it still up. The openers sort that out by looking at what is on show.
    for (const momenttest::FailedRequest& row : rows) momenttest::expectFailureRecovers(h, row);
}

// An action counts as correct in either of two ways: it is refused while the flag is set and works
// when tried again, or it waits and goes out by itself afterwards.
TEST_F(GuildMomentsTest, EveryGuildActionWaitsOrIsRefusedWhileTheHubIsBusy) {
    // The ready step runs while the hub is free, because opening a screen needs its own requests
    // sent and answered. The act step can be run again, so it fetches its screen through the
    // opener, which returns the one already up.
    const momenttest::BusyAction rows[] = {
        {.name = "investment",
         .ready = [&] { invest(); },
         .act =
             [&] {
                 invest()->checkInvest();
                 yesIfAsked();
             },
         .path = "/guild/invest",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("sys.026.png")); }},
        {.name = "profile",
         .ready = [&] { profile(); },
         .act = [&] { profile()->goProfile(); },
         .path = "/guild/chprf",
         .wayOut = [&] { EXPECT_TRUE(page<GuildEditPRF>()); }},
        {.name = "tags",
         .ready = [&] { tags(); },
         .act = [&] { tapRow(tags(), 1); },
         .path = "/guild/chtag",
         .wayOut = [&] { EXPECT_TRUE(tags()); }},
        {.name = "power",
         .ready = [&] { power(); },
         .act = [&] { power()->goEditAdmin(); },
         .path = "/guild/chpow",
         .wayOut = [&] { EXPECT_TRUE(onHub<GuildEditPOW>()); }},
        {.name = "kick",
         .ready = [&] { power(); },
         .act =
             [&] {
                 // The popup belongs to a full member, so the kick asks first. The helper covers
                 // both a refusal before the question and one after the Yes.
                 power()->checkKick();
                 yesIfAsked();
             },
         .path = "/guild/chpow",
         .wayOut = [&] { EXPECT_TRUE(onHub<GuildEditPOW>()); }},
        {.name = "master shop purchase",
         .ready = [&] { shop(); },
         .act =
             [&] {
                 tapRow(tableOf(shop()), 0);
                 yesIfAsked();
             },
         .path = "/guildex/sbuy",
         .wayOut = [&] { EXPECT_TRUE(page<GuildShop>()); }},
        {.name = "take-out",
         .ready = [&] { takeOutDetail(); },
         .act =
             [&] {
                 // On a request that goes out the detail closes. On a refusal it must stay with
                 // its button, or the player would lose it with nothing sent.
                 takeOutDetail()->checkEquipOut();
                 yesIfAsked();
             },
         .path = "/guildex/eout",
         .wayOut =
             [&] { EXPECT_TRUE(h.findPicture("gldx.102.png")) << "the detail and its button are gone"; }},
        {.name = "deposit",
         .ready = [&] { depositList(); },
         .act =
             [&] {
                 // As with the take-out, the list may close only when the deposit is really sent.
                 tapRow(depositList(), 0);
                 yesIfAsked();
             },
         .path = "/guildex/ein",
         .wayOut = [&] { EXPECT_TRUE(onHub<EquipInner>()) << "the deposit list closed with nothing sent"; }},
        {.name = "war entry",
         .ready = [&] { warTop(); },
         .act =
             [&] {
                 EXPECT_TRUE(h.tapPicture("gvg/093.png"));
                 h.stepFrames(1);
             },
         .path = "/gvg/entry",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gvg/093.png")); }},
        {.name = "defence placement",
         .ready = [&] { defence(); },
         .act =
             [&] {
                 defence()->checkSetDefense();
                 yesIfAsked();
             },
         .path = "/gvg/set_guard",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("emy.032.png")); }},
        {.name = "war attack",
         .ready = [&] { warDetail(); },
         .act =
             [&] {
                 // The pauses are part of the action, since the coin offer has to appear before it
                 // can be accepted.
                 h.advance(0.3f);
                 warDetail()->checkMakeC();
                 h.advance(0.5f);
                 if (EcoinView* offer = onHub<EcoinView>()) offer->setOK();
                 h.advance(0.5f);
             },
         .path = "/gvg/attack",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("sys.007.png")); }},
        {.name = "guild goods trade",
         .ready = [&] { goods(); },
         .act =
             [&] {
                 goods()->checkTrade();
                 yesIfAsked();
             },
         .path = "/shop/trade",
         .wayOut = [&] { EXPECT_TRUE(onHub<GuildGoods>()); }},
        {.name = "raid point goods trade",
         .ready = [&] { raidGoods(); },
         .act =
             [&] {
                 raidGoods()->checkTrade();
                 yesIfAsked();
             },
         .path = "/shop/trade",
         .wayOut = [&] { EXPECT_TRUE(onHub<GuildBossGoods>()); }},
        {.name = "founding",
         .ready = [&] { founding(); },
         .act =
             [&] {
                 founding()->checkMake();
                 yesIfAsked();
             },
         .path = "/guild/make",
         .wayOut = [&] { EXPECT_TRUE(founding()); }},
        {.name = "war result reward",
         .ready = [&] { warResult(); },
         .act =
             [&] {
                 EXPECT_TRUE(h.tapPicture("gvg/173.png"));
                 h.stepFrames(1);
             },
         .path = "/gvg/reward",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gvg/173.png")); }},
        {.name = "raid join",
         .ready =
             [&] {
                 // Unlike the row for a failed join, the room, the beast state and the coin are
                 // prepared beforehand, so that the action is the tap alone.
                 room(0, 0);
                 hubtest::setBeastState(0);
                 QVDM::sharedDM()->coin = 1;
                 h.advance(0.3f);
             },
         .act = [&] { tapRaidButton("gldb/250.png"); },
         .path = "/guild/entry",
         .wayOut = [&] { expectRoomLive(); }},
        {.name = "join request",
         .ready = [&] { home(GuildHome::kFromSearch, 0, 0); },
         .act =
             [&] {
                 // The mode matches the page on show, so this returns the page that the ready step
                 // opened.
                 home(GuildHome::kFromSearch, 0, 0)->checkRequest();
                 yesIfAsked();
             },
         .path = "/guild/req",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gld.008.png")); }},
        {.name = "leave",
         .ready = [&] { home(GuildHome::kOwnGuild, 77, 5); },
         .act =
             [&] {
                 home(GuildHome::kOwnGuild, 77, 5)->checkLeave();
                 yesIfAsked();
             },
         .path = "/guild/leave",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gld.009.png")); }},
        {.name = "guild dungeon departure",
         .ready = [&] { dungeons(); },
         .act =
             [&] {
                 tapRow(tableOf(dungeons()), 0);
                 yesIfAsked();
             },
         .path = "/dung/go",
         .wayOut = [&] { EXPECT_TRUE(page<GuildDung>()); }},
        {.name = "war pre-entry",
         .ready = [&] { preEntry(); },
         .act =
             [&] {
                 GvgEntry* entry = preEntry();
                 h.advance(0.3f);
                 entry->checkEntry(entry->getChildByTag(0));
                 yesIfAsked();
             },
         .path = "/gvg/entry",
         .wayOut = [&] { EXPECT_TRUE(page<GvgEntry>()); }},
    };
    // Rows share the harness, so the steps after the check clear away what a row leaves behind
    // before the next one starts.
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        // Nothing left pending for the next row's fresh start.
        for (const auto& r : h.http().pending()) h.http().answerNoBody(r.id);
        // Lets the closed requests put up their messages, so that the loop below finds them.
        h.stepFrames(2);
        // Presses away one message per turn and ends when confirm() finds no such button. The work
        // is in the condition, so the body is empty.
        while (confirm("sys.010.png")) {
        }
    }
}

// The guild's ways between its screens are refused while another request holds the hub, and
// each leads on to its screen's request once the flag is free.
TEST_F(GuildMomentsTest, TheGuildsWaysOnWaitForABusyHub) {
    // An empty set of areas is enough here, because the rows that use it only test the ways out of
    // the screen.
    auto warAreas = [&] {
        showOnHub(GvgAction::create());
        EXPECT_TRUE(answer("/gvg/area", ret("OK", "\"time\":60,\"area\":{}")));
        h.advance(0.5f);
    };
    // One base in the reply gives the list a row 0 to tap.
    auto areaList = [&] {
        eng::Ptr<GvgList> made = GvgList::create();
        made->area = 2;
        showOnHub(made);
        EXPECT_TRUE(answer("/gvg/base", ret("OK", "\"base\":[" + baseObject() + "]")));
        h.advance(0.5f);
    };
    // The next screen sends its request when it comes up, so the change of screens needs time
    // before that request can be looked for.
    auto tapAndSlide = [&](const char* picture) {
        EXPECT_TRUE(h.tapPicture(picture));
        h.advance(0.6f);
    };
    // The path in a row is the first request of the screen the way leads to. Seeing it sent proves
    // that the new screen was reached, not just that the button reacted.
    const momenttest::BusyAction rows[] = {
        {.name = "guild menu",
         .ready = [&] { openGuild(9); },
         .act =
             [&] {
                 tapMenu(QVGuildMenu::kMembers);
                 h.advance(0.3f);
             },
         .path = "/guild/memb",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gld/111.png")); }},
        {.name = "raid top to its room",
         .ready =
             [&] {
                 openGuild(5);
                 show(GBossTopLayer::create());
                 EXPECT_TRUE(
                     answer("/guild/boss",
                            okBody(R"("ret":"BOSS_OK","ei":12,"en":"竜","et":3,"ti":"攻略戦","p":10)")));
             },
         .act =
             [&] {
                 // Calls the button's method directly; the frame after it lets the check request
                 // go out.
                 page<GBossTopLayer>()->goRoom();
                 h.stepFrames(1);
             },
         .path = "/guild/check",
         .wayOut = [&] { EXPECT_TRUE(page<GBossTopLayer>()); }},
        {.name = "war areas to the own bases",
         .ready = warAreas,
         .act = [&] { tapAndSlide("gvg/146.png"); },
         .path = "/gvg/mybase",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gvg/146.png")); }},
        {.name = "war areas to the result",
         .ready = warAreas,
         .act = [&] { tapAndSlide("gvg/147.png"); },
         .path = "/gvg/score",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gvg/147.png")); }},
        {.name = "war areas to an area's list",
         .ready = warAreas,
         .act = [&] { tapAndSlide("gvg/103.png"); },
         .path = "/gvg/base",
         .wayOut = [&] { EXPECT_TRUE(hubShows<GvgAction>()); }},
        {.name = "own bases back",
         .ready =
             [&] {
                 showOnHub(GvgMylist::create());
                 // No bases are needed, since this row only goes back.
                 EXPECT_TRUE(answer("/gvg/mybase", ret("OK", "\"base\":[]")));
                 h.advance(0.5f);
             },
         .act =
             [&] {
                 // The screen is looked up at the moment of the action. When it is not there
                 // nothing happens, and the missing request makes the row fail.
                 if (GvgMylist* list = hubShows<GvgMylist>()) list->goBack();
                 h.advance(0.6f);
             },
         .path = "/gvg/status", // before the war the way back is the war top
         .wayOut = [&] { EXPECT_TRUE(hubShows<GvgMylist>()); }},
        {.name = "raid top to its point shop",
         .ready =
             [&] {
                 openGuild(5);
                 show(GBossTopLayer::create());
                 EXPECT_TRUE(
                     answer("/guild/boss",
                            okBody(R"("ret":"BOSS_OK","ei":12,"en":"竜","et":3,"ti":"攻略戦","p":10)")));
             },
         .act =
             [&] {
                 if (GBossTopLayer* top = page<GBossTopLayer>()) top->goShop();
                 h.advance(0.3f);
             },
         .path = "/guild/b_shop",
         .wayOut = [&] { EXPECT_TRUE(page<GBossTopLayer>()); }},
        {.name = "an area's base",
         .ready = areaList,
         .act =
             [&] {
                 // The tap must not open the detail while the hub is busy, so this row's check is
                 // that no detail is there.
                 tapRow(tableOf(hubShows<GvgList>()), 0);
                 h.advance(0.3f);
             },
         .path = "/gvg/detail",
         .wayOut = [&] { EXPECT_FALSE(onHub<GvgDetail>()); }},
        {.name = "an area's list back",
         .ready = areaList,
         .act =
             [&] {
                 if (GvgList* list = hubShows<GvgList>()) list->goBack();
                 h.advance(0.6f);
             },
         .path = "/gvg/area",
         .wayOut = [&] { EXPECT_TRUE(hubShows<GvgList>()); }},
        {.name = "own bases to a base's defence",
         .ready =
             [&] {
                 showOnHub(GvgMylist::create());
                 // One base is listed, so there is a row to tap. The row that tests the way back
                 // uses an empty list instead.
                 EXPECT_TRUE(answer("/gvg/mybase", ret("OK", "\"gvgf\":16,\"base\":[" + baseObject() + "]")));
                 h.advance(0.5f);
             },
         .act =
             [&] {
                 tapRow(tableOf(hubShows<GvgMylist>()), 0);
                 h.advance(0.6f);
             },
         .path = "/gvg/detail",
         .wayOut = [&] { EXPECT_TRUE(hubShows<GvgMylist>()); }},
        {.name = "war top in the preparation to the own bases",
         .ready =
             [&] {
                 openWar();
                 // With this status the picture gvg/093.png leads to the own bases. In warTop(),
                 // where the reply is NO_ENTRY, a tap on the same picture sends the entry.
                 EXPECT_TRUE(answer("/gvg/status",
                                    ret("OK", "\"gvgf\":3,\"gld\":" + guildObject(9, "\"l\":10,\"m\":5"))));
                 h.advance(0.5f);
             },
         .act = [&] { tapAndSlide("gvg/093.png"); },
         .path = "/gvg/mybase",
         .wayOut = [&] { EXPECT_TRUE(h.findPicture("gvg/093.png")); }},
        {.name = "a base's defence back",
         .ready = [&] { defence(); },
         .act =
             [&] {
                 // The way back from a defence is expected to load the own bases again, so their
                 // request is the one looked for.
                 if (GvgDefense* d = hubShows<GvgDefense>()) d->goBack();
                 h.advance(0.6f);
             },
         .path = "/gvg/mybase",
         .wayOut = [&] { EXPECT_TRUE(hubShows<GvgDefense>()); }},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        // Nothing left pending for the next row's fresh start.
        for (const auto& r : h.http().pending()) h.http().answerNoBody(r.id);
        h.stepFrames(2);
        while (confirm("sys.010.png")) {
        }
    }
}

// A war screen that opens while another request holds the hub (the list after a base is taken,
// the detail after an attack, during the foreground's coin refresh) asks for its rows by itself
// once the flag is free, and shows them.
TEST_F(GuildMomentsTest, AWarScreenOpenedWhileTheHubIsBusyAsksOnceItIsFree) {
    setUser(77);
    start();
    h.advance(0.3f);
    eng::Ptr<GvgList> list = GvgList::create();
    list->area = 2;
    // The flag has to be set after the hub has started and before the list goes on it. That is why
    // the list is put up by hand here and not with showOnHub().
    momenttest::setHubBusy(true);
    hub->changeLayerL(list.get());
    // A full second gives a list that ignores the flag enough time to send, so the count of zero
    // below means something.
    h.advance(1.0f);
    EXPECT_EQ(momenttest::posts(h, "/gvg/base"), 0u) << "sent while the hub was busy";
    EXPECT_TRUE(h.findPicture("sys.008.png")) << "no way back while it waits";
    // Nothing is called on the list after this, so the request answered below can only come from
    // the list's own waiting.
    momenttest::setHubBusy(false);
    h.advance(0.3f);
    ASSERT_TRUE(answer("/gvg/base", ret("OK", "\"base\":[" + baseObject() + "]")));
    h.advance(0.5f);
    EXPECT_TRUE(h.findPicture("gvg/102.png")) << "the area's picture is not drawn";
}

// The take-out detail and the deposit list close as their request goes out: the armoury, still on
// stage, takes what the server did.
TEST_F(GuildMomentsTest, TheArmouryTakesATradeWhoseDetailHasClosed) {
    // Shared by both replies. The new list has one item in place of the two in kStored, and the
    // get part marks the piece of equipment with x 3 as deleted.
    const std::string moved = R"("lst":[{"t":4,"i":9,"n":"槍","x":40}],"get":{"t":4,"x":3,"del":1})";
    // Taps nothing: it only lets time pass and then checks that neither popup is left. Both cases
    // can use it, since the one that was not opened is absent anyway.
    auto closesItself = [&] {
        h.advance(0.5f);
        EXPECT_FALSE(onHub<EquipDetail>());
        EXPECT_FALSE(onHub<EquipInner>());
    };
    auto applied = [&] {
        EXPECT_TRUE(h.hasText("槍"));
        EXPECT_FALSE(h.hasText("木の剣"));
        ASSERT_TRUE(page<GuildEquip>());
        EXPECT_EQ(page<GuildEquip>()->storedList.size(), 1u);
        // Fails when there is no message to press, so it checks that the armoury speaks for the
        // popup that has gone, and clears the message for the next case.
        EXPECT_TRUE(confirm("sys.010.png")); // the armoury's own message
    };
    momenttest::expectAppliedAfterClose(h, {.name = "take-out",
                                            .path = "/guildex/eout",
                                            .body = okBody("\"ret\":\"EOUT_OK\"," + moved),
                                            .send =
                                                [&] {
                                                    EquipDetail* d = takeOutDetail();
                                                    ASSERT_TRUE(d);
                                                    d->checkEquipOut();
                                                    yesIfAsked();
                                                },
                                            .close = closesItself,
                                            .applied = applied});
    momenttest::expectAppliedAfterClose(h, {.name = "deposit",
                                            .path = "/guildex/ein",
                                            .body = okBody("\"ret\":\"EIN_OK\"," + moved),
                                            .send =
                                                [&] {
                                                    tapRow(depositList(), 0);
                                                    yesIfAsked();
                                                },
                                            .close = closesItself,
                                            .applied =
                                                [&] {
                                                    applied();
                                                    // The player had one piece, with x 3, and the reply
                                                    // deletes it, so the count goes from 1 to 0.
                                                    EXPECT_EQ(QVDM::sharedDM()->itemE->size(), 0u);
                                                }});
}

// The raid room's coin item offer closes with its Yes while the item use is out: the room, still
// on stage, takes the used item and the coins, and tells it under its own tag.
TEST_F(GuildMomentsTest, TheRaidRoomTakesAnItemUseWhoseOfferHasClosed) {
    momenttest::expectAppliedAfterClose(
        h,
        {.name = "raid item use",
         .path = "/item/used",
         .body = okBody(
             R"("ret":"USE_OK","usr":{"x":5,"gx":77},"item":{"t":2,"i":802,"c":0},"coin":1,"coin_uptime":0,"coin_interval":600)"),
         .send =
             [&] {
                 // The room is opened before the coins are set to 0, because its check reply
                 // carries 3. With no coin the join cannot go ahead and leads to the item offer.
                 room(0, 0);
                 QVDM::sharedDM()->coin = 0;
                 eng::JsonDocument doc;
                 // A single item, so that using it takes the count from 1 to 0.
                 doc.parse(R"([{"t":2,"i":802,"c":1}])");
                 QVDM::sharedDM()->setItemS(doc.root());
                 h.advance(0.3f);
                 tapRaidButton("gldb/250.png");
                 // The coin count is asked for before the offer is made. The reply says 0 coins
                 // with the current time as its start, so at 600 seconds a coin none has been
                 // regained and the item is needed.
                 ASSERT_TRUE(
                     answer("/enemy/coin",
                            okBody(R"("ret":"COIN_OK","usr":{"x":5,"gx":77},"coin":0,"coin_uptime":)" +
                                   std::to_string(QV::getTime()) + R"(,"coin_interval":600)")));
                 // Says Yes to the use of the item, which sends /item/used and closes the offer.
                 yesIfAsked();
             },
         .close = [&] { EXPECT_FALSE(h.hasText("を使用しますか？")); },
         .applied =
             [&] {
                 // The count and the coin both come from the reply, though the offer that sent the
                 // request has gone.
                 EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 802), 0);
                 EXPECT_EQ(QVDM::sharedDM()->coin, 1);
                 ASSERT_FALSE(dialogs().empty());
                 // The tag tells whose message it is: the newest dialog must be the room's own.
                 EXPECT_EQ(dialogs().back()->getTag(), GBossRoomLayer::kDialogTag);
             }});
}

// The goods popups of both guild shops cannot be closed while their trade is out (back waits for
// the busy hub), so the trade the server makes always lands on a popup that shows.
TEST_F(GuildMomentsTest, AGuildGoodsPopupStaysUntilItsTradeIsAnswered) {
    // Both openers are cast to the shared base type, so one loop can serve the two shops. They are
    // called inside the loop, because the second opens a hub of its own.
    const struct {
        const char* name;
        std::function<ShopGoods*()> open;
    } shops[] = {{"trade shop", [&] { return static_cast<ShopGoods*>(goods()); }},
                 {"raid point shop", [&] { return static_cast<ShopGoods*>(raidGoods()); }}};
    for (const auto& shop : shops) {
        SCOPED_TRACE(shop.name);
        ShopGoods* popup = shop.open();
        ASSERT_TRUE(popup);
        popup->checkTrade();
        yesIfAsked();
        // Without a trade that is really out, the tap below would test an ordinary close.
        ASSERT_TRUE(pending("/shop/trade"));
        // The tap itself must find the back button; the check after it shows that the tap had no
        // effect. The pause gives a popup that did close time to go.
        EXPECT_TRUE(h.tapPicture("sys.007.png"));
        h.advance(0.3f);
        // Compared by pointer, so a popup that closed and was opened again would not pass.
        EXPECT_EQ(onHub<ShopGoods>(), popup);
        ASSERT_TRUE(
            answer("/shop/trade",
                   okBody(R"("ret":"TRADE_OK","usr":{"x":5,"gx":77,"m":4900},"get":{"t":2,"i":50,"c":1})")));
        // The user's amount comes from the reply, which shows that the trade was taken by the
        // popup still on show.
        EXPECT_EQ(QVDM::sharedDM()->user->m, 4900);
        h.advance(0.5f);
        // The messages of the trade lie over the popup and have to go before its back button can
        // be tapped again.
        while (confirm("sys.010.png")) {
        }
        for (eng::Node* child : hub->getChildren())
            if (child->kindName() == std::string("GetitemView")) child->removeFromParent();
        h.stepFrames(1);
        // The same tap that did nothing before now closes the popup, so it was the open trade that
        // held it.
        EXPECT_TRUE(h.tapPicture("sys.007.png"));
        h.advance(0.3f);
        EXPECT_FALSE(onHub<ShopGoods>());
    }
}

} // namespace
