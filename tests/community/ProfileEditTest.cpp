/*
 * Drives the profile editor, the rename popup and the hand-over password view through their public
 * methods, with server replies supplied by hand. A test opens a popup on the hub, puts text in its
 * edit box, calls the button's method, checks the posted fields, then answers the request and
 * looks at the message, the stored data and the screen. A reply has to follow the call that posts
 * its request. User and beast data live in the shared QVDM object, which the popups read and
 * change.
 */
#include "community/ProfileEdit.h"

#include <gtest/gtest.h>

#include "community/CkeyView.h"
#include "community/CommunityTestKit.h"
#include "community/MobRename.h"
#include "community/OtherLayer.h"
#include "core/OtherLayerArgs.h"
#include "hub/Navigator.h"

namespace {

using commtest::okBody;

class ProfileEditTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    // The user is set before start(), so the hub comes up with user 7 and the profile text that a
    // failed change must leave in place.
    ProfileEditTest() {
        commtest::setUser(7, "旧い");
        start();
    }
    // The local Ptr ends with the call, so the returned raw pointer relies on the hub keeping the
    // popup as its child. It must not be used after the popup is removed.
    template <class T> T* openPopup() {
        eng::Ptr<T> popup = T::create(hub);
        hub->addChild(popup.get(), 124);
        h.advance(0.3f);
        return popup.get();
    }
};

// Typing keeps the text within 200 characters: a longer text, typed or pasted, is refused whole.
TEST_F(ProfileEditTest, TheTextStaysWithinItsLimit) {
    ProfileEdit* edit = openPopup<ProfileEdit>();
    ASSERT_TRUE(edit->editBox());
    const std::string kanji200 = [] {
        std::string s;
        for (int k = 0; k < 200; ++k) s += "字";
        return s;
    }();
    // The rows depend on their order: a refused text leaves the one accepted before it, so 201 b's
    // still show the 200 a's. The limit counts characters, not bytes, as 200 kanji take 600 bytes
    // in UTF-8. A leading byte order mark does not count towards the 200.
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'b'), std::string(200, 'a')},
        {kanji200, kanji200},
        {kanji200 + "x", kanji200},
        {"\xEF\xBB\xBF" + kanji200, "\xEF\xBB\xBF" + kanji200},
    };
    for (const auto& c : cases) {
        edit->editBox()->setText(c.typed);
        // The change handler is called by hand with the typed text. On a refusal it has to put the
        // old text back into the box as well as the preview, or the two would differ.
        edit->editBoxTextChanged(edit->editBox(), c.typed);
        EXPECT_EQ(edit->previewText(), c.kept);
        EXPECT_EQ(edit->editBox()->getText(), c.kept);
    }
}

TEST_F(ProfileEditTest, OkSendsTheEscapedTextAndRedrawsTheOwnProfile) {
    Navigator::open(ScreenId::OtherLayer, OtherLayerArgs{.otherId = 7, .searchId = {}, .ownProfile = true});
    h.stepFrames(1);
    auto* own = dynamic_cast<OtherLayer*>(hub->getChildByTag(OtherLayer::kOwnProfileTag));
    if (!own) { // opened by the my page at tag 120; here by hand
        for (eng::Node* child : hub->getChildren())
            if (auto* p = dynamic_cast<OtherLayer*>(child)) own = p;
        ASSERT_TRUE(own);
        // With this tag the layer can be found as the own profile, as it would be when opened from
        // the my page.
        own->setTag(OtherLayer::kOwnProfileTag);
    }
    ASSERT_TRUE(
        answer("/media/other", okBody("\"ret\":\"OTHER_OK\",\"oth\":{\"x\":7,\"me\":1,\"p\":\"旧い\"}")));
    ProfileEdit* edit = openPopup<ProfileEdit>();
    edit->editBox()->setText("a&b+c%d  ");
    edit->onOk();
    // The characters that would break a form field are escaped: & becomes %26, + becomes %2b and %
    // becomes %25. The trailing spaces go out unchanged.
    EXPECT_EQ(pendingFields("/media/chprf"), "p=a%26b%2bc%25d  ");
    ASSERT_TRUE(
        answer("/media/chprf", okBody("\"ret\":\"CHPRF_OK\",\"prm\":{\"p\":\"新しい\",\"c\":\"H1\"}")));
    EXPECT_EQ(commtest::lastMessage(hub), ProfileEdit::kMsgDone);
    // The stored and shown text is the one in the reply, not the one typed.
    EXPECT_EQ(QVDM::sharedDM()->user->prmP, "新しい");
    EXPECT_TRUE(h.hasText("新しい"));
    // The single request is the one made when the layer opened; the redraw takes its text from the
    // change reply and does not load the profile again.
    EXPECT_EQ(posts("/media/other"), 1u);
}

TEST_F(ProfileEditTest, AnEmptyTextOrABusyHubSendsNothing) {
    ProfileEdit* edit = openPopup<ProfileEdit>();
    edit->editBox()->setText("");
    edit->onOk();
    EXPECT_EQ(commtest::lastMessage(hub), ProfileEdit::kMsgEmpty);
    edit->editBox()->setText("x");
    hub->setBusy(true);
    edit->onOk();
    hub->setBusy(false);
    // Covers both attempts above, the empty text and the busy hub. The next onOk() sends the same
    // "x", which shows that the busy state alone held it back.
    EXPECT_EQ(posts("/media/chprf"), 0u);
    edit->onOk();
    ASSERT_TRUE(answer("/media/chprf", okBody("\"ret\":\"CHPRF_NG\"")));
    EXPECT_EQ(commtest::lastMessage(hub), ProfileEdit::kMsgFailed);
    EXPECT_EQ(QVDM::sharedDM()->user->prmP, "旧い");
}

// Length is counted in characters: one kanji is three bytes long and still too short, while two
// kanji pass. An accepted name opens a question on the popup itself; a short one puts a message on
// the hub.
TEST_F(ProfileEditTest, RenamingNeedsTwoCharacters) {
    const struct {
        const char* name;
        bool asks;
    } cases[] = {{"", false}, {"a", false}, {"字", false}, {"字名", true}, {"ab", true}};
    MobRename* rename = openPopup<MobRename>();
    for (const auto& c : cases) {
        rename->editBox()->setText(c.name);
        rename->checkRename();
        const bool asked = !commtest::dialogs(rename).empty();
        EXPECT_EQ(asked, c.asks) << c.name;
        if (!c.asks) {
            EXPECT_EQ(commtest::lastMessage(hub), MobRename::kMsgShort);
        }
        // Dialogs left over from this row would make the next one look as if it had asked, or
        // supply its short-name message.
        for (AlertView* a : commtest::dialogs(rename)) a->removeFromParent();
        for (AlertView* a : commtest::dialogs(hub)) a->removeFromParent();
    }
}

TEST_F(ProfileEditTest, ARenameStoresTheBeastBeforeItsDialog) {
    eng::JsonDocument beast;
    beast.parse("{\"x\":1,\"n\":\"旧名\"}");
    QVDM::sharedDM()->setMob(beast.root());
    MobRename* rename = openPopup<MobRename>();
    EXPECT_EQ(rename->editBox()->getText(), "旧名");
    rename->editBox()->setText("新名&");
    // Calls the sending step directly, without the question that checkRename() puts first.
    rename->goRename();
    EXPECT_EQ(pendingFields("/mob/rename"), "mn=新名%26");
    ASSERT_TRUE(answer("/mob/rename", okBody("\"ret\":\"RENAME_NG\"")));
    // A refused rename leaves the stored beast untouched. After the second request the name comes
    // from the beast in the reply.
    EXPECT_EQ(QVDM::sharedDM()->mob->n, "旧名");
    rename->goRename();
    ASSERT_TRUE(answer("/mob/rename", okBody("\"ret\":\"RENAME_OK\",\"mob\":{\"x\":1,\"n\":\"新名&\"}")));
    EXPECT_EQ(QVDM::sharedDM()->mob->n, "新名&");
    EXPECT_EQ(commtest::lastMessage(hub), MobRename::kMsgDone);
}

// The password shows only with a validity above 0; otherwise the entry form, which sends
// whatever it holds, empty included.
TEST_F(ProfileEditTest, TheHandOverPasswordAndItsForm) {
    CkeyView* view = openPopup<CkeyView>();
    // The view has already asked for the current password on opening, so a reply can be given
    // before any button is used. Its validity of 0 leads to the form although a password is
    // present.
    ASSERT_TRUE(
        answer("/media/get_change", okBody("\"ret\":\"CHANGE_OK\",\"prm\":{\"cp\":\"123456\",\"ct\":0}")));
    h.advance(0.3f);
    EXPECT_FALSE(view->showsPassword());
    ASSERT_TRUE(view->editBox());
    view->setcPass();
    EXPECT_EQ(pendingFields("/media/set_change"), "p=");
    ASSERT_TRUE(answer("/media/set_change", okBody("\"ret\":\"CHANGE_NG\"")));
    EXPECT_EQ(commtest::lastMessage(view), CkeyView::kMsgRefused);
    view->editBox()->setText("654321");
    view->setcPass();
    ASSERT_TRUE(answer("/media/set_change",
                       okBody("\"ret\":\"CHANGE_SET\",\"prm\":{\"cp\":\"654321\",\"ct\":259200}")));
    h.advance(0.3f);
    EXPECT_TRUE(view->showsPassword());
    EXPECT_TRUE(h.hasText("654321"));
    // The validity is in seconds: 259200 / 86400 gives 3 days.
    EXPECT_TRUE(h.hasText("あと 3日 有効です"));
}

} // namespace
