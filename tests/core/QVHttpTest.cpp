#include "core/QVHttp.h"

#include <gtest/gtest.h>

#include "support/FakeHub.h"
#include "support/ScreenTestKit.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/testing/Harness.h"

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
        QVDM::resetInstance();
        screentest::setTitle(&titleScene);
        eng::AssetCatalog::getInstance().addPicture("sys/000.png", 2304, 256);
        h.run(FakeHub::scene(&hub_).get());
    }
    ~QVHttpTest() override {
        screentest::setTitle(nullptr);
        QVDM::resetInstance();
    }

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
    bool onTitle() const { return eng::director().getRunningScene()->getTag() == kTitleTag ||
                                  eng::director().isInTransition(); }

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
    {"unknown code", R"({"sys":{"m":0},"token":"new","ret":"GO_NG"})", 1, QVHttp::kMsgMismatch, false, "new", "GO_NG"},
    {"missing ret", R"({"sys":{"m":0},"token":"new"})", 1, QVHttp::kMsgMismatch, false, "new", "ERR"},
    {"ret not a text", R"({"sys":{"m":0},"token":"new","ret":7})", 1, QVHttp::kMsgMismatch, false, "new", "ERR"},
};

TEST_F(QVHttpTest, StandardReplyFrame) {
    for (const FrameCase& c : kFrameCases) {
        QVDM::resetInstance();
        QVDM::sharedDM()->token = "old";
        handled_ = 0;
        h.run(FakeHub::scene(&hub_).get());
        ASSERT_TRUE(send()) << c.name;
        if (c.body) h.http().answer(h.http().lastRequest().id, c.body);
        else h.http().answerNoBody(h.http().lastRequest().id);
        h.stepFrames(1);
        EXPECT_EQ(handled_, c.handled) << c.name;
        if (c.handled) {
            EXPECT_EQ(ret_, c.ret) << c.name;
        }
        if (*c.dialog) EXPECT_TRUE(h.hasText(c.dialog)) << c.name;
        else EXPECT_TRUE(h.visibleTexts().empty()) << c.name;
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
        h.run(FakeHub::scene(&hub_).get());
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

// The screen may leave the stage while its request is out: the reply still reaches the handler,
// and the layer it names is still alive.
TEST_F(QVHttpTest, TargetKeptAliveUntilTheHandlerRuns) {
    eng::Ptr<eng::Layer> screen = eng::Layer::create();
    hub_->addChild(screen.get());
    eng::WeakPtr<eng::Layer> watch(screen.get());
    bool ran = false;
    QVHttp::request(screen.get(), QVRequest("%s/x").withoutHubBusy(), [&](QVReply& r) {
        ran = true;
        EXPECT_EQ(r.layer(), watch.get());
        return true;
    });
    screen->removeFromParent();
    screen.reset();
    ASSERT_TRUE(watch.get());
    answer(R"({"sys":{"m":0},"ret":"OK"})");
    EXPECT_TRUE(ran);
    h.stepFrames(1);
    EXPECT_FALSE(watch.get());
}

} // namespace
