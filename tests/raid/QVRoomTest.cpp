// The raid-room record read from the shapes its keys arrive in.
#include "raid/QVRoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The document is local and dies on return, while the tests go on reading the record, so the
// record must not depend on it. A text that fails to parse is reported with its source, but the
// record is still asked for.
eng::Ptr<QVRoom> roomOf(const std::string& json) {
    eng::JsonDocument doc;
    EXPECT_TRUE(doc.parse(json)) << json;
    return QVRoom::make(doc.root());
}

TEST(QVRoomTest, NoObjectGivesNoRecord) {
    for (const char* json : {"null", "[]", "3", "\"x\""}) EXPECT_FALSE(roomOf(json)) << json;
    eng::JsonDocument doc;
    doc.parse("{}");
    // Looking up a key that the object lacks must end like the wrong types above, with no record.
    EXPECT_FALSE(QVRoom::make(doc.root()["rom"]));
}

TEST(QVRoomTest, KeysAsTheyArrive) {
    struct Case {
        const char* json;
        int x;
        std::vector<bool> slots;
        bool ow;
        bool guildWar;
    };
    // A number in quotes is read as that number, but "12ab" gives 0, not 12. For "bx" presence
    // decides: an empty text makes a guild war, null does not.
    const Case cases[] = {
        {R"({"x":1234})", 1234, {}, false, false},
        {R"({"x":"1234"})", 1234, {}, false, false},
        {R"({"x":"12ab"})", 0, {}, false, false},
        {R"({"x":true,"ow":0})", 0, {}, false, false},
        {R"({"pm":4,"s1":1,"s2":0,"s3":1,"s4":0})", 0, {true, false, true, false}, false, false},
        // Slots past "pm" are not read; a missing one is free; any value but 0 is taken.
        {R"({"pm":3,"s1":2,"s3":"1","s4":1})", 0, {true, false, true}, false, false},
        {R"({"pm":-2,"s1":1})", 0, {}, false, false},
        {R"({"ow":1})", 0, {}, true, false},
        {R"({"ow":7})", 0, {}, true, false},
        {R"({"ow":true})", 0, {}, true, false},
        {R"({"bx":"g12"})", 0, {}, false, true},
        {R"({"bx":""})", 0, {}, false, true},
        {R"({"bx":null})", 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::Ptr<QVRoom> room = roomOf(c.json);
        // Stops the test on a null record, which the lines below would dereference.
        ASSERT_TRUE(room);
        EXPECT_EQ(room->x, c.x);
        EXPECT_EQ(room->slots, c.slots);
        EXPECT_EQ(room->ow, c.ow);
        EXPECT_EQ(room->isGuildWar(), c.guildWar);
    }
}

TEST(QVRoomTest, MissingKeysTakeTheirDefaultsAndTextsAreKept) {
    eng::Ptr<QVRoom> room = roomOf(R"({"en":"ゴブリン","un":"たろう","gn":"月","gc":2,"p":1,"el":"x"})");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->en, "ゴブリン");
    EXPECT_EQ(room->un, "たろう");
    EXPECT_EQ(room->gn, "月");
    EXPECT_TRUE(room->isLocked());
    EXPECT_EQ(room->el, 0);
    EXPECT_EQ(room->s, 0);
    EXPECT_EQ(room->pm, 0);
    EXPECT_FALSE(room->bx);
    EXPECT_STREQ(room->positionText(), "副将");
    // positionText() must follow the present gc, not the value read from the keys; 0, 4 and -1 all
    // end in the same text.
    for (int gc : {0, 4, -1}) {
        room->gc = gc;
        EXPECT_STREQ(room->positionText(), "先鋒");
    }
}

} // namespace
