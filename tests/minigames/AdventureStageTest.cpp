// Stage files become object lists: placement on the 32-point grid above the control strip, the
// defaults of every key, and no crash on a file that is empty, not JSON or of the wrong shape.
// Then the objects' own rules: the action list, the switch and the lookup by id.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "eng/RecordingAudio.h"
#include "eng/testing/Harness.h"
#include "minigames/AdventureGameObject.h"
#include "minigames/AdventureGameObjectManager.h"
#include "minigames/MiniTestKit.h"

namespace {

using Object = AdventureGame::Object;
using Manager = AdventureGame::ObjectManager;

// A case's name as a test name: letters and digits, the rest as '_'.
template <class C> std::string caseName(const ::testing::TestParamInfo<C>& info) {
    // Works for any case type with a `name` member. Two names that differ just in punctuation
    // would become equal, and test names within a suite must be unique.
    std::string n = info.param.name;
    // The cast matters because isalnum is undefined for negative char values. As an example, "not
    // JSON" becomes "not_JSON".
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

struct StageCase {
    const char* name;
    const char* text;
    // When this is false the expected result is a null manager, and the fields after it are not
    // checked.
    bool builds;
    size_t objects;
    float startX, startY;
};

// A start tile (3, 2) gives 3 * 32 + 16 = 112 and 2 * 32 + 136 = 200. In the list with entries of
// every kind, just the two objects with a numeric type other than 0 are built. Type 0, a missing
// type, a type given as text and entries that are not objects are dropped without failing the
// stage.
const StageCase kStages[] = {
    {"empty text", "", false, 0, 0, 0},
    {"not JSON", "{\"m\": [", false, 0, 0, 0},
    {"plain words", "stage one", false, 0, 0, 0},
    {"no start tile", "{\"m\": [{\"t\": 2}]}", true, 1, 16, 136},
    {"start tile", "{\"p\": {\"x\": 3, \"y\": 2}}", true, 0, 112, 200},
    {"start tile without y", "{\"p\": {\"x\": 1}}", true, 0, 48, 136},
    {"an array at the top", "[1, 2, 3]", true, 0, 16, 136},
    {"wrong types everywhere", "{\"p\": \"x\", \"m\": {\"t\": 2}}", true, 0, 16, 136},
    {"start as text numbers", "{\"p\": {\"x\": \"3\", \"y\": true}}", true, 0, 16, 136},
    {"entries of every kind",
     "{\"m\": [{\"t\": 0, \"x\": 1}, {\"x\": 2}, {\"t\": \"2\"}, 5, null, [2], {\"t\": 2}, {\"t\": 9}]}",
     true, 2, 16, 136},
    {"numbers beyond an int",
     "{\"p\": {\"x\": 2147483647, \"y\": -2147483648}, \"m\": [{\"t\": 2, \"x\": 2147483647, \"y\": 1e300, "
     "\"sw\": -5, \"g\": 2147483647, \"f\": -3, \"a\": [1, 1e20, \"a\", {}]}]}",
     true, 1, 2147483647.0f * 32 + 16, -2147483648.0f * 32 + 136},
};

class StageFileTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageFileTest, BuildsWhatCanBeRead) {
    eng::test::Harness h;
    // Comes before the manager is built, because the pictures are looked up while the objects are
    // created.
    minitest::usePlaceholderArt();
    const StageCase& c = GetParam();
    eng::Ptr<Manager> m = Manager::createFromText(c.text);
    ASSERT_EQ(m != nullptr, c.builds);
    // A null manager is the right result for unreadable text, and nothing is left to check.
    if (!m) return;
    EXPECT_EQ(m->objects().size(), c.objects);
    EXPECT_FLOAT_EQ(m->getStartPosition().x, c.startX);
    EXPECT_FLOAT_EQ(m->getStartPosition().y, c.startY);
    ASSERT_NE(m->container(), nullptr);
    for (const eng::Ptr<Object>& o : m->objects()) {
        // The list never holds an inert object here, whatever the file says.
        EXPECT_NE(o->type, Object::kInert);
        // Objects point back to their manager, which reset() must clear again, as the last test
        // checks.
        EXPECT_EQ(o->manager, m.get());
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFileTest, ::testing::ValuesIn(kStages), caseName<StageCase>);

TEST(AdventureStageTest, PlacesObjectsOnTheGridAndPicksTheirPictures) {
    eng::test::Harness h;
    minitest::usePlaceholderArt();
    // The file gives the cell of an object's lower left corner and its size, and the position is
    // the centre. With x 2 and a width of 64 that is 2 * 32 + 32 = 96, and with y 0 and a height
    // of 64 it is 120 + 32 = 152.
    eng::Ptr<Manager> m =
        Manager::createFromText("{\"m\": [{\"t\": 3, \"sw\": 64, \"sh\": 64, \"x\": 2, \"y\": 0},"
                                " {\"t\": 2, \"x\": 1, \"y\": 3, \"sw\": 64, \"i\": 7, \"g\": 4},"
                                " {\"t\": 9, \"x\": 5, \"i\": 0},"
                                " {\"t\": 6, \"x\": 4, \"i\": 12, \"a\": [13]},"
                                " {\"t\": 7, \"x\": 6, \"i\": 40, \"f\": 1, \"extra\": \"ignored\"}]}");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->objects().size(), 5u);
    const Object& spike = *m->objects()[0];
    EXPECT_FLOAT_EQ(spike.position.x, 96);
    EXPECT_FLOAT_EQ(spike.position.y, 152);
    // The spike's contact rectangle is much narrower than its 64-point size but stays centred on
    // its position.
    EXPECT_FLOAT_EQ(spike.rect().size.width, 22.4f);
    EXPECT_FLOAT_EQ(spike.rect().midX(), 96);
    ASSERT_NE(spike.picture.get(), nullptr);
    EXPECT_EQ(spike.picture->shownPicture(), "adv/021.png");
    EXPECT_EQ(spike.picture->getZOrder(), 25);

    const Object& block = *m->objects()[1];
    EXPECT_EQ(block.pictureNumber, 20); // the file's "i" gives way to the block picture
    EXPECT_FLOAT_EQ(block.position.x, 64);
    EXPECT_FLOAT_EQ(block.position.y, 3 * 32 + 16 + 120);
    // The object's id, "g" in the file, is also the tag of its picture.
    EXPECT_EQ(block.picture->getTag(), 4);
    // The width of 64 is two grid cells, and the picture is scaled to match.
    EXPECT_FLOAT_EQ(block.picture->getScale(), 2);

    const Object& goal = *m->objects()[2];
    EXPECT_EQ(goal.picture.get(), nullptr); // no picture number: works without one
    // The contact rectangle comes from position and size, so it exists without a picture: 5 * 32 +
    // 16 = 176.
    EXPECT_TRUE(goal.rect().contains({176, 136}));

    EXPECT_EQ(m->objects()[3]->picture->shownPicture(), "adv/030.png");
    // For this type "f" set to 1 mirrors the picture, and the unknown key beside it does no harm.
    EXPECT_TRUE(m->objects()[4]->picture->isFlipX());
}

TEST(AdventureStageTest, AMissingPictureLeavesTheObjectWorking) {
    eng::test::Harness h; // no placeholder art: "adv/0*.png" are missing
    eng::Ptr<Manager> m = Manager::createFromText("{\"m\": [{\"t\": 2, \"x\": 1}]}");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->objects().size(), 1u);
    EXPECT_EQ(m->objects()[0]->picture.get(), nullptr);
    // The default size of 32 puts the centre of column 1 at (48, 136).
    EXPECT_TRUE(m->objects()[0]->rect().contains({48, 136}));
}

// One object with `actions`, owned by a manager with a container.
eng::Ptr<Manager> oneObject(const char* entry) {
    // The caller has to keep the returned manager in a variable while it uses a reference to the
    // object, and the entry must be one that builds, since the tests read index 0 directly.
    return Manager::createFromText(std::string("{\"m\": [") + entry + "]}");
}

TEST(AdventureStageTest, ActionsRunInTurnAndAnUnknownCodeHaltsTheList) {
    eng::test::Harness h;
    minitest::usePlaceholderArt();
    // The codes run from index 0, one per call: 1 raises the id from 3 to 4, 2 turns type 4 into
    // the switch, and 13 succeeds. The unknown 99 then blocks the 13 after it.
    eng::Ptr<Manager> m = oneObject("{\"t\": 4, \"g\": 3, \"i\": 5, \"a\": [1, 2, 13, 99, 13]}");
    Object& o = *m->objects()[0];
    EXPECT_TRUE(o.action());
    EXPECT_EQ(o.id, 4);
    EXPECT_TRUE(o.action());
    EXPECT_EQ(o.type, Object::kSwitch);
    EXPECT_TRUE(o.action());
    EXPECT_FALSE(o.action());
    // Asking again gives the same answer, because a failed action does not advance `next`.
    EXPECT_FALSE(o.action());
    EXPECT_EQ(o.next, 3);

    eng::Ptr<Manager> first = oneObject("{\"t\": 4, \"a\": [5, 1]}");
    EXPECT_FALSE(first->objects()[0]->action());
    // Code 5 halts at the very first place, so the id step behind it is never reached.
    EXPECT_EQ(first->objects()[0]->next, 0);

    // A negative index from the file runs nothing rather than reading before the list.
    eng::Ptr<Manager> negative = oneObject("{\"t\": 4, \"f\": -1, \"a\": [13]}");
    // For this type "f" is the starting index into the action list.
    EXPECT_FALSE(negative->objects()[0]->action());

    eng::Ptr<Manager> top = oneObject("{\"t\": 4, \"g\": 2147483647, \"a\": [1]}");
    EXPECT_TRUE(top->objects()[0]->action());
    // The id is already the largest int, so the step leaves it there instead of overflowing, and
    // the action still counts as done.
    EXPECT_EQ(top->objects()[0]->id, 2147483647);
}

TEST(AdventureStageTest, ActionsPlaceSpikesAndBlocksAndRemoveTheirObject) {
    eng::test::Harness h;
    minitest::usePlaceholderArt();
    eng::Ptr<Manager> m =
        oneObject("{\"t\": 4, \"x\": 3, \"y\": 1, \"i\": 5, \"n\": 1, \"sw\": 64, \"a\": [10, 11, 12]}");
    eng::Ptr<eng::Scene> stage = eng::Scene::create();
    h.run(stage.get());
    stage->addChild(m->container()); // on stage, so that the pictures' actions run
    // Holds its own reference, because the third action takes the object out of the manager and
    // the checks below still read it.
    eng::Ptr<Object> o = m->objects()[0];
    ASSERT_TRUE(o->action());
    ASSERT_EQ(m->objects().size(), 2u);
    // The reference is to the object, not to the list's entry, so it stays valid when the list
    // grows and when the first object leaves it.
    const Object& spike = *m->objects()[1];
    EXPECT_EQ(spike.type, Object::kDeadly);
    EXPECT_FLOAT_EQ(spike.rect().size.width, 22.4f);
    EXPECT_FLOAT_EQ(spike.picture->getRotation(), 180);
    EXPECT_EQ(h.audio().count("playEffect"), 1u);

    ASSERT_TRUE(o->action());
    ASSERT_EQ(m->objects().size(), 3u);
    const Object& block = *m->objects()[2];
    EXPECT_EQ(block.type, Object::kSolid);
    // The placed block takes the 64-point width of the object that placed it.
    EXPECT_FLOAT_EQ(block.size.width, 64);
    EXPECT_FLOAT_EQ(block.position.x, o->position.x);

    // The object removes itself while its own action runs: three objects become two, and the spike
    // and the block stay.
    ASSERT_TRUE(o->action());
    EXPECT_EQ(m->objects().size(), 2u);
    EXPECT_FALSE(o->listed);
    EXPECT_EQ(m->getObject(0), nullptr);
    h.advance(0.2f);
    EXPECT_EQ(o->picture.get(), nullptr) << "the vanished object's picture is removed after blinking";
    h.advance(0.2f);
    // Within 0.4 s the spike has come to rest one cell below the object, and contact must be
    // tested there and not where it was placed.
    EXPECT_NEAR(spike.rect().midY(), o->position.y - 32, 0.01f)
        << "the spike's rectangle follows its picture";
}

struct SwitchCase {
    const char* name;
    const char* objects; // entries after the switch
    const char* targets;
    // 0 means the switch has been spent, 5 that it is still a switch and can be tried again.
    int switchTypeAfter;
    // How many actions each target has run. The second value is ignored when the case has just one
    // target object.
    int firstNext, secondNext;
};
// In the id step case the first call raises the first object's id from 7 to 8. The second lookup
// of 7 therefore finds the second object, and both end with one action run. Without that step the
// first object is found twice and runs two.
const SwitchCase kSwitches[] = {
    {"one target", "{\"t\": 4, \"g\": 7, \"a\": [13]}, {\"t\": 4, \"g\": 8, \"a\": [13]}", "[7]", 0, 1, 0},
    {"a target listed twice runs two actions",
     "{\"t\": 4, \"g\": 7, \"a\": [13, 13]}, {\"t\": 4, \"g\": 7, \"a\": [13]}", "[7, 7]", 0, 2, 0},
    {"the id step sends the second call on",
     "{\"t\": 4, \"g\": 7, \"a\": [1]}, {\"t\": 4, \"g\": 7, \"a\": [13]}", "[7, 7]", 0, 1, 1},
    {"a halted target still spends the switch", "{\"t\": 4, \"g\": 7, \"a\": [5, 1]}", "[7]", 0, 0, 0},
    {"every target missing", "{\"t\": 4, \"g\": 7, \"a\": [13]}", "[3, 0, -1]", 5, 0, 0},
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, ReachesTheFirstObjectOfEachId) {
    eng::test::Harness h;
    minitest::usePlaceholderArt();
    const SwitchCase& c = GetParam();
    // The switch is placed first, so the target objects start at index 1.
    eng::Ptr<Manager> m = Manager::createFromText(std::string("{\"m\": [{\"t\": 5, \"s\": ") + c.targets +
                                                  "}, " + c.objects + "]}");
    ASSERT_TRUE(m);
    Object& sw = *m->objects()[0];
    sw.swithOn();
    // Finding a target is what spends the switch, not whether its action succeeded.
    EXPECT_EQ(sw.type, c.switchTypeAfter);
    EXPECT_EQ(m->objects()[1]->next, c.firstNext);
    if (m->objects().size() > 2) {
        EXPECT_EQ(m->objects()[2]->next, c.secondNext);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches), caseName<SwitchCase>);

TEST(AdventureStageTest, ASwitchThatMissesLogsItsTargetsAtEveryContact) {
    eng::test::Harness h;
    eng::Ptr<Manager> m = oneObject("{\"t\": 5, \"s\": [41, 42]}");
    Object& sw = *m->objects()[0];
    ::testing::internal::CaptureStderr();
    // With no target found the switch is not spent, so each call searches and logs anew.
    for (int frame = 0; frame < 3; ++frame) sw.swithOn();
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string once = "[AdventureGame] OBJ_TYPE_SWITCH: 41\n[AdventureGame] OBJ_TYPE_SWITCH: 42\n";
    // The exact comparison also fixes the order of the targets and rules out other output on
    // stderr.
    EXPECT_EQ(log, once + once + once);
    EXPECT_EQ(sw.type, Object::kSwitch);
}

TEST(AdventureStageTest, LookupAndReset) {
    eng::test::Harness h;
    // Two objects share id 5, and the start tile differs from the default so that the reset can be
    // seen.
    eng::Ptr<Manager> m = Manager::createFromText(
        "{\"p\": {\"x\": 1}, \"m\": [{\"t\": 4, \"g\": 0}, {\"t\": 4, \"g\": 5}, {\"t\": 2, \"g\": 5}]}");
    // An id of 0 means no id: the lookup finds nothing although the first object has exactly that
    // value.
    EXPECT_EQ(m->getObject(0), nullptr);
    EXPECT_EQ(m->getObject(-1), nullptr);
    // With a repeated id the earlier object in the list wins.
    EXPECT_EQ(m->getObject(5), m->objects()[1].get());
    EXPECT_EQ(m->getObject(6), nullptr);
    // Keeps the object alive beyond the reset, which drops the manager's own references.
    eng::Ptr<Object> kept = m->objects()[1];
    m->reset();
    EXPECT_TRUE(m->objects().empty());
    EXPECT_EQ(m->container(), nullptr);
    // The start returns to the default column 0, from 48 to 16.
    EXPECT_FLOAT_EQ(m->getStartPosition().x, 16);
    // An object that outlives its place in the list must not keep a pointer to the manager.
    EXPECT_EQ(kept->manager, nullptr);
    m->addObject(kept.get()); // no container: ignored
    EXPECT_TRUE(m->objects().empty());
}

} // namespace
