/*
 * Feeds small JSON texts to the arena's records and checks what they derive, with no hub or screen
 * running. Standings and rooms are built by their create functions and turn lists by makeTurnList;
 * the match check then takes a room and a turn list together. Most tests walk a table and print
 * the JSON of the row that failed.
 */
#include <gtest/gtest.h>

#include "arena/PvpWaitLayer.h"
#include "arena/QVAction.h"
#include "arena/QVPvp.h"
#include "arena/QVPvpRoom.h"
#include "eng/Json.h"

namespace {

// The result of the parse is dropped, so a typing slip in a test's JSON shows up only as a failed
// expectation later. Callers keep the document in a variable while they read from its root.
eng::JsonDocument parse(const std::string& text) {
    eng::JsonDocument doc;
    doc.parse(text);
    return doc;
}

// The bar's share of the way from this rank's start to the next; bounds that meet or cross (also
// a record without them) show a full bar instead of dividing by nothing.
TEST(QVPvpTest, ProgressStaysWithinTheBar) {
    struct Case {
        const char* pvp;
        float percent;
        int toNext;
    };
    // With 1050 between 1000 and 1100, 50 of 100 points are done: 50 percent, 50 to go. At 900 the
    // bar stops at 0 but the distance is still counted from the real points, 1100 - 900 = 200. At
    // 1300, or with the crossed bounds 100 and 40, the bar is full and the distance stops at 0.
    const Case cases[] = {
        {R"({"p":1050,"pn":1000,"px":1100})", 50, 50}, {R"({"p":1000,"pn":1000,"px":1100})", 0, 100},
        {R"({"p":1000,"pn":1000,"px":1000})", 100, 0}, {R"({})", 100, 0},
        {R"({"p":900,"pn":1000,"px":1100})", 0, 200},  {R"({"p":1300,"pn":1000,"px":1100})", 100, 0},
        {R"({"p":50,"pn":100,"px":40})", 100, 0},
    };
    for (const Case& c : cases) {
        eng::JsonDocument doc = parse(c.pvp);
        eng::Ptr<QVPvp> pvp = QVPvp::create(doc.root());
        ASSERT_TRUE(pvp) << c.pvp;
        EXPECT_FLOAT_EQ(pvp->progressPercent(), c.percent) << c.pvp;
        EXPECT_EQ(pvp->pointsToNext(), c.toNext) << c.pvp;
    }
    // A standing that is an array instead of an object gives no record at all, unlike the empty
    // object above, which gives a full bar.
    EXPECT_FALSE(QVPvp::create(parse("[1]").root()));
}

// The opponent and the player's win, for each side the player may sit on.
TEST(QVPvpRoomTest, SidesAndOutcome) {
    struct Case {
        bool p1Me, p2Me;
        int s;
        int opponent; // ox
        bool own, won;
    };
    // An "s" of 2 is a win for p1 and 3 a win for p2; 4 and 7 are a win for neither. When no side
    // is marked as the player, own() is null, p2 serves as the opponent and nothing counts as won,
    // even with "s" at 2.
    const Case cases[] = {
        {true, false, 2, 2, true, true},    {true, false, 3, 2, true, false},
        {false, true, 3, 1, true, true},    {false, true, 2, 1, true, false},
        {false, false, 2, 2, false, false}, {true, false, 4, 2, true, false},
        {true, false, 7, 2, true, false},
    };
    for (const Case& c : cases) {
        const std::string body = std::string(R"({"s":)") + std::to_string(c.s) + R"(,"p1":{"ox":1,"me":)" +
                                 (c.p1Me ? "1" : "0") + R"(},"p2":{"ox":2,"me":)" + (c.p2Me ? "1" : "0") +
                                 "}}";
        eng::JsonDocument doc = parse(body);
        eng::Ptr<QVPvpRoom> room = QVPvpRoom::create(doc.root());
        ASSERT_TRUE(room);
        // Stops before the opponent is read through the pointer on the next line.
        ASSERT_TRUE(room->opponent());
        EXPECT_EQ(room->opponent()->ox, c.opponent) << body;
        EXPECT_EQ(room->own() != nullptr, c.own) << body;
        EXPECT_EQ(room->playerWon(), c.won) << body;
    }
}

// A match is played only when the playback can read every step of it; anything else is refused
// before the presentation starts.
TEST(PvpMatchCheckTest, OnlyPlayableMatchesPass) {
    const char* p1 = R"("p1":{"ox":1,"me":1})";
    const char* p2 = R"("p2":{"ox":2})";
    const char* turn = R"([{"v":500},{"v":400}])";
    struct Case {
        std::string reply;
        bool playable;
    };
    // A playable match needs both sides as objects, not both marked as the player, and a filled
    // array of turns with two action objects each. One bad turn spoils the whole match, as in the
    // row where a good turn is followed by one with a single action.
    const Case cases[] = {
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":[)" + turn + "]}", true},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":[)" + turn + "," + turn + "]}", true},
        {std::string(R"({"act":[)") + turn + "]}", false},
        {std::string(R"({"rom":{)") + p1 + R"(},"act":[)" + turn + "]}", false},
        {std::string(R"({"rom":{)") + p2 + R"(},"act":[)" + turn + "]}", false},
        {R"({"rom":{"p1":{"me":1},"p2":{"me":1}},"act":[[{},{}]]})", false},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + "}}", false},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":[]})", false},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":{"a":1}})", false},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":[)" + turn + R"(,[{"v":1}]]})", false},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":[[{"v":1},5]]})", false},
        {std::string(R"({"rom":{)") + p1 + "," + p2 + R"(},"act":[7]})", false},
        {std::string(R"({"rom":{)") + p1 + R"(,"p2":"x"},"act":[)" + turn + "]}", false},
    };
    for (const Case& c : cases) {
        eng::JsonDocument doc = parse(c.reply);
        eng::Ptr<QVPvpRoom> room = QVPvpRoom::create(doc.root()["rom"]);
        // The room is handed over without checking it first, since some rows have no usable "rom"
        // and the refusal must come from isPlayable itself.
        EXPECT_EQ(PvpWaitLayer::isPlayable(room.get(), makeTurnList(doc.root()["act"])), c.playable)
            << c.reply;
    }
}

TEST(QVActionTest, TurnListKeepsOrderAndDefaults) {
    eng::JsonDocument doc = parse(R"([[{"s":3,"v":800,"t":1,"f":"a","d":2},{"v":700}],[{},{}]])");
    const QVTurnList turns = makeTurnList(doc.root());
    // The sizes are asserted before any indexing, so a short list ends the test instead of reading
    // past its end.
    ASSERT_EQ(turns.size(), 2u);
    ASSERT_EQ(turns[0].size(), 2u);
    EXPECT_EQ(turns[0][0]->s, 3);
    EXPECT_EQ(turns[0][0]->v, 800);
    EXPECT_EQ(turns[0][0]->t, 1);
    EXPECT_EQ(turns[0][0]->f, "a");
    EXPECT_EQ(turns[0][0]->d, 2);
    EXPECT_EQ(turns[0][1]->v, 700);
    // The second turn holds two empty objects: they still count as actions, with 0 for the number
    // and an empty text.
    EXPECT_EQ(turns[1][1]->s, 0);
    EXPECT_TRUE(turns[1][1]->f.empty());
}

} // namespace
