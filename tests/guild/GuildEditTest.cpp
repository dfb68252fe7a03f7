// The guild's profile and public tags: the tag text sent for a tap (a chosen tag removed, a new
// one in the first free slot, no fourth tag), the marks after the reply, the profile's
// escaping and its empty-text refusal.
#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "guild/GuildEditPRF.h"
#include "guild/GuildEditTAG.h"
#include "support/MomentTestKit.h"

namespace {

using namespace guildtest;

// Rows and keys differ: row 0 is tag 2 and row 1 is tag 5. What is sent and stored is the key,
// never the row.
const std::string kTags =
    "<dict><key>key</key><string>2</string><key>value</key><string>まったり</string></dict>"
    "<dict><key>key</key><string>5</string><key>value</key><string>毎日</string></dict>";
// Adds tag 3 as row 2, so that a second free tag is left to tap after tag 5 has been set.
const std::string kThreeTags =
    kTags + "<dict><key>key</key><string>3</string><key>value</key><string>初心者</string></dict>";

class GuildEditTest : public ::testing::Test, protected GuildFixture {};

// One digit per slot, 0 for a free one. Adding fills the first 0: {5,3,0} with 7 gives "537", and
// {0,4,0} with 1 gives "140", not "041". Removing drops the digit without putting a 0 in its
// place, so {5,3,7} with 3 gives "57" and {5,0,0} with 5 gives "00". With three other tags chosen
// there is no text, which is different from an empty one.
TEST(GuildEditTAGText, TheSlotsInOrderWithTheTappedTagRemovedOrAdded) {
    const struct {
        std::array<int, 3> slots;
        int key;
        std::optional<std::string> sent;
    } cases[] = {
        {{0, 0, 0}, 5, "500"},        {{5, 0, 0}, 5, "00"},  {{5, 3, 0}, 7, "537"}, {{5, 3, 7}, 3, "57"},
        {{5, 3, 7}, 2, std::nullopt}, {{0, 4, 0}, 1, "140"}, {{5, 3, 7}, 7, "53"},
    };
    for (const auto& c : cases) EXPECT_EQ(GuildEditTAG::tagText(c.slots, c.key), c.sent) << c.key;
}

TEST_F(GuildEditTest, ATagTapSendsTheTextAndTheReplyMovesTheMarks) {
    // The table must be written before the popup opens, since its rows are built from it.
    writeTags(kTags);
    openGuild(8, "\"t\":[2,0,0]");
    guild->showEditTag();
    h.advance(0.6f);
    auto* popup = onHub<GuildEditTAG>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->tagList.size(), 2u);
    EXPECT_EQ(popup->tagList[1].key, 5);
    auto* table = dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->cellAtIndex(0)->getChildByTag(4)); // the chosen tag's mark
    EXPECT_FALSE(table->cellAtIndex(1)->getChildByTag(4));
    tapRow(table, 1);
    // Slots {2,0,0} and tapped key 5: the 5 takes the first free slot, giving "250".
    EXPECT_NE(form("/guild/chtag").find("&token=tok&t=250"), std::string::npos);
    // The reply's tags, {5,0,0}, deliberately differ from the "250" sent. Row 0 loses its mark and
    // row 1 gains one only if the marks follow the reply and not the tap.
    ASSERT_TRUE(
        answer("/guild/chtag", okBody("\"ret\":\"CHTAG_OK\",\"gld\":" + guildObject(8, "\"t\":[5,0,0]"))));
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(table->cellAtIndex(0)->getChildByTag(4));
    EXPECT_TRUE(table->cellAtIndex(1)->getChildByTag(4));
    EXPECT_EQ(guild->guild->t[0], 5);
}

// Closing the chooser while a tag is out: the server set the tag, so the guild keeps it and the
// next tap builds on it; the closed chooser shows nothing.
TEST_F(GuildEditTest, ATagSetWhileTheChooserClosedIsKeptForTheNextTap) {
    // Looks the popup up on every call, because it is closed and opened again between the steps; a
    // pointer kept from the first popup would dangle. Null while no chooser is open.
    auto table = [&] {
        auto* popup = onHub<GuildEditTAG>();
        return popup ? dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag)) : nullptr;
    };
    momenttest::expectAppliedAfterClose(
        h, {.name = "tags",
            .path = "/guild/chtag",
            .body = okBody("\"ret\":\"CHTAG_OK\",\"gld\":" + guildObject(8, "\"t\":[5,0,0]")),
            .send =
                [&] {
                    writeTags(kThreeTags);
                    openGuild(8, "\"t\":[0,0,0]");
                    guild->showEditTag();
                    h.advance(0.6f);
                    // Row 1 is tag 5, and with all slots free it goes first: "500".
                    tapRow(table(), 1);
                    EXPECT_NE(form("/guild/chtag").find("&t=500"), std::string::npos);
                },
            .close =
                [&] {
                    EXPECT_TRUE(h.tapPicture("sys.044.png"));
                    h.advance(0.5f);
                    EXPECT_FALSE(onHub<GuildEditTAG>());
                },
            .applied =
                [&] {
                    // The late reply must change the guild's record without drawing on the screen
                    // the chooser has left.
                    EXPECT_FALSE(h.findPicture("gld.013.png"));
                    guild->showEditTag();
                    h.advance(0.6f);
                    ASSERT_TRUE(table());
                    EXPECT_TRUE(table()->cellAtIndex(1)->getChildByTag(4)); // tag 5 marked
                    tapRow(table(), 2);
                    // Row 2 is tag 3, added to the kept {5,0,0}: "530". Had the late reply been
                    // dropped, the slots would still be empty and the text would be "300".
                    EXPECT_NE(form("/guild/chtag").find("&t=530"), std::string::npos);
                }});
}

TEST_F(GuildEditTest, AFourthTagDoesNothingAndAMissingTableLeavesThePopupEmpty) {
    writeTags(kTags);
    // All three slots are taken and tag 2, the first row, is not among them. A tap on a chosen tag
    // would remove it instead and send a request.
    openGuild(8, "\"t\":[1,3,4]");
    guild->showEditTag();
    h.advance(0.6f);
    auto* popup = onHub<GuildEditTAG>();
    auto* table = dynamic_cast<eng::TableView*>(popup->getChildByTag(PopupView::kContentTag));
    ASSERT_TRUE(table);
    // Opening the popup may have played sounds; clearing them makes the check below speak of the
    // tap alone.
    h.audio().clear();
    tapRow(table, 0);
    EXPECT_FALSE(pending("/guild/chtag"));
    EXPECT_TRUE(effects().empty());

    // Without search paths the tag table cannot be found. The open popup already has its rows, so
    // it is closed first and a new one has to read the table.
    eng::FileUtils::getInstance().setSearchPaths({});
    popup->onClose();
    guild->showEditTag();
    h.advance(0.6f);
    EXPECT_FALSE(onHub<GuildEditTAG>()->getChildByTag(PopupView::kContentTag));
}

TEST_F(GuildEditTest, TheProfileGoesOutEscapedAndAnEmptyOneIsRefused) {
    openGuild(8);
    GuildEditPRF* editor = show(GuildEditPRF::create());
    h.advance(0.3f);
    ASSERT_TRUE(editor->profileBox);
    EXPECT_EQ(editor->profileBox->getText(), "よろしく");
    editor->profileBox->setText("");
    editor->goProfile();
    EXPECT_EQ(lastMessage(), GuildEditPRF::kMsgEmpty);
    EXPECT_FALSE(pending("/guild/chprf"));
    editor->profileBox->setText("100% & +α");
    editor->goProfile();
    // "%", "&" and "+" must be escaped: a bare "&" would end the field "p", and a bare "+" is read
    // as a space in a form. The space and the kanji-free "α" are passed on unchanged.
    EXPECT_NE(form("/guild/chprf").find("&token=tok&p=100%25 %26 %2bα"), std::string::npos);
    // The reply carries the plain text, so neither the record nor the box may show the escaped
    // form.
    ASSERT_TRUE(answer("/guild/chprf",
                       okBody("\"ret\":\"CHPRF_OK\",\"gld\":" + guildObject(8, "\"p\":\"100% & +α\""))));
    EXPECT_EQ(lastMessage(), GuildEditPRF::kMsgDone);
    EXPECT_EQ(guild->guild->p, "100% & +α");
    EXPECT_EQ(editor->profileBox->getText(), "100% & +α");
}

} // namespace
