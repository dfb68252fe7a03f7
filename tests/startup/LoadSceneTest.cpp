/*
 * Runs the loading sequence against fake server replies, from the first caption to the hub, the
 * mini-game or the title. LoadRun sets up the surroundings, starts the scene and offers calls that
 * wait for a request, answer it and read the caption, bar and dialog. The server steps come in a
 * fixed order: version check, resource packages, login, item lists, event packages. A test
 * therefore has to answer the earlier ones to reach a later one. Failures are judged by the dialog
 * shown, by where the player ends up and by the requests that must not follow.
 */
#include "startup/LoadScene.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FakeHttpClient.h"
#include "eng/FileUtils.h"
#include "eng/LayerColor.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/SpriteFrameCache.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "hub/MainScene.h"
#include "minigames/AdventureGame.h"
#include "startup/BonusLayer.h"
#include "support/ReplyTestKit.h"
#include "support/ScreenTestKit.h"
#include "support/TestArt.h"

namespace {

using Request = eng::FakeHttpClient::Request;
// Marks the empty scene used as the title, so that onTitle() can recognise it without the real
// one.
constexpr int kTitleTag = 4242;

eng::Ptr<eng::Scene> titleScene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->setTag(kTitleTag);
    return scene;
}

// A zip without entries: the smallest package that applies.
const std::string kEmptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// A reply as the server writes it; `sys` goes inside the system block, `rest` after "ret".
std::string reply(const std::string& ret, const std::string& rest = "", const std::string& sys = "") {
    // The two fragments differ in their commas: `sys` is pasted right behind "m":0 and must bring
    // its own leading comma, while `rest` gets one added and must not. For example, reply("OK",
    // "", R"(,"va":46)") gives {"sys":{"m":0,"va":46},"token":"T1","ret":"OK"}.
    std::string out = R"({"sys":{"m":0)" + sys + R"(},"token":"T1","ret":")" + ret + "\"";
    if (!rest.empty()) out += "," + rest;
    return out + "}";
}

// A member without braces, so that cases can append more members with a comma. Grade 1 keeps the
// ordinary runs out of the mini-game, which needs a grade above 1.
const std::string kUser = R"("usr":{"x":77,"n":"pl","g":1})";

// One loading sequence from its first frame: a fresh harness, data manager and factories.
class LoadRun {
  public:
    // The harness member already exists when this body runs. The data manager and the scene
    // factories outlive a single run, so they are set here and undone in the destructor; otherwise
    // one test's state would reach the next.
    LoadRun() {
        QVDM::resetInstance();
        screentest::setTitle(&titleScene);
        screentest::setScene(ScreenId::AdventureGame, &AdventureGame::scene);
    }
    ~LoadRun() {
        screentest::setTitle(nullptr);
        screentest::setScene(ScreenId::AdventureGame, nullptr);
        QVDM::resetInstance();
    }

    void start() {
        // The layer is taken as the first child of its scene and cast without a check, so that
        // order matters. Settings and data manager values that the sequence should find have to be
        // in place before this call.
        eng::Ptr<eng::Scene> scene = LoadScene::scene();
        ASSERT_TRUE(scene);
        load = static_cast<LoadScene*>(scene->getChildren()[0]);
        // After the scene's construction, which empties the frame cache: the dialogs' OK button.
        for (const char* name : {"sys.010.png", "sys.010_o.png"}) testsupport::addFrame(name, 100, 60);
        h.run(scene.get());
    }

    // Steps until a request to `suffix` whose body holds `part` is pending.
    std::optional<Request> waitFor(std::string_view suffix, std::string_view part = "") {
        // Keeps a copy of the request, so the result stays usable after the pending list changes.
        // When several match, the last one wins. An empty result means that the harness gave up
        // waiting.
        std::optional<Request> found;
        h.runUntil([&] {
            for (const Request& r : h.http().pending())
                if (r.url.ends_with(suffix) && r.body.find(part) != std::string::npos) found = r;
            return found.has_value();
        });
        return found;
    }
    // Answers the pending request to `suffix` (the version check, not the warm-up, for "/auth/check").
    bool answer(std::string_view suffix, const std::string& body) {
        // Two requests go to "/auth/check": the warm-up, whose body holds just the key, and the
        // version check, which also sends "device=". Without this filter the warm-up could be
        // answered in place of the check.
        std::optional<Request> r = waitFor(suffix, suffix == "/auth/check" ? "device=" : "");
        if (!r) return false;
        h.http().answer(r->id, body);
        h.stepFrames(1);
        return true;
    }
    bool answerNoBody(std::string_view suffix) {
        std::optional<Request> r = waitFor(suffix, suffix == "/auth/check" ? "device=" : "");
        // The comma expression steps one frame only after the answer was accepted, and then yields
        // true. A request that never came gives false without stepping.
        return r && h.http().answerNoBody(r->id) && (h.stepFrames(1), true);
    }
    bool answerGarbage(std::string_view suffix) {
        std::optional<Request> r = waitFor(suffix, suffix == "/auth/check" ? "device=" : "");
        return r && h.http().answerGarbage(r->id) && (h.stepFrames(1), true);
    }
    // A request of another kind to the same address is refused, so a test cannot mistake a post
    // for a package. With `ok` false the transfer itself fails, whatever the bytes are.
    bool download(std::string_view suffix, const std::string& bytes, bool ok = true) {
        std::optional<Request> r = waitFor(suffix);
        if (!r || r->kind != eng::FakeHttpClient::Kind::Download) return false;
        h.http().answerDownload(r->id, bytes, ok);
        h.stepFrames(1);
        return true;
    }
    // Through the version check (no packages), the login and the item lists.
    void passToItems(const std::string& login = reply("OK", kUser)) {
        // Stops with the item request unanswered, which lets a test look at what the login reply
        // left behind before later steps run.
        ASSERT_TRUE(answer("/auth/check", reply("CHECK_OK", R"("url":[],"urlbp":[])")));
        ASSERT_TRUE(answer("/auth/start", login));
    }
    void passAll(const std::string& login = reply("OK", kUser)) {
        passToItems(login);
        ASSERT_TRUE(answer("/item/get", reply("GET_OK")));
    }

    std::string caption() const {
        auto* label = dynamic_cast<eng::LabelTTF*>(load->getChildByTag(LoadScene::kCaptionTag));
        return label ? label->getString() : std::string();
    }
    float percent() const {
        auto* bar = dynamic_cast<eng::ProgressTimer*>(load->getChildByTag(LoadScene::kBarTag));
        // -1 lies outside the bar's range, so a missing bar cannot be taken for an empty one.
        return bar ? bar->getPercentage() : -1;
    }
    AlertView* dialog() const {
        for (eng::Node* child : load->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(child)) return alert;
        return nullptr;
    }
    std::string message() const { return dialog() ? dialog()->message() : std::string(); }
    // Taps the dialog's OK once it opened and steps until the title runs.
    bool okToTitle() {
        h.advance(0.4f);
        return h.tapPicture("sys.010.png") && h.runUntil([] { return onTitle(); });
    }
    static bool onTitle() {
        eng::Director& d = eng::director();
        // During a transition the running scene is not yet settled, so the title counts only once
        // the change is over.
        return !d.isInTransition() && d.getRunningScene() && d.getRunningScene()->getTag() == kTitleTag;
    }
    static bool onHub() { return !eng::director().isInTransition() && MainScene::current() != nullptr; }
    static bool onAdventure() {
        // Does not look at transitions, unlike the checks for the title and the hub, because the
        // mini-game is expected to open without one.
        eng::Scene* s = eng::director().getRunningScene();
        return s && s->getChildrenCount() == 1 &&
               dynamic_cast<AdventureGame*>(s->getChildren()[0]) != nullptr;
    }
    size_t requestsTo(std::string_view suffix) {
        size_t n = 0;
        for (const Request& r : h.http().requests()) n += r.url.ends_with(suffix) ? 1 : 0;
        return n;
    }
    static int storedCode(const char* key) {
        // Read back from the file: the code must have been flushed, not only set.
        return eng::UserDefault(eng::UserDefault::getInstance().path()).getIntegerForKey(key, -1);
    }

    // Declared before `load`, so it is destroyed after it: the scene is released while the harness
    // still exists.
    eng::test::Harness h;
    // An owning pointer, so that the step count and the finishing state can still be read after
    // the scene has been replaced.
    eng::Ptr<LoadScene> load;
};

// The whole road with every reply answered at once: the caption and bar of each step in turn,
// the requests in order with their forms, then the hub through a cross-fade.
TEST(LoadSceneTest, StepsRunInOrderWithTheirCaptionsBarAndForms) {
    LoadRun run;
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // The two codes differ so that a mix-up would show: they must come back as ver=4 and verbp=7
    // in the version check.
    settings.setIntegerForKey(LoadScene::kResourceVersionKey, 4);
    settings.setIntegerForKey(LoadScene::kEventVersionKey, 7);
    settings.setStringForKey("QV_AUTH_CODE", "c0de");
    settings.setStringForKey("QV_AUTH_DTOKEN", "dt:1");
    run.h.http().setAutoResponder(
        [](const std::string& url, const std::string& body) -> std::optional<eng::HttpResponse> {
            auto ok = [](std::string b) { return eng::HttpResponse{true, 200, std::move(b)}; };
            if (url.ends_with("/auth/check") && body.find("device=") != std::string::npos)
                return ok(reply("CHECK_OK", R"("url":[],"urlbp":[])"));
            if (url.ends_with("/auth/start")) return ok(reply("OK", kUser));
            if (url.ends_with("/item/get")) return ok(reply("GET_OK"));
            return std::nullopt; // the warm-up is never answered, and nothing waits for it
        });
    run.start();

    // Begins with the caption shown before any step has run, which is why 14 steps give 15
    // entries. The loop adds an entry when the caption changes, together with the bar's value at
    // that moment.
    std::vector<std::pair<std::string, float>> seen{{run.caption(), run.percent()}};
    ASSERT_TRUE(run.h.runUntil(
        [&] {
            if (run.caption() != seen.back().first) seen.emplace_back(run.caption(), run.percent());
            return run.load->stepCount() == 14;
        },
        2000));
    const std::vector<std::string> captions = {
        "読込み処理を開始しています...",
        "初期化をしています...",
        "セルフチェック中...",
        "リソース取得中...",
        "ユーザデータ取得中...",
        "パラメータ取得中...",
        "chatセットアップ中...",
        "リソース展開中(1/6)...",
        "リソース展開中(2/6)...",
        "リソース展開中(3/6)...",
        "リソース展開中(4/6)...",
        "リソース展開中(5/6)...",
        "リソース展開中(6/6)...",
        "イベント情報取得中...",
        "ゲーム開始中...",
    };
    ASSERT_EQ(seen.size(), captions.size());
    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].first, captions[k]);
        // Each step's bar shows the steps done before it.
        const float steps = k == 0 ? 0 : static_cast<float>(k - 1);
        // The caption at index k belongs to step k, with k - 1 steps done before it, out of 13.
        // The version check (k = 2) shows 1 * 100 / 13, about 7.69, and the last caption (k = 14)
        // shows 100.
        EXPECT_NEAR(seen[k].second, steps * 100 / 13, 0.01) << captions[k];
    }

    const std::vector<Request>& sent = run.h.http().requests();
    // The warm-up, the version check, the login and the item lists. The empty package lists must
    // add no download.
    ASSERT_EQ(sent.size(), 4u);
    // No token is known until the version check is answered, so the first two requests are signed
    // with the key and salt alone. From the login on, the token "T1" of that reply stands between
    // them.
    const std::string unsigned0 =
        QV::MD5(std::string(BuildConfig::kApiKey) + std::string(BuildConfig::kSignSalt));
    const std::string signedT1 =
        QV::MD5(std::string(BuildConfig::kApiKey) + "T1" + std::string(BuildConfig::kSignSalt));
    EXPECT_EQ(sent[0].url, QV::getURL("%s/auth/check"));
    EXPECT_EQ(sent[0].body, "key=" + unsigned0 + "&");
    EXPECT_EQ(sent[1].url, QV::getURL("%s/auth/check"));
    EXPECT_EQ(sent[1].body, "key=" + unsigned0 + "&device=2&ver=4&verbp=7");
    EXPECT_EQ(sent[2].url, QV::getURL("%s/auth/start"));
    // The stored values go into the form as they are: the colon in "dt:1" is not escaped.
    EXPECT_EQ(sent[2].body, "key=" + signedT1 + "&code=c0de&device=2&dtoken=dt:1&all=1");
    EXPECT_EQ(sent[3].url, QV::getURL("%s/item/get"));
    EXPECT_EQ(sent[3].body, "key=" + signedT1 + "&token=T1");

    // Empty package lists still put the writable folder first.
    EXPECT_EQ(eng::FileUtils::getInstance().getSearchPaths().front(), run.h.writablePath());
    EXPECT_EQ(run.dialog(), nullptr);
    // The transition has to be seen first, since the hub check alone would also pass if the hub
    // had come up without a fade.
    ASSERT_TRUE(run.h.runUntil([] { return eng::director().isInTransition(); }));
    ASSERT_TRUE(run.h.runUntil(&LoadRun::onHub));
    EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneHub);
}

// A request step moves on only on its own code; the sequence waits without one.
TEST(LoadSceneTest, RequestStepsWaitForTheirOwnCode) {
    LoadRun run;
    run.start();
    ASSERT_TRUE(run.waitFor("/auth/check", "device="));
    // Three seconds without an answer must change nothing: the step count stays at 2 and no login
    // goes out.
    run.h.advance(3);
    EXPECT_EQ(run.load->stepCount(), 2);
    EXPECT_EQ(run.caption(), "セルフチェック中...");
    EXPECT_EQ(run.requestsTo("/auth/start"), 0u);
}

// One way for a request step to fail. `body` matters for the Body kind alone; the other two kinds
// are produced by the fake client.
struct FailureCase {
    const char* name;
    const char* path; // the step that fails
    enum { Body, NoBody, Garbage } answer;
    std::string body;
    const char* message;
};

TEST(LoadSceneTest, FailedRepliesShowTheirMessageAndReturnToTheTitle) {
    // Three messages for three kinds of failure: a readable reply with the wrong code or none is a
    // mismatch, a reply without a body is a connection failure, and an unreadable one is a system
    // failure. Several bodies would be right for another step, so each step has to insist on its
    // own code.
    const std::vector<FailureCase> cases = {
        {"login code at the check", "/auth/check", FailureCase::Body, reply("OK", kUser),
         QVHttp::kMsgMismatch},
        {"no code at the check", "/auth/check", FailureCase::Body, R"({"sys":{"m":0}})",
         QVHttp::kMsgMismatch},
        {"check code at the login", "/auth/start", FailureCase::Body, reply("CHECK_OK"),
         QVHttp::kMsgMismatch},
        {"refused login", "/auth/start", FailureCase::Body, reply("START_NG"), QVHttp::kMsgMismatch},
        {"login code for the items", "/item/get", FailureCase::Body, reply("OK"), QVHttp::kMsgMismatch},
        {"no body at the check", "/auth/check", FailureCase::NoBody, "", QVHttp::kMsgConnection},
        {"no body at the login", "/auth/start", FailureCase::NoBody, "", QVHttp::kMsgConnection},
        {"garbage for the items", "/item/get", FailureCase::Garbage, "", QVHttp::kMsgSystem},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRun run;
        run.start();
        // Answers the steps before the failing one properly, so that the failure meets the
        // sequence exactly at `path`.
        if (std::string_view(c.path) != "/auth/check") {
            ASSERT_TRUE(run.answer("/auth/check", reply("CHECK_OK", R"("url":[],"urlbp":[])")));
            if (std::string_view(c.path) == "/item/get") {
                ASSERT_TRUE(run.answer("/auth/start", reply("OK", kUser)));
            }
        }
        switch (c.answer) {
        case FailureCase::Body:
            ASSERT_TRUE(run.answer(c.path, c.body));
            break;
        case FailureCase::NoBody:
            ASSERT_TRUE(run.answerNoBody(c.path));
            break;
        case FailureCase::Garbage:
            ASSERT_TRUE(run.answerGarbage(c.path));
            break;
        }
        EXPECT_EQ(run.message(), c.message);
        // Counted while the dialog is up. Any request sent between here and the title would mean
        // that the sequence had carried on behind the dialog.
        const size_t sent = run.h.http().requests().size();
        EXPECT_TRUE(run.okToTitle());
        EXPECT_EQ(run.h.http().requests().size(), sent) << "the sequence went on";
    }
}

// One reply and where it leads: GoesOn means that the next request is sent, Title that the scene
// leaves without a dialog, and Dialog that it leaves after OK, with one Java call that has
// `javaArg` as its sole argument.
struct SystemCase {
    const char* name;
    const char* path; // the request whose reply carries the block
    std::string body;
    const char* message; // nullptr: no dialog
    const char* java;    // the Java call after OK, or nullptr
    std::string javaArg;
    enum { GoesOn, Title, Dialog } outcome;
};

// The system check's departures: only "no block" leaves at once; maintenance anywhere and a newer
// app at the version check stop with their message; the rest go on.
TEST(LoadSceneTest, SystemCheckBranches) {
    const std::string blog(BuildConfig::kBlogUrl);
    // The same "va" of 46 stops the version check but not the login, so the place matters as well
    // as the number. Maintenance stops the item step too. Without a "store" address the newer-app
    // dialog opens the blog address instead.
    const std::vector<SystemCase> cases = {
        {"no block", "/auth/check", R"({"token":"T1","ret":"CHECK_OK"})", nullptr, nullptr, "",
         SystemCase::Title},
        {"maintenance", "/auth/check", R"({"sys":{"m":1},"ret":"CHECK_OK"})", LoadScene::kMsgMaintenance,
         "openWebView", blog, SystemCase::Dialog},
        {"newer app", "/auth/check", reply("CHECK_OK", R"("store":"market://details?id=qv")", R"(,"va":46)"),
         LoadScene::kMsgStore, "openURL", "market://details?id=qv", SystemCase::Dialog},
        {"newer app, no store", "/auth/check", reply("CHECK_OK", "", R"(,"va":46)"), LoadScene::kMsgStore,
         "openURL", blog, SystemCase::Dialog},
        {"newer package", "/auth/check", reply("CHECK_OK", "", R"(,"vr":3)"), nullptr, nullptr, "",
         SystemCase::GoesOn},
        {"newer app at the login", "/auth/start", reply("OK", kUser, R"(,"va":46)"), nullptr, nullptr, "",
         SystemCase::GoesOn},
        {"maintenance at the items", "/item/get", R"({"sys":{"m":1},"ret":"GET_OK"})",
         LoadScene::kMsgMaintenance, "openWebView", blog, SystemCase::Dialog},
        {"no block at the items", "/item/get", R"({"ret":"GET_OK"})", nullptr, nullptr, "",
         SystemCase::Title},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRun run;
        run.start();
        const std::string_view path(c.path);
        if (path != "/auth/check") {
            // This reply has no package lists at all, and the sequence must still go on to the
            // login, just as with empty ones.
            ASSERT_TRUE(run.answer("/auth/check", reply("CHECK_OK")));
            if (path == "/item/get") {
                ASSERT_TRUE(run.answer("/auth/start", reply("OK", kUser)));
            }
        }
        ASSERT_TRUE(run.answer(path, c.body));
        switch (c.outcome) {
        case SystemCase::GoesOn: {
            // The GoesOn cases sit at the version check or the login, so the request that proves
            // progress is the login or the item lists.
            const char* next = path == "/auth/check" ? "/auth/start" : "/item/get";
            EXPECT_TRUE(run.waitFor(next)) << "no request to " << next;
            EXPECT_EQ(run.dialog(), nullptr);
            break;
        }
        case SystemCase::Title:
            EXPECT_EQ(run.dialog(), nullptr);
            EXPECT_TRUE(run.h.runUntil(&LoadRun::onTitle));
            break;
        case SystemCase::Dialog:
            EXPECT_EQ(run.message(), c.message);
            // The page may open only from the dialog's OK. An early call would cover the message
            // before the player has read it.
            EXPECT_EQ(run.h.java().count(c.java), 0u) << "opened before OK";
            ASSERT_TRUE(run.okToTitle());
            ASSERT_NE(run.h.java().last(c.java), nullptr);
            EXPECT_EQ(run.h.java().last(c.java)->args, std::vector<std::string>{c.javaArg});
            break;
        }
        if (path == "/auth/check" && c.outcome != SystemCase::GoesOn) {
            EXPECT_EQ(run.requestsTo("/auth/start"), 0u) << "the sequence went on";
        }
    }
}

// Each package's code is stored and flushed as soon as it is applied, so that a failure later
// leaves the last one applied and the next check asks from there.
TEST(LoadSceneTest, PackageWalkStoresEachCodeAndStopsAtAFailure) {
    LoadRun run;
    run.start();
    // Two resource packages, listed in the order in which they must be applied. The counter in the
    // caption shows how many are done, so it reads 0/2 during the first download and 1/2 during
    // the second.
    ASSERT_TRUE(
        run.answer("/auth/check", reply("CHECK_OK", R"("url":[{"v":5,"p":"http://pkg/a.zip"},)"
                                                    R"({"v":6,"p":"http://pkg/b.zip"}],"urlbp":[])")));
    ASSERT_TRUE(run.waitFor("/a.zip"));
    EXPECT_EQ(run.caption(), "リソース取得中(0/2)...");
    EXPECT_EQ(run.load->packageIndex(), 0);
    const std::vector<Request> pending = run.h.http().pending();
    ASSERT_EQ(pending.back().kind, eng::FakeHttpClient::Kind::Download);
    // The archive is written to a temporary file in the writable folder. The path is checked
    // because the unpacking has to find the file there.
    EXPECT_EQ(pending.back().path, run.h.writablePath() + "qv2-update-temp-package.zip");

    ASSERT_TRUE(run.download("/a.zip", kEmptyZip));
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kResourceVersionKey), 5);
    EXPECT_EQ(run.caption(), "リソース取得中(1/2)...");
    EXPECT_EQ(run.load->packageIndex(), 1);

    // The second transfer fails after code 5 was stored. The file must still hold 5 and not 6, so
    // that a package which was never applied is not skipped by the next check.
    ASSERT_TRUE(run.download("/b.zip", "", false));
    EXPECT_EQ(run.message(), LoadScene::kMsgUpdateFailed);
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kResourceVersionKey), 5);
    EXPECT_TRUE(run.okToTitle());
    EXPECT_EQ(run.requestsTo("/auth/start"), 0u);
}

// Resource packages before the login, event packages as the last step, each under its own code.
TEST(LoadSceneTest, ResourceAndEventPackagesTakeTheirOwnCodes) {
    LoadRun run;
    run.start();
    ASSERT_TRUE(run.answer("/auth/check", reply("CHECK_OK", R"("url":[{"v":9,"p":"http://pkg/r.zip"}],)"
                                                            R"("urlbp":[{"v":3,"p":"http://pkg/e1.zip"},)"
                                                            R"({"v":4,"p":"http://pkg/e2.zip"}])")));
    ASSERT_TRUE(run.download("/r.zip", kEmptyZip));
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kResourceVersionKey), 9);
    // -1 means that the key was never written. Applying resource package 9 must leave the event
    // code alone, although one reply announced both lists.
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kEventVersionKey), -1);
    ASSERT_TRUE(run.answer("/auth/start", reply("OK", kUser)));
    ASSERT_TRUE(run.answer("/item/get", reply("GET_OK")));

    ASSERT_TRUE(run.waitFor("/e1.zip"));
    // The event packages are fetched while the count stands at 13, after the item lists. The
    // caption starts again at 0/2, so the earlier resource package is not counted in.
    EXPECT_EQ(run.load->stepCount(), 13);
    EXPECT_EQ(run.caption(), "リソース取得中(0/2)...");
    ASSERT_TRUE(run.download("/e1.zip", kEmptyZip));
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kEventVersionKey), 3);
    EXPECT_EQ(run.caption(), "リソース取得中(1/2)...");
    ASSERT_TRUE(run.download("/e2.zip", kEmptyZip));
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kEventVersionKey), 4);
    // Read again at the end, because the event walk uses the same captions and download path and
    // must not overwrite the resource code.
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kResourceVersionKey), 9);
    EXPECT_TRUE(run.h.runUntil(&LoadRun::onHub));
}

// An entry without an address (or no object at all) is a package that cannot be applied.
TEST(LoadSceneTest, PackageWithoutAddressFailsWithoutADownload) {
    LoadRun run;
    run.start();
    // The entry is a number where an object is expected, so it has neither a code nor an address.
    ASSERT_TRUE(run.answer("/auth/check", reply("CHECK_OK", R"("url":[7])")));
    ASSERT_TRUE(run.h.runUntil([&] { return run.dialog() != nullptr; }));
    EXPECT_EQ(run.message(), LoadScene::kMsgUpdateFailed);
    EXPECT_EQ(LoadRun::storedCode(LoadScene::kResourceVersionKey), -1);
    // Nothing was downloaded: the entry is refused before any transfer starts, and the code stays
    // unset.
    for (const Request& r : run.h.http().requests()) EXPECT_EQ(r.kind, eng::FakeHttpClient::Kind::Post);
}

// A login reply and what it must leave in the data manager. `check` is a plain function pointer,
// so its lambdas cannot capture and get the manager passed in.
struct LoginCase {
    const char* name;
    std::string rest; // the login reply after "ret"
    void (*check)(QVDM& dm);
};

TEST(LoadSceneTest, LoginReplyDecisions) {
    const std::string pr = R"("pr":{"n":"F"})";
    // The values already held are planted before the run, so these cases can tell a member that
    // was absent from one that was sent. "mp" names the current beast by its "x", not by its place
    // in the array.
    const std::vector<LoginCase> cases = {
        {"beasts as an array with mp",
         kUser + R"(,"mob":[{"x":1,)" + pr + R"(},{"x":2,"n":"b2",)" + pr + R"(}],"mp":2)",
         [](QVDM& dm) {
             ASSERT_TRUE(dm.mob);
             EXPECT_EQ(dm.mob->x, 2);
             EXPECT_EQ(dm.mob->n, "b2");
             ASSERT_TRUE(dm.party);
             EXPECT_EQ(dm.party->size(), 2u);
         }},
        {"beasts as an array without mp", kUser + R"(,"mob":[{"x":2},{"x":1,"n":"one"}])",
         [](QVDM& dm) {
             // Without "mp" the beast with x 1 becomes current, even though it stands second in
             // the array.
             ASSERT_TRUE(dm.mob);
             EXPECT_EQ(dm.mob->n, "one");
         }},
        {"one beast with its form",
         kUser + R"(,"mob":{"x":1,"n":"solo","l":9},)"
                 R"("mpr":{"n":"Fm","c":3,"t":4,"s":5,"a":6,"d":7,"l":8})",
         [](QVDM& dm) {
             ASSERT_TRUE(dm.mob);
             EXPECT_EQ(dm.mob->n, "solo");
             EXPECT_EQ(dm.mob->l, 9);
             EXPECT_EQ(dm.mob->prN, "Fm");
             // Six different numbers, so that two form fields read from each other's keys would
             // show.
             EXPECT_EQ(std::vector<int>(
                           {dm.mob->prC, dm.mob->prT, dm.mob->prS, dm.mob->prA, dm.mob->prD, dm.mob->prL}),
                       std::vector<int>({3, 4, 5, 6, 7, 8}));
         }},
        {"one beast without a form", kUser + R"(,"mob":{"x":1,"n":"solo"})",
         [](QVDM& dm) {
             ASSERT_TRUE(dm.mob);
             EXPECT_EQ(dm.mob->prN, "");
         }},
        {"no beasts: the beast held stays", kUser,
         [](QVDM& dm) {
             ASSERT_TRUE(dm.mob);
             EXPECT_EQ(dm.mob->n, "held");
         }},
        {"coins missing keep the values held", kUser,
         [](QVDM& dm) {
             EXPECT_EQ(dm.coin, 3);
             EXPECT_EQ(dm.coinUptime, 1000);
             EXPECT_EQ(dm.coinInterval, 300);
         }},
        {"coins given",
         kUser + R"(,"coin":5,"coin_uptime":2000,"coin_interval":600,)"
                 R"("future_coins":[{"enable_time":9000,"coin_interval":120}])",
         [](QVDM& dm) {
             EXPECT_EQ(dm.coin, 5);
             EXPECT_EQ(dm.coinUptime, 2000);
             EXPECT_EQ(dm.coinInterval, 600);
             // Each entry becomes a pair of enable time and interval, here 9000 and 120.
             EXPECT_EQ(dm.futureCoins, (std::map<int, int>{{9000, 120}}));
         }},
        {"player id and profile", R"("usr":{"x":77,"n":"pl"},"prm":{"p":"hello","c":"HID"})",
         [](QVDM& dm) {
             ASSERT_TRUE(dm.user);
             EXPECT_EQ(dm.user->x, 77);
             EXPECT_EQ(dm.user->n, "pl");
             EXPECT_EQ(dm.user->prmP, "hello");
             EXPECT_EQ(dm.user->prmC, "HID");
         }},
        {"no user record", R"("prm":{"p":"x"})", [](QVDM& dm) { EXPECT_FALSE(dm.user); }},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRun run;
        // Filled after LoadRun, whose constructor resets the data manager, and before start(), so
        // that the sequence finds these values. They differ from those in the "coins given" case,
        // which makes a kept value and a taken one easy to tell apart.
        QVDM& dm = *QVDM::sharedDM();
        dm.coin = 3;
        dm.coinUptime = 1000;
        dm.coinInterval = 300;
        eng::Ptr<QVMob> held = eng::makeRef<QVMob>();
        held->n = "held";
        dm.party = QVMobList{held};
        dm.mob = held;
        run.start();
        run.passToItems(reply("OK", c.rest));
        // The next step's request shows the login reply was taken.
        ASSERT_TRUE(run.waitFor("/item/get"));
        c.check(dm);
        // None of these replies has a "bns" member, so no bonus may be made up from its absence.
        EXPECT_EQ(run.load->bonus(), nullptr);
    }
}

// With a login bonus, the presentation comes before the hub and the hub waits for its dialog.
TEST(LoadSceneTest, LoginBonusShowsBeforeTheHub) {
    LoadRun run;
    run.start();
    run.passAll(reply("OK", kUser + R"(,"bns":{"c":1,"n":"砂時計"})"));
    // The count reaches 14 when the steps are done. The bonus layer may appear some frames later,
    // so it is waited for separately.
    ASSERT_TRUE(run.h.runUntil([&] { return run.load->stepCount() == 14; }, 1200));
    BonusLayer* bonus = nullptr;
    ASSERT_TRUE(run.h.runUntil([&] {
        for (eng::Node* child : run.load->getChildren())
            if (auto* b = dynamic_cast<BonusLayer*>(child)) bonus = b;
        return bonus != nullptr;
    }));
    EXPECT_EQ(bonus->getZOrder(), LoadScene::kBonusDepth);
    // The layer has to know the loading scene, since its dialog's OK is what ends the sequence.
    EXPECT_EQ(bonus->owner.get(), run.load.get());
    ASSERT_TRUE(run.load->bonus());
    EXPECT_EQ(run.load->bonus()->c, 1);
    EXPECT_EQ(run.load->bonus()->n, "砂時計");

    // Ten idle seconds must not finish the scene: the bonus waits for the player and has no time
    // limit within that span.
    run.h.advance(10);
    EXPECT_FALSE(run.load->isFinishing());
    EXPECT_FALSE(eng::director().isInTransition());
    // The player takes the prize, and the dialog's OK ends the sequence.
    run.h.tap(QV::cp(0, 0));
    run.h.advance(1.5f);
    ASSERT_NE(bonus->getChildrenCount(), 0u);
    ASSERT_TRUE(run.h.tapPicture("sys.010.png"));
    run.h.stepFrames(1);
    // The finishing state is checked one frame after OK, ahead of the hub, which shows that the OK
    // itself ended the sequence.
    EXPECT_TRUE(run.load->isFinishing());
    EXPECT_TRUE(run.h.runUntil(&LoadRun::onHub));
}

// `ve` is the event value of the system block and `grade` the player's "g". `factory` tells
// whether the mini-game's scene is registered, and `adventure` is the expected result.
struct EndCase {
    int ve;
    int grade;
    bool factory;
    bool adventure;
};

// The adventure event with a grade above 1 opens the mini-game at once; everything else the hub.
TEST(LoadSceneTest, AdventureEventOpensTheMiniGame) {
    // The first row meets all three conditions, and each of the others breaks exactly one: the
    // grade is 1, the event value is 0, or no scene is registered. Those three must fall back to
    // the hub.
    const std::vector<EndCase> cases = {
        {3, 2, true, true},
        {3, 1, true, false},
        {0, 2, true, false},
        {3, 2, false, false}, // no mini-game wired in
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE("ve " + std::to_string(c.ve) + " grade " + std::to_string(c.grade));
        LoadRun run;
        // Undoes the registration made by the LoadRun constructor. It has to happen before
        // start().
        if (!c.factory) screentest::setScene(ScreenId::AdventureGame, nullptr);
        // The game has a stage to show (without one it goes back to the hub at once).
        auto& files = eng::FileUtils::getInstance();
        files.createDirectory(run.h.writablePath() + "png/adv");
        files.writeFile(run.h.writablePath() + "png/adv/stage1", "{}");
        files.addSearchPath(run.h.writablePath());
        run.start();
        // Put into every system block of the run, so the result does not depend on which of the
        // three replies is looked at last.
        const std::string sys = ",\"ve\":" + std::to_string(c.ve);
        ASSERT_TRUE(run.answer("/auth/check", reply("CHECK_OK", "", sys)));
        ASSERT_TRUE(run.answer("/auth/start",
                               reply("OK", R"("usr":{"x":1,"g":)" + std::to_string(c.grade) + "}", sys)));
        ASSERT_TRUE(run.answer("/item/get", reply("GET_OK", "", sys)));
        // Waits for whichever end comes first: the mini-game appears at once, while the hub
        // announces itself by a transition.
        ASSERT_TRUE(
            run.h.runUntil([] { return LoadRun::onAdventure() || eng::director().isInTransition(); }, 1200));
        if (c.adventure) {
            EXPECT_TRUE(LoadRun::onAdventure());
            EXPECT_FALSE(eng::director().isInTransition()) << "the mini-game opens without a transition";
            EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneOther);
        } else {
            EXPECT_TRUE(run.h.runUntil(&LoadRun::onHub));
        }
    }
}

// `own` and `search` say which event pictures exist, and `tall` selects between the launch
// pictures. An empty `picture` means the full path in the writable folder, which is known only
// once the run exists.
struct BackgroundCase {
    const char* name;
    bool own;    // an event background among the unpacked files
    bool search; // one among the app's assets
    bool tall;
    std::string picture; // "" for the writable folder's own
    bool white;
};

TEST(LoadSceneTest, BackgroundPrefersTheUnpackedEventPicture) {
    // The rows go down the order of preference. The first offers both event pictures and expects
    // the unpacked one, the second just the one among the assets, and the last two none, so the
    // screen shape decides. A white layer belongs to the event pictures alone.
    const std::vector<BackgroundCase> cases = {
        {"unpacked event picture", true, true, true, "", true},
        {"event picture among the assets", false, true, true, "evt/w.png", true},
        {"tall launch picture", false, false, true, "Default_640x1136.png", false},
        {"short launch picture", false, false, false, "Default_640x960.png", false},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRun run;
        eng::AssetCatalog& catalog = eng::AssetCatalog::getInstance();
        const std::string own = run.h.writablePath() + "evt/w.png";
        // The unpacked picture is registered under its full path and the asset under its relative
        // name, so the name shown tells which of the two was used.
        if (c.own) catalog.addPicture(own, 640, 1136);
        if (c.search) catalog.addPicture("evt/w.png", 640, 960);
        for (const char* name : {"Default_640x1136.png", "Default_640x960.png"})
            catalog.addPicture(name, 640, 960);
        QVDM::sharedDM()->isTall = c.tall;
        // Created but never run: the background is chosen during creation, so the pictures and
        // `isTall` must be set before this line.
        eng::Ptr<LoadScene> load = LoadScene::create();
        ASSERT_TRUE(load);
        std::string shown;
        bool white = false;
        // The children are told apart by depth: the background picture is at 0 and the white layer
        // behind it at -1.
        for (eng::Node* child : load->getChildren()) {
            if (child->getZOrder() == 0) shown = std::string(child->shownPicture());
            if (child->getZOrder() == -1 && dynamic_cast<eng::LayerColor*>(child)) white = true;
        }
        EXPECT_EQ(shown, c.picture.empty() ? own : c.picture);
        EXPECT_EQ(white, c.white);
    }
}

TEST(LoadSceneTest, VersionCheckAnsweredAfterTheSceneHasLeft) {
    LoadRun run;
    replytest::expectNothingAfterLeaving(
        run.h, {.path = "/auth/check",
                .body = reply("OK"),
                .send =
                    [&] {
                        // The version check itself must be on its way before the scene is
                        // replaced; otherwise the run could leave with just the warm-up sent.
                        run.start();
                        ASSERT_TRUE(run.waitFor("/auth/check", "device="));
                    },
                .leave = [&] { run.h.run(eng::Scene::create()); },
                .check = [&] { EXPECT_FALSE(run.h.http().findPending("/auth/login")); }});
}

} // namespace
