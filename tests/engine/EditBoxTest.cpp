// The edit box: focus by tap, the keyboard input the host sends to the focused box (filtered by
// input mode, limited in characters), the delegate's events and what the box shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/FileUtils.h"
#include "eng/Scale9Sprite.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

// Plays both the user and the host's keyboard for an edit box: the harness taps the screen to move
// the focus, and the tests then call the box's insert, delete and return methods directly. A
// recording delegate turns each event into a string, so one comparison checks which events came,
// in what order and with what text. Only one box holds the focus at a time, in state shared by the
// whole class, and typing into a box without it does nothing. The parameterised fixtures reuse the
// same scene and box for the length and input mode tables.
class Events : public EditBoxDelegate {
  public:
    std::vector<std::string> log;
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
};

// A 450 x 80 box centred at (320, 600): world x 95-545, y 560-640.
constexpr Vec2 kBoxCenter{320, 600};

// Runs a scene with one box at kBoxCenter that reports to events_. Tests may add further boxes to
// the same scene.
class EditBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = Scene::create();
        // The box joins the scene before the scene runs, so it enters the stage together with it.
        box_ = addBox(kBoxCenter, &events_);
        h_.run(scene_.get());
    }
    // Sets everything before addChild, because in a running scene the box enters at that moment
    // and the touch priority has to be in place by then. The delegate is passed as a plain
    // pointer, so the caller owns it.
    Ptr<EditBox> addBox(Vec2 at, EditBoxDelegate* d) {
        Ptr<EditBox> b = EditBox::create({450, 80}, "gld/002.png");
        b->setPosition(at);
        b->setDelegate(d);
        b->setTouchPriority(-131);
        scene_->addChild(b.get());
        return b;
    }
    // Clears the log so that a test sees only what follows the "begin" event. A failed ASSERT in a
    // helper leaves just the helper, so the calling test still goes on.
    void focus() {
        h_.tap(kBoxCenter);
        ASSERT_EQ(EditBox::focused(), box_.get());
        events_.log.clear();
    }

    // Declared first, so it is built before the scene and the box and destroyed after them.
    test::Harness h_;
    Ptr<Scene> scene_;
    Events events_;
    Ptr<EditBox> box_;
};

TEST_F(EditBoxTest, EventsComeInTheOrderOfTheEdit) {
    box_->setText("set by the screen"); // tells nothing
    h_.tap(kBoxCenter);
    box_->insertText("ab");
    box_->deleteBackward();
    box_->pressReturn();
    // Typed text goes to the end of what setText put there, and each event carries the whole text,
    // not the change. Pressing return ends the editing first, so "end" comes before "return".
    EXPECT_EQ(events_.log, (std::vector<std::string>{"begin", "changed:set by the screenab",
                                                     "changed:set by the screena", "end", "return"}));
    EXPECT_EQ(EditBox::focused(), nullptr);
}

TEST_F(EditBoxTest, ATapTakesTheFocusAndATapElsewhereDropsIt) {
    EXPECT_EQ(EditBox::focused(), nullptr);
    box_->insertText("x"); // no keyboard without the focus
    EXPECT_EQ(box_->getText(), "");
    h_.tap(kBoxCenter);
    EXPECT_EQ(EditBox::focused(), box_.get());
    h_.tap(kBoxCenter); // already editing: nothing new
    h_.tap({320, 300});
    EXPECT_EQ(EditBox::focused(), nullptr);
    // One pair only: the second tap on the box adds no "begin", and the text typed before the
    // first tap left no event.
    EXPECT_EQ(events_.log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(EditBoxTest, TheFocusMovesFromBoxToBox) {
    Events other;
    Ptr<EditBox> second = addBox({320, 300}, &other);
    h_.tap(kBoxCenter);
    h_.tap({320, 300});
    EXPECT_EQ(EditBox::focused(), second.get());
    // Losing the focus to another box looks the same to the delegate as losing it to an empty
    // spot.
    EXPECT_EQ(events_.log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(other.log, (std::vector<std::string>{"begin"}));
}

TEST_F(EditBoxTest, ABoxLeavingTheStageGivesUpTheFocusSilently) {
    focus();
    // box_ still holds a reference, so the object outlives its removal, and the insert below tests
    // a living box that is off the stage.
    box_->removeFromParent();
    EXPECT_EQ(EditBox::focused(), nullptr);
    box_->insertText("x");
    box_.reset(); // destroyed: the host's next keystroke must find no box
    EXPECT_EQ(EditBox::focused(), nullptr);
    EXPECT_TRUE(events_.log.empty());
}

// The box's own priority, set before it enters, orders it against a handler that takes every
// touch at -130.
class Wall : public Node {
  public:
    // Claims whatever touch it is offered, so a box that is asked after it gets none.
    bool onTouchBegan(Touch&) override { return true; }
};

TEST_F(EditBoxTest, ItsTouchPriorityOrdersItAgainstOtherHandlers) {
    struct Case {
        int priority;
        bool focused;
    };
    // Lower numbers are asked first: -131 comes before the wall's -130 and gets the tap, -129
    // comes after it and does not.
    for (Case c : {Case{-131, true}, Case{-129, false}}) {
        Ptr<Wall> wall = makeRef<Wall>();
        wall->registerTouch(-130, true);
        Ptr<EditBox> b = EditBox::create({450, 80}, "gld/002.png");
        b->setTouchPriority(c.priority);
        b->setPosition({320, 900});
        scene_->addChild(b.get());
        h_.tap({320, 900});
        EXPECT_EQ(EditBox::focused() == b.get(), c.focused) << c.priority;
        // Takes the box off the stage, and the focus with it, so that the next round starts with
        // neither.
        b->removeFromParent();
    }
}

// Limits count characters, so three-byte kana and four-byte emoji count one each, and a cut
// never splits one.
struct LengthCase {
    const char* why;
    // In characters, not bytes; 0 means no limit.
    int max;
    const char* before;
    const char* typed;
    const char* after;
};

// The fixture already derives from the test base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class EditBoxLengthTest : public EditBoxTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(EditBoxLengthTest, MaximumLengthCountsCharacters) {
    const LengthCase& c = GetParam();
    box_->setMaxLength(c.max);
    box_->setText(c.before);
    focus();
    // An insert that does not fit is kept in part: with a limit of 5, "abc" plus three characters
    // keeps the first two of them.
    box_->insertText(c.typed);
    EXPECT_EQ(box_->getText(), c.after);
    if (c.max > 0) {
        EXPECT_LE(EditBox::characterCount(box_->getText()), static_cast<size_t>(c.max));
    }
    // A full box takes nothing more and tells nothing.
    events_.log.clear();
    // Rows that end below their limit, or have none, skip this part, since a further character
    // would rightly go in.
    if (c.max > 0 && EditBox::characterCount(box_->getText()) == static_cast<size_t>(c.max)) {
        box_->insertText("あ");
        EXPECT_EQ(box_->getText(), c.after);
        EXPECT_TRUE(events_.log.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Utf8, EditBoxLengthTest,
                         ::testing::Values(LengthCase{"kana", 10, "", "ギルドの名前を入力してください",
                                                      "ギルドの名前を入力し"},
                                           LengthCase{"mixed", 5, "abc", "日本語", "abc日本"},
                                           LengthCase{"emoji", 3, "", "🍣🍣🍣🍣", "🍣🍣🍣"},
                                           LengthCase{"exactly full", 4, "", "あいうえ", "あいうえ"},
                                           LengthCase{"no limit", 0, "", "あいうえおかきくけこさしすせそ",
                                                      "あいうえおかきくけこさしすせそ"},
                                           LengthCase{"already full", 2, "名前", "x", "名前"}),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // "exactly full" becomes "exactly_full".
                             std::string n = param.param.why;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(EditBoxTest, SetTextAndALowerMaximumCutAtACharacter) {
    box_->setMaxLength(4);
    box_->setText("幻獣討伐コイン");
    EXPECT_EQ(box_->getText(), "幻獣討伐");
    // Lowering the limit cuts the text already in the box at once, not at the next edit.
    box_->setMaxLength(2);
    EXPECT_EQ(box_->getText(), "幻獣");
}

TEST_F(EditBoxTest, DeleteBackwardRemovesOneWholeCharacter) {
    // Characters of one, two, three and four bytes, so each delete has to remove a different
    // number of bytes.
    box_->setText("aé名🍣");
    focus();
    std::vector<std::string> seen;
    // One round more than there are characters: the fifth delete meets an empty box, which gives
    // the second "" in the list but no fifth event.
    for (int i = 0; i < 5; ++i) {
        box_->deleteBackward();
        seen.push_back(box_->getText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"aé名", "aé", "a", "", ""}));
    EXPECT_EQ(events_.log.size(), 4u) << "deleting from an empty box changes nothing";
}

struct ModeCase {
    EditBox::InputMode mode;
    const char* typed;
    const char* kept;
};

class EditBoxModeTest : public EditBoxTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EditBoxModeTest, TheInputModeFiltersTypedCharacters) {
    box_->setInputMode(GetParam().mode);
    focus();
    box_->insertText(GetParam().typed);
    EXPECT_EQ(box_->getText(), GetParam().kept);
}

using Mode = EditBox::InputMode;
// The literals are split because a hex escape takes in every hex digit that follows: "\x7fc" would
// be one escape, not a byte and a "c". In the last row 0xff can start no UTF-8 character, and e3
// 81 lacks its third byte when "b" comes. Those three bytes go, while "b" and the complete e3 81
// 82 stay.
INSTANTIATE_TEST_SUITE_P(Modes, EditBoxModeTest,
                         ::testing::Values(ModeCase{Mode::Any, "行1\n行2", "行1\n行2"},
                                           ModeCase{Mode::Any,
                                                    "a\tb\x7f"
                                                    "c",
                                                    "abc"},
                                           ModeCase{Mode::SingleLine, "名前\nです\r!", "名前です!"},
                                           ModeCase{Mode::Numeric, "12a3.4-5", "12345"},
                                           ModeCase{Mode::Numeric, "１２３", ""}, // full-width digits
                                           ModeCase{Mode::PhoneNumber, "+81-90*#x(1)", "+8190*#1"},
                                           // Malformed bytes never enter the text.
                                           ModeCase{Mode::SingleLine,
                                                    "a\xff\xe3\x81"
                                                    "b\xe3\x81\x82",
                                                    "abあ"}));

TEST_F(EditBoxTest, ShowsThePlaceholderWhileEmptyAndTheTextOtherwise) {
    box_->setPlaceHolder("名前を入力");
    box_->setFontColor({80, 80, 80});
    box_->setPlaceholderFontColor({200, 200, 200});
    ASSERT_TRUE(h_.hasText("名前を入力"));
    EXPECT_EQ(h_.findText("名前を入力")->getColor(), Color3B(200, 200, 200));
    // The tap on the label also gives the box the focus, without which the insert below would be
    // ignored.
    ASSERT_TRUE(h_.tapText("名前を入力")); // the label lies inside the box
    box_->insertText("ゲン");
    EXPECT_FALSE(h_.hasText("名前を入力"));
    ASSERT_TRUE(h_.hasText("ゲン"));
    EXPECT_EQ(h_.findText("ゲン")->getColor(), Color3B(80, 80, 80));
    // Emptying the box from code brings the placeholder back, just as an empty box shows it at the
    // start.
    box_->setText("");
    EXPECT_TRUE(h_.hasText("名前を入力"));
}

TEST_F(EditBoxTest, TheBackgroundIsStretchedToTheBox) {
    // Set before the box is created, so that the background picture can be found in the fixtures.
    // The macro must be a string literal, because it is joined to the next one at compile time.
    FileUtils::getInstance().setSearchPaths({QV_FIXTURES "/engine/assets"});
    Ptr<EditBox> b = EditBox::create({400, 60}, "sys/003.png");
    ASSERT_TRUE(b);
    Node* bg = nullptr;
    for (Node* c : b->getChildren())
        if (c->shownPicture() == "sys/003.png") bg = c;
    ASSERT_NE(bg, nullptr);
    // In the box's own coordinates. The picture itself is 3 x 2, so this size can only come from
    // stretching.
    EXPECT_EQ(bg->boundingBox(), Rect(0, 0, 400, 60));
}

} // namespace
