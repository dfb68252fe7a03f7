/*
 * Drives the my page through a real hub with recorded audio, settings, Java calls and HTTP
 * requests, and checks what each menu entry leaves behind. The fixture starts the hub and opens
 * the page, a test calls one of the page's handlers or taps a label, and `answer()` then delivers
 * the server's reply by hand. Requests stay pending until they are answered, so a test can look at
 * the form fields first. The hub's busy flag is shared by these entries, and the last test takes a
 * table of them through a busy and then a free hub.
 */
#include "community/MypageLayer.h"

#include <gtest/gtest.h>

#include "community/BookLayer.h"
#include "community/CkeyView.h"
#include "community/CommunityTestKit.h"
#include "community/CreditView.h"
#include "community/InviteLayer.h"
#include "community/MobRename.h"
#include "community/OtherLayer.h"
#include "community/SearchPopup.h"
#include "core/QVSM.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/UserDefault.h"
#include "support/MomentTestKit.h"
#include "support/ScreenTestKit.h"

namespace {

using commtest::okBody;

// Counts the scenes made by `gameScene()`, which is registered as a plain function and so cannot
// reach the fixture. The value outlives a single test, which is why the fixture's constructor sets
// it back to 0.
int games = 0;
eng::Ptr<eng::Scene> gameScene() {
    ++games;
    return eng::Scene::create();
}

class MypageLayerTest : public ::testing::Test, protected commtest::CommunityFixture {
  protected:
    // Frames and the game scene are registered before `openPage()`, so both are in place when the
    // page is built.
    MypageLayerTest() {
        games = 0;
        // The menu buttons' real size: their labels lie at their centres.
        commtest::addFrame("prf.008.png", 400, 80);
        commtest::addFrame("prf.007.png", 400, 80);
        screentest::setScene(ScreenId::AdventureGame, &gameScene);
        start();
        openPage();
    }
    // The 0.4 s let the page finish sliding in before a test touches it. The cast gives null when
    // the hub holds some other layer. Call this again after `hub->goHome()`, because `page` still
    // points to the page that was left.
    void openPage() {
        Navigator::open(ScreenId::MypageLayer);
        h.advance(0.4f);
        page = dynamic_cast<MypageLayer*>(hub->getLayer());
    }
    // Counts the invitation layers on the hub by adding each cast's result as 0 or 1.
    size_t invitations() const {
        size_t n = 0;
        for (eng::Node* child : hub->getChildren()) n += dynamic_cast<InviteLayer*>(child) != nullptr;
        return n;
    }
    // A popup of kind T on the hub.
    template <class T> bool shows() const {
        // A popup counts as shown once it is both a child of the hub and running.
        for (eng::Node* child : hub->getChildren())
            if (dynamic_cast<T*>(child) && child->isRunning()) return true;
        return false;
    }
    MypageLayer* page = nullptr;
};

// The third accepted invitation tap of one my page starts the mini-game; a tap refused while the
// hub is busy does not count, and a new my page counts from 0.
TEST_F(MypageLayerTest, TheThirdInvitationTapStartsTheGame) {
    ASSERT_TRUE(page);
    page->goInvite();
    ASSERT_TRUE(answer("/media/invite", okBody("\"ret\":\"INVITE_OK\"")));
    // This tap falls between two accepted ones. If it counted, the next tap would already be the
    // third and `games` would be 1 too early.
    hub->setBusy(true);
    page->goInvite();
    hub->setBusy(false);
    EXPECT_EQ(page->inviteTaps(), 1);
    page->goInvite();
    ASSERT_TRUE(answer("/media/invite", okBody("\"ret\":\"INVITE_OK\"")));
    EXPECT_EQ(invitations(), 2u);
    EXPECT_EQ(games, 0);
    // The third tap goes to the game instead of the server: no reply is needed here, and the
    // number of invitation layers stays at 2.
    page->goInvite();
    EXPECT_EQ(games, 1);
    EXPECT_EQ(invitations(), 2u);
}

// Two taps on the first page and one on the second make three in all. A count that survived the
// page change would start the game on the last tap, while a count per page gives 1 and no game.
TEST_F(MypageLayerTest, ANewMyPageCountsFromZero) {
    page->goInvite();
    ASSERT_TRUE(answer("/media/invite", okBody("\"ret\":\"INVITE_OK\"")));
    page->goInvite();
    ASSERT_TRUE(answer("/media/invite", okBody("\"ret\":\"INVITE_OK\"")));
    hub->goHome();
    h.advance(0.4f);
    // Going home may ask for the missions. That request is answered if it is there, so it is not
    // left open when the page is opened again.
    if (pending("/Mission/get")) answer("/Mission/get", okBody("\"ret\":\"OK\""));
    openPage();
    ASSERT_TRUE(page);
    page->goInvite();
    EXPECT_EQ(page->inviteTaps(), 1);
    EXPECT_EQ(games, 0);
}

// The click plays before the volumes change; the picture follows the stored setting.
TEST_F(MypageLayerTest, TheSoundSwitch) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    EXPECT_TRUE(h.findPicture(MypageLayer::kSoundOn));
    page->goSound();
    // The default passed here is the opposite of the expected value, so the check passes on a
    // stored `false` and not on a missing key. The later check for `true` passes `false` for the
    // same reason.
    EXPECT_FALSE(settings.getBoolForKey(QVSM::kSoundKey, true));
    EXPECT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(h.audio().getEffectsVolume(), 0.0f);
    EXPECT_TRUE(h.findPicture(MypageLayer::kSoundOff));
    const auto& calls = h.audio().calls();
    ASSERT_FALSE(calls.empty());
    // Each recorded call carries the effects volume at its time. The volume is 0 by now, so an
    // effect recorded above 0 must have been played before the mute.
    bool clickedBeforeMute = false;
    for (const auto& call : calls)
        if (call.method == "playEffect" && call.effectsVolume > 0) clickedBeforeMute = true;
    EXPECT_TRUE(clickedBeforeMute);
    hub->goHome();
    h.advance(0.4f);
    if (pending("/Mission/get")) answer("/Mission/get", okBody("\"ret\":\"OK\""));
    openPage();
    // The page was built anew, so its picture can come only from the setting and not from the
    // state of the old button.
    EXPECT_TRUE(h.findPicture(MypageLayer::kSoundOff));
    page->goSound();
    EXPECT_TRUE(settings.getBoolForKey(QVSM::kSoundKey, false));
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 1.0f);
}

// The reset works while the hub is busy; the codes are 0 before its OK dialog shows.
TEST_F(MypageLayerTest, TheResourceReset) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey("current-version-code", 5);
    settings.setIntegerForKey("current-version-code-bp", 6);
    hub->setBusy(true);
    // The check step just asks: its message shows and the stored code is still 5. The codes change
    // in `goResReset()`.
    page->goResResetCheck();
    EXPECT_EQ(commtest::lastMessage(hub), MypageLayer::kMsgReset);
    EXPECT_EQ(settings.getIntegerForKey("current-version-code"), 5);
    page->goResReset();
    EXPECT_EQ(settings.getIntegerForKey("current-version-code"), 0);
    EXPECT_EQ(settings.getIntegerForKey("current-version-code-bp"), 0);
    EXPECT_EQ(commtest::lastMessage(hub), MypageLayer::kMsgResetDone);
}

TEST_F(MypageLayerTest, TheFriendSearchEscapesAndIgnoresAnEmptyBox) {
    page->goSearch();
    h.advance(0.3f);
    SearchPopup* search = nullptr;
    for (eng::Node* child : hub->getChildren())
        if (auto* s = dynamic_cast<SearchPopup*>(child)) search = s;
    // Both the popup and its edit box must exist, since the steps below use them without another
    // check.
    ASSERT_TRUE(search && search->editBox());
    // With an empty box no request goes out and the popup stays open, so the same popup can be
    // used for the second try.
    search->goSearch();
    h.stepFrames(2);
    EXPECT_FALSE(pending("/media/other"));
    EXPECT_TRUE(search->isRunning());
    // Holds the three characters that would break a form value: `%` becomes `%25`, `&` becomes
    // `%26` and `+` becomes `%2b`. Unescaped, the `&` would end the field `u` after `a%b`.
    search->editBox()->setText("a%b&c+d");
    search->goSearch();
    h.stepFrames(2);
    EXPECT_EQ(pendingFields("/media/other"), "u=a%25b%26c%2bd&all=1");
}

TEST_F(MypageLayerTest, TheOwnProfileOpensWithItsTag) {
    page->goProfile();
    h.stepFrames(2);
    // The own profile is asked for by player id 7 in `i`, where the friend search sends its text
    // in `u`.
    EXPECT_EQ(pendingFields("/media/other"), "i=7&all=1");
    EXPECT_TRUE(hub->getChildByTag(120));
}

} // namespace

namespace {

// The buttons lie under the scroll view and still take their taps, after the page slid in.
TEST_F(MypageLayerTest, MenuButtonsTakeTapsThroughTheScrollView) {
    // Taps at the label's position instead of calling the handler, so the touch has to find its
    // way to the button. This relies on the frame sizes set in the constructor.
    ASSERT_TRUE(h.tapText("MYプロフィール"));
    h.stepFrames(2);
    EXPECT_EQ(pendingFields("/media/other"), "i=7&all=1");
}

} // namespace

namespace {

// Every menu button while the hub is busy: nothing opens, the page's buttons stay, and the same
// button works once the flag is free.
TEST_F(MypageLayerTest, EveryMenuButtonWaitsForAFreeHub) {
    // A fresh page with nothing over it: the popups of earlier rows are taken away.
    auto ready = [this] {
        // Walks a copy of the child list, because `removeFromParent()` changes the hub's own list
        // during the loop.
        for (eng::Node* child : std::vector<eng::Node*>(hub->getChildren().begin(), hub->getChildren().end()))
            if (dynamic_cast<PopupView*>(child) || dynamic_cast<AlertView*>(child) ||
                dynamic_cast<OtherLayer*>(child))
                child->removeFromParent();
        // An earlier row may have left the page. It is then opened again through the hub's home,
        // which also renews `page` for the actions below, as they read it when they run.
        if (!dynamic_cast<MypageLayer*>(hub->getLayer())) {
            hub->goHome();
            h.advance(0.4f);
            if (pending("/Mission/get")) answer("/Mission/get", okBody("\"ret\":\"OK\""));
            openPage();
        }
        h.stepFrames(1);
    };
    auto stays = [this] { EXPECT_TRUE(h.hasText("幻獣大図鑑")) << "the page's buttons are gone"; };
    // A row holds its name, the set-up, the action, the path of the expected request, the check
    // that the page stayed and, where the path is empty, a check for the visible result. The order
    // matters for blog and help: both open a web view and the call count adds up, so blog expects
    // more than 0 and help more than 1.
    const momenttest::BusyAction rows[] = {
        {"book", ready, [this] { page->goQVBook(); }, "/media/book", stays},
        {"own profile", ready, [this] { page->goProfile(); }, "/media/other", stays},
        {"hand-over", ready, [this] { page->goChange(); }, "/media/get_change", stays},
        {"invitation", ready, [this] { page->goInvite(); }, "/media/invite", stays},
        {"rename", ready, [this] { page->goRename(); }, "", stays, [this] { return shows<MobRename>(); }},
        {"search", ready, [this] { page->goSearch(); }, "", stays, [this] { return shows<SearchPopup>(); }},
        {"credits", ready, [this] { page->goCredit(); }, "", stays, [this] { return shows<CreditView>(); }},
        {"blog", ready, [this] { page->goBlog(); }, "", stays,
         [this] { return h.java().count("openWebView") > 0; }},
        {"help", ready, [this] { page->goHelp(); }, "", stays,
         [this] { return h.java().count("openWebView") > 1; }},
        {"sound", ready, [this] { page->goSound(); }, "", stays,
         [this] { return h.findPicture(MypageLayer::kSoundOff) != nullptr; }},
        {"back to the title", ready, [this] { page->checkTitle(); }, "", stays,
         [this] { return h.hasText(MypageLayer::kMsgTitle); }},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        // Whatever request the row started is answered with a refusal, so that it is not still
        // pending when the next row begins.
        for (const char* path : {"/media/book", "/media/other", "/media/get_change", "/media/invite"})
            if (pending(path)) answer(path, okBody("\"ret\":\"NG\""));
        h.advance(0.5f);
    }
}

} // namespace
