// Enhancement: the enhance button's checks in order, the value formula, the option fields (an
// option whose item is no longer held goes as off), the stored options, and the road through the
// presentation, which refreshes the screen once or closes it when the piece is gone.
#include "items/ShopEnhan.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/AssetCatalog.h"
#include "eng/UserDefault.h"
#include "hub/MainScene.h"
#include "items/EnhanLayer.h"
#include "items/ShopEquip.h"
#include "support/HubTestKit.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using hubtest::okBody;

eng::Ptr<QVItemD> record(const std::string& json) {
    eng::JsonDocument doc;
    doc.parse(json);
    return QVItemD::create(doc.root());
}

QVItemE* piece(int serial) {
    for (const eng::Ptr<QVItemE>& e : QVDM::sharedDM()->itemE->items)
        if (e->x == serial) return e.get();
    return nullptr;
}

std::string said(const char* format) {
    return QV::formatCs(format, ShopEquip::kSpeaker);
}

TEST(ShopEnhanRules, TheButtonChecksMoneyGradeMaterialThenLevel) {
    const eng::Ptr<QVItemD> terms = record(R"({"m":500,"g":3,"c":2,"i":2})");
    const struct {
        int level;
        double money;
        int grade, material;
        std::optional<std::string> refusal;
    } cases[] = {
        {0, 500, 3, 2, std::nullopt},  // each exactly enough
        {19, 500, 3, 2, std::nullopt}, // +19 may still go to +20
        {20, 500, 3, 2, said(ShopEnhan::kMsgTop)},
        {0, 499, 2, 0, said(ShopEnhan::kMsgMoney)}, // money first, though all are short
        {0, 500, 2, 0, said(ShopEnhan::kMsgGrade)},
        {20, 500, 3, 1, said(ShopEnhan::kMsgMaterial)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopEnhan::refusal(*terms, c.level, c.money, c.grade, c.material), c.refusal)
            << c.level << " " << c.money;
}

TEST(ShopEnhanRules, TheValueGrowsByTheFormula) {
    const struct {
        const char* detail;
        int level, value;
    } cases[] = {
        {R"({"t":4,"v":100,"g":30})", 0, 100},  {R"({"t":4,"v":100,"g":30})", 5, 350},
        {R"({"t":4,"v":100,"g":30})", 10, 600}, {R"({"t":4,"v":100,"g":30})", 11, 760},
        {R"({"t":2,"v":100,"g":30})", 5, 0}, // not equipment
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopEnhan::value(record(c.detail).get(), c.level), c.value) << c.detail << c.level;
    EXPECT_EQ(ShopEnhan::value(nullptr, 3), 0);
    // Far out of range: the largest value, not an undefined conversion.
    EXPECT_EQ(ShopEnhan::value(record(R"({"t":4,"v":2000000000,"g":900})").get(), 19),
              std::numeric_limits<int>::max());
}

class ShopEnhanTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    ShopEnhanTest() {
        testsupport::usePlaceholderArt();
        eng::UserDefault::resetInstance();
        QVDM::sharedDM()->token = "tok";
        eng::JsonDocument doc;
        doc.parse(R"({"x":5,"m":1000,"g":5})");
        QVDM::sharedDM()->setUser(doc.root());
        doc.parse(R"([{"x":7,"i":1,"n":"木の剣","et":1,"l":1},{"x":8,"i":2,"n":"盾","et":2,"s":2}])");
        QVDM::sharedDM()->setItemE(doc.root());
        hold(R"([{"t":1,"i":2,"c":3}])", R"([{"t":2,"i":60,"c":1}])");
    }
    static void hold(const std::string& kind1, const std::string& kind2) {
        eng::JsonDocument doc;
        doc.parse(kind1);
        QVDM::sharedDM()->setItemC(doc.root());
        doc.parse(kind2);
        QVDM::sharedDM()->setItemS(doc.root());
    }
    ShopEnhan* open() {
        entry = ShopEquip::create();
        start(entry.get());
        screen = ShopEnhan::open(hub, entry.get(), piece(7));
        h.stepFrames(1);
        EXPECT_TRUE(answer("/shop/equip",
                           okBody(R"("ret":"EQUIP_OK","item":{"t":4,"i":1,"n":"木の剣","v":100,"g":30},)"
                                  R"("ehn":{"m":200,"i":2,"n":"鉄鉱石","c":1,"g":1})")));
        h.advance(0.5f);
        return screen.get();
    }
    std::string lastDialog() const {
        std::string out;
        for (eng::Node* c : hub->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(c)) out = a->message();
        return out;
    }
    eng::Ptr<ShopEquip> entry;
    eng::Ptr<ShopEnhan> screen;
};

// The stored options go out as stored, also when an option's item is no longer held.
TEST_F(ShopEnhanTest, TheOptionFieldsFollowTheStoredOptionsAndTheItemsHeld) {
    const struct {
        bool swing, hammer;
        int swingHeld, hammerHeld;
        const char* form;
    } cases[] = {
        {false, false, 1, 1, "i=7"},
        {true, false, 1, 0, "i=7&s1=1"},
        {true, true, 1, 1, "i=7&s1=1&s2=1"},
        {true, true, 0, 1, "i=7&s1=1&s2=1"}, // no item 60 left: the stored option still goes
        {false, true, 1, 0, "i=7&s2=1"},
    };
    for (const auto& c : cases) {
        eng::Ptr<ShopEnhan> s = ShopEnhan::create();
        s->equip = eng::Ptr<QVItemE>(piece(7));
        s->useSwing = c.swing;
        s->useHammer = c.hammer;
        hold("[]", "[{\"t\":2,\"i\":60,\"c\":" + std::to_string(c.swingHeld) +
                       "},{\"t\":2,\"i\":61,\"c\":" + std::to_string(c.hammerHeld) + "}]");
        EXPECT_EQ(s->enhanForm(), c.form);
    }
}

TEST_F(ShopEnhanTest, TogglesAreSettingsThatOutliveTheScreen) {
    ShopEnhan* s = open();
    EXPECT_FALSE(s->useSwing);
    s->setUseSwing();
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey(ShopEnhan::kSwingKey));
    EXPECT_TRUE(ShopEnhan::create()->useSwing);
    s->setUseSwing();
    EXPECT_FALSE(ShopEnhan::create()->useSwing);
    EXPECT_FALSE(ShopEnhan::create()->useHammer);
}

TEST_F(ShopEnhanTest, AWornPieceIsRefusedAtTheEntry) {
    entry = ShopEquip::create();
    start(entry.get());
    h.stepFrames(2);
    ASSERT_TRUE(h.tapText("盾"));
    h.stepFrames(2);
    EXPECT_EQ(lastDialog(), said(ShopEquip::kMsgWornFormat));
}

// Success: the level plate and value follow the new record; a failure that removes the piece
// closes the screen once the presentation has ended, and a tap ends it early, once.
TEST_F(ShopEnhanTest, ThePresentationEndsInARefreshOrAClose) {
    ShopEnhan* s = open();
    EXPECT_TRUE(h.hasText("200qv"));
    EXPECT_TRUE(h.hasText("+1"));
    s->checkEnhan();
    ASSERT_TRUE(answer("/shop/enhan",
                       okBody(R"("ret":"ENHAN_OK","usr":{"x":5,"m":800,"g":5},"item":[{"t":1,"i":2,"c":2}],)"
                              R"("ehn":{"m":300,"i":2,"n":"鉄鉱石","c":1,"g":1},)"
                              R"("get":{"t":4,"x":7,"i":1,"n":"木の剣","et":1,"l":2})")));
    EXPECT_TRUE(hub->isBusy()); // through the presentation
    h.advance(3.3f);
    EXPECT_FALSE(hub->isBusy());
    EXPECT_TRUE(h.hasText("+2"));
    EXPECT_TRUE(h.hasText("300qv"));
    EXPECT_TRUE(h.hasText("200")); // 100 x (1 + 2 x 0.5)
    EXPECT_TRUE(s->isRunning());

    s->checkEnhan();
    ASSERT_TRUE(answer("/shop/enhan",
                       okBody(R"("ret":"ENHAN_NG","usr":{"x":5,"m":500},"get":{"t":4,"x":7,"del":1})")));
    h.advance(0.1f);
    h.tap(100, 100); // the presentation takes every touch
    h.advance(0.3f);
    h.tap(100, 100); // and does not wait longer for a second one
    h.advance(0.5f);
    EXPECT_FALSE(s->isRunning());
    EXPECT_FALSE(hub->isBusy());
}

// The enhancement log: a failed request frees the hub and leaves the tabs live; asked again, it
// goes again.
TEST_F(ShopEnhanTest, AFailedLogRequestRecovers) {
    entry = ShopEquip::create();
    start(entry.get());
    h.stepFrames(1);
    momenttest::expectFailureRecovers(h, {"the enhancement log", "/shop/e_log",
                                          [this] { entry->changeListLog(); },
                                          [this] { EXPECT_TRUE(h.findPicture("shpv3.053.png")); }});
}

// The enhancement while the hub is busy: nothing goes, the screen keeps its back button, and the
// same button enhances once the flag is free.
TEST_F(ShopEnhanTest, TheEnhancementWaitsForABusyHub) {
    momenttest::expectBusyThenWorks(h, {"enhancement", [this] { open(); }, [this] { screen->checkEnhan(); },
                                        "/shop/enhan",
                                        [this] {
                                            EXPECT_TRUE(screen->isRunning());
                                            EXPECT_TRUE(h.findPicture("sys.007.png"));
                                        }});
}

// No body or an unreadable reply to either request: the screen closes at once, the message stays
// on the hub, and neither the screen nor its presentation keeps the hub busy.
TEST_F(ShopEnhanTest, AFailedRequestClosesTheScreenAtOnceAndFreesTheHub) {
    for (bool noBody : {true, false}) {
        for (const char* path : {"/shop/equip", "/shop/enhan"}) {
            SCOPED_TRACE(path);
            if (std::string_view(path) == "/shop/equip") {
                entry = ShopEquip::create();
                start(entry.get());
                screen = ShopEnhan::open(hub, entry.get(), piece(7));
                h.stepFrames(1);
            } else {
                open()->checkEnhan();
            }
            const auto* r = pending(path);
            ASSERT_TRUE(r);
            if (noBody)
                h.http().answerNoBody(r->id);
            else
                h.http().answerGarbage(r->id);
            h.stepFrames(2);
            EXPECT_FALSE(screen->isRunning()) << "the screen waits for the message's OK";
            EXPECT_EQ(lastDialog(), noBody ? QVHttp::kMsgConnection : QVHttp::kMsgSystem);
            EXPECT_FALSE(hub->isBusy());
        }
    }
    momenttest::expectFailureRecovers(h, {"enhancement", "/shop/enhan", [this] { open()->checkEnhan(); },
                                          [this] { EXPECT_FALSE(hub->isBusy()); }});
}

// The piece's terms, the enhancement and the log answered after their screen has left: no text,
// no presentation, no dialog or scene, and the hub is free.
TEST_F(ShopEnhanTest, AReplyAfterTheScreenHasLeftDrawsNothing) {
    auto nothingShown = [this] {
        h.advance(0.5f);
        EXPECT_EQ(lastDialog(), "");
        EXPECT_FALSE(hub->isBusy());
        bool presented = false;
        for (eng::Node* c : hub->getChildren()) presented = presented || dynamic_cast<EnhanLayer*>(c);
        EXPECT_FALSE(presented);
    };
    replytest::expectNothingAfterLeaving(
        h, {.path = "/shop/equip",
            .body = okBody(R"("ret":"EQUIP_OK","item":{"t":4,"i":1,"n":"木の剣","v":100,"g":30},)"
                           R"("ehn":{"m":200,"i":2,"n":"鉄鉱石","c":1,"g":1})"),
            .send =
                [this] {
                    entry = ShopEquip::create();
                    start(entry.get());
                    screen = ShopEnhan::open(hub, entry.get(), piece(7));
                    h.stepFrames(1);
                },
            .leave = [this] { screen->removeFromParent(); },
            .check =
                [&] {
                    nothingShown();
                    EXPECT_FALSE(h.hasText("200qv"));
                    EXPECT_FALSE(h.hasText("鉄鉱石"));
                }});
    replytest::expectNothingAfterLeaving(
        h, {.path = "/shop/enhan",
            .body = okBody(R"("ret":"ENHAN_OK","usr":{"x":5,"m":800,"g":5},"item":[{"t":1,"i":2,"c":2}],)"
                           R"("ehn":{"m":300,"i":2,"n":"鉄鉱石","c":1,"g":1},)"
                           R"("get":{"t":4,"x":7,"i":1,"n":"木の剣","et":1,"l":2})"),
            .send = [this] { open()->checkEnhan(); },
            .leave = [this] { screen->removeFromParent(); },
            .check =
                [&] {
                    nothingShown();
                    EXPECT_FALSE(h.hasText("300qv"));
                }});
    replytest::expectNothingAfterLeaving(
        h, {.path = "/shop/e_log",
            .body = okBody(R"("ret":"ELOG_OK","lst":[{"x":31,"n":"鍛冶好き","i":1,"l":3,"r":1,"t":60}])"),
            .send =
                [this] {
                    entry = ShopEquip::create();
                    start(entry.get());
                    h.stepFrames(1);
                    entry->changeListLog();
                },
            .leave = [this] { entry->removeFromParent(); },
            .check =
                [&] {
                    nothingShown();
                    EXPECT_FALSE(h.hasText("鍛冶好き"));
                    EXPECT_TRUE(entry->logList.empty());
                }});
}

// The screen taken away while the enhancement is out: the server took the money and the material
// and raised the piece, so the player's data and the equipment list take it; nothing plays.
TEST_F(ShopEnhanTest, AnEnhancementAnsweredAfterTheScreenHasGoneIsKept) {
    momenttest::expectAppliedAfterClose(
        h, {"enhancement", "/shop/enhan",
            okBody(R"("ret":"ENHAN_OK","usr":{"x":5,"m":800,"g":5},"item":[{"t":1,"i":2,"c":2}],)"
                   R"("ehn":{"m":300,"i":2,"n":"鉄鉱石","c":1,"g":1},)"
                   R"("get":{"t":4,"x":7,"i":1,"n":"木の剣","et":1,"l":2})"),
            [this] { open()->checkEnhan(); }, [this] { screen->removeFromParent(); },
            [this] {
                EXPECT_EQ(QVDM::sharedDM()->user->m, 800);
                EXPECT_EQ(QVDM::sharedDM()->getItemCount(1, 2), 2);
                ASSERT_TRUE(piece(7));
                EXPECT_EQ(piece(7)->l, 2);
                bool plays = false;
                for (eng::Node* c : hub->getChildren()) plays = plays || dynamic_cast<EnhanLayer*>(c);
                EXPECT_FALSE(plays);
            }});
}

} // namespace
