// The one-line text box and the text-entry popup body: where the hint, the box and the send
// button stand, what the box lets the player type, and that the send button sends.
#include "widgets/TextEntryBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QV.h"
#include "widgets/StageTestKit.h"

namespace {

// Notes what the box reports: the whole text after each change, and how often return was pressed.
struct Typed : eng::EditBoxDelegate {
    void editBoxTextChanged(eng::EditBox*, const std::string& text) override { changes.push_back(text); }
    void editBoxReturn(eng::EditBox*) override { ++returns; }
    std::vector<std::string> changes;
    int returns = 0;
};

class TextEntryBodyTest : public widgetstest::StageTest {
  protected:
    TextEntryBodyTest() {
        // The box's background and the send button with its pressed look, registered before a test
        // builds a body from them.
        testsupport::addPicture("gld/002.png", 100, 60);
        testsupport::addFrame("sys.026.png", 200, 80);
        testsupport::addFrame("sys.026_o.png", 200, 80);
    }
    // Taps the box and types `text` into it.
    void typeInto(eng::EditBox* box, std::string_view text) {
        h.tap(eng::test::Harness::worldCenter(box));
        // A failed ASSERT leaves only this helper, not the test that called it. It stops text from
        // going into a box that the tap did not reach.
        ASSERT_EQ(eng::EditBox::focused(), box);
        box->insertText(text);
    }
};

TEST_F(TextEntryBodyTest, HintBoxAndSendButtonStandWhereTheSpecSays) {
    Typed typed;
    std::vector<std::string> sent;
    // The send function captures this pointer by reference, as the box exists only after create
    // has returned. It is filled in before anything can tap the button.
    eng::EditBox* box = nullptr;
    TextEntryBody::Built body = TextEntryBody::create({
        .hint = "幻獣のなまえを入力してください。",
        .hintSize = 28,
        .hintY = 210,
        .box = {.maxLength = 10, .priority = -131, .text = "ルナ", .delegate = &typed},
        .boxY = 100,
        .boxDepth = 10,
        .send = [&] { sent.push_back(box->getText()); },
        .sendPriority = -131,
    });
    ASSERT_TRUE(body.layer && body.box);
    box = body.box.get();
    scene->addChild(body.layer);
    h.advance(0.1f);

    eng::Node* hint = h.findText("幻獣のなまえ");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getPosition(), QV::cp(0, 210));
    EXPECT_EQ(box->getPosition(), QV::cp(0, 100));
    EXPECT_EQ(box->getZOrder(), 10);
    EXPECT_EQ(box->getText(), "ルナ");
    EXPECT_TRUE(h.findText("ルナ")) << "the box shows its first text";
    EXPECT_TRUE(h.findPicture("gld/002.png"));
    eng::Node* send = h.findPicture("sys.026.png");
    ASSERT_TRUE(send);
    // The spec above gives no place for the button; -170 is the body's own choice.
    EXPECT_EQ(send->getPosition(), QV::cp(0, -170));

    // Two characters are there and ten are typed, so eight still fit. The limit counts characters,
    // not bytes: each of these kana takes three bytes in UTF-8.
    typeInto(box, "ティターニアオベロン");
    EXPECT_EQ(box->getText(), "ルナティターニアオベ") << "ten characters at most";
    // One insert makes one report, and it carries the text already cut to its limit.
    EXPECT_EQ(typed.changes, std::vector<std::string>{"ルナティターニアオベ"});
    box->pressReturn();
    EXPECT_EQ(typed.returns, 1);
    ASSERT_TRUE(h.tapPicture("sys.026.png"));
    // The send function reads the box when the button is tapped, so it gets the typed text, not
    // the first one.
    EXPECT_EQ(sent, std::vector<std::string>{"ルナティターニアオベ"});
}

TEST_F(TextEntryBodyTest, NoSendFunctionNoButton) {
    // Leaving out send drops only the button; the hint and the box are still built.
    TextEntryBody::Built body = TextEntryBody::create({.hint = "IDを入力", .boxY = 40});
    scene->addChild(body.layer);
    h.advance(0.1f);
    EXPECT_TRUE(h.findText("IDを入力"));
    EXPECT_TRUE(h.findPicture("gld/002.png"));
    EXPECT_FALSE(h.findPicture("sys.026.png"));
}

// What each kind of box takes from the keyboard, and the touch priority it asks for.
TEST_F(TextEntryBodyTest, BoxTakesWhatItsModeAndLengthAllow) {
    struct Case {
        const char* name;
        TextBox::Spec spec;
        const char* typed;
        const char* kept;
        int priority;
    };
    // What is not allowed is dropped before the length is counted: "ab\ncdefgh" loses its line
    // break and then keeps six, "abcdef"; "12ab3456789" loses its letters and keeps "123456".
    // Without a maxLength the 20 characters stay whole.
    const Case cases[] = {
        {"no limit",
         {},
         "ひとことプロフィールを書きます、長めに。",
         "ひとことプロフィールを書きます、長めに。",
         0},
        {"one line", {.maxLength = 6}, "ab\ncdefgh", "abcdef", 0},
        {"password digits",
         {.maxLength = 6, .priority = -131, .mode = eng::EditBox::InputMode::PhoneNumber},
         "12ab3456789",
         "123456",
         -131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box of the case before stood at the same place and would be in the way of the tap.
        scene->removeAllChildren();
        TextBox::Spec spec = c.spec;
        spec.at = {320, 568};
        eng::Ptr<eng::EditBox> box = TextBox::create(spec);
        ASSERT_TRUE(box);
        scene->addChild(box);
        h.advance(0.1f);
        // No size is given in the specs, so this is the box's default.
        EXPECT_EQ(box->getContentSize(), eng::Size(480, 60));
        EXPECT_EQ(box->getTouchPriority(), c.priority);
        EXPECT_EQ(box->getReturnType(), eng::EditBox::ReturnType::Done);
        typeInto(box.get(), c.typed);
        EXPECT_EQ(box->getText(), c.kept);
    }
}

} // namespace
