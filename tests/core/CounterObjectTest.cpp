// The number picker: each case selects digits by touch and presses the keys, then reads the value
// and what the cells show.
#include "core/CounterObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "core/QVDM.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

const eng::Vec2 kRight{500, 500};

class CounterObjectTest : public ::testing::Test {
  protected:
    CounterObjectTest() {
        for (const char* f : {"sys.030.png", "sys.034.png", "sys.035.png", "sys.036.png", "sys.037.png"})
            widgettest::addFrame(f, 60, 120);
        for (const char* f : {"sys.031.png", "sys.031_o.png", "sys.032.png", "sys.032_o.png"})
            widgettest::addFrame(f, 60, 100);
        widgettest::addPicture("auc/001.png", 100, 120);
        scene = eng::Scene::create();
        below = TouchCatcher::create(100);
        scene->addChild(below.get());
        h.run(scene.get());
    }

    struct Setup {
        int digits = 3;
        int fixedZeros = 0;
        int unitType = 0;
        int minCount = 0;
        int maxCount = 0;
    };
    eng::Ptr<CounterObject> picker(const Setup& s) {
        eng::Ptr<CounterObject> c = CounterObject::create(kRight, s.digits);
        c->fixedZeros = s.fixedZeros;
        c->unitType = s.unitType;
        c->minCount = s.minCount;
        c->maxCount = s.maxCount;
        scene->addChild(c.get());
        return c;
    }
    void selectDigit(int position) { h.tap(kRight.x - 60 * position - 30, kRight.y); }
    // Taps a key where it shows now; 'u' or 'd'.
    void press(CounterObject* c, char key) {
        eng::Node* k = c->getChildByTag(key == 'u' ? CounterObject::kUpKeyTag : CounterObject::kDownKeyTag);
        ASSERT_TRUE(k);
        h.tap(eng::test::Harness::worldCenter(k));
    }
    // Runs "2u1d": select digit 2, press up; select digit 1, press down.
    void run(CounterObject* c, const std::string& ops) {
        for (size_t i = 0; i + 1 < ops.size(); i += 2) {
            selectDigit(ops[i] - '0');
            press(c, ops[i + 1]);
        }
    }
    // Highest digit first; lower case for a dimmed cell.
    static std::string shown(const CounterObject* c) {
        std::string s;
        for (auto it = c->cells().rbegin(); it != c->cells().rend(); ++it) {
            const auto* l = (*it)->label();
            const bool lit = l->getOpacity() == 255;
            s += lit ? l->getString() : std::string(1, static_cast<char>(l->getString()[0] - '0' + 'a'));
        }
        return s;
    }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<TouchCatcher> below;
};

TEST_F(CounterObjectTest, KeyPresses) {
    struct Case {
        const char* what;
        Setup setup;
        std::string ops;
        int value;
        std::string cells; // letters: dimmed digits (a = 0, b = 1 ...)
    };
    const Case cases[] = {
        {"starts at 1", {}, "", 1, "aa1"},
        {"up on the hundreds", {}, "2u", 101, "101"},
        {"up stops at the maximum", {.maxCount = 150}, "2u1u1u1u1u1u2u", 150, "150"},
        {"down stops at the minimum", {.digits = 2, .minCount = 5}, "1u1d", 5, "a5"},
        {"down to 0 dims every cell", {}, "0d", 0, "aaa"},
        {"down from 100 dims the leading zero", {}, "2u0d0d", 99, "a99"},
        {"fixed zeros count in hundreds", {.digits = 3, .fixedZeros = 2, .unitType = 1}, "0u1u", 1200, "a12"},
        {"a carry out of the top is dropped", {.digits = 2}, "1u1u1u1u1u1u1u1u1u0u0u0u0u1u", 5, "05"},
        {"the maximum counts whole units",
         {.digits = 2, .fixedZeros = 2, .maxCount = 950},
         "1u1u1u1u1u1u1u1u1u1u",
         900,
         "a9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Ptr<CounterObject> p = picker(c.setup);
        run(p.get(), c.ops);
        EXPECT_EQ(p->getCount(), c.value);
        EXPECT_EQ(shown(p.get()), c.cells);
        p->removeFromParent();
    }
}

TEST_F(CounterObjectTest, KeysFollowTheSelectionAndHideOnATouchOutside) {
    eng::Ptr<CounterObject> p = picker({});
    eng::Node* up = p->getChildByTag(CounterObject::kUpKeyTag);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->getOpacity(), 0);
    selectDigit(1);
    EXPECT_EQ(p->selectedDigit(), 1);
    EXPECT_EQ(up->getOpacity(), 255);
    EXPECT_FLOAT_EQ(eng::test::Harness::worldCenter(up).x, kRight.x - 90);
    EXPECT_FLOAT_EQ(eng::test::Harness::worldCenter(up).y, kRight.y + 140);

    // A key press keeps the selection and plays the key sound.
    h.audio().clear();
    press(p.get(), 'u');
    EXPECT_EQ(p->selectedDigit(), 1);
    EXPECT_EQ(h.audio().files("playEffect"), std::vector<std::string>{"se/SE009.ogg"});

    // Sliding along the row moves the selection; the very left edge is the highest digit.
    h.touchDown({kRight.x - 30, kRight.y});
    h.touchMove({kRight.x - 180, kRight.y});
    h.touchUp({kRight.x - 180, kRight.y});
    EXPECT_EQ(p->selectedDigit(), 2);

    // Above the digits (and off the keys): the keys fade out and the touch goes on.
    h.tap(kRight.x - 30, kRight.y + 300);
    EXPECT_EQ(p->selectedDigit(), -1);
    EXPECT_EQ(below->began, 1);
    h.advance(0.35f);
    EXPECT_EQ(up->getOpacity(), 0);
    p->up(); // no selection: nothing
    EXPECT_EQ(p->getCount(), 11);
}

TEST_F(CounterObjectTest, ASecondFingerIsRefused) {
    eng::Ptr<CounterObject> p = picker({});
    h.touchDown({20, 20}, 0);
    h.touchDown({kRight.x - 30, kRight.y}, 1);
    EXPECT_EQ(p->selectedDigit(), -1);
    // The picker's keys, like every button, swallow further fingers.
    EXPECT_EQ(below->began, 1);
}

TEST_F(CounterObjectTest, UnitPicturesAndSeparators) {
    struct Case {
        Setup setup;
        const char* unit;
        int separators;
    };
    const Case cases[] = {
        {{.digits = 7, .unitType = 1}, "sys.036.png", 2},
        {{.digits = 4, .fixedZeros = 2, .unitType = 1}, "sys.036.png", 1},
        {{.digits = 3, .unitType = 3}, "auc/001.png", 0}, // the third digit is the highest
        {{.digits = 6, .unitType = 2}, "sys.037.png", 0},
        {{.digits = 6, .unitType = 0}, "sys.035.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        eng::Ptr<CounterObject> p = picker(c.setup);
        int separators = 0, units = 0;
        for (eng::Node* n : p->getChildren()) {
            separators += n->shownPicture() == "sys.034.png";
            units += n->shownPicture() == c.unit;
        }
        EXPECT_EQ(separators, c.separators);
        EXPECT_GE(units, 1);
        p->removeFromParent();
    }
}

} // namespace
