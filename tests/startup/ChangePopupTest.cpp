// The hand-over: nothing is sent while a box is empty; the ID and password reach the server as
// typed; each reply ends in its message, and only a hand-over with a code changes the account.
#include "startup/ChangePopup.h"
#include "support/ScreenTestKit.h"

#include <gtest/gtest.h>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/FakeHttpClient.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "startup/LoadScene.h"
#include "startup/StartupTestKit.h"
#include "startup/TitleScene.h"
#include "support/AnswerKind.h"
#include "support/ReplyTestKit.h"

namespace {

class ChangePopupTest : public ::testing::Test {
  protected:
    ChangePopupTest() {
        screentest::setTitle(&startuptest::titleStandIn);
        startuptest::usePlaceholderArt();
        eng::UserDefault::getInstance().setStringForKey("QV_AUTH_CODE", "OLD");
        scene_ = eng::Scene::create();
        h.run(scene_.get());
        popup_ = ChangePopup::create();
        scene_->addChild(popup_.get(), 120);
        h.advance(0.3f); // open, content built
    }
    ~ChangePopupTest() override { screentest::setTitle(nullptr); }

    // Enters text the way a player does: the tap gives the focus, and return ends the editing. A
    // failed ASSERT leaves only this helper, not the calling test.
    void type(eng::EditBox* box, const std::string& text) {
        ASSERT_NE(box, nullptr);
        h.tap(eng::test::Harness::worldCenter(box));
        ASSERT_EQ(eng::EditBox::focused(), box);
        box->insertText(text);
        box->pressReturn();
    }
    // Fills both boxes and taps the button. Within the two frames both posts are out: the wake-up
    // first, then the hand-over itself.
    void send(const std::string& id, const std::string& password) {
        type(popup_->idBox(), id);
        type(popup_->passwordBox(), password);
        ASSERT_TRUE(h.tapPicture("sys.043.png"));
        h.stepFrames(2);
    }
    // Null unless exactly two requests have been made, so a missing or an extra post shows up as
    // null. The pointer leads into the client's list; copy what is needed before going on.
    const eng::FakeHttpClient::Request* handOver() {
        const auto& all = h.http().requests();
        return all.size() == 2 ? &all[1] : nullptr;
    }
    // popup_ keeps the object alive after it has closed, so it can still be asked whether it is on
    // stage.
    bool popupOnStage() const { return popup_->isRunning(); }
    std::string storedCode() const { return eng::UserDefault::getInstance().getStringForKey("QV_AUTH_CODE"); }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene_;
    eng::Ptr<ChangePopup> popup_;
};

// Pass 0 fills only the ID and pass 1 only the password, so each box is left empty once. Closing
// ends a popup's use, so each pass opens its own.
TEST_F(ChangePopupTest, AnEmptyBoxClosesWithoutARequest) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        popup_ = ChangePopup::create();
        scene_->addChild(popup_.get(), 120);
        h.advance(0.3f);
        type(which == 0 ? popup_->idBox() : popup_->passwordBox(), "123");
        ASSERT_TRUE(h.tapPicture("sys.043.png"));
        h.advance(0.4f);
        EXPECT_FALSE(popupOnStage());
    }
    // Checked over both passes; not even the wake-up post may have gone out.
    EXPECT_TRUE(h.http().requests().empty());
}

TEST_F(ChangePopupTest, BoxesKeepTheirLimits) {
    EXPECT_EQ(popup_->idBox()->getMaxLength(), 18);
    EXPECT_EQ(popup_->passwordBox()->getMaxLength(), 6);
    EXPECT_EQ(popup_->passwordBox()->getInputMode(), eng::EditBox::InputMode::PhoneNumber);
    // Text beyond the limit is cut off at the end, not refused as a whole: of these 22 characters
    // the first 18 stay, and of the 8 digits below the first 6.
    type(popup_->idBox(), "1234567890abcdefghijkl");
    type(popup_->passwordBox(), "12345678");
    EXPECT_EQ(popup_->idBox()->getText(), "1234567890abcdefgh");
    EXPECT_EQ(popup_->passwordBox()->getText(), "123456");
}

TEST_F(ChangePopupTest, IdAndPasswordArriveAsTypedAfterAWakeUpPost) {
    // The characters &, +, %, = and the space have a meaning in form data. Sent unescaped, & would
    // end the field early and + would be read as a space. The Japanese letters check multi-byte
    // text.
    const std::string id = "ab&c+d%e=f 引継";
    // Exactly six characters, so the box's limit cuts nothing off.
    const std::string password = "1+2#*3";
    QVDM::sharedDM()->token = "KEEP";
    send(id, password);
    ASSERT_EQ(h.http().requests().size(), 2u);
    // The first post goes to the same address but carries nothing of what was typed; the fields
    // are only in the second.
    const eng::FakeHttpClient::Request& wake = h.http().requests()[0];
    EXPECT_EQ(wake.url, QV::getBaseURL() + "/auth/change_v3");
    EXPECT_EQ(wake.body, QVHttp::body(""));

    ASSERT_NE(handOver(), nullptr);
    EXPECT_EQ(handOver()->url, QV::getBaseURL() + "/auth/change_v3");
    startuptest::Form form = startuptest::formFields(handOver()->body);
    // The list is compared as a whole, so a further field, such as one for the token set above,
    // would fail here.
    EXPECT_EQ(startuptest::fieldNames(form), (std::vector<std::string>{"key", "ckey", "cpass"}));
    EXPECT_EQ(startuptest::fieldValue(form, "ckey"), id);
    EXPECT_EQ(startuptest::fieldValue(form, "cpass"), password);
    EXPECT_NE(popup_->getChildByTag(QV::kLoadingTag), nullptr);
    EXPECT_TRUE(popupOnStage());

    // A second tap while the hand-over is out sends nothing more.
    ASSERT_TRUE(h.tapPicture("sys.043.png"));
    h.stepFrames(2);
    EXPECT_EQ(h.http().requests().size(), 2u);
}

// One reply and what has to follow from it: the message, the stored code and the place its OK
// leads to.
struct OutcomeCase {
    const char* name;
    const char* body; // nullptr: no body; "garbage": unreadable bytes
    const char* message;
    const char* codeAfter;
    bool toTitle; // else the popup closes
};
// Building on the fixture gives each row a fresh popup and the stored code OLD.
class ChangeOutcomeTest : public ChangePopupTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ChangeOutcomeTest, EachReplyEndsInItsMessage) {
    const OutcomeCase& c = GetParam();
    send("123456789", "654321");
    ASSERT_NE(handOver(), nullptr);
    // The number is copied first, as handOver() only points into the client's list.
    const uint64_t id = handOver()->id;
    testsupport::answerAs(h.http(), id, c.body);
    h.stepFrames(2);
    EXPECT_TRUE(h.hasText(c.message)) << c.name;
    EXPECT_EQ(storedCode(), c.codeAfter);
    // This flag goes with the account change: 1 after an accepted hand-over; otherwise it is unset
    // and reads as the default 0.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("QV_AUTH_APRILFOOL", 0), c.toTitle ? 1 : 0);

    h.advance(0.4f);
    ASSERT_TRUE(h.tapPicture("sys.010.png"));
    h.advance(0.5f);
    EXPECT_EQ(startuptest::titleStandInArriving(), c.toTitle) << c.name;
    EXPECT_FALSE(popupOnStage()) << c.name;
}
// A hand-over is accepted only with CHANGE_OK and a code that is not empty. CHANGE_OK without one
// gets the wrong-password message, as do NG and an unknown result such as ERR. CHANGE_NG alone
// means expired. A reply without a body and an unreadable one have messages of their own.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeOutcomeTest,
    ::testing::Values(
        OutcomeCase{"ok", R"({"sys":{"m":0},"ret":"CHANGE_OK","code":"NEW"})",
                    "データ引き継ぎが完了しました！", "NEW", true},
        // The system check does not decide: maintenance or no block at all are handled the same.
        OutcomeCase{"ok in maintenance", R"({"sys":{"m":1},"ret":"CHANGE_OK","code":"NEW"})",
                    "データ引き継ぎが完了しました！", "NEW", true},
        OutcomeCase{"ok without system block", R"({"ret":"CHANGE_OK","code":"NEW"})",
                    "データ引き継ぎが完了しました！", "NEW", true},
        OutcomeCase{"ok without code", R"({"sys":{"m":0},"ret":"CHANGE_OK"})",
                    "引き継ぎパスワードが\n誤っています。", "OLD", false},
        OutcomeCase{"ok with empty code", R"({"sys":{"m":0},"ret":"CHANGE_OK","code":""})",
                    "引き継ぎパスワードが\n誤っています。", "OLD", false},
        OutcomeCase{"wrong", R"({"sys":{"m":0},"ret":"NG"})", "引き継ぎパスワードが\n誤っています。", "OLD",
                    false},
        OutcomeCase{"expired", R"({"sys":{"m":0},"ret":"CHANGE_NG"})", "有効期限が\n終了しています。", "OLD",
                    false},
        OutcomeCase{"other", R"({"sys":{"m":0},"ret":"ERR"})", "引き継ぎパスワードが\n誤っています。", "OLD",
                    false},
        OutcomeCase{"no body", nullptr, "通信エラーが発生しました。", "OLD", false},
        OutcomeCase{"unreadable", "garbage", "システムエラーが発生しました。", "OLD", false}));

TEST_F(ChangePopupTest, AfterAHandOverTheTitleLogsInWithTheNewCode) {
    screentest::setTitle(&TitleScene::scene);
    send("123456789", "654321");
    h.http().answer(handOver()->id, R"({"sys":{"m":0},"ret":"CHANGE_OK","code":"NEW"})");
    h.stepFrames(2);
    // Dropping the instance forces the next read to come from what was saved. A code that was set
    // but not flushed would be lost here, and the log-in would go on with the old one.
    eng::UserDefault::resetInstance(); // the store was flushed
    EXPECT_EQ(storedCode(), "NEW");
    h.advance(0.4f);
    ASSERT_TRUE(h.tapPicture("sys.010.png"));
    h.advance(1);
    ASSERT_NE(startuptest::arrivingLayer<TitleScene>(), nullptr);
    h.tap(320, 300); // skips the intro
    h.advance(0.1f);
    // The intro has used up the first tap, so it takes a second one to get to the LoadScene.
    h.tap(320, 300);
    h.advance(0.3f);
    EXPECT_NE(startuptest::arrivingLayer<LoadScene>(), nullptr);
}

// The popup leaves the scene while the hand-over is out, but popup_ still holds it. So it is
// leaving the stage, not being destroyed, that must keep the late code from being stored.
TEST_F(ChangePopupTest, HandOverAnsweredAfterThePopupHasClosed) {
    replytest::expectNothingAfterLeaving(h, {.path = "/auth/change_v3",
                                             .body = R"({"sys":{"m":0},"ret":"CHANGE_OK","code":"NEW"})",
                                             .send =
                                                 [&] {
                                                     // The step sets up its own scene and popup, so it
                                                     // does not depend on the state of the fixture's.
                                                     scene_ = eng::Scene::create();
                                                     h.run(scene_.get());
                                                     popup_ = ChangePopup::create();
                                                     scene_->addChild(popup_.get(), 120);
                                                     h.advance(0.3f);
                                                     send("123456789", "654321");
                                                 },
                                             .leave = [&] { popup_->removeFromParent(); },
                                             .check = [&] { EXPECT_EQ(storedCode(), "OLD"); }});
}

} // namespace
