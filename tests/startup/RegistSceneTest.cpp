// The sign-up: the guide's talk steps and where each reply sends them, the names typed into the
// two popups (length check, confirmation, and how they reach the server), and the failures that
// return to the title.
#include "startup/RegistScene.h"
#include "support/ScreenTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/TalkLayer.h"
#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/FakeHttpClient.h"
#include "eng/RecordingAudio.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "startup/LoadScene.h"
#include "startup/MobPopup.h"
#include "startup/RegistPopup.h"
#include "startup/StartupTestKit.h"
#include "support/AnswerKind.h"
#include "support/ReplyTestKit.h"

namespace {

using startuptest::reply;

// Texts that the tests look for on the screen, numbered by talk step. While a text shows,
// talkStep() already gives the step that the next tap starts: kTalk1 goes with 2, kTalk4 with 5.
constexpr const char* kTalk1 = "ああ、きたわね。";
constexpr const char* kTalk4 = "「ぽんすけ」さんね";
constexpr const char* kTalk5 = "どうでもいいわ";
constexpr const char* kTalk8 = "「さなぎ」よ。";
constexpr const char* kTalk12 = "……。 そう。";
constexpr const char* kTalk14 = "準備はいい？";
constexpr const char* kTalk91 = "あなたの名前に使えない";
constexpr const char* kTalk92 = "招待IDが間違っているわ。";
constexpr const char* kTalk93 = "幻獣の名前に使えない";

// Base of every suite here. A test calls open() first, since scene_ is null until then and popup()
// reads it without a check.
class RegistSceneTest : public ::testing::Test {
  protected:
    RegistSceneTest() {
        screentest::setTitle(&startuptest::titleStandIn);
        startuptest::usePlaceholderArt();
    }
    // The title setting lives outside the fixture, so it is cleared here to keep it from reaching
    // the next test.
    ~RegistSceneTest() override { screentest::setTitle(nullptr); }

    // Opens the sign-up at `step`, as the title would, with the tutorial step loaded.
    RegistScene* open(int step, int trial = 0, const char* code = "") {
        eng::UserDefault::getInstance().setStringForKey("QV_AUTH_CODE", code);
        // Sets the step in memory only and leaves QV_AUTH_TRIAL unwritten. This is why
        // storedTrial() still reads -1 after open() until the scene itself saves a step.
        QVDM::sharedDM()->myTrial = trial;
        h.run(RegistScene::scene(step));
        scene_ = startuptest::arrivingLayer<RegistScene>();
        h.advance(0.3f); // the talk starts 0.2 s after the scene is shown
        return scene_;
    }
    // Lets the newest text fade in and the talk accept taps again.
    void settle() { h.advance(0.5f); }
    // A tap on the talk where no popup or dialog sits.
    void tapTalk() {
        h.tap(320, 100);
        h.stepFrames(1);
    }
    // Gives null when nothing is pending to the suffix. Tests rely on that both ways: to stop
    // before using a request, and to prove that none was sent.
    const eng::FakeHttpClient::Request* pending(const char* suffix) { return h.http().findPending(suffix); }
    // Fits where a single request to the suffix is open. With two open, as with the key requests
    // at the start, answerLast() picks the later one.
    void answer(const char* suffix, const std::string& body) {
        const eng::FakeHttpClient::Request* r = pending(suffix);
        ASSERT_NE(r, nullptr) << suffix;
        h.http().answer(r->id, body);
        h.stepFrames(1);
    }
    // Answers the newest pending request to `suffix` (the one after a wake-up post).
    void answerLast(const char* suffix, const std::string& body) {
        // Works on a copy of the list and walks it from the back, so the last match is the one
        // answered.
        const std::vector<eng::FakeHttpClient::Request> open = h.http().pending();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            // The size check must come first: a URL of 10 characters minus the 12 of
            // "/auth/getkey" would wrap to a huge position, and compare() would throw
            // std::out_of_range.
            if (it->url.size() >= std::strlen(suffix) &&
                it->url.compare(it->url.size() - std::strlen(suffix), std::string::npos, suffix) == 0) {
                h.http().answer(it->id, body);
                h.stepFrames(1);
                return;
            }
        }
        ADD_FAILURE() << "nothing pending to " << suffix;
    }
    // Looks at the direct children of the sign-up layer only and returns the first of type P, or
    // null when that popup is closed.
    template <class P> P* popup() const {
        for (eng::Node* n : scene_->getChildren())
            if (auto* p = dynamic_cast<P*>(n)) return p;
        return nullptr;
    }
    // Types `name` into the open popup's box, taps its button and, unless the name is refused,
    // confirms with Yes.
    template <class P> void typeAndConfirm(const std::string& name, bool yes = true) {
        // The assertions below leave only this helper, not the calling test. After a failure here
        // the test goes on, with the name possibly never sent.
        h.advance(0.3f); // open, content built
        P* p = popup<P>();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->nameBox(), nullptr);
        h.tap(eng::test::Harness::worldCenter(p->nameBox()));
        // The text goes to whichever box has the focus, so the tap must have reached this one
        // before anything is typed.
        ASSERT_EQ(eng::EditBox::focused(), p->nameBox());
        eng::EditBox::focused()->insertText(name);
        eng::EditBox::focused()->pressReturn();
        ASSERT_TRUE(h.tapPicture("sys.043.png"));
        h.advance(0.4f);
        // With `yes` false the helper stops after the popup's button, leaving the length warning
        // or the confirmation on the screen for the caller to check or answer.
        if (yes) {
            ASSERT_TRUE(h.tapPicture("sys.011.png"));
            h.advance(0.4f);
        }
    }
    bool onTitle() const { return startuptest::titleStandInArriving(); }
    // The default of -1 tells "never stored" apart from every real step, including 0.
    int storedTrial() const { return eng::UserDefault::getInstance().getIntegerForKey("QV_AUTH_TRIAL", -1); }

    eng::test::Harness h;
    // A plain pointer that does not keep the layer alive, so it must not be used once another
    // scene has taken over.
    RegistScene* scene_ = nullptr;
};

TEST_F(RegistSceneTest, NewPlayerGetsKeyThenOrderAndTheCodeIsKept) {
    open(0);
    // Two key requests: the first only wakes the server and its reply moves nothing.
    ASSERT_EQ(h.http().requests().size(), 2u);
    for (const auto& r : h.http().requests()) EXPECT_EQ(r.url, QV::getBaseURL() + "/auth/getkey");
    // Carries a different mkey from the second reply, so that a scene which wrongly used this one
    // would show up in the order's skey below.
    h.http().answer(h.http().requests()[0].id, reply("OK", R"("mkey":"first")"));
    h.stepFrames(2);
    EXPECT_EQ(h.http().requests().size(), 2u);

    // The first key request is already answered, so the lookup by suffix can only find the second.
    answer("/auth/getkey", reply("OK", R"("mkey":"a1b2")"));
    const eng::FakeHttpClient::Request* order = pending("/auth/order");
    ASSERT_NE(order, nullptr);
    startuptest::Form form = startuptest::formFields(order->body);
    EXPECT_EQ(startuptest::fieldNames(form), (std::vector<std::string>{"key", "mkey", "skey"}));
    EXPECT_EQ(startuptest::fieldValue(form, "mkey").size(), 17u);
    // The second reply's mkey, a1b2, between two fixed letters. Had the wake-up reply been used,
    // "first" would stand there instead.
    EXPECT_EQ(startuptest::fieldValue(form, "skey"), "Qa1b2V");

    answer("/auth/order", reply("ORDER_OK", R"("code":"CODE-7")"));
    eng::UserDefault::resetInstance(); // read back what reached the file
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("QV_AUTH_CODE"), "CODE-7");
    EXPECT_EQ(storedTrial(), 1);
    EXPECT_EQ(QVDM::sharedDM()->myTrial, 1);
    settle();
    EXPECT_TRUE(h.hasText(kTalk1));
    EXPECT_EQ(scene_->talkStep(), 2);
}

// A sign-up left in the middle resumes by the stored step, without ordering a new account.
struct ResumeCase {
    int trial;
    const char* talk;
    int stepAfter;
};
class RegistResumeTest : public RegistSceneTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(RegistResumeTest, KeyReplyResumesAtTheRightTalk) {
    open(0, GetParam().trial, "CODE-7");
    // Both key requests are still open here, so the later one has to be picked: the reply to the
    // wake-up post moves nothing.
    answerLast("/auth/getkey", reply("OK", R"("mkey":"a1b2")"));
    settle();
    EXPECT_TRUE(h.hasText(GetParam().talk));
    EXPECT_EQ(scene_->talkStep(), GetParam().stepAfter);
    EXPECT_EQ(pending("/auth/order"), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Table, RegistResumeTest,
                         ::testing::Values(ResumeCase{1, kTalk1, 2}, ResumeCase{2, kTalk4, 5}));

// Where each reply to a name sends the talk, and what the next tap then opens.
enum class Then { Nickname, BeastName, Talk5, Talk13 };
// One row is one full round: open at startStep, send a name to path, answer with ret, then check
// the talk, the stored step and what a tap opens. For REG_NG that means talk 91, nothing stored,
// and the nickname popup again after the tap.
struct NameCase {
    int startStep;
    const char* path;
    const char* ret;
    const char* talk;
    int trialAfter; // -1: unchanged
    Then then;
};
class RegistReplyTest : public RegistSceneTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RegistReplyTest, ResultCodeLeadsToItsTalk) {
    const NameCase& c = GetParam();
    // Gives each start the step that the sign-up has stored by then: an accepted order stores 1,
    // so the nickname starts with 1; REG_OK stores 2, so the beast's name starts with 2.
    open(c.startStep, c.startStep == 3 ? 1 : 2, "CODE-7");
    if (c.startStep == 3)
        typeAndConfirm<RegistPopup>("ぽんすけ");
    else
        typeAndConfirm<MobPopup>("さなぎ");
    // The popup closes as the request goes out, before any reply. A refused name therefore needs
    // the talk and another tap to bring the popup back.
    EXPECT_EQ(popup<RegistPopup>(), nullptr);
    EXPECT_EQ(popup<MobPopup>(), nullptr);
    answer(c.path, reply(c.ret));
    settle();
    EXPECT_TRUE(h.hasText(c.talk)) << c.ret;
    // An unchanged step reads as -1 and not as the 1 or 2 given to open(), because open() never
    // writes the stored value.
    EXPECT_EQ(storedTrial(), c.trialAfter < 0 ? -1 : c.trialAfter);

    tapTalk();
    h.advance(0.3f);
    switch (c.then) {
    case Then::Nickname:
        EXPECT_NE(popup<RegistPopup>(), nullptr);
        break;
    case Then::BeastName:
        EXPECT_NE(popup<MobPopup>(), nullptr);
        break;
    case Then::Talk5:
        EXPECT_TRUE(h.hasText(kTalk5));
        break;
    case Then::Talk13:
        EXPECT_TRUE(h.hasText("案内するわ。"));
        break;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Table, RegistReplyTest,
    ::testing::Values(NameCase{3, "/auth/regist", "REG_OK", kTalk4, 2, Then::Talk5},
                      NameCase{3, "/auth/regist", "REG_NG", kTalk91, -1, Then::Nickname},
                      NameCase{3, "/auth/regist", "REG_UK_NG", kTalk92, -1, Then::Nickname},
                      NameCase{11, "/mob/make", "MAKE_OK", kTalk12, 3, Then::Talk13},
                      NameCase{11, "/mob/make", "MAKE_NG", kTalk93, -1, Then::BeastName}));

// Typed names reach the server as typed: escaped so that the form's own characters stay text.
TEST_F(RegistSceneTest, NicknameAndDeviceTokenArriveAsTyped) {
    eng::UserDefault::getInstance().setStringForKey("QV_AUTH_DTOKEN", "ab+cd/e=f&g");
    open(3, 1, "CODE-7");
    // Each special character would do its own damage if sent raw: & would end the field, + would
    // be read as a space, and % would start an escape. The plain space must survive too.
    const std::string nickname = "あ&b+c%d 名";
    typeAndConfirm<RegistPopup>(nickname);
    const eng::FakeHttpClient::Request* r = pending("/auth/regist");
    ASSERT_NE(r, nullptr);
    startuptest::Form form = startuptest::formFields(r->body);
    // Comparing the whole list of names also catches a stray field, such as the "g" that an
    // unescaped & in the device token would create. An empty uk is still sent.
    EXPECT_EQ(startuptest::fieldNames(form),
              (std::vector<std::string>{"key", "code", "n", "uk", "dtoken", "device"}));
    EXPECT_EQ(startuptest::fieldValue(form, "code"), "CODE-7");
    EXPECT_EQ(startuptest::fieldValue(form, "n"), nickname);
    EXPECT_EQ(startuptest::fieldValue(form, "uk"), "");
    EXPECT_EQ(startuptest::fieldValue(form, "dtoken"), "ab+cd/e=f&g");
    EXPECT_EQ(startuptest::fieldValue(form, "device"), "2");
}

TEST_F(RegistSceneTest, BeastNameArrivesAsTypedAfterTheSessionToken) {
    QVDM::sharedDM()->token = "TOK";
    open(11, 2, "CODE-7");
    // "%25" already looks like an escape, so decoding it once too often would leave just "%". Sent
    // raw, "&mn=x" would pass for a second mn field.
    const std::string name = "%25&mn=x+幻";
    typeAndConfirm<MobPopup>(name);
    const eng::FakeHttpClient::Request* r = pending("/mob/make");
    ASSERT_NE(r, nullptr);
    startuptest::Form form = startuptest::formFields(r->body);
    EXPECT_EQ(startuptest::fieldNames(form), (std::vector<std::string>{"key", "token", "code", "mn"}));
    EXPECT_EQ(startuptest::fieldValue(form, "token"), "TOK");
    EXPECT_EQ(startuptest::fieldValue(form, "mn"), name);
}

// Fewer than two characters (a leading byte-order mark not counted) keeps the popup open.
struct LengthCase {
    const char* typed;
    bool accepted;
};
class RegistLengthTest : public RegistSceneTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(RegistLengthTest, NameNeedsTwoCharacters) {
    open(3, 1, "CODE-7");
    typeAndConfirm<RegistPopup>(GetParam().typed, false);
    // Exactly one of the two texts may show, the warning or the question. Even an accepted name
    // sends nothing and keeps the popup open until Yes is tapped.
    EXPECT_EQ(h.hasText("2文字 以上で入力してください。"), !GetParam().accepted) << GetParam().typed;
    EXPECT_EQ(h.hasText("でよろしいですか？"), GetParam().accepted);
    EXPECT_NE(popup<RegistPopup>(), nullptr);
    EXPECT_EQ(pending("/auth/regist"), nullptr);
}
// The count is of characters, not bytes: "名" takes three bytes in UTF-8 and is refused, while "名前"
// passes. The byte-order mark literal is split before "a" because a hex escape would otherwise
// take the "a" as another digit.
INSTANTIATE_TEST_SUITE_P(Table, RegistLengthTest,
                         ::testing::Values(LengthCase{"", false}, LengthCase{"a", false},
                                           LengthCase{"名", false},
                                           LengthCase{"\xEF\xBB\xBF"
                                                      "a",
                                                      false},
                                           LengthCase{"名前", true}, LengthCase{"ab", true}));

TEST_F(RegistSceneTest, NoOnTheConfirmationKeepsThePopup) {
    open(3, 1, "CODE-7");
    typeAndConfirm<RegistPopup>("ぽんすけ", false);
    // Answers No to the question that typeAndConfirm() left open.
    ASSERT_TRUE(h.tapPicture("sys.012.png"));
    h.advance(0.4f);
    EXPECT_NE(popup<RegistPopup>(), nullptr);
    EXPECT_EQ(pending("/auth/regist"), nullptr);
}

// Failures of any request end on the title; only the maintenance and the error texts differ.
struct FailureCase {
    const char* name;
    const char* body;    // nullptr: no body; "garbage": unreadable bytes
    const char* message; // "" when the title follows at once
};
class RegistFailureTest : public RegistSceneTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RegistFailureTest, EndsOnTheTitle) {
    const FailureCase& c = GetParam();
    open(0);
    ASSERT_EQ(h.http().pending().size(), 2u);
    const uint64_t id = h.http().pending().back().id; // the key request after the wake-up post
    testsupport::answerAs(h.http(), id, c.body);
    h.stepFrames(2);
    // With a message the title must wait for the dialog's button; without one it has to be there
    // already.
    if (*c.message) {
        EXPECT_FALSE(onTitle());
        EXPECT_TRUE(h.hasText(c.message)) << c.name;
        h.advance(0.4f);
        ASSERT_TRUE(h.tapPicture("sys.010.png")) << c.name;
        h.stepFrames(2);
    }
    EXPECT_TRUE(onTitle()) << c.name;
    EXPECT_EQ(pending("/auth/order"), nullptr);
}
// The maintenance row carries a good ret and mkey, so it shows that the system block outranks
// them. The last row answers the key request with ORDER_OK: the code in the reply decides how it
// is read, and a missing code then leads to the title without a message.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistFailureTest,
    ::testing::Values(FailureCase{"no body", nullptr, "通信エラーが発生しました。"},
                      FailureCase{"unreadable", "garbage", "システムエラーが発生しました。"},
                      FailureCase{"maintenance", R"({"sys":{"m":1},"ret":"OK","mkey":"k"})",
                                  "現在メンテナンス中です。"},
                      FailureCase{"no system block", R"({"ret":"OK","mkey":"k"})", ""},
                      FailureCase{"unknown code", R"({"sys":{"m":0},"ret":"GETKEY_NG"})",
                                  "データの整合性がとれていません。"},
                      FailureCase{"key without mkey", R"({"sys":{"m":0},"ret":"OK"})", ""},
                      FailureCase{"order without code", R"({"sys":{"m":0},"ret":"ORDER_OK"})", ""}));

struct GoOnCase {
    const char* sys;
};
class RegistGoOnTest : public RegistSceneTest, public ::testing::WithParamInterface<GoOnCase> {};

// Neither va nor vr in the system block may hold up the sign-up at this point: the order still
// goes out and the title stays away.
TEST_P(RegistGoOnTest, NewerAppOrPackageOnTheKeyReplyGoesOn) {
    open(0);
    h.http().answer(h.http().pending().back().id,
                    std::string(R"({"sys":)") + GetParam().sys + R"(,"ret":"OK","mkey":"k"})");
    h.stepFrames(2);
    EXPECT_NE(pending("/auth/order"), nullptr);
    EXPECT_FALSE(onTitle());
}
INSTANTIATE_TEST_SUITE_P(Table, RegistGoOnTest,
                         ::testing::Values(GoOnCase{R"({"m":0,"va":46})"}, GoOnCase{R"({"m":0,"vr":5})"}));

TEST_F(RegistSceneTest, RevealOfTheFirstBeastMovesOnByItself) {
    open(6);
    settle();
    tapTalk(); // talk 6 -> the reveal
    EXPECT_EQ(h.audio().files("playEffect").back(), "se/SE042.ogg");
    EXPECT_NE(scene_->getChildByTag(RegistScene::kRevealTag), nullptr);
    // No tap follows the first one. The talk must still be absent after 0.9 s and present 0.6 s
    // later, which puts the change between roughly 0.9 and 1.5 s.
    h.advance(0.9f);
    EXPECT_FALSE(h.hasText(kTalk8));
    h.advance(0.6f);
    EXPECT_TRUE(h.hasText(kTalk8));
}

TEST_F(RegistSceneTest, LastTalksFadeToTheLoadingSequence) {
    open(12, 3, "CODE-7");
    EXPECT_EQ(h.audio().currentMusic(), "se/BG04.ogg");
    // Each tap needs a settle() before it, since the talk ignores taps while its text fades in.
    // Two taps lead from talk 12 to talk 14, and a third leaves the scene.
    settle();
    tapTalk();
    settle();
    tapTalk();
    settle();
    EXPECT_TRUE(h.hasText(kTalk14));
    // Counted just before the last tap, so that earlier stops cannot satisfy the check at the end.
    const size_t stops = h.audio().count("stopBackgroundMusic");
    tapTalk();
    h.stepFrames(1);
    // During the change the running scene is the fade itself; the loading layer is found through
    // the scene that it brings in.
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), RegistScene::kLoadFadeSeconds);
    EXPECT_NE(startuptest::arrivingLayer<LoadScene>(), nullptr);
    h.advance(0.5f);
    EXPECT_GT(h.audio().count("stopBackgroundMusic"), stops); // the sign-up's music stops as it leaves
}

TEST_F(RegistSceneTest, UndefinedTalkStepReturnsToTheTitle) {
    open(50);
    h.stepFrames(2);
    EXPECT_TRUE(onTitle());
}

TEST_F(RegistSceneTest, ReplyAfterTheSceneLeftChangesNothing) {
    open(3, 1, "CODE-7");
    typeAndConfirm<RegistPopup>("ぽんすけ");
    // The id is copied because the request has to be answered after the scene change, when the
    // pointer may no longer be good.
    const uint64_t id = pending("/auth/regist")->id;
    eng::director().replaceScene(startuptest::titleStandIn());
    h.stepFrames(2);
    h.http().answer(id, reply("REG_OK"));
    h.stepFrames(2);
    // A handled REG_OK would have stored 2, as in the reply table, so -1 shows that the late reply
    // was dropped.
    EXPECT_EQ(storedTrial(), -1);
    EXPECT_TRUE(onTitle());
}

// Here an empty scene replaces the sign-up instead of the title. A key reply that was still
// handled would give itself away by sending the order.
TEST_F(RegistSceneTest, KeyAnsweredAfterTheSceneHasLeft) {
    replytest::expectNothingAfterLeaving(h, {.path = "/auth/getkey",
                                             .body = reply("OK", R"("mkey":"a1b2")"),
                                             .send = [&] { open(0); },
                                             .leave = [&] { h.run(eng::Scene::create()); },
                                             .check = [&] { EXPECT_EQ(pending("/auth/order"), nullptr); }});
}

} // namespace
