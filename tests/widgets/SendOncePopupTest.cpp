// The popup that asks once: its request leaves as it first enters the stage, through the standard
// frame, its reply fills it, and entering again (a popup over it closing) asks nothing more.
#include "widgets/SendOncePopup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVReply.h"
#include "eng/FakeHttpClient.h"
#include "eng/testing/Harness.h"
#include "support/FakeHub.h"
#include "support/TestArt.h"

namespace {

// A small popup to test the base class with: firstRequest supplies the one request, or none, and
// compFirst turns its reply into a label. The hub is only pointed to, so it has to outlive the
// popup.
class HistoryPopup : public SendOncePopup {
  public:
    static eng::Ptr<HistoryPopup> create(eng::Node* hub) {
        eng::Ptr<HistoryPopup> popup(new HistoryPopup());
        if (!popup->init()) return nullptr;
        // Set before the popup is handed out, as firstRequest reads it when the popup enters the
        // stage.
        popup->hub_ = hub;
        return popup;
    }
    bool withoutHub = false;

  private:
    std::optional<QVRequest> firstRequest() override {
        if (withoutHub) return std::nullopt;
        return QVRequest("%s/test/log", "d=ios").overlayOn(hub_);
    }
    bool compFirst(QVReply& reply) override {
        // False tells the base that this reply was not taken.
        if (!reply.is("LOG_OK")) return false;
        // A reply without "n" shows "none".
        if (auto line = QV::MakeLabel(reply["lst"].getString("n", "none"), 30, {0, 0}, {80, 80, 80}))
            addChild(line, kContentDepth, kContentTag);
        return true;
    }
    eng::Node* hub_ = nullptr;
};

class SendOncePopupTest : public ::testing::Test {
  protected:
    SendOncePopupTest() {
        // Reset before and after each test, so that no data passes from one to the next.
        QVDM::resetInstance();
        testsupport::addPicture("sys/000.png", 256, 256);
        h.run(FakeHub::scene(&hub).get());
    }
    ~SendOncePopupTest() override { QVDM::resetInstance(); }

    size_t asked() {
        size_t n = 0;
        // Only the log address is counted, so other requests of the stage do not disturb the
        // number.
        for (const auto& r : h.http().requests())
            if (r.url.ends_with("/test/log")) ++n;
        return n;
    }

    eng::test::Harness h;
    FakeHub* hub = nullptr;
};

TEST_F(SendOncePopupTest, AsksOnceAsItFirstEntersAndShowsTheReply) {
    eng::Ptr<HistoryPopup> popup = HistoryPopup::create(hub);
    ASSERT_TRUE(popup);
    hub->addChild(popup, 100);
    h.stepFrames(1);
    ASSERT_EQ(asked(), 1u);
    EXPECT_NE(h.http().lastRequest().body.find("d=ios"), std::string::npos);
    EXPECT_TRUE(hub->busy) << "the standard frame holds the hub while the request is out";

    // "ret" is what compFirst tests for, and "n" inside "lst" becomes the label's text.
    h.http().answer(h.http().lastRequest().id, R"({"sys":{"m":0},"ret":"LOG_OK","lst":{"n":"Zpt 500"}})");
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("Zpt 500"));
    EXPECT_FALSE(hub->busy);

    // Off the stage and back, as under a popup that closes.
    popup->removeFromParent(false);
    // The test's own pointer keeps the popup alive between the two entries, and half a second
    // gives a second request time to show up.
    hub->addChild(popup, 100);
    h.advance(0.5f);
    EXPECT_EQ(asked(), 1u);
}

TEST_F(SendOncePopupTest, NoRequestLeavesWithoutItsHub) {
    eng::Ptr<HistoryPopup> popup = HistoryPopup::create(hub);
    // Set before addChild, since entering the stage is what asks for the request.
    popup->withoutHub = true;
    hub->addChild(popup, 100);
    h.advance(0.5f);
    EXPECT_EQ(asked(), 0u);
    EXPECT_FALSE(hub->busy);
}

} // namespace
