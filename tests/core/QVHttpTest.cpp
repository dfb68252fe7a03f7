#include "core/QVHttp.h"

#include <gtest/gtest.h>

#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVRequestClaim.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/testing/Harness.h"
#include "support/FakeHub.h"
#include "support/ScreenTestKit.h"
#include "support/TestArt.h"

namespace {

constexpr int kTitleTag = 4242;

eng::Ptr<eng::Scene> titleScene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->setTag(kTitleTag);
    return scene;
}

class QVHttpTest : public ::testing::Test {
  protected:
    QVHttpTest() {
        screentest::setTitle(&titleScene);
        eng::AssetCatalog::getInstance().addPicture("sys/000.png", 2304, 256);
        testsupport::addFrame("sys.010.png", 200, 80); // the dialogs' OK
        testsupport::addFrame("sys.010_o.png", 200, 80);
        h.run(FakeHub::scene(&hub_));
    }
    ~QVHttpTest() override { screentest::setTitle(nullptr); }

    // Sends a request whose handler records the reply and answers `known` for the code "GO_OK".
    bool send(QVRequest request = QVRequest("%s/dung/go", "d=5")) {
        return QVHttp::request(hub_, std::move(request), [this](QVReply& r) {
            ++handled_;
            system_ = r.system();
            ret_ = r.ret();
            hasBody_ = r.hasBody();
            return r.is("GO_OK");
        });
    }
    void answer(const std::string& body) {
        h.http().answer(h.http().lastRequest().id, body);
        h.stepFrames(1);
    }
    bool onTitle() const {
        return eng::director().getRunningScene()->getTag() == kTitleTag || eng::director().isInTransition();
    }

    eng::test::Harness h;
    FakeHub* hub_ = nullptr;
    int handled_ = 0, system_ = -1;
    std::string ret_;
    bool hasBody_ = false;
};

std::string expectedSignature(const std::string& token) {
    return QV::MD5(std::string(BuildConfig::kApiKey) + token + std::string(BuildConfig::kSignSalt));
}

TEST_F(QVHttpTest, SigningInputBeforeAndAfterLogin) {
    EXPECT_EQ(QVHttp::signature(), expectedSignature(""));
    EXPECT_EQ(QVHttp::body(""), "key=" + expectedSignature("") + "&");
    QVDM::sharedDM()->token = "tok-1";
    EXPECT_EQ(QVHttp::signature(), expectedSignature("tok-1"));
    EXPECT_EQ(QVHttp::body("a=1&b=2"), "key=" + expectedSignature("tok-1") + "&a=1&b=2");
    EXPECT_EQ(QVHttp::signature().size(), 32u);
}

TEST_F(QVHttpTest, StandardRequestPutsTokenFirstAndHoldsTheHubBusy) {
    QVDM::sharedDM()->token = "T";
    ASSERT_TRUE(send());
    const eng::FakeHttpClient::Request& r = h.http().lastRequest();
    EXPECT_EQ(r.url, QV::getBaseURL() + "/dung/go");
    EXPECT_EQ(r.body, "key=" + expectedSignature("T") + "&token=T&d=5");
    EXPECT_EQ(r.connectTimeoutSeconds, 10);
    EXPECT_TRUE(hub_->busy);
    EXPECT_NE(hub_->getChildByTag(QV::kLoadingTag), nullptr);

    EXPECT_FALSE(send()); // a double tap sends nothing
    EXPECT_EQ(h.http().requests().size(), 1u);

    answer(R"({"sys":{"m":0},"ret":"GO_OK"})");
    EXPECT_FALSE(hub_->busy);
    EXPECT_EQ(hub_->getChildByTag(QV::kLoadingTag), nullptr);
    EXPECT_EQ(handled_, 1);
}

TEST_F(QVHttpTest, AuthRequestWithoutTokenAndEmptyForm) {
    ASSERT_TRUE(send(QVRequest("%s/auth/check").withoutToken().withoutHubBusy()));
    EXPECT_EQ(h.http().lastRequest().body, "key=" + expectedSignature("") + "&");
    EXPECT_FALSE(hub_->busy);
}

struct FrameCase {
    const char* name;
    const char* body; // nullptr: no body at all
    int handled;
    const char* dialog; // "" for none
    bool title;
    const char* tokenAfter;
    const char* ret; // as the handler reads it
};

const FrameCase kFrameCases[] = {
    {"no body", nullptr, 0, QVHttp::kMsgConnection, false, "old", "ERR"},
    {"empty body", "", 0, QVHttp::kMsgConnection, false, "old", "ERR"},
    {"not json", "<html>", 0, QVHttp::kMsgSystem, false, "old", "ERR"},
    {"no system block", R"({"token":"new","ret":"GO_OK"})", 0, "", true, "old", "ERR"},
    {"maintenance", R"({"sys":{"m":1},"token":"new","ret":"GO_OK"})", 0, "", true, "old", "ERR"},
    {"known code", R"({"sys":{"m":0},"token":"new","ret":"GO_OK"})", 1, "", false, "new", "GO_OK"},
    {"token kept", R"({"sys":{"m":0},"ret":"GO_OK"})", 1, "", false, "old", "GO_OK"},
    {"empty token stored", R"({"sys":{"m":0},"token":"","ret":"GO_OK"})", 1, "", false, "", "GO_OK"},
    {"unknown code", R"({"sys":{"m":0},"token":"new","ret":"GO_NG"})", 1, QVHttp::kMsgMismatch, false, "new",
     "GO_NG"},
    {"missing ret", R"({"sys":{"m":0},"token":"new"})", 1, QVHttp::kMsgMismatch, false, "new", "ERR"},
    {"ret not a text", R"({"sys":{"m":0},"token":"new","ret":7})", 1, QVHttp::kMsgMismatch, false, "new",
     "ERR"},
};

TEST_F(QVHttpTest, StandardReplyFrame) {
    for (const FrameCase& c : kFrameCases) {
        QVDM::resetInstance();
        QVDM::sharedDM()->token = "old";
        handled_ = 0;
        h.run(FakeHub::scene(&hub_));
        ASSERT_TRUE(send()) << c.name;
        if (c.body)
            h.http().answer(h.http().lastRequest().id, c.body);
        else
            h.http().answerNoBody(h.http().lastRequest().id);
        h.stepFrames(1);
        EXPECT_EQ(handled_, c.handled) << c.name;
        if (c.handled) {
            EXPECT_EQ(ret_, c.ret) << c.name;
        }
        if (*c.dialog)
            EXPECT_TRUE(h.hasText(c.dialog)) << c.name;
        else
            EXPECT_TRUE(h.visibleTexts().empty()) << c.name;
        EXPECT_EQ(onTitle(), c.title) << c.name;
        EXPECT_EQ(QVDM::sharedDM()->token, c.tokenAfter) << c.name;
        EXPECT_FALSE(hub_->busy) << c.name;
    }
}

TEST_F(QVHttpTest, DeparturesFromTheSystemCheck) {
    struct {
        QVRequest::SystemCheck check;
        const char* sys;
        bool reachesHandler;
        int system;
    } cases[] = {
        {QVRequest::SystemCheck::OwnResults, R"({"m":1})", true, QV::kSysMaintenance},
        {QVRequest::SystemCheck::OwnResults, R"({"m":0,"va":46})", true, QV::kSysNewApp},
        {QVRequest::SystemCheck::OwnResults, R"(null)", false, 0},
        {QVRequest::SystemCheck::GoOnAtPackage, R"({"m":0,"vr":1})", true, QV::kSysNewPackage},
        {QVRequest::SystemCheck::GoOnAtPackage, R"({"m":1})", false, 0},
        {QVRequest::SystemCheck::HandOn, R"(null)", true, QV::kSysNone},
        {QVRequest::SystemCheck::Skip, R"({"m":1})", true, QV::kSysOk},
    };
    for (auto& c : cases) {
        QVDM::resetInstance();
        handled_ = 0;
        h.run(FakeHub::scene(&hub_));
        ASSERT_TRUE(send(QVRequest("%s/x").system(c.check)));
        answer(std::string(R"({"token":"t2","ret":"GO_OK","sys":)") + c.sys + "}");
        EXPECT_EQ(handled_, c.reachesHandler ? 1 : 0) << c.sys;
        if (c.reachesHandler) {
            EXPECT_EQ(system_, c.system) << c.sys;
            EXPECT_EQ(QVDM::sharedDM()->token, "t2");
        }
        EXPECT_EQ(onTitle(), !c.reachesHandler) << c.sys;
    }
}

TEST_F(QVHttpTest, OwnFailuresReachTheHandlerWithoutADialog) {
    ASSERT_TRUE(send(QVRequest("%s/zpt/android")
                         .withoutToken()
                         .withoutHubBusy()
                         .overlay(QVRequest::Overlay::None)
                         .system(QVRequest::SystemCheck::Skip)
                         .ownFailures()));
    h.http().answerNoBody(h.http().lastRequest().id);
    h.stepFrames(1);
    EXPECT_EQ(handled_, 1);
    EXPECT_FALSE(hasBody_);
    EXPECT_TRUE(h.visibleTexts().empty()); // the handler returned false for "ERR": the frame stays silent
}

// A screen may leave the stage while its request is out. Its reply then runs no handler and
// shows no dialog; the session token is still kept. A request that runs anyway keeps its screen
// alive until the handler has run.
TEST_F(QVHttpTest, ReplyAfterTheScreenHasLeft) {
    struct {
        const char* name;
        bool freed; // the screen is released once off the stage
        bool runAnyway;
        bool onStage; // the screen was on the stage when it sent
        bool runs;
    } cases[] = {
        {"left and freed", true, false, true, false},
        {"left, still held", false, false, true, false},
        {"left, runs anyway", true, true, true, true},
        {"sent before entering, still alive", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM::sharedDM()->token = "old";
        eng::Ptr<eng::Layer> screen = eng::Layer::create();
        if (c.onStage) hub_->addChild(screen.get());
        eng::WeakPtr<eng::Layer> watch(screen.get());
        bool ran = false;
        QVRequest request("%s/x");
        if (c.runAnyway) request.runAnyway();
        ASSERT_TRUE(QVHttp::request(screen.get(), std::move(request), [&ran, watch](QVReply& r) {
            ran = true;
            EXPECT_EQ(r.layer(), watch.get());
            return false; // the mismatch dialog, if the frame still runs
        }));
        EXPECT_TRUE(hub_->busy);
        if (c.onStage) screen->removeFromParent();
        if (c.freed) screen.reset();
        answer(R"({"sys":{"m":0},"token":"new","ret":"NG"})");
        EXPECT_EQ(ran, c.runs);
        EXPECT_FALSE(hub_->busy);
        EXPECT_EQ(QVDM::sharedDM()->token, "new");
        if (!c.runs) {
            EXPECT_FALSE(h.hasText(QVHttp::kMsgMismatch));
        }
        h.stepFrames(1);
        if (c.freed) {
            EXPECT_FALSE(watch.get());
        }
        hub_->removeAllChildren();
    }
}

// The failure paths of a request: the standard dialog, the dialog leading back to the title or
// closing the screen, nothing, or the handler's own.
TEST_F(QVHttpTest, FailureOptions) {
    using F = QVRequest::Failure;
    struct {
        F failure;
        bool dialog, title, closed, handled;
    } cases[] = {
        {F::Dialog, true, false, false, false},  {F::ToTitle, true, true, false, false},
        {F::Close, true, false, true, false},    {F::Silent, false, false, false, false},
        {F::Handler, false, false, false, true},
    };
    for (const auto& c : cases) {
        for (bool noBody : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.failure)) + (noBody ? " no body" : " not json"));
            h.run(FakeHub::scene(&hub_));
            h.advance(0.5f); // past the return to the title of the case before
            handled_ = 0;
            bool closed = false;
            QVRequest request("%s/x");
            if (noBody)
                request.onNoBody(c.failure);
            else
                request.onUnreadable(c.failure);
            request.closeWith([&closed] { closed = true; });
            ASSERT_TRUE(send(std::move(request)));
            if (noBody)
                h.http().answerNoBody(h.http().lastRequest().id);
            else
                h.http().answer(h.http().lastRequest().id, "<html>");
            h.stepFrames(1);
            const char* message = noBody ? QVHttp::kMsgConnection : QVHttp::kMsgSystem;
            EXPECT_EQ(h.hasText(message), c.dialog);
            EXPECT_EQ(handled_, c.handled ? 1 : 0);
            if (c.dialog) {
                h.advance(0.35f); // the dialog's opening
                ASSERT_TRUE(h.tapPicture("sys.010.png"));
                h.advance(0.2f);
            }
            EXPECT_EQ(closed, c.closed);
            EXPECT_EQ(onTitle(), c.title);
            h.advance(0.5f); // any return to the title ends
        }
    }
}

// A reply whose screen has gone is still a reply of the session: the system check runs as for a
// live screen (its values stored, maintenance and a new package lead to the title), the token is
// kept and the request's data part applies what the server did. Only the handler and its
// dialogs are skipped. A screen that gave its claim back at its close counts as gone, also while
// its closing animation still shows it.
TEST_F(QVHttpTest, ReplyAfterTheScreenHasLeftStillRunsTheSystemCheckAndTheDataPart) {
    struct {
        const char* name;
        const char* sys;
        bool title;
        bool stillShown; // the screen is on the stage but gave its claim back
    } cases[] = {
        {"left, system fine", R"({"m":0,"em":3,"ve":7})", false, false},
        {"left, maintenance", R"({"m":1})", true, false},
        {"left, new package", R"({"m":0,"ve":7,"vr":5})", true, false},
        {"closing, system fine", R"({"m":0,"em":3,"ve":7})", false, true},
        {"closing, maintenance", R"({"m":1})", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVDM::resetInstance();
        QVDM::sharedDM()->token = "old";
        h.run(FakeHub::scene(&hub_));
        h.advance(0.5f);
        eng::Ptr<eng::Layer> screen = eng::Layer::create();
        hub_->addChild(screen.get());
        auto claim = std::make_shared<QVRequestClaim>();
        int handled = 0, applied = 0;
        ASSERT_TRUE(QVHttp::request(screen.get(),
                                    QVRequest("%s/x").claim(claim).applies([&applied](QVReply& r) {
                                        if (r.is("X_OK")) ++applied;
                                    }),
                                    [&handled](QVReply&) {
                                        ++handled;
                                        return false;
                                    }));
        if (c.stillShown)
            claim->release();
        else
            screen->removeFromParent();
        answer(std::string(R"({"token":"new","ret":"X_OK","sys":)") + c.sys + "}");
        EXPECT_EQ(handled, 0);
        EXPECT_EQ(onTitle(), c.title);
        EXPECT_FALSE(h.hasText(QVHttp::kMsgMismatch));
        EXPECT_EQ(QVDM::sharedDM()->sysVe, std::string(c.sys).find("ve") != std::string::npos ? 7 : 0);
        EXPECT_EQ(QVDM::sharedDM()->token, c.title ? "old" : "new");
        EXPECT_EQ(applied, c.title ? 0 : 1);
        if (!c.title) {
            EXPECT_EQ(QVDM::sharedDM()->sysEm, 3);
        }
        h.advance(0.5f);
    }
}

// The same through the plain request: a screen gone before a maintenance or new-package reply
// still leads to the title, and the system values are kept.
TEST_F(QVHttpTest, AScreenGoneBeforeAMaintenanceReplyStillLeadsToTheTitle) {
    for (const char* sys : {R"({"m":1})", R"({"m":0,"ve":7,"vr":5})"}) {
        SCOPED_TRACE(sys);
        QVDM::resetInstance();
        h.run(FakeHub::scene(&hub_));
        h.advance(0.5f);
        eng::Ptr<eng::Layer> screen = eng::Layer::create();
        hub_->addChild(screen.get());
        bool ran = false;
        ASSERT_TRUE(
            QVHttp::request(screen.get(), QVRequest("%s/x"), [&ran](QVReply&) { return ran = true; }));
        screen->removeFromParent();
        screen.reset();
        answer(std::string(R"({"token":"new","ret":"X_OK","sys":)") + sys + "}");
        EXPECT_FALSE(ran);
        EXPECT_TRUE(onTitle());
        EXPECT_FALSE(hub_->busy);
        EXPECT_EQ(QVDM::sharedDM()->sysVe, std::string(sys).find("ve") != std::string::npos ? 7 : 0);
        h.advance(0.5f);
    }
}

// The claim goes back before anything else of the reply runs, on every path, and only once: a
// reply to a screen that gave it back early leaves alone the flag another request holds now.
TEST_F(QVHttpTest, TheClaimIsGivenBackFirstOnEveryPathAndOnlyOnce) {
    struct {
        const char* name;
        const char* body; // nullptr: no body
        QVRequest::Failure failure;
    } paths[] = {
        {"no body", nullptr, QVRequest::Failure::Dialog},
        {"no body to the handler", nullptr, QVRequest::Failure::Handler},
        {"not json", "<html>", QVRequest::Failure::Dialog},
        {"not json, closing", "<html>", QVRequest::Failure::Close},
        {"system check to the title", R"({"sys":{"m":1},"ret":"GO_OK"})", QVRequest::Failure::Dialog},
        {"known code", R"({"sys":{"m":0},"ret":"GO_OK"})", QVRequest::Failure::Dialog},
        {"unknown code", R"({"sys":{"m":0},"ret":"GO_NG"})", QVRequest::Failure::Dialog},
    };
    for (const auto& p : paths) {
        for (bool givenBackEarly : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (givenBackEarly ? ", given back at the close" : ""));
            h.run(FakeHub::scene(&hub_));
            h.advance(0.5f);
            auto claim = std::make_shared<QVRequestClaim>();
            bool busyInHandler = true, busyAtFailed = true;
            QVRequest request("%s/x");
            request.claim(claim).onFailures(p.failure).closeWith([] {}).onFailed(
                [&] { busyAtFailed = hub_->busy; });
            ASSERT_TRUE(QVHttp::request(hub_, std::move(request), [&](QVReply&) {
                busyInHandler = hub_->busy;
                return true;
            }));
            EXPECT_TRUE(hub_->busy);
            EXPECT_NE(hub_->getChildByTag(QV::kLoadingTag), nullptr);
            EXPECT_FALSE(send()) << "a second request while the claim is held";
            if (givenBackEarly) {
                claim->release();
                EXPECT_FALSE(hub_->busy);
                hub_->busy = true; // another request holds the flag now
            }
            if (p.body)
                h.http().answer(h.http().lastRequest().id, p.body);
            else
                h.http().answerNoBody(h.http().lastRequest().id);
            h.stepFrames(1);
            EXPECT_EQ(hub_->busy, givenBackEarly);
            EXPECT_FALSE(claim->held());
            if (!givenBackEarly) {
                EXPECT_FALSE(busyInHandler && busyAtFailed)
                    << "the claim was still held when the screen's code ran";
            }
            hub_->busy = false;
            h.advance(0.5f);
        }
    }
}

} // namespace

namespace {

// A screen's opening request waits out another request's hold on the hub and goes once the flag
// is free; a screen that leaves first takes its request along.
TEST_F(QVHttpTest, ARequestThatWaitsForTheHubGoesOnceItIsFreeOrNotAtAll) {
    for (bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "the screen leaves first" : "the screen stays");
        h.run(FakeHub::scene(&hub_));
        h.advance(0.5f);
        eng::Ptr<eng::Layer> screen = eng::Layer::create();
        hub_->addChild(screen.get());
        hub_->busy = true;
        const size_t before = h.http().requests().size();
        EXPECT_TRUE(
            QVHttp::request(screen.get(), QVRequest("%s/wait").waitForHub(), [](QVReply&) { return true; }));
        h.advance(0.5f);
        EXPECT_EQ(h.http().requests().size(), before) << "sent while the hub was busy";
        if (leaves) screen->removeFromParent();
        hub_->busy = false;
        h.advance(0.5f);
        EXPECT_EQ(h.http().requests().size(), before + (leaves ? 0 : 1));
        EXPECT_EQ(hub_->busy, !leaves);
        for (const auto& r : h.http().pending()) h.http().answerNoBody(r.id);
        h.stepFrames(1);
    }
}

} // namespace
