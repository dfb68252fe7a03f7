// The raid result's second half: when its buttons come and the presentation ends, what it lays
// out for drops, money and participants, the profile buttons, the re-order through the raid-coin
// check with its reply codes, the way back, and the coin counter while it shows.
#include "raid/EnemyResult.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RaidTestKit.h"
#include "core/BeastExpPanel.h"
#include "core/CountUpLabelBMF.h"
#include "core/ExpBar.h"
#include "core/OtherLayerArgs.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuD.h"
#include "eng/ClippingNode.h"
#include "eng/Director.h"
#include "eng/LabelBMFont.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "raid/EnemyBattle.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyLayer.h"
#include "shared/EcoinView.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace raidtest;

// A participant whose x equals this id counts as the player's own; tests use other ids, such as 42
// or 50 and up, for other players.
constexpr int kPlayer = 1;
// The re-order has to send this id back in its field i.
constexpr int kRoom = 77;

// SetUp fills party slots 1 and 2 only, so an own participant with mp 3 stands for a beast that is
// in no party.
struct Act {
    int x;  // owner
    int mp; // party slot
};

// The default is the player's own raid with a single place. The tests of a shared raid pass pm 4,
// and owner false takes the re-order button away.
struct RoomShape {
    bool owner = true;
    int pm = 1, pc = 1;
};

// Builds the battle's data by hand. Each participant gets ml 5, which is the level the result
// shows as "Lv5" for a beast without a gain. An empty list of participants gives a valid empty
// array.
std::string goBody(const RoomShape& room, const std::vector<Act>& acts) {
    std::string act;
    for (const Act& a : acts)
        act += std::string(act.empty() ? "" : ",") + "{\"x\":" + std::to_string(a.x) +
               ",\"mi\":1,\"mp\":" + std::to_string(a.mp) + ",\"ml\":5,\"ms\":100}";
    return "{\"rom\":{\"x\":" + std::to_string(kRoom) + ",\"s\":3,\"pm\":" + std::to_string(room.pm) +
           ",\"pc\":" + std::to_string(room.pc) +
           ",\"ex\":3,\"en\":\"E\",\"el\":1,\"es\":100,\"ow\":" + (room.owner ? "1" : "0") + "},\"act\":[" +
           act + "],\"bact\":[{\"p\":1,\"s\":1,\"es\":1,\"v\":1,\"d\":0}]}";
}

// A "res" whose own beast of slot 1 gained `exp` and reached level 7.
std::string res(int reward, const std::string& drops, const std::string& mobs = "") {
    // The drops go in as raw text, so a test can pass elements without an id or without a count.
    // An empty mobs argument gives the default record for slot 1, with 40 points gained.
    return "{\"user_id\":" + std::to_string(kPlayer) + ",\"reward\":" + std::to_string(reward) +
           ",\"drop\":[" + drops + "],\"mobs\":[" +
           (mobs.empty() ? "{\"mob\":{\"x\":1,\"tx\":1,\"i\":1,\"l\":7,\"xp\":3,\"pr\":{\"t\":0}},\"exp\":40,"
                           "\"exp_up\":1}"
                         : mobs) +
           "]}";
}

std::string resBody(const std::string& result) {
    return okBody("\"ret\":\"RES_OK\",\"res\":" + result);
}

// The ids run from 900 up with a count of 1 each: drops(2) holds 900 and 901. Each call starts at
// 900 again, so two joined calls repeat ids.
std::string drops(int n) {
    std::string out;
    for (int k = 0; k < n; ++k)
        out += std::string(k ? "," : "") + "{\"t\":2,\"i\":" + std::to_string(900 + k) + ",\"c\":1}";
    return out;
}

// Each test puts a result over a battle that is not played, answers the result request by hand and
// moves the clock itself, so times can be checked to a twentieth of a second. Tests then read the
// result's direct children, its dialogs and, after it has left, the hub in the running scene.
class EnemyResultTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        // Pictures and frames are registered with fixed sizes before any screen is built, so the
        // layout does not depend on real image files.
        for (const char* p : {"res/001.png", "res/002.png", "res/003.png", "res/050.png", "res/060.png",
                              "res/060b.png", "sys/300.png", "sys/002.png", "emy/3.png", "mbi/1.png"})
            addPicture(p, 200, 60);
        addPicture("itm/002.png", 120, 120);
        addFrame("emy.026.png", 140, 160);
        // The party's first beast: level 2, rebirth 1, 12 of 21 points.
        eng::JsonDocument party;
        party.parse(
            R"([{"x":1,"tx":1,"i":1,"l":2,"r":1,"xp":12,"pr":{"t":0}},{"x":2,"tx":2,"i":1,"l":3,"pr":{"t":0}}])");
        // Level 2 in slot 1 is the state before the gain. Tests compare it with level 7 from the
        // reply to see whether the reply was applied.
        QVDM::sharedDM()->setMobAll(party.root(), 1);
    }
    // The result over a battle of `acts` (not played), on a scene of its own as after a battle.
    EnemyResult* open(const RoomShape& room, const std::vector<Act>& acts) {
        battleDoc.parse(goBody(room, acts));
        battle = EnemyBattle::create();
        if (!battle->setData(battleDoc.root())) return nullptr;
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        scene->addChild(battle);
        eng::Ptr<EnemyResult> result = EnemyResult::create();
        result->setBattle(battle.get());
        battle->addChild(result, EnemyBattle::kResultDepth);
        h.run(scene);
        return result.get();
    }
    // Opens the result and answers its request with `result`; seconds are counted from here.
    EnemyResult* present(const RoomShape& room, const std::vector<Act>& acts, const std::string& result) {
        EnemyResult* r = open(room, acts);
        if (!r || !answer("/enemy/result_v2", resBody(result))) return nullptr;
        return r;
    }
    // Searches direct children only and keeps their order; tests that index the list rely on
    // participants being added in the order of "act".
    template <class T> std::vector<T*> all(const eng::Node* parent) const {
        std::vector<T*> out;
        for (eng::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }
    // Takes the last dialog among the children, so a message shown after an earlier one is the one
    // that gets checked. Null means that no dialog is there.
    AlertView* dialog(const EnemyResult* r) const {
        auto d = all<AlertView>(r);
        return d.empty() ? nullptr : d.back();
    }
    // Null while the running scene holds no hub, as during the result, so a non-null value also
    // shows that the scene change took place.
    MainScene* runningHub() const {
        eng::Scene* scene = eng::director().getRunningScene();
        return scene ? dynamic_cast<MainScene*>(scene->getChildByTag(QVHub::kHubTag)) : nullptr;
    }
    // Taps the back or re-order button once the presentation has ended.
    void tapWhenDone(SpriteMenu_v3* button) {
        ASSERT_TRUE(button);
        h.advance(0.05f);
        // The button's position is relative to its parent and has to be turned into world
        // coordinates for the tap. Going through a tap also checks that the button can be reached,
        // which a direct call of its handler would not.
        h.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    // A member and not a local of open, so the parsed values outlive that call for as long as the
    // test uses the battle.
    eng::JsonDocument battleDoc;
    // Keeps a hold on the battle, so a test can take the result off it after open has returned.
    eng::Ptr<EnemyBattle> battle;
};

// The buttons come at d + e and the presentation ends 0.1 s later: d from 2.5 (3 with drops),
// + 0.75 with money, + 0.25 for the participants' header; e is the last participant's.
TEST_F(EnemyResultTest, ButtonsAndFinishOnTime) {
    struct Case {
        const char* name;
        RoomShape room;
        std::vector<Act> acts;
        int reward;
        int drops;
        float buttons;
    };
    // In the first row d is 2.5 + 0.25 = 2.75 and the own beast adds 2.75, which makes 5.5. With
    // drops and money d is 3 + 0.75 + 0.25 = 4, so 6.75. When the last participant is another
    // player's, e is only 0.75: 2.75 + 0.75 = 3.5.
    const Case cases[] = {
        {"one own beast, nothing won", {}, {{kPlayer, 1}}, 0, 0, 5.5f},
        {"drops and money", {}, {{kPlayer, 1}}, 500, 2, 6.75f},
        {"shared raid, last one another player's", {true, 4, 2}, {{kPlayer, 1}, {42, 1}}, 0, 0, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyResult* r = present(c.room, c.acts, res(c.reward, drops(c.drops)));
        ASSERT_TRUE(r);
        SpriteMenu_v3* back = r->backButton();
        ASSERT_TRUE(back);
        // The three looks are at 0.05 s before the buttons' time, 0.05 s after it and 0.15 s after
        // it. The middle one falls between the buttons and the end, so it fails if the two come
        // together.
        h.advance(c.buttons - 0.05f);
        EXPECT_FALSE(back->isEnabled());
        EXPECT_FALSE(r->isFinished());
        h.advance(0.1f);
        EXPECT_TRUE(back->isEnabled());
        EXPECT_FALSE(r->isFinished());
        h.advance(0.1f);
        EXPECT_TRUE(r->isFinished());
    }
}

TEST_F(EnemyResultTest, DropTilesRowsOfFourCentred) {
    // Five tiles, an element without an id skipped and numbered past.
    EnemyResult* r = present({}, {{kPlayer, 1}}, res(0, drops(4) + ",{\"t\":2}," + drops(1)));
    ASSERT_TRUE(r);
    const float centre = QV::cpB(0, 0).x;
    // Tiles are 150 apart, so a full row of four spans -225 to 225 around the centre. The fifth is
    // alone in the second row, 150 lower, and that row is centred by itself.
    const float expected[] = {centre - 225, centre - 75, centre + 75, centre + 225, centre};
    for (int k = 0; k < 5; ++k) {
        eng::Node* tile = r->getChildByTag(EnemyResult::kFirstTileTag + k);
        ASSERT_TRUE(tile) << k;
        EXPECT_FLOAT_EQ(tile->getPositionX(), expected[k]) << k;
        EXPECT_FLOAT_EQ(tile->getPositionY(), QV::cpB(0, k < 4 ? 270 : 120).y) << k;
    }
    // The skipped element uses up no tag: five tiles take the tags from 0 to 4 past the first one
    // and the next is free.
    EXPECT_FALSE(r->getChildByTag(EnemyResult::kFirstTileTag + 5));
    // By 3.3 s the last tile has finished its entrance and stands at full size.
    h.advance(3.3f);
    EXPECT_FLOAT_EQ(r->getChildByTag(EnemyResult::kFirstTileTag + 4)->getScale(), 1);
}

// The drop's count is the held one, as in every item change; a drop without one leaves what is held.
TEST_F(EnemyResultTest, DropsWithoutACountKeepTheHeldItem) {
    holdCoinItems(3, 2);
    // Item 802 was held 3 times and its drop has no count, so it stays 3. Item 808 was held twice
    // and its drop says 4, so it becomes 4 and not 6.
    ASSERT_TRUE(present({}, {{kPlayer, 1}}, res(0, R"({"t":2,"i":802},{"t":2,"i":808,"c":4})")));
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 802), 3);
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 808), 4);
}

TEST_F(EnemyResultTest, TotalOverTheMoneyOnlyForSeveralOwnBeastsInASharedRaid) {
    struct Case {
        int own;
        bool total;
    };
    // The total shows when the player owns more than one participant but not all of them: 2 of 4
    // has it, 4 of 4 and 1 of 4 do not.
    for (const Case c : {Case{2, true}, Case{4, false}, Case{1, false}}) {
        SCOPED_TRACE(c.own);
        std::vector<Act> acts;
        // Owners past the own ones are 50 + k and so differ from the player: with two own beasts
        // the list is 1, 1, 52, 53.
        for (int k = 0; k < 4; ++k) acts.push_back({k < c.own ? kPlayer : 50 + k, 1});
        EnemyResult* r = present({true, 4, 4}, acts, res(1200, ""));
        ASSERT_TRUE(r);
        bool total = false;
        for (eng::LabelBMFont* label : all<eng::LabelBMFont>(r))
            total = total || label->getString() == "TOTAL";
        EXPECT_EQ(total, c.total);
        auto money = all<CountUpLabelBMF>(r);
        ASSERT_EQ(money.size(), 1u);
        // The money moves down by 20 when the total line stands above it.
        EXPECT_FLOAT_EQ(money[0]->getPositionY(), QV::cpB(0, c.total ? 85 : 105).y);
        // 3.25 is the base of 2.5 plus 0.75 for the money; 0.7 s more is enough for the counter to
        // reach the full reward.
        h.advance(3.25f + 0.7f);
        EXPECT_FLOAT_EQ(money[0]->currentValue(), 1200);
    }
}

TEST_F(EnemyResultTest, OwnBeastsShowTheirGainAndOthersTheirLevel) {
    // Slot 1 gains; slot 2 has no element in "mobs"; slot 3 is in no party; 42 is another player.
    EnemyResult* r = present({true, 4, 4}, {{kPlayer, 1}, {kPlayer, 2}, {kPlayer, 3}, {42, 1}}, res(0, ""));
    ASSERT_TRUE(r);
    auto buttons = all<SpriteMenuD>(r);
    ASSERT_EQ(buttons.size(), 4u);
    // The tags follow the participants' places, and the profile test finds the player through
    // them.
    EXPECT_EQ(buttons[0]->getTag(), EnemyResult::kFirstActTag);
    EXPECT_EQ(buttons[3]->getTag(), EnemyResult::kFirstActTag + 3);
    ExpBar* bar = nullptr;
    for (eng::Node* child : buttons[0]->getChildren())
        if (auto* b = dynamic_cast<ExpBar*>(child)) bar = b;
    ASSERT_TRUE(bar);
    // With level 2, rebirth 1 and 12 points the need is 2 * (1 + 11) - 3 = 21, so the bar starts
    // at about 57.14 percent.
    EXPECT_NEAR(bar->getPercentage(), 12.0f / 21 * 100, 0.01f) << "xp / (l * (r + 11) - 3) before the gain";
    // The bar starts from the old level although the data manager already holds level 7. The old
    // values therefore have to be taken before the new record is applied, or the bar would have no
    // gain to show.
    EXPECT_EQ(bar->level(), 2);
    EXPECT_EQ(QVDM::sharedDM()->getMobWithPrio(1)->l, 7) << "the new record applied";
    for (size_t j = 1; j < 4; ++j) {
        bool level = false, anyBar = false;
        for (eng::Node* child : buttons[j]->getChildren()) {
            // The label comes from the participant's ml and not from the party: the beast in slot
            // 2 has level 3 there but shows "Lv5".
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child))
                level = level || label->getString() == "Lv5";
            anyBar = anyBar || dynamic_cast<ExpBar*>(child);
        }
        EXPECT_TRUE(level) << j;
        EXPECT_FALSE(anyBar) << j;
    }
    h.advance(0.3f);
    // Until its turn a participant is both invisible and disabled, so a tap on its empty place
    // cannot open a profile early.
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[0]->isVisible());
    h.advance(2.7f); // d = 2.75, then a 0.1 s turn
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_TRUE(buttons[0]->isEnabled());
}

TEST_F(EnemyResultTest, AParticipantButtonOpensThatPlayersProfile) {
    std::vector<int> opened;
    // The profile screen is replaced by an empty layer that notes the id it was asked for, so the
    // test sees which player was opened without building the real screen.
    Navigator::addOverlay<OtherLayerArgs>(ScreenId::OtherLayer, [&](const OtherLayerArgs& a) {
        opened.push_back(a.otherId);
        return eng::Layer::create();
    });
    EnemyResult* r = present({true, 4, 2}, {{kPlayer, 1}, {42, 1}}, res(0, ""));
    ASSERT_TRUE(r);
    h.advance(4);
    auto buttons = all<SpriteMenuD>(r);
    ASSERT_EQ(buttons.size(), 2u);
    // Drops the sounds of the presentation, so the list below holds only what the two selections
    // play.
    h.audio().clear();
    r->menuSelected(buttons[1], buttons[1]->getTag());
    // Two participants have the tags 0 and 1 past the first, so 5 matches nobody. It must neither
    // open a profile nor play the sound, which is why both lists hold one entry.
    r->menuSelected(buttons[1], EnemyResult::kFirstActTag + 5);
    EXPECT_EQ(opened, std::vector<int>{42});
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE009.ogg"});
}

TEST_F(EnemyResultTest, TheReorderButtonIsTheOwnersOnly) {
    EnemyResult* r = present({false, 4, 2}, {{kPlayer, 1}, {42, 1}}, res(0, ""));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->reorderButton());
    EXPECT_FLOAT_EQ(r->backButton()->getPositionX(), QV::cpB(0, 0).x);
    // With another player's beast last the presentation ends at 3.6 s, so at 4 s the refusal below
    // comes from the missing ownership and not from a presentation still running.
    h.advance(4);
    // The handler is called directly because there is no button to tap: it has to refuse by itself
    // when the raid is not the player's.
    r->reorderC();
    EXPECT_FALSE(childOf<EcoinView>(r));

    r = present({true, 4, 2}, {{kPlayer, 1}, {42, 1}}, res(0, ""));
    ASSERT_TRUE(r && r->reorderButton());
    EXPECT_EQ(r->reorderButton()->getTag(), EnemyResult::kReorderTag);
    // The back button makes room for the re-order button and takes its second colour; alone it
    // stands in the centre.
    EXPECT_FLOAT_EQ(r->backButton()->getPositionX(), QV::cpB(-140, 0).x);
    EXPECT_EQ(r->backButton()->getBaseColor(), EnemyResult::kBackBesideColour);
}

// Without "res" there is nothing to show, but the screen must not lock the player in.
TEST_F(EnemyResultTest, AResultWithoutResStillLeadsBack) {
    EnemyResult* r = open({}, {{kPlayer, 1}});
    ASSERT_TRUE(r && answer("/enemy/result_v2", okBody("\"ret\":\"RES_OK\"")));
    // No clock is moved before this check: with nothing to present, the result is finished as soon
    // as the reply has been handled.
    EXPECT_TRUE(r->isFinished());
    ASSERT_TRUE(r->backButton() && r->backButton()->isEnabled());
    tapWhenDone(r->backButton());
    // The way back marks the result busy at once, so a second tap during the 1.6 s until the lobby
    // shows cannot start another scene change.
    EXPECT_TRUE(r->isBusy());
    h.advance(1.6f);
    MainScene* main = runningHub();
    ASSERT_TRUE(main);
    EXPECT_TRUE(dynamic_cast<EnemyLayer*>(main->getLayer()));
}

TEST_F(EnemyResultTest, ResultFailuresOfferTheRequestAgain) {
    EnemyResult* r = open({}, {{kPlayer, 1}});
    ASSERT_TRUE(r && answerNoBody("/enemy/result_v2"));
    ASSERT_TRUE(dialog(r));
    EXPECT_EQ(dialog(r)->message(), QVHttp::kMsgConnection);
    // Closing the dialog sends the request again. The next answer finds something to answer only
    // because of that, so it proves the retry.
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    ASSERT_TRUE(answer("/enemy/result_v2", okBody("\"ret\":\"RES_NG\"")));
    EXPECT_EQ(dialog(r)->message(), QVHttp::kMsgMismatch);
    EXPECT_FALSE(r->isFinished());
}

// The re-order with a coin held: the confirmation, the iris, the request; the back button does
// nothing while it is out; "REORDER_OK" shows the new room in a new hub with the reply's coins.
TEST_F(EnemyResultTest, ReorderWithACoin) {
    QVDM::sharedDM()->coin = 1;
    // The only participant is in slot 2, so the last check can tell a beast chosen from the new
    // room's first participant from the default one in slot 1.
    EnemyResult* r = present({true, 4, 1}, {{kPlayer, 2}}, res(0, ""));
    ASSERT_TRUE(r);
    h.advance(5.6f);
    tapWhenDone(r->reorderButton());
    EcoinView* confirmation = childOf<EcoinView>(r);
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->getZOrder(), EnemyResult::kDialogDepth);
    EXPECT_EQ(confirmation->getTag(), EnemyResult::kDialogTag);
    EXPECT_EQ(confirmation->text(), EnemyResult::kMsgReorder);
    ASSERT_TRUE(confirm(h));
    EXPECT_TRUE(r->isBusy());
    // Calls the back button's handler while the re-order is out. Without the busy check it would
    // start a scene change of its own beside the one to the new room.
    r->finishResult();
    h.advance(1.3f);
    const auto* sent = pending("/enemy/reorder");
    ASSERT_TRUE(sent);
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(sent->body), "i"), std::to_string(kRoom));
    // The new room is 78 where the old one was 77, and the coins go from 1 to 0, so values left
    // over from before the reply cannot pass the checks.
    ASSERT_TRUE(answer(
        "/enemy/reorder",
        okBody("\"ret\":\"REORDER_OK\"," + coinFields(0) +
               ",\"rom\":{\"x\":78,\"s\":0,\"pm\":4,\"ow\":1},\"act\":[{\"x\":1,\"mp\":2,\"ms\":100}]")));
    h.advance(0.5f);
    MainScene* main = runningHub();
    ASSERT_TRUE(main) << "one scene change: the back button did not race it";
    auto* room = dynamic_cast<EnemyEntry*>(main->getLayer());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->getRoomId(), 78);
    EXPECT_EQ(QVDM::sharedDM()->coin, 0);
    EXPECT_EQ(QVDM::sharedDM()->mob, QVDM::sharedDM()->getMobWithPrio(2)) << "the first participant's beast";
}

TEST_F(EnemyResultTest, ReorderFailures) {
    struct Case {
        const char* name;
        std::function<bool()> reply;
        bool irisStays;
        const char* message;
    };
    // Only "REORDER_NG" leads on to the lobby, so its iris may stay closed behind the message. The
    // other two leave the player on the result, and the iris has to go so that the screen can be
    // used again.
    const Case cases[] = {
        {"REORDER_NG", [&] { return answer("/enemy/reorder", okBody("\"ret\":\"REORDER_NG\"")); }, true,
         EnemyResult::kMsgReorderNg},
        {"no body", [&] { return answerNoBody("/enemy/reorder"); }, false, QVHttp::kMsgConnection},
        {"another code", [&] { return answer("/enemy/reorder", okBody("\"ret\":\"X\"")); }, false,
         QVHttp::kMsgMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row: without a coin the check would offer a coin item or show its
        // notice instead of the confirmation.
        QVDM::sharedDM()->coin = 1;
        EnemyResult* r = present({true, 4, 1}, {{kPlayer, 1}}, res(0, ""));
        ASSERT_TRUE(r);
        // One own beast with no drops and no money ends at 2.5 + 0.25 + 2.75 + 0.1 = 5.6 s.
        h.advance(5.6f);
        r->reorderC();
        ASSERT_TRUE(confirm(h));
        // The iris closes first and the request goes out within this time. Answered earlier, there
        // might be no request to answer.
        h.advance(1.3f);
        const size_t before = r->getChildren().size();
        ASSERT_TRUE(c.reply());
        // The busy mark has to be gone by the time the message shows, for every kind of failure.
        EXPECT_FALSE(r->isBusy());
        AlertView* shown = dialog(r);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->message(), c.message);
        int irises = 0;
        for (eng::Node* child : r->getChildren())
            irises += dynamic_cast<eng::ClippingNode*>(child) != nullptr;
        EXPECT_EQ(irises, c.irisStays ? 1 : 0) << "a failure's dialog must not sit under the black iris";
        if (c.irisStays) {
            // In whole depths this means at least the iris's own depth; a dialog below it would be
            // covered while the iris stays.
            EXPECT_GT(shown->getZOrder(), EnemyResult::kIrisDepth - 1);
            ASSERT_TRUE(confirm(h, "sys.010.png"));
            h.advance(0.5f);
            MainScene* main = runningHub();
            ASSERT_TRUE(main) << "back to the lobby";
            EXPECT_TRUE(dynamic_cast<EnemyLayer*>(main->getLayer()));
        } else {
            // The iris goes and the dialog comes, so the result may gain at most one child.
            EXPECT_LE(r->getChildren().size(), before + 1);
        }
    }
}

// No coin: the coin item offer; after its use the next check asks the server for the coins. The
// result is no hub screen: its coin requests show no loading overlay, and the check plays no
// start sound of its own.
TEST_F(EnemyResultTest, ReorderWithoutACoinGoesThroughTheCoinItem) {
    // The overlay's picture is made known here so that the two searches for it below have
    // something they could find.
    addPicture("sys/000.png", 2304, 256);
    QVDM::sharedDM()->coin = 0;
    // The first count is for item 802 and the second for 808. With only 808 held, the offer names
    // 討伐コイン(M) and the use has to send 808.
    holdCoinItems(-1, 1);
    EnemyResult* r = present({true, 4, 1}, {{kPlayer, 1}}, res(0, ""));
    ASSERT_TRUE(r);
    h.advance(5.6f);
    h.audio().clear();
    r->reorderC();
    const std::vector<std::string> effects = h.audio().files("playEffect");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), QVSM::getPath("SE008.caf")), 0);
    // With no coins and no item used yet, the check goes straight to the offer without asking the
    // server.
    EXPECT_FALSE(pending("/enemy/coin")) << "no refresh before an item was used here";
    ASSERT_TRUE(dialog(r));
    EXPECT_EQ(dialog(r)->message(), QV::formatCs(RaidCoinCheck::kMsgUseItem, "討伐コイン(M)"));
    EXPECT_EQ(dialog(r)->getZOrder(), EnemyResult::kDialogDepth);
    ASSERT_TRUE(confirm(h));
    const auto* use = pending("/item/used");
    ASSERT_TRUE(use);
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(use->body), "i"), "808");
    // Gives an overlay time to appear before the search, which would prove little right after the
    // tap.
    h.advance(0.2f);
    EXPECT_FALSE(h.findPicture("sys/000.png")) << "a loading overlay over the result";
    // The use succeeds but the reply still says 0 coins. This is the case the refresh mark is for:
    // it makes the next check ask the server instead of offering an item again.
    ASSERT_TRUE(answer("/item/used", okBody("\"ret\":\"USE_OK\"," + coinFields(0) +
                                            ",\"item\":[{\"t\":2,\"i\":808,\"c\":0}]")));
    EXPECT_TRUE(r->hasRefreshMark());
    EXPECT_EQ(dialog(r)->message(), RaidCoinCheck::kMsgUsed);
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    h.advance(0.3f);

    r->reorderC();
    ASSERT_TRUE(pending("/enemy/coin")) << "coins still 0 after the use: ask the server";
    EXPECT_TRUE(r->isBusy());
    h.advance(0.2f);
    EXPECT_FALSE(h.findPicture("sys/000.png")) << "a loading overlay over the result";
    // The new coin clears the mark and the check carries on by itself to the confirmation, with no
    // second tap on the re-order button.
    ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(1))));
    EXPECT_FALSE(r->hasRefreshMark());
    EcoinView* confirmation = childOf<EcoinView>(r);
    ASSERT_TRUE(confirmation) << "the check runs again with the new coin";
    EXPECT_EQ(confirmation->getTag(), EnemyResult::kDialogTag);
}

// A refused item use is a code the re-order does not know: the data-mismatch message, and the
// re-order works again.
TEST_F(EnemyResultTest, ARefusedCoinItemShowsTheDataMismatch) {
    QVDM::sharedDM()->coin = 0;
    // Here only item 802 is held, so the offer uses the name without (M).
    holdCoinItems(1, 0);
    EnemyResult* r = present({true, 4, 1}, {{kPlayer, 1}}, res(0, ""));
    ASSERT_TRUE(r);
    h.advance(5.6f);
    r->reorderC();
    ASSERT_TRUE(confirm(h));
    // Clears the sounds so far, so the count of SE010 below covers only what the refused use
    // plays.
    h.audio().clear();
    ASSERT_TRUE(answer("/item/used", okBody("\"ret\":\"USE_NG\"")));
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText(QVHttp::kMsgMismatch));
    EXPECT_FALSE(h.hasText(RaidCoinCheck::kMsgUseFailed));
    const std::vector<std::string> effects = h.audio().files("playEffect");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), QVSM::getPath("SE010.caf")), 0);
    EXPECT_FALSE(r->isBusy());
    // A refused use must not set the mark: no item was spent, so the next check offers the same
    // item again and sends no coin request.
    EXPECT_FALSE(r->hasRefreshMark());
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    r->reorderC();
    EXPECT_TRUE(h.hasText(QV::formatCs(RaidCoinCheck::kMsgUseItem, "討伐コイン")));
}

// A won raid: the two bursts are sparkles ("sys/100.png"), not the smoke of other screens.
TEST_F(EnemyResultTest, TheWinBurstsAreSparkles) {
    // Both the sparkle and the smoke picture are registered, so finding only the first shows which
    // of them the bursts use.
    addPicture("sys/100.png", 40, 40);
    addPicture("sys/101.png", 40, 40);
    for (const char* p : {"bat/120.png", "bat/121.png", "bat/122.png"}) addPicture(p, 100, 60);
    // The result request stays unanswered: the bursts belong to the first half and do not wait for
    // the reply.
    ASSERT_TRUE(open({}, {{kPlayer, 1}}));
    // The three looks are at 1.55 s, 1.8 s and 2.4 s: nothing before the first burst, then
    // sparkles at both later times.
    h.advance(1.55f);
    EXPECT_FALSE(h.findPicture("sys/100.png"));
    h.advance(0.25f);
    EXPECT_TRUE(h.findPicture("sys/100.png"));
    h.advance(0.6f);
    EXPECT_TRUE(h.findPicture("sys/100.png"));
    EXPECT_FALSE(h.findPicture("sys/101.png"));
}

// A failed coin refresh of the re-order leaves the result usable: the next tap asks again.
TEST_F(EnemyResultTest, AFailedCoinRefreshLeavesTheReorderWorking) {
    EnemyResult* r = nullptr;
    momenttest::expectFailureRecovers(
        h, {.name = "the re-order's coin refresh",
            .path = "/enemy/coin",
            .send =
                [&] {
                    // The sender can be called more than once. Only the first call builds the
                    // result and uses the coin item; later ones just tap again, and that tap is
                    // the recovery being checked.
                    if (!r) {
                        QVDM::sharedDM()->coin = 0;
                        r = present({true, 4, 1}, {{kPlayer, 1}}, res(0, ""));
                        ASSERT_TRUE(r);
                        h.advance(5.6f);
                        // A coin item used here: the next tap asks the server.
                        holdCoinItems(1, 0);
                        r->reorderC();
                        ASSERT_TRUE(confirm(h));
                        // The reply leaves the coins at 0. With a coin in hand the next tap would
                        // open the confirmation and never ask the server.
                        ASSERT_TRUE(answer("/item/used", okBody("\"ret\":\"USE_OK\"," + coinFields(0))));
                        ASSERT_TRUE(confirm(h, "sys.010.png"));
                        h.advance(0.3f);
                        ASSERT_TRUE(r->hasRefreshMark());
                    }
                    r->reorderC();
                },
            .live = [&] { EXPECT_FALSE(r->isBusy()); }});
}

TEST_F(EnemyResultTest, WithNoCoinAndNoItemTheNoticeShows) {
    QVDM::sharedDM()->coin = 0;
    // With none of either item there is nothing to offer, so the check ends in a plain notice. It
    // carries the same tag as the re-order's other dialogs.
    holdCoinItems(0, 0);
    EnemyResult* r = present({true, 4, 1}, {{kPlayer, 1}}, res(0, ""));
    ASSERT_TRUE(r);
    h.advance(5.6f);
    r->reorderC();
    ASSERT_TRUE(dialog(r));
    EXPECT_EQ(dialog(r)->message(), RaidCoinCheck::kMsgNoCoin);
    EXPECT_EQ(dialog(r)->getTag(), EnemyResult::kDialogTag);
}

// The counter while the result shows: the hub's own rule, through the data manager.
TEST_F(EnemyResultTest, CoinsCountWhileTheResultShows) {
    QVDM* dm = QVDM::sharedDM();
    const int now = QV::getTime();
    dm->coin = 3;
    dm->coinInterval = 600;
    // 1250 s at 600 s for each coin is two whole coins with 50 s left over, so 3 becomes 5. The
    // switch to 300 s lies 2 s ahead and must not count for this stretch.
    dm->coinUptime = now - 1250;
    dm->futureCoins = {{now + 2, 300}};
    dm->nextCoinTime = now + 2;
    dm->nextCoinInterval = 300;
    // The result reply is not answered, so the counting cannot depend on it.
    ASSERT_TRUE(open({}, {{kPlayer, 1}}));
    // One second has passed and the switch is still ahead, so the old interval has to stand. The
    // next 2 s bring the clock past it.
    h.advance(1.05f);
    EXPECT_EQ(dm->coin, 5);
    EXPECT_EQ(dm->coinInterval, 600);
    h.advance(2);
    EXPECT_EQ(dm->coinInterval, 300) << "the switch once its time has come";
    EXPECT_EQ(dm->nextCoinTime, 0) << "the table's last entry: no switch pending";
}

TEST_F(EnemyResultTest, RepliesAfterTheResultLeftChangeNothing) {
    // The late reply would raise slot 1 to level 7. Once the battle has dropped its children the
    // result is gone, and the beast has to keep the level 2 that SetUp gave it.
    replytest::expectNothingAfterLeaving(
        h, {.path = "/enemy/result_v2",
            .body = resBody(res(500, drops(1))),
            .send =
                [&] {
                    open({}, {{kPlayer, 1}});
                },
            .leave = [&] { battle->removeAllChildren(); },
            .check = [&] { EXPECT_EQ(QVDM::sharedDM()->getMobWithPrio(1)->l, 2); }});
}

} // namespace
