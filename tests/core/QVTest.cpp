/*
 * Checks the shared helpers of QV: the system block of a server reply, text, number and time
 * formatting, colours, screen positions, the day check, loading overlays and sprite choice.
 * Several of them read or write state outside their arguments, namely the QVDM singleton,
 * UserDefault, the clock, the asset catalogue and the base URL. The tests therefore set that state
 * first, call the helper, then look at both the result and what was stored. The harness supplies
 * the clock and the running scene, and time moves when a test advances it.
 */
#include "core/QV.h"

#include <gtest/gtest.h>

#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Json.h"
#include "eng/Scene.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"

namespace {

class QVTest : public ::testing::Test {
  protected:
    eng::test::Harness h;
};

// --- system check ---

struct SysCase {
    const char* name;
    const char* sys; // the "sys" object, or "" for a reply without one
    // Written to UserDefault before the check; "vr" is compared with the first and "vbp" with the
    // second.
    int versionCode, versionCodeBp;
    int result;
    bool storesAfterVr; // "em", "b", "es", "ee", "en" and "ep" stored
};

// The rows pin the order of the steps: "m", then "va", then "vr", then the storing of the flags,
// then "vbp". With "vr" 5 against a held 4 the check ends before the storing, while "vbp" 3
// against 2 gives the same kSysNewPackage but leaves the flags stored. Moving the storing step
// would break one of these two rows.
const SysCase kSysCases[] = {
    {"no block", "", 0, 0, QV::kSysNone, false},
    {"m missing is maintenance", R"({"ve":3})", 0, 0, QV::kSysMaintenance, false},
    {"m 1 is maintenance", R"({"m":1,"em":1})", 0, 0, QV::kSysMaintenance, false},
    {"va 45 is this app", R"({"m":0,"va":45,"em":1,"b":7,"ep":1,"es":1,"ee":1,"en":1})", 0, 0, QV::kSysOk,
     true},
    {"va 46 is newer", R"({"m":0,"va":46,"em":1})", 0, 0, QV::kSysNewApp, false},
    {"vr newer stops storing", R"({"m":0,"vr":5,"em":1,"b":7,"ep":1,"es":1,"ee":1,"en":1})", 4, 0,
     QV::kSysNewPackage, false},
    {"vr equal goes on", R"({"m":0,"vr":4,"em":1,"b":7,"ep":1,"es":1,"ee":1,"en":1})", 4, 0, QV::kSysOk,
     true},
    {"vbp newer stores", R"({"m":0,"vbp":3,"em":1,"b":7,"ep":1,"es":1,"ee":1,"en":1})", 0, 2,
     QV::kSysNewPackage, true},
};

TEST_F(QVTest, CheckSystemTable) {
    for (const SysCase& c : kSysCases) {
        // Flags stored by one row would otherwise still be there for the next and hide a missing
        // store.
        QVDM::resetInstance();
        eng::UserDefault::getInstance().setIntegerForKey("current-version-code", c.versionCode);
        eng::UserDefault::getInstance().setIntegerForKey("current-version-code-bp", c.versionCodeBp);
        eng::JsonDocument doc;
        // A row with empty sys text parses as {"x":1}, so the lookup of "sys" below yields a
        // missing value rather than an empty object.
        ASSERT_TRUE(
            doc.parse(std::string(R"({"x":1)") + (*c.sys ? std::string(R"(,"sys":)") + c.sys : "") + "}"));
        EXPECT_EQ(QV::checkSystem(doc.root()["sys"]), c.result) << c.name;
        QVDM* dm = QVDM::sharedDM();
        int stored = c.storesAfterVr ? 1 : 0;
        EXPECT_EQ(dm->sysEm, stored) << c.name;
        EXPECT_EQ(dm->sysB, c.storesAfterVr ? 7 : 0) << c.name;
        EXPECT_EQ(dm->sysEp, stored) << c.name;
        EXPECT_EQ(dm->sysEs + dm->sysEe + dm->sysEn, 3 * stored) << c.name;
    }
}

TEST_F(QVTest, CheckSystemStoresEventKindBeforeTheAppVersion) {
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"m":0,"ve":3,"va":99})"));
    // 99 is above this app's 45, so the check ends here with kSysNewApp, yet "ve" has already been
    // stored.
    EXPECT_EQ(QV::checkSystem(doc.root()), QV::kSysNewApp);
    EXPECT_EQ(QVDM::sharedDM()->sysVe, 3);
}

// The news popup flag only ever moves from 0 to 1; once shown (2) it stays until the reset.
TEST_F(QVTest, NewsPopupFlag) {
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"m":0,"ep":1})"));
    QVDM* dm = QVDM::sharedDM();
    QV::checkSystem(doc.root());
    EXPECT_EQ(dm->sysEp, 1);
    // The test marks the popup as shown itself. Neither a repeated "ep" of 1 nor a later 0 may
    // bring it back down from 2.
    dm->sysEp = 2;
    QV::checkSystem(doc.root());
    EXPECT_EQ(dm->sysEp, 2);
    eng::JsonDocument zero;
    ASSERT_TRUE(zero.parse(R"({"m":0,"ep":0})"));
    QV::checkSystem(zero.root());
    EXPECT_EQ(dm->sysEp, 2);
    // The release puts the flag back to 0, which is what lets the same reply raise it to 1 again.
    dm->releaseAllData();
    QV::checkSystem(doc.root());
    EXPECT_EQ(dm->sysEp, 1);
}

// --- texts ---

TEST_F(QVTest, EnURLEscapesPercentFirstAndNothingElse) {
    // The percent sign has to go first. If "&" were replaced before it, "a&b" would become "a%26b"
    // and then "a%2526b". Spaces, "=", "?" and non-ASCII text pass through unchanged.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&b+c%d", "a%26b%2bc%25d"},
        {"%26", "%2526"}, // an escaped text has its percent escaped again
        {"&&++%%", "%26%26%2b%2b%25%25"},
        {"a b=c?d あ", "a b=c?d あ"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(QV::enURL(c.in), c.out) << c.in;
}

TEST_F(QVTest, GetURLPutsTheBaseURLInPlaceOfItsMarker) {
    // The base URL is shared by the whole process, so it is saved here and put back at the end;
    // later tests would otherwise see the example address.
    std::string base = QV::getBaseURL();
    EXPECT_EQ(QV::getURL("%s/dung/go"), base + "/dung/go");
    QV::setBaseURL("https://game.example/");
    // The base ends in a slash and the path begins with one after the marker, but the result holds
    // a single slash.
    EXPECT_EQ(QV::getURL("%s/enemy/coin"), "https://game.example/enemy/coin");
    QV::setBaseURL(base);
}

TEST_F(QVTest, ToMoneyTable) {
    EXPECT_EQ(QV::toMoney(0), "0");
    EXPECT_EQ(QV::toMoney(100), "100");
    EXPECT_EQ(QV::toMoney(999), "999");
    EXPECT_EQ(QV::toMoney(1000), "1,000");
    EXPECT_EQ(QV::toMoney(123456), "123,456");
    EXPECT_EQ(QV::toMoney(1000000), "1,000,000");
    // The sign is not counted as a digit; otherwise three digits after a minus would give "-,123".
    EXPECT_EQ(QV::toMoney(-123), "-123");
    EXPECT_EQ(QV::toMoney(-123456), "-123,456");
    // This value is above the int maximum of 2147483647, so passing it through an int would change
    // it.
    EXPECT_EQ(QV::toMoney(4000000000u), "4,000,000,000");
    EXPECT_EQ(QV::toMoney(static_cast<unsigned long>(1234567)), "1,234,567");
    EXPECT_EQ(QV::toMoney(static_cast<long>(9876543210)), "9,876,543,210");
    EXPECT_EQ(QV::toMoney(1234.5), "1,234"); // to the nearest even at one half, as printf does
    EXPECT_EQ(QV::toMoney(1234.6), "1,235");
    EXPECT_EQ(QV::toMoney(3000000000.0), "3,000,000,000");
    // Rounding gives negative zero, which printf would write as "-0"; the sign must be dropped.
    EXPECT_EQ(QV::toMoney(-0.2), "0");
}

TEST_F(QVTest, ToTimeStringTable) {
    // Each unit holds up to and including its limit: 60 still reads as seconds, 3600 as minutes
    // and 86400 as hours. Minutes go up from six seconds past the whole one, so 65 gives 1 and 66
    // gives 2. Without allowLong the text stays in minutes however large the value: 90000 / 60 =
    // 1500.
    struct {
        int seconds;
        bool allowLong;
        const char* text;
    } cases[] = {
        {0, true, "0秒"},         {60, true, "60秒"},      {61, true, "1分"},    {65, true, "1分"},
        {66, true, "2分"},        {119, true, "2分"},      {3600, true, "60分"}, {3601, true, "1時間"},
        {3601, false, "60分"},    {86400, true, "24時間"}, {86401, true, "1日"}, {90000, true, "1日"},
        {90000, false, "1500分"}, {-5, true, "-5秒"},
    };
    for (auto& c : cases) EXPECT_EQ(QV::toTimeString(c.seconds, c.allowLong), c.text) << c.seconds;
    // With the second argument left out the result is the long form, as with true.
    EXPECT_EQ(QV::toTimeString(90000), "1日");
}

TEST_F(QVTest, ReplaceAndTrim) {
    EXPECT_EQ(QV::Replace("aaa", "a", "aa"), "aaaaaa"); // the scan goes on after each insertion
    // An empty search text matches at every position, so it has to leave the text alone instead of
    // looping.
    EXPECT_EQ(QV::Replace("text", "", "x"), "text");
    EXPECT_EQ(QV::Replace("a-b-c", "-", ""), "abc");
    EXPECT_EQ(QV::Trim(" \t\r\nab c\n "), "ab c");
    EXPECT_EQ(QV::Trim(" \t\n"), "");
}

TEST_F(QVTest, FormatHelpersDoNotTruncate) {
    EXPECT_EQ(QV::formatCd("あと %d個", 3), "あと 3個");
    EXPECT_EQ(QV::formatCddd("%d/%d/%d", 1, 22, 333), "1/22/333");
    // Long enough to overrun a small fixed buffer; all 500 characters plus the two brackets must
    // come back.
    std::string longText(500, 'x');
    EXPECT_EQ(QV::formatCs("[%s]", longText), "[" + longText + "]");
}

TEST_F(QVTest, ColoursAndSenders) {
    EXPECT_EQ(QV::getRareColor(0), eng::Color3B(200, 200, 200));
    // Values below the first rarity share the colour of 0.
    EXPECT_EQ(QV::getRareColor(-1), eng::Color3B(200, 200, 200));
    EXPECT_EQ(QV::getRareColor(1), eng::Color3B(162, 178, 231));
    EXPECT_EQ(QV::getRareColor(8), eng::Color3B(218, 61, 149));
    EXPECT_EQ(QV::getRareColor(12), eng::Color3B(117, 3, 205));
    EXPECT_EQ(QV::getEquipLvColor(9), eng::Color3B(130, 195, 0));
    // 9 and 10 fall on different sides of a step, as do 19 and 20. Since 10 and 19 differ too,
    // another step lies between them.
    EXPECT_EQ(QV::getEquipLvColor(10), eng::Color3B(245, 150, 45));
    EXPECT_EQ(QV::getEquipLvColor(19), eng::Color3B(240, 100, 25));
    EXPECT_EQ(QV::getEquipLvColor(20), eng::Color3B(245, 45, 20));
    EXPECT_EQ(QV::getMobTypeColor(6), eng::Color3B(140, 140, 140));
    EXPECT_EQ(QV::getQVname(1), "-=* Q::V *=-");
    EXPECT_EQ(QV::getQVname(9), "ミッション報酬");
    EXPECT_EQ(QV::getQVname(0), "");
    // Just past the last named sender the answer is an empty text, as it is for 0.
    EXPECT_EQ(QV::getQVname(10), "");
}

TEST_F(QVTest, TallPositions) {
    // The position helpers read this flag when called, so it must be set before each group of
    // calls.
    QVDM::sharedDM()->isTall = true;
    eng::Vec2 centre = QV::cp(0, 0);
    EXPECT_EQ(centre, eng::Vec2(320, 568));
    // The top variant lies 88 above the centre (568 + 88 = 656) and the bottom one 88 below it
    // (568 - 88 = 480).
    EXPECT_EQ(QV::cpT(0, 0), eng::Vec2(320, 656));
    EXPECT_EQ(QV::cpTR(0, 0), centre);
    EXPECT_EQ(QV::cpB(10, 0), eng::Vec2(330, 480));
    // Measured down from the top edge: 1136 - 20 = 1116.
    EXPECT_EQ(QV::pFromTL(10, 20), eng::Vec2(10, 1116));
    QVDM::sharedDM()->isTall = false;
    // The centre was taken while the screen was tall, so this expects (320, 568), which is 88
    // above the (320, 480) of the next line.
    EXPECT_EQ(QV::cpT(0, 0), centre);
    EXPECT_EQ(QV::cpTR(0, 0), eng::Vec2(320, 480));
}

// --- day check ---

TEST_F(QVTest, CheckDateStoresTheFirstDayAndReportsAChangeOnce) {
    h.clock().set(1767225600.0); // 2026-01-01 09:00 local
    // With no earlier day to compare, the first call stores today and reports no change.
    EXPECT_TRUE(QV::checkDate());
    EXPECT_TRUE(QV::checkDate());
    // 09:00 plus 15 hours is exactly 00:00 of 2 January, so the new day begins at midnight itself.
    h.clock().advance(15 * 3600); // past local midnight
    // The call that reports the change also stores the new day, which is why the next one returns
    // true.
    EXPECT_FALSE(QV::checkDate());
    EXPECT_TRUE(QV::checkDate());
    EXPECT_EQ(QVDM::sharedDM()->lastDay, 2);
}

// --- overlays ---

class QVOverlayTest : public QVTest {
  protected:
    // Registers the two spinner sheets, each nine times as wide as it is high (2304 / 256 and 2070
    // / 230), and runs a scene holding the layer so that advancing the harness drives the fades.
    QVOverlayTest() {
        eng::AssetCatalog::getInstance().addPicture("sys/000.png", 2304, 256);
        eng::AssetCatalog::getInstance().addPicture("sys/000m.png", 2070, 230);
        scene_ = eng::Scene::create();
        layer_ = eng::Layer::create();
        scene_->addChild(layer_.get());
        h.run(scene_.get());
    }
    // Both overlays carry the same tag, so a lookup by tag could not tell one from two; each match
    // adds 1.
    int childrenTagged(int tag) const {
        int n = 0;
        for (eng::Node* c : layer_->getChildren()) n += c->getTag() == tag;
        return n;
    }
    eng::Ptr<eng::Scene> scene_;
    eng::Ptr<eng::Layer> layer_;
};

TEST_F(QVOverlayTest, SpinnersFadeInAndFinishRemovesEveryOverlay) {
    QV::startLoading(layer_.get());
    QV::startLoadingMini(layer_.get());
    ASSERT_EQ(childrenTagged(QV::kLoadingTag), 2);
    eng::Node* large = layer_->getChildren()[0];
    EXPECT_EQ(large->getZOrder(), QV::kLoadingDepth);
    eng::Node* spinner = large->getChildByTag(1);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getOpacity(), 0);
    EXPECT_EQ(spinner->getPosition(), QV::cp(0, 10));
    h.advance(0.2f);
    EXPECT_EQ(spinner->getOpacity(), 255);
    // The small spinner fades in to 230, not to full opacity.
    EXPECT_EQ(layer_->getChildren()[1]->getChildByTag(1)->getOpacity(), 230);

    // Finishing changes the tags at once but leaves the nodes in place to fade, so an overlay on
    // its way out no longer counts as a loading one.
    QV::finishLoading(layer_.get());
    EXPECT_EQ(childrenTagged(QV::kLoadingTag), 0);
    EXPECT_EQ(childrenTagged(QV::kLoadingLeavingTag), 2);
    h.advance(0.1f);
    EXPECT_GT(spinner->getOpacity(), 0);
    EXPECT_LT(spinner->getOpacity(), 255);
    // A quarter of a second after finishing, both nodes have left the layer; the raw pointers
    // taken above must not be used from here on.
    h.advance(0.15f);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(QVOverlayTest, FinishWithoutOverlayAndMissingSheetDoNothing) {
    QV::finishLoading(layer_.get());
    QV::finishLoading(nullptr);
    // Drops the sheets that the fixture registered, so the start below finds no picture and must
    // add no node.
    eng::AssetCatalog::resetInstance();
    QV::startLoading(layer_.get());
    h.stepFrames(2);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(QVOverlayTest, SpritesFallBackToPictureZero) {
    eng::AssetCatalog::getInstance().addPicture("mob/0.png", 10, 10);
    eng::AssetCatalog::getInstance().addPicture("mob/7.png", 10, 10);
    eng::AssetCatalog::getInstance().addPicture("itm/0.png", 10, 10);
    EXPECT_EQ(QV::spriteMob(7)->shownPicture(), "mob/7.png");
    EXPECT_EQ(QV::spriteMob(8)->shownPicture(), "mob/0.png");
    EXPECT_EQ(QV::spriteMobI(8), nullptr); // no fallback picture either
    // Item pictures have their own picture 0 and do not borrow the one from mob/.
    EXPECT_EQ(QV::spriteItem(2, 802)->shownPicture(), "itm/0.png");
    EXPECT_EQ(QV::spriteMyMobI(), nullptr); // no current beast
}

} // namespace

// Typed texts are counted in code points at their lead bytes; a broken sequence never reads past
// the end, and only a leading byte-order mark of a text of three or more bytes is skipped.
TEST(QVCountChars, CountsCodePointsAndStaysInsideTheText) {
    // The leading one-bits of a byte give the length of its sequence: E5 is 1110 0101, so it takes
    // three bytes, and six such bytes make two characters. A length beyond the end is cut there
    // and still counts as one. The mark and "ab" are separate literals because a hex escape would
    // otherwise take in the letters a and b as further digits.
    const struct {
        std::string text;
        size_t chars;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xE5\xB9\xBB\xE7\x8D\xA3", 2}, // two 3-byte characters
        {"\xEF\xBB\xBF"
         "ab",
         2},                         // byte-order mark not counted
        {"\xEF\xBB\xBF", 0},         // a bare mark of three bytes
        {"\xEF\xBB", 1},             // two bytes are no mark: one cut sequence
        {"a\xEF\xBB\xBF", 2},        // a mark later in the text is a character
        {"\x80\x80z", 3},            // stray continuation bytes count one each
        {"a\xE5\xB9", 2},            // a truncated sequence ends the text
        {"\xF0\x9F", 1},             // 4-byte lead with 1 byte left
        {"\xF8\x88\x80\x80\x80", 1}, // a 5-one-bit lead takes 5 bytes
        {"\xFF", 1},                 // 8 leading one-bits at the very end
        {"\xFE\x80", 1},             // 7 ones, only 2 bytes there
        {std::string(200, 'x'), 200},
    };
    // Some texts are not valid UTF-8, so a failure prints them through gtest's escaping printer.
    for (const auto& c : cases) EXPECT_EQ(QV::countChars(c.text), c.chars) << testing::PrintToString(c.text);
}
