/*
 * Plays the game's part against a running development server over HTTP and checks what comes back,
 * what is written to the state file and what a second launch still knows. A test gets its player
 * through registerPlayer (key, order, registration), logs in with /auth/start, and then asks the
 * other paths with send, which signs with the held token and takes over the new one from the
 * reply. Since the token moves on with the replies, forms are built with withToken just before
 * they are sent. DevServerStateTest runs the same fixture with a state file. The plain TEST cases
 * need no server: they call the name rule, the fixtures, the state file and single parts of the
 * state directly, with a clock of their own where time matters.
 */
#include "DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <minizip/unzip.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CommunityState.h"
#include "DungeonState.h"
#include "Signer.h"
#include "eng/Json.h"

namespace {

namespace fs = std::filesystem;

// Test values, not the build's: the server takes its secrets from its options.
constexpr const char* kApiKey = "abcde-fg1h";
constexpr const char* kSalt = "0123456789abcdef";

// The game's escaping of typed values: "%", then "&", then "+".
std::string enURL(std::string text) {
    std::string out;
    // One pass over the input, so a "%" that the escaping itself adds is not escaped again:
    // "a%b&c" becomes "a%25b%26c". The bytes of Japanese letters match none of the three and go
    // through unchanged.
    for (char c : text) {
        if (c == '%')
            out += "%25";
        else if (c == '&')
            out += "%26";
        else if (c == '+')
            out += "%2b";
        else
            out += c;
    }
    return out;
}

// One reply as the tests read it. A status of 0 means that no HTTP answer came at all. The parsed
// document sits behind a shared pointer, so a Reply can be returned and copied by value while its
// copies read the same document.
struct Reply {
    int status = 0;
    std::string body;
    std::shared_ptr<eng::JsonDocument> doc = std::make_shared<eng::JsonDocument>();
    eng::JsonValue root() const { return doc->root(); }
    // A reply without `ret` reads as "ERR" too, so a test that must know more than "it did not
    // succeed" also looks at the status or the body.
    std::string ret() const { return root().getString("ret", "ERR"); }
    std::string token() const { return root().getString("token"); }
};

class DevServerTest : public ::testing::Test {
  protected:
    static qvdev::ServerOptions options() {
        qvdev::ServerOptions o;
        // Port 0 lets the system choose a free one, which start() returns; test programs running
        // side by side do not fight over a fixed port.
        o.port = 0;
        o.fixturesDir = QV_DEVSERVER_FIXTURES;
        o.packageFile = QV_DEVSERVER_PACKAGE;
        o.packageVersion = 1;
        o.apiKey = kApiKey;
        o.signSalt = kSalt;
        o.logRequests = false;
        return o;
    }
    DevServerTest() : DevServerTest(options()) {}
    // Lets a derived fixture change the options before the first server is built. The launch
    // itself is in restart() because gtest's ASSERT macros return from the function and so cannot
    // stand in a constructor.
    explicit DevServerTest(qvdev::ServerOptions o) : options_(std::move(o)), signer_(kApiKey, kSalt) {
        restart();
    }

    // A new server on the same options, as a second launch of the program: what it knows comes
    // from the state file alone. The "game" starts over with no token, as each launch does.
    void restart() {
        client_.reset();
        // The old server goes before the new one is made. Assigning the new one straight away
        // would build it while the old one still stood, with both on the same state file.
        server_.reset();
        server_ = std::make_unique<qvdev::DevServer>(options_);
        std::string error;
        // Restored before start(), so that no request is answered from an empty state. A notice
        // about a file set aside does not fail this check, since restore still returns true then.
        ASSERT_TRUE(server_->state().restore(error)) << error;
        port_ = server_->start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        token_.clear();
    }

    // A raw post: "key=" + the signature made with `signToken` + "&" + form, as the game sends it.
    Reply postSigned(const std::string& path, const std::string& form, const std::string& signToken) {
        // `form` goes out exactly as given. Escaping is left to the caller, which lets a test send
        // forms that the game itself would not.
        return postBody(path, "key=" + signer_.sign(signToken) + "&" + form);
    }
    Reply postBody(const std::string& path, const std::string& body) {
        Reply r;
        auto res = client_->Post(path, body, "application/x-www-form-urlencoded");
        // No connection or no answer: the status stays 0 and the document unparsed.
        if (!res) return r;
        r.status = res->status;
        r.body = res->body;
        r.doc->parse(r.body);
        return r;
    }
    // As the game does: signs with the token it holds and keeps the reply's token.
    Reply send(const std::string& path, const std::string& form = "") {
        Reply r = postSigned(path, form, token_);
        // A reply without a token, such as a refused signature, leaves the held one in place, so
        // the next request can still be signed with it.
        if (r.root().has("token")) token_ = r.token();
        return r;
    }
    // The token is repeated in the form and must be the one that signs the request. The arguments
    // of send are built before it runs, so withToken(...) inside the call and the signature see
    // the same token_. A form stored across another send would carry an outdated one.
    std::string withToken(const std::string& fields = "") {
        return "token=" + token_ + (fields.empty() ? "" : "&" + fields);
    }
    // Key, order and registration: the account code of a registered player.
    std::string registerPlayer(const std::string& nickname) {
        // The order proves the key by sending it back between "Q" and "V". Failures here are
        // EXPECTs because the function returns a string and gtest's ASSERTs need a void one. The
        // player is registered afterwards but not logged in: tests that need a session send
        // /auth/start with the returned code.
        const std::string mkey = send("/auth/getkey").root().getString("mkey");
        const Reply order = send("/auth/order", "mkey=fixedappkey000000&skey=Q" + mkey + "V");
        EXPECT_EQ(order.ret(), "ORDER_OK");
        const std::string code = order.root().getString("code");
        EXPECT_EQ(
            send("/auth/regist", "code=" + code + "&n=" + enURL(nickname) + "&uk=&dtoken=&device=2").ret(),
            "REG_OK");
        return code;
    }
    // Control requests carry no signature and no token. Only status 200 counts as accepted, so a
    // test can also expect a refusal, as for an unknown mode or account.
    bool control(const std::string& target) {
        auto res = client_->Post(target, "", "text/plain");
        return res && res->status == 200;
    }
    std::string fault(const std::string& path, const std::string& mode) {
        return "/_control/fault?path=" + path + "&mode=" + mode;
    }

    qvdev::ServerOptions options_;
    std::unique_ptr<qvdev::DevServer> server_;
    qvdev::Signer signer_;
    int port_ = -1;
    std::unique_ptr<httplib::Client> client_;
    std::string token_; // the session token the "game" holds
};

// The server offers version 1, so a client that says ver=0 gets one download and a client that
// says ver=1 gets none.
TEST_F(DevServerTest, ASignedVersionCheckOffersThePackageUntilItIsApplied) {
    ASSERT_GT(port_, 0);
    const Reply behind = send("/auth/check", "device=2&ver=0&verbp=0");
    ASSERT_EQ(behind.status, 200) << behind.body;
    EXPECT_EQ(behind.ret(), "CHECK_OK");
    // The fallback of 1 makes a missing `m` fail, where a fallback of 0 would pass for "no
    // maintenance".
    EXPECT_EQ(behind.root()["sys"].getInt("m", 1), 0);
    EXPECT_EQ(behind.root()["sys"].getInt("vr"), 1);
    const eng::JsonValue url = behind.root()["url"];
    ASSERT_EQ(url.size(), 1u);
    EXPECT_EQ(url[0].getInt("v"), 1);
    // The address is built from baseUrl() because the port is known only once the server runs.
    EXPECT_EQ(url[0].getString("p"), server_->baseUrl() + "/package/qv2-dev-package-1.zip");
    EXPECT_EQ(behind.root()["urlbp"].size(), 0u);

    const Reply current = send("/auth/check", "device=2&ver=1&verbp=0");
    EXPECT_EQ(current.ret(), "CHECK_OK");
    // Asked apart from the size, so that a `url` that is missing or of another kind is not taken
    // for an empty list.
    EXPECT_TRUE(current.root()["url"].isArray());
    EXPECT_EQ(current.root()["url"].size(), 0u);
}

// Sends bodies whose key does not fit and expects the same refusal for them, then the proper form
// of the same request, which shows that the key alone made the difference.
TEST_F(DevServerTest, AWrongSignatureIsRefused) {
    // Both tokens are good for signing on their own. The case that signs with one and names the
    // other in the form therefore fails for the mismatch and for nothing else.
    const std::string issued = send("/auth/check", "device=2&ver=1&verbp=0").token();
    const std::string older = send("/auth/check", "device=2&ver=1&verbp=0").token();
    token_.clear();
    struct Case {
        const char* label;
        std::string path;
        std::string body;
    };
    // The last case is signed correctly for the empty token, which /auth/check accepts below; it
    // is refused because /item/get names an empty token in its form.
    const std::vector<Case> cases = {
        {"no key", "/auth/check", "device=2&ver=0"},
        {"key of another salt", "/auth/check",
         "key=" + qvdev::Signer(kApiKey, "fedcba9876543210").sign("") + "&device=2"},
        {"key of a token never issued", "/auth/check",
         "key=" + signer_.sign("feedfacefeedface") + "&device=2"},
        {"upper-case hexadecimal", "/auth/check",
         "key=" +
             [&] {
                 // The signature is the right one in upper case, so its spelling is compared as
                 // well as its value.
                 std::string k = signer_.sign("");
                 for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                 return k;
             }() +
             "&device=2"},
        {"form token signed with another token", "/item/get",
         "key=" + signer_.sign(older) + "&token=" + issued},
        {"empty form token", "/item/get", "key=" + signer_.sign("") + "&token="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Reply r = postBody(c.path, c.body);
        EXPECT_EQ(r.status, 403);
        EXPECT_EQ(r.ret(), "SIGN_NG");
        // A refusal hands out no new token, so a client that could not sign does not get one to
        // sign with. Without `sys` it cannot be mistaken for a maintenance notice either.
        EXPECT_FALSE(r.root().has("token"));
        EXPECT_FALSE(r.root().has("sys"));
    }
    // The same request signed properly passes.
    EXPECT_EQ(postSigned("/auth/check", "device=2", "").ret(), "CHECK_OK");
    EXPECT_EQ(postSigned("/auth/check", "device=2", issued).ret(), "CHECK_OK");
}

// Checks both ends of the token window: an earlier token still signs while it is inside, and gets
// 403 once enough newer ones have been issued.
TEST_F(DevServerTest, TheTokenChangesWithEveryReplyAndOldOnesExpire) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i) tokens.push_back(send("/auth/check", "device=2&ver=1").token());
    EXPECT_EQ(tokens[0].size(), 32u);
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_NE(tokens[1], tokens[2]);
    // An earlier token still signs (the game's ignored pre-posts use it), until it falls out of
    // the window.
    EXPECT_EQ(postSigned("/auth/check", "device=2", tokens[0]).ret(), "CHECK_OK");
    // Every one of these requests brings a new token, so kTokenWindow of them push tokens[0] out.
    // The last line then shows that the newest token, which send holds, is not affected.
    for (size_t i = 0; i < qvdev::GameState::kTokenWindow; ++i) send("/auth/check", "device=2&ver=1");
    EXPECT_EQ(postSigned("/auth/check", "device=2", tokens[0]).status, 403);
    EXPECT_EQ(send("/auth/check", "device=2&ver=1").ret(), "CHECK_OK");
}

// Walks the whole sign-up in the game's order, with a wrong or early request before several steps
// to show that it is refused without spoiling the right one that follows.
TEST_F(DevServerTest, SignUpThenLoginWithTheNamesAsTyped) {
    // Holds all three escaped characters. It travels as "ぽん%26す%2bけ%25" and must come back in the
    // login exactly as typed; a server that unescaped it twice or not at all would return
    // something else.
    const std::string nickname = "ぽん&す+け%";
    const std::string mkey = send("/auth/getkey").root().getString("mkey");
    ASSERT_FALSE(mkey.empty());
    // The wrong last letter is refused, yet the key stays usable: the next order with the same key
    // succeeds and only then uses it up.
    EXPECT_EQ(send("/auth/order", "mkey=x&skey=Q" + mkey + "X").ret(), "ORDER_NG");
    const Reply order = send("/auth/order", "mkey=x&skey=Q" + mkey + "V");
    ASSERT_EQ(order.ret(), "ORDER_OK");
    const std::string code = order.root().getString("code");
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(send("/auth/order", "mkey=x&skey=Q" + mkey + "V").ret(), "ORDER_NG"); // one account per key

    // The order alone gives a code but no player, so a login before the registration is refused.
    EXPECT_EQ(send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").ret(), "START_NG"); // not yet
    EXPECT_EQ(send("/auth/regist", "code=" + code + "&n=" + enURL(nickname) + "&uk=&dtoken=&device=2").ret(),
              "REG_OK");
    EXPECT_EQ(send("/mob/make", withToken("code=" + code + "&mn=" + enURL("たま+ご"))).ret(), "MAKE_OK");

    const Reply login = send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    ASSERT_EQ(login.ret(), "OK") << login.body;
    EXPECT_EQ(login.root()["usr"].getString("n"), nickname);
    EXPECT_GT(login.root()["usr"].getInt("x"), 0);
    // The ten-character id in `prm` is the one a hand-over asks for together with its password.
    EXPECT_EQ(login.root()["prm"].getString("c").size(), 10u);
    // A party of three (the inn opens from three), the named beast first and current.
    ASSERT_EQ(login.root()["mob"].size(), 3u);
    EXPECT_EQ(login.root()["mob"][0].getString("n"), "たま+ご");
    EXPECT_EQ(login.root().getInt("mp"), 1);
    EXPECT_EQ(login.root().getInt("coin"), 5);
    EXPECT_TRUE(login.root().has("bns")); // the first login only
    // The same login again: the bonus is tied to the account, not to the session.
    EXPECT_FALSE(send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").root().has("bns"));

    const Reply items = send("/item/get", withToken());
    EXPECT_EQ(items.ret(), "GET_OK");
    EXPECT_TRUE(items.root()["ie"].isArray());
    const Reply coins = send("/enemy/coin", withToken());
    EXPECT_EQ(coins.root().getInt("coin"), 5);
    EXPECT_EQ(coins.root().getInt("coin_interval"), 600);
    // A session begun with the empty token, as each loading sequence begins, knows no player.
    token_.clear();
    send("/auth/check", "device=2&ver=1");
    EXPECT_EQ(send("/item/get", withToken()).ret(), "ERR");
}

// Goes through the refusals of registration and naming, which differ by cause: a bad name, an
// inviter nobody knows, a beast's name of one letter and an unknown account code.
TEST_F(DevServerTest, RefusedNamesAndInvitations) {
    const std::string code = registerPlayer("ぽんすけ");
    // The account is already registered, so this asks for a second registration. A good form is
    // accepted for the same code at the end of the test, hence the refusal is due to the name.
    const Reply bad = send("/auth/regist", "code=" + code + "&n=" + enURL("a😀b") + "&uk=&dtoken=&device=2");
    EXPECT_EQ(bad.ret(), "REG_NG");
    EXPECT_EQ(send("/auth/regist", "code=" + code + "&n=ok-name&uk=99999&dtoken=&device=2").ret(),
              "REG_UK_NG");
    EXPECT_EQ(send("/mob/make", withToken("code=" + code + "&mn=x")).ret(), "MAKE_NG");
    EXPECT_EQ(send("/auth/regist", "code=unknown&n=name&uk=&dtoken=&device=2").ret(), "ERR");
    // An invitation by a registered player's id is accepted.
    const std::string other = registerPlayer("ともだち");
    // registerPlayer returns only the account code, while an invitation names the numeric player
    // id, so the other player logs in once to learn it.
    const int otherId =
        send("/auth/start", "code=" + other + "&device=2&dtoken=&all=1").root()["usr"].getInt("x");
    EXPECT_EQ(
        send("/auth/regist", "code=" + code + "&n=name2&uk=" + std::to_string(otherId) + "&dtoken=&device=2")
            .ret(),
        "REG_OK");
}

// A name has 2 to 10 characters, counted as characters and not as bytes: the ten full-width digits
// take 30 bytes and pass, while eleven plain letters do not.
TEST(DevServerNames, TheNameRule) {
    struct Case {
        const char* name;
        bool ok;
    };
    // "a😀" has two characters, so it is the emoji that is refused and not the length. Tab and \x7f
    // are control characters. The last four are not valid UTF-8: a lead byte with a wrong
    // follower, a character cut short, an overlong form and a surrogate.
    const Case cases[] = {
        {"ab", true},           {"ぽんすけ", true},
        {"a&b+c%d", true},      {"１２３４５６７８９０", true},
        {"a", false},           {"", false},
        {"abcdefghijk", false}, {"a😀", false},
        {"a\tb", false},        {"ab\x7f", false},
        {"\xc3\x28xx", false},  {"\xe3\x81", false},
        {"\xc0\xafxx", false},  {"\xed\xa0\x80xy", false},
    };
    for (const Case& c : cases) EXPECT_EQ(qvdev::GameState::isValidName(c.name), c.ok) << c.name;
}

// A password issued through the control route moves the account to another device once. A wrong or
// used password gets NG, an expired one CHANGE_NG, so the game can tell the player which it was.
TEST_F(DevServerTest, HandOverWithAOneTimePassword) {
    const std::string code = registerPlayer("ぽんすけ");
    const std::string handoverId =
        send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").root()["prm"].getString("c");

    // Stands for the old device. It checks that the id matches the one from the login and returns
    // the password; `expired` asks for one whose time is already over, which spares the test the
    // waiting.
    auto issue = [&](bool expired) {
        auto res = client_->Post("/_control/handover?code=" + code + (expired ? "&expired=1" : ""), "",
                                 "text/plain");
        eng::JsonDocument doc;
        EXPECT_TRUE(res && doc.parse(res->body));
        EXPECT_EQ(doc.root().getString("id"), handoverId);
        return doc.root().getString("pass");
    };
    const std::string pass = issue(false);
    EXPECT_EQ(pass.size(), 6u);
    token_.clear();
    EXPECT_EQ(send("/auth/change_v3", "").ret(), "NG"); // the game's empty pre-post
    // Seven characters, so it cannot happen to equal the issued six. The attempt does not use up
    // the real password, which works on the next line.
    EXPECT_EQ(send("/auth/change_v3", "ckey=" + handoverId + "&cpass=000000x").ret(), "NG");
    const Reply ok = send("/auth/change_v3", "ckey=" + handoverId + "&cpass=" + pass);
    EXPECT_EQ(ok.ret(), "CHANGE_OK");
    EXPECT_EQ(ok.root().getString("code"), code);
    EXPECT_EQ(send("/auth/change_v3", "ckey=" + handoverId + "&cpass=" + pass).ret(), "NG"); // used up

    const std::string stale = issue(true);
    EXPECT_EQ(send("/auth/change_v3", "ckey=" + handoverId + "&cpass=" + stale).ret(), "CHANGE_NG");
    // Without such an account there is nothing to hand over, and the control route answers with
    // something other than 200.
    EXPECT_FALSE(control("/_control/handover?code=nobody"));
}

// Sets one fault after another on /auth/check and compares the reply's status and body with the
// table, then clears the fault.
TEST_F(DevServerTest, EachFaultModeAnswersItsPathUntilCleared) {
    struct Case {
        const char* mode;
        int status;
        bool json;
        bool empty;
    };
    // "error" and "nobody" both send an empty body and differ in the status. "garbage" has a body
    // that does not parse, and "maintenance" is valid JSON with `m` set to 1.
    const Case cases[] = {{"error", 500, false, true},
                          {"nobody", 200, false, true},
                          {"garbage", 200, false, false},
                          {"maintenance", 200, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Nothing is cleared between the cases: a new mode for the same path takes the place of
        // the last.
        ASSERT_TRUE(control(fault("/auth/check", c.mode)));
        const Reply r = send("/auth/check", "device=2&ver=0");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.doc->ok(), c.json) << r.body;
        EXPECT_EQ(r.body.empty(), c.empty);
        if (c.json) {
            EXPECT_EQ(r.root()["sys"].getInt("m", 0), 1);
        }
        // Other paths answer as usual.
        EXPECT_EQ(send("/auth/getkey").ret(), "OK");
    }
    // "none" takes the fault away. The path has no leading slash here and still names the same
    // one.
    ASSERT_TRUE(control(fault("auth/check", "none")));
    EXPECT_EQ(send("/auth/check", "device=2&ver=0").ret(), "CHECK_OK");
    // A fault answers even an unsigned request: it stands for the server, not the game logic.
    ASSERT_TRUE(control(fault("/item/get", "maintenance")));
    EXPECT_EQ(postBody("/item/get", "token=").root()["sys"].getInt("m"), 1);
    // A mistyped mode or path is refused instead of accepted without effect, which would leave a
    // tester waiting for a fault that cannot come.
    EXPECT_FALSE(control(fault("/auth/check", "slow")));
    EXPECT_FALSE(control(fault("/no/such/path", "error")));
}

// A path that climbs to an existing fixture file gets the same 404 as an unknown name, and so does
// a package of another name.
TEST_F(DevServerTest, UnknownPathsAreNotFound) {
    EXPECT_EQ(postSigned("/auth/nothing", "", "").status, 404);
    EXPECT_EQ(postSigned("/../fixtures/auth/check/ok.json", "", "").status, 404);
    EXPECT_EQ(client_->Get("/package/other.zip")->status, 404);
}

// Unpacks the downloaded archive with minizip and compares it with the package folder, file by
// file, so both the format and the contents are covered.
TEST_F(DevServerTest, ThePackageDownloadIsAValidZipOfThePackageFolder) {
    auto res = client_->Get("/package/qv2-dev-package-1.zip");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    // The process id keeps test programs that run at the same time from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("qv-devserver-" + std::to_string(::getpid()) + ".zip");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // unzOpen reads the file.
    std::ofstream(file, std::ios::binary) << res->body;

    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen(file.string().c_str());
    ASSERT_NE(zip, nullptr);
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info{};
        ASSERT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        std::string data;
        ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
        char buf[4096];
        // unzReadCurrentFile returns the number of bytes read, 0 at the end of the entry and a
        // negative number on an error. Both of the latter end the loop; a damaged entry then shows
        // in the close or in the comparison below.
        for (int n; (n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0;)
            data.append(buf, static_cast<size_t>(n));
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << name; // the checksum holds
        entries[name] = data;
    }
    unzClose(zip);
    fs::remove(file);

    // Every file of the folder is there under its relative name, each folder with its own entry.
    size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(QV_DEVSERVER_PACKAGE_DIR)) {
        // Zip names use "/" on every platform, hence generic_string().
        const std::string rel = fs::relative(f.path(), QV_DEVSERVER_PACKAGE_DIR).generic_string();
        if (f.is_directory()) {
            // A folder's entry ends in "/" and is looked up with it, because the same name without
            // the slash would be a file.
            EXPECT_TRUE(entries.count(rel + "/")) << rel;
            continue;
        }
        ++files;
        std::ifstream in(f.path(), std::ios::binary);
        const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(entries[rel], want) << rel;
    }
    // Guards the loop above, which would prove nothing for an empty folder.
    EXPECT_GT(files, 0u);
    for (const auto& [name, data] : entries) {
        EXPECT_NE(name.front(), '/');
        EXPECT_EQ(name.find(".."), std::string::npos);
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with "./".
        EXPECT_NE(name.rfind("./", 0), 0u);
    }
}

// Fills every fixture with one common set of values and parses the result, so a fixture broken by
// an edit is found here and not first by the request that uses it.
TEST(DevServerFixtures, EveryFixtureFillsToJsonWithItsEnvelope) {
    // Values with quotes and a backslash check the escaping.
    const qvdev::Fixtures::Vars vars = {
        {"token", "t0k"},
        {"vr", "1"},
        {"now", "1700000000"},
        {"package_version", "1"},
        {"package_url", "http://127.0.0.1:1/p.zip"},
        {"mkey", "m"},
        {"code", "c"},
        {"player_id", "1001"},
        {"nickname", "a\"b\\c"},
        {"handover_id", "0123456789"},
        {"mob_name", "た\"ま"},
        {"mp", "1"},
        // The dungeon requests' values.
        {"mob_state", "1"},
        {"mob_level", "2"},
        {"mob_xp", "10"},
        {"dungeon_id", "1"},
        {"dungeon_name", "は\"じまり"},
        {"minutes", "1"},
        {"exp", "30"},
        {"wait", "60"},
        {"departure_id", "101"},
        {"sand_t1", "1"},
        {"sand_t2", "0"},
        {"points", "1050"},
        {"used_item", "51"},
        {"used_count", "0"},
        // The guild replies' code and members.
        {"ret", "OK"},
        {"members", ",\"usr\":{\"n\":\"a\\\"b\\\\c\"}"},
        // The raid requests' values.
        {"coin", "4"},
        {"coin_uptime", "1700000000"},
        {"coin_interval", "600"},
        {"coin_item", "1"},
        {"coin_item_m", "0"},
        {"room_id", "5001"},
        {"places", "4"},
        {"locked", "1"},
        {"enemy_id", "11"},
        {"enemy_name", "ゴ\"ブ"},
        {"enemy_type", "1"},
        {"enemy_level", "10"},
        {"room_item", "701"},
        {"json_body", "\"ret\": \"OK\""},
        // The community requests' values; the lists go in unescaped.
        {"profile", "よ\"ろしく"},
        {"password", "123456"},
        {"remaining", "259200"},
        {"search_id", "QV1001"},
        {"count", "1"},
        {"picture", "3"},
        {"species", "ガ\"ルム"},
        {"class", "4"},
        {"type", "2"},
        {"text", "説\"明"},
        {"mob", "[{\"x\":1}]"},
        {"oth", "{\"x\":2001}"},
        {"log", "[]"},
        {"lst", "[]"},
        {"fot", "[]"},
        {"fav", "[]"},
        {"fans", "[]"},
        {"mis", "[]"},
        {"json_body", "\"ret\": \"OK\""},
        // The guild replies' code and members.
        {"ret", "OK"},
        {"members", ",\"usr\":{\"n\":\"a\\\"b\\\\c\"}"},
        // The room's values, JSON already.
        {"rom", "{\"x\":5001,\"s\":0,\"pm\":4}"},
        {"act", "[{\"x\":1,\"ow\":1}]"},
        {"bact", "[{\"p\":1}]"},
        // The guild war's login and battle-room values.
        {"login_gx", "700"},
        {"login_mob_state", "4"},
        {"user_gx", "601"},
        {"base_id", "r\"22"},
        {"guild_name", "白の\"盾"},
        {"area", "2"},
        {"position", "2"},
    };
    size_t count = 0;
    for (const auto& f : fs::recursive_directory_iterator(QV_DEVSERVER_FIXTURES)) {
        if (!f.is_regular_file() || f.path().extension() != ".json") continue;
        ++count;
        SCOPED_TRACE(f.path().string());
        std::ifstream in(f.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out, error;
        // An ASSERT, so the first fixture that cannot be filled ends the test; the trace above
        // names the file.
        ASSERT_TRUE(qvdev::Fixtures::fill(text, vars, out, error)) << error;
        eng::JsonDocument doc;
        ASSERT_TRUE(doc.parse(out)) << out;
        EXPECT_TRUE(doc.root().has("ret"));
        // Replies under _common have to carry only `ret`. The others need the token and the `sys`
        // block that the game reads from a normal reply.
        const bool common = f.path().parent_path().filename() == "_common";
        if (!common) {
            EXPECT_TRUE(doc.root().has("token"));
            // With 1 as the fallback, a fixture that lacks `sys` or `m` fails as well.
            EXPECT_EQ(doc.root()["sys"].getInt("m", 1), 0); // not maintenance
        }
        if (doc.root()["usr"].has("n")) {
            // The nickname reaches a fixture either as text that fill escapes or already escaped
            // inside `members`. Both ways must read back as the same a"b\c.
            EXPECT_EQ(doc.root()["usr"].getString("n"), "a\"b\\c");
        }
    }
    // Without a lower bound the test would pass on a wrong folder with no fixtures in it.
    EXPECT_GT(count, 15u);
}

// A purchase is credited when the account is known and both the receipt and its signature have
// some text. An empty one of the two gets ZPT_NG, an unknown account ERR.
TEST_F(DevServerTest, APurchaseReceiptCreditsASignedUpPlayer) {
    const std::string code = registerPlayer("ぽんすけ");
    const int playerId =
        send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").root()["usr"].getInt("x");
    // The form as the hub writes it: the token second, store values unescaped.
    auto receipt = [&](const std::string& account, const std::string& body, const std::string& sign) {
        // token_ is read at the call and not when the lambda is made, so every receipt carries the
        // token of the reply before it.
        return send("/zpt/android",
                    "code=" + account + "&token=" + token_ + "&receipt=" + body + "&sign=" + sign);
    };
    const Reply ok = receipt(code, "GPA.1234-5678", "c2lnbmVk");
    ASSERT_EQ(ok.ret(), "ZPT_OK") << ok.body;
    EXPECT_EQ(ok.root()["usr"].getInt("x"), playerId);
    EXPECT_EQ(ok.root()["usr"].getString("n"), "ぽんすけ");
    EXPECT_GT(ok.root()["usr"].getInt("p"), 50);
    EXPECT_EQ(receipt(code, "", "c2lnbmVk").ret(), "ZPT_NG");
    EXPECT_EQ(receipt(code, "GPA.1234-5678", "").ret(), "ZPT_NG");
    EXPECT_EQ(receipt("unknown", "GPA.1234-5678", "c2lnbmVk").ret(), "ERR");
}

// Runs through the server's own list of simple paths twice, once logged in and once not. A path
// added to that list is therefore tested without a change here.
TEST_F(DevServerTest, EverySimplePathAnswersItsFixtureForASignedUpPlayerOnly) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    // Fields a path does not read are ignored, so every path gets those that some path echoes.
    for (const std::string_view path : qvdev::GameState::simplePaths()) {
        SCOPED_TRACE(std::string(path));
        const Reply r = send("/" + std::string(path), withToken("mp=1"));
        EXPECT_EQ(r.status, 200) << r.body;
        // A reply without `ret` would read as "ERR" as well, so this also asks that the path has a
        // usable fixture.
        EXPECT_NE(r.ret(), "ERR") << r.body;
        EXPECT_TRUE(r.root().has("token"));
    }
    // An echoed field goes back as the number it is, and anything else is refused.
    EXPECT_EQ(send("/mob/change", withToken("mp=2")).root().getInt("mp"), 2);
    // The field is copied into JSON as a bare number, so only plain digits may pass. "1%7d"
    // unescapes to "1}", which would close the object early, and "01" is no JSON number. The empty
    // entry leaves the field out altogether.
    for (const char* bad : {"", "mp=", "mp=x", "mp=1%7d", "mp=-1", "mp=01"})
        EXPECT_EQ(send("/mob/change", withToken(bad)).ret(), "ERR") << bad;
    // A new launch's session knows no player until it logs in.
    token_.clear();
    send("/auth/check", "device=2&ver=1");
    for (const std::string_view path : qvdev::GameState::simplePaths())
        EXPECT_EQ(send("/" + std::string(path), withToken("mp=1")).ret(), "ERR") << path;
}

// The hourglass counts item/get hands out, as {item 50, item 51}.
// An item the list leaves out is held 0 times.
std::pair<int, int> heldSand(const Reply& items) {
    std::pair<int, int> held{0, 0};
    const eng::JsonValue list = items.root()["is"];
    for (size_t k = 0; k < list.size(); ++k) {
        if (list[k].getInt("i") == 50) held.first = list[k].getInt("c");
        if (list[k].getInt("i") == 51) held.second = list[k].getInt("c");
    }
    return held;
}

// Follows the two hourglass counts of a new account, which start at {1, 1}, through a use of each
// kind. What the reply tells the client is compared with what item/get reports afterwards.
TEST_F(DevServerTest, AnHourglassIsSpentFromTheAccountAndItsNewCountSent) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    EXPECT_EQ(heldSand(send("/item/get", withToken())), std::pair(1, 1));
    ASSERT_EQ(send("/dung/go", withToken("i=2&pi=102")).ret(), "GO_OK");

    // The reply's "item" is the change the waiting screen applies: kind 2, the id, the count left.
    const Reply first = send("/dung/result", withToken("pi=102&is=1"));
    // RES_WAIT means that the exploration goes on: the first kind only shortens it, while the
    // second ends it with RES_BACK.
    ASSERT_EQ(first.ret(), "RES_WAIT") << first.body;
    EXPECT_EQ(first.root()["item"].getInt("t"), 2);
    EXPECT_EQ(first.root()["item"].getInt("i"), 50);
    EXPECT_EQ(first.root()["item"].getInt("c"), 0);
    // The server uses the real clock, so a few seconds may pass between the departure and this
    // reply; 5 of tolerance allow for that.
    EXPECT_NEAR(first.root()["dun"].getInt("wait"), 1800, 5);
    EXPECT_EQ(heldSand(send("/item/get", withToken())), std::pair(0, 1));

    // One not held is refused, and the exploration goes on as it was.
    EXPECT_EQ(send("/dung/result", withToken("pi=102&is=1")).ret(), "ERR");
    const Reply asked = send("/dung/result", withToken("pi=102"));
    ASSERT_EQ(asked.ret(), "RES_WAIT");
    // Asking without `is` spends nothing, and then the reply must not have an `item`, which the
    // client would apply as a change.
    EXPECT_FALSE(asked.root().has("item"));
    EXPECT_NEAR(asked.root()["dun"].getInt("wait"), 1800, 5);

    // The second kind ends it; the item won after it comes as the first kind's new count.
    const Reply back = send("/dung/result", withToken("pi=102&is=2"));
    ASSERT_EQ(back.ret(), "RES_BACK") << back.body;
    EXPECT_EQ(back.root()["item"].getInt("i"), 51);
    EXPECT_EQ(back.root()["item"].getInt("c"), 0);
    EXPECT_EQ(back.root()["get"][0].getInt("i"), 50);
    // The number is the new total and not the amount won: 0 were left and one was gained, so a
    // client that added it to its own count would go wrong only at other totals.
    EXPECT_EQ(back.root()["get"][0].getInt("c"), 1);
    EXPECT_EQ(heldSand(send("/item/get", withToken())), std::pair(1, 0));

    ASSERT_EQ(send("/dung/go", withToken("i=2&pi=102")).ret(), "GO_OK");
    // The exploration is a new one but the second kind is used up, so the use is refused for want
    // of an hourglass.
    EXPECT_EQ(send("/dung/result", withToken("pi=102&is=2")).ret(), "ERR");
    // Another account's counts are its own.
    const std::string other = registerPlayer("ともだち");
    send("/auth/start", "code=" + other + "&device=2&dtoken=&all=1");
    EXPECT_EQ(heldSand(send("/item/get", withToken())), std::pair(1, 1));
}

// Raids: a creation spends a coin and puts the beast in the room; a coin item refills and is
// counted down; a refused form never spends anything.
TEST_F(DevServerTest, ARaidSpendsACoinAndACoinItemRefillsIt) {
    // A new account starts with 5 coins. They go to 4 with the creation, back to 5 with the coin
    // item and to 4 again with the last creation.
    const std::string code = registerPlayer("ぽんすけ");
    EXPECT_EQ(send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").root().getInt("coin"), 5);
    EXPECT_EQ(send("/pvp/get", withToken()).root()["lst"].size(), qvdev::RaidState::templates().size());
    const Reply lobby = send("/enemy/get_v3", withToken());
    ASSERT_EQ(lobby.ret(), "OK");
    EXPECT_EQ(lobby.root()["emy"][0].getInt("x"), qvdev::RaidState::templates()[0].id);

    // Forms the creation screen cannot send: an unknown template, a PIN with a 9 or alone, a
    // fifth place, an unknown variant.
    for (const char* form :
         {"i=99&c=3", "i=11&c=4&l=0&p=1239", "i=11&c=3&p=1234", "i=11&c=5&l=0", "i=11&c=4&l=3", "i=11&c=4"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(send("/enemy/make", withToken(form)).ret(), "ERR");
    }
    // Asked after all the refusals: a coin taken before the form was checked would be missing
    // here.
    EXPECT_EQ(send("/enemy/coin", withToken()).root().getInt("coin"), 5);

    const Reply made = send("/enemy/make", withToken("i=12&c=4&l=2&p=1188"));
    ASSERT_EQ(made.ret(), "MAKE_OK") << made.body;
    EXPECT_EQ(made.root().getInt("coin"), 4);
    EXPECT_EQ(made.root()["mob"].getInt("s"), 2);
    EXPECT_EQ(made.root()["rom"].getInt("p"), 1);
    EXPECT_EQ(made.root()["rom"].getInt("pm"), 4);
    EXPECT_EQ(made.root()["rom"].getString("en"), "レッドドラゴン");
    // One room at a time.
    EXPECT_EQ(send("/enemy/make", withToken("i=11&c=3")).ret(), "MAKE_NG");

    // The room item is only for the player's own room.
    const int room = made.root()["rom"].getInt("x");
    // One above the player's own room id, so the item is known and held back by the room alone.
    EXPECT_EQ(send("/item/used", withToken("i=701&rx=" + std::to_string(room + 1))).ret(), "USE_NG");
    const Reply roomItem = send("/item/used", withToken("i=701&rx=" + std::to_string(room)));
    EXPECT_EQ(roomItem.ret(), "USE_OK");
    EXPECT_TRUE(roomItem.root().has("info"));

    // The coin item: one held, then none; the M kind is not held at all.
    const Reply used = send("/item/used", withToken("i=802"));
    ASSERT_EQ(used.ret(), "USE_OK");
    EXPECT_EQ(used.root().getInt("coin"), 5);
    EXPECT_EQ(used.root()["item"].getInt("i"), 802);
    EXPECT_EQ(used.root()["item"].getInt("c"), 0);
    EXPECT_EQ(send("/item/used", withToken("i=802")).ret(), "USE_NG");
    EXPECT_EQ(send("/item/used", withToken("i=808")).ret(), "USE_NG");
    // Item 50 is the hourglass, which a new account does hold, so having an item is not enough: it
    // must be one that this request can use.
    EXPECT_EQ(send("/item/used", withToken("i=50")).ret(), "USE_NG");

    // The login puts the beast at home again; the coins stay as they were.
    const Reply again = send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    EXPECT_EQ(again.root().getInt("coin"), 5);
    // Succeeds where the same kind of request got MAKE_NG before the login, which shows that the
    // beast has left the room.
    EXPECT_EQ(send("/enemy/make", withToken("i=11&c=3")).root().getInt("coin"), 4);
}

// The owner orders the raid just played again: the same room, the owner alone, one coin; only
// once, only that room, only with a coin.
TEST_F(DevServerTest, AStartedRaidCanBeOrderedAgainOnce) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    const Reply made = send("/enemy/make", withToken("i=11&c=2"));
    ASSERT_EQ(made.ret(), "MAKE_OK") << made.body;
    const std::string room = std::to_string(made.root()["rom"].getInt("x"));
    // The room exists and is the player's own, but its raid has not begun.
    EXPECT_EQ(send("/enemy/reorder", withToken("i=" + room)).ret(), "REORDER_NG") << "not started yet";
    ASSERT_EQ(send("/enemy/go", withToken()).ret(), "GO_OK");
    const Reply result = send("/enemy/result_v2", withToken());
    EXPECT_EQ(result.root()["res"]["mobs"][0]["mob"].getInt("x"), 1);
    // The raid is over now, so only the foreign room id stands in the way.
    EXPECT_EQ(send("/enemy/reorder", withToken("i=999")).ret(), "REORDER_NG");

    const Reply again = send("/enemy/reorder", withToken("i=" + room));
    ASSERT_EQ(again.ret(), "REORDER_OK") << again.body;
    // 5 at the login, 4 after the creation, 3 after this second order.
    EXPECT_EQ(again.root().getInt("coin"), 3);
    EXPECT_EQ(std::to_string(again.root()["rom"].getInt("x")), room);
    EXPECT_EQ(again.root()["rom"].getInt("s"), 0);
    // The owner keeps the first place, while the second is free again, which an `x` of 0 says.
    EXPECT_EQ(again.root()["act"][0].getInt("ow"), 1);
    EXPECT_EQ(again.root()["act"][1].getInt("x"), 0);
    EXPECT_EQ(send("/enemy/entry", withToken()).ret(), "ENTRY_OK") << "the new room is the player's";
    EXPECT_EQ(send("/enemy/reorder", withToken("i=" + room)).ret(), "REORDER_NG") << "only once";
}

TEST_F(DevServerTest, TheTutorialsHourglassCostsNothing) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    // The tutorial's shortcut is the guide's hourglass: it ends the exploration for free.
    ASSERT_EQ(send("/dung/go", withToken("i=1&pi=101")).ret(), "GO_OK");
    // `tuto` marks the guide's hourglass. The form names no party place, although the exploration
    // was begun with one, and the server still finds it.
    const Reply tutorial = send("/dung/result", withToken("is=1&tuto=true"));
    ASSERT_EQ(tutorial.ret(), "RES_BACK") << tutorial.body;
    EXPECT_FALSE(tutorial.root().has("item"));
    // The starting {1, 1} plus the item won on the return. Had the shortcut been paid for, the
    // first count would be 1.
    EXPECT_EQ(heldSand(send("/item/get", withToken())), std::pair(2, 1));
}

// Calls DungeonState directly so that the time can be passed in. Once the exploration is over, a
// request with an hourglass must bring the party back without taking it.
TEST(DevServerDungeon, AnExplorationTheClockHasEndedTakesNoHourglass) {
    qvdev::DungeonState dungeons;
    qvdev::Account acc;
    acc.code = "c1";
    const int64_t departed = 1700000000;
    ASSERT_EQ(dungeons.handle("dung/go", qvdev::Form("i=1&pi=101"), &acc, departed).outcome, "ok");
    for (const char* form : {"pi=101&is=1", "pi=101&is=2"}) {
        SCOPED_TRACE(form);
        // 61 seconds after the departure the first exploration has run out by itself.
        const qvdev::GameReply r = dungeons.handle("dung/result", qvdev::Form(form), &acc, departed + 61);
        EXPECT_EQ(r.outcome, "back");
        EXPECT_EQ(acc.sandT2, 1);
        // Sets out again at the original time, so the next form meets the same finished
        // exploration. The last round leaves one under way, which does not matter for the counts
        // below.
        ASSERT_EQ(dungeons.handle("dung/go", qvdev::Form("i=1&pi=101"), &acc, departed).outcome, "ok");
    }
    // One at the start and one from each of the two returns.
    EXPECT_EQ(acc.sandT1, 3); // none spent, one won on each return
}

// Adds a state file to the server, in a folder of this process. The helpers are static because the
// options are needed before the base class, and with it the first server, is built.
class DevServerStateTest : public DevServerTest {
  protected:
    static std::string stateFile() {
        static const fs::path dir =
            fs::temp_directory_path() / ("qv-devserver-state-" + std::to_string(::getpid()));
        // Made anew on each call and not once with the static path, because the destructor removes
        // the folder after every test.
        fs::create_directories(dir);
        return (dir / "state.json").string();
    }
    static qvdev::ServerOptions withState() {
        // A file left by an earlier run would otherwise be restored by the first server.
        fs::remove(stateFile());
        qvdev::ServerOptions o = options();
        o.stateFile = stateFile();
        return o;
    }
    DevServerStateTest() : DevServerTest(withState()) {}
    // A restart that finds `text` in the state file.
    void restartWith(const std::string& text) {
        // The temporary stream closes the file at the end of the statement, so the new server
        // finds the complete text.
        std::ofstream(stateFile(), std::ios::binary | std::ios::trunc) << text;
        restart();
    }
    ~DevServerStateTest() override { fs::remove_all(fs::path(stateFile()).parent_path()); }
};

// Collects the player's ids, names, session and pending hand-over before the restart and compares
// them after it: what belongs to the account is kept, what belongs to the running server is not.
TEST_F(DevServerStateTest, AccountsOutliveARestartButTokensAndPasswordsDoNot) {
    const std::string code = registerPlayer("ぽん&すけ");
    ASSERT_EQ(send("/mob/make", withToken("code=" + code + "&mn=" + enURL("たま+ご"))).ret(), "MAKE_OK");
    const Reply first = send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    ASSERT_TRUE(first.root().has("bns"));
    const std::string oldToken = token_;
    auto res = client_->Post("/_control/handover?code=" + code, "", "text/plain");
    ASSERT_TRUE(res && res->status == 200);
    eng::JsonDocument handover;
    ASSERT_TRUE(handover.parse(res->body));

    EXPECT_FALSE(fs::exists(stateFile() + ".tmp"));
    // Reading and writing for the owner and nothing for others. The mask leaves out special bits,
    // which are no part of this check.
    EXPECT_EQ(fs::status(stateFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    restart();

    const Reply again = send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    ASSERT_EQ(again.ret(), "OK") << again.body;
    EXPECT_EQ(again.root()["usr"].getInt("x"), first.root()["usr"].getInt("x"));
    EXPECT_EQ(again.root()["usr"].getString("n"), "ぽん&すけ");
    EXPECT_EQ(again.root()["mob"][0].getString("n"), "たま+ご");
    EXPECT_EQ(again.root()["prm"].getString("c"), first.root()["prm"].getString("c"));
    EXPECT_FALSE(again.root().has("bns")); // the first-login bonus is not given twice
    // A new account does not repeat a kept player id.
    const std::string other = registerPlayer("ともだち");
    EXPECT_NE(send("/auth/start", "code=" + other + "&device=2&dtoken=&all=1").root()["usr"].getInt("x"),
              first.root()["usr"].getInt("x"));
    // The old session and the pending hand-over ended with the old server.
    EXPECT_EQ(postSigned("/item/get", "token=" + oldToken, oldToken).status, 403);
    token_.clear();
    EXPECT_EQ(send("/auth/change_v3",
                   "ckey=" + handover.root().getString("id") + "&cpass=" + handover.root().getString("pass"))
                  .ret(),
              "NG");
    std::ifstream in(stateFile());
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole text is searched, not one field, so the password may not turn up anywhere in the
    // file.
    EXPECT_EQ(saved.find(handover.root().getString("pass")), std::string::npos);
}

TEST_F(DevServerStateTest, HourglassCountsOutliveARestart) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    ASSERT_EQ(send("/dung/go", withToken("i=2&pi=102")).ret(), "GO_OK");
    ASSERT_EQ(send("/dung/result", withToken("pi=102&is=1")).ret(), "RES_WAIT");
    restart();
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    // The starting counts are {1, 1}, so a state that was not saved, or an account made anew,
    // would show here.
    EXPECT_EQ(heldSand(send("/item/get", withToken())), std::pair(0, 1));
}

TEST_F(DevServerStateTest, RaidCoinsAndCoinItemsOutliveARestart) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    ASSERT_EQ(send("/enemy/make", withToken("i=11&c=3")).ret(), "MAKE_OK");
    ASSERT_EQ(send("/item/used", withToken("i=802")).ret(), "USE_OK");
    ASSERT_EQ(send("/enemy/make", withToken("i=11&c=3")).ret(), "MAKE_NG"); // still in the room
    restart();
    const Reply login = send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    // 5 less one for the room plus one from the coin item. The refused creation took nothing, or
    // this would be 4.
    EXPECT_EQ(login.root().getInt("coin"), 5);
    const Reply items = send("/item/get", withToken());
    for (size_t k = 0; k < items.root()["is"].size(); ++k)
        if (items.root()["is"][k].getInt("i") == 802) {
            EXPECT_EQ(items.root()["is"][k].getInt("c"), 0);
        }
}

// Gives restore one faulty file after another. In every case it has to report success with a
// notice, move the file away unchanged and leave the path free for a new state.
TEST(DevServerStateFile, AnUnreadableStateIsKeptAsideAndTheServerStartsAfresh) {
    const fs::path dir = fs::temp_directory_path() / ("qv-devserver-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "state.json";
    const char* account = R"({"code": "c1", "player_id": 1001})";
    // Goes from the outside in: text that is no JSON or is cut off, a wrong top, a missing or
    // different version, missing accounts, then single fields with a missing, negative or wrongly
    // typed value. After that come two accounts with one code, and faults inside the guilds, the
    // community (a friend listed twice) and the items.
    const std::vector<std::string> cases = {
        "",
        "{\"version\": 1, \"accounts\": [",
        "[]",
        R"({"accounts": []})",
        R"({"version": 2, "accounts": []})",
        R"({"version": 1})",
        R"({"version": 1, "accounts": [{"player_id": 1001}]})",
        R"({"version": 1, "accounts": [{"code": "c1", "player_id": -4}]})",
        R"({"version": 1, "accounts": [{"code": "c1", "player_id": 1001, "registered": "yes"}]})",
        R"({"version": 1, "accounts": [{"code": "c1", "player_id": 1001, "sand_t1": -1}]})",
        std::string(R"({"version": 1, "accounts": [)") + account + ", " + account + "]}",
        R"({"version": 1, "accounts": [], "guilds": {"next_guild_id": "602"}})",
        R"({"version": 1, "accounts": [], "guilds": {"players": [["c1"]]}})",
        R"({"version": 1, "accounts": [], "community": {"social": [["c1", {"friends": [2001, 2001]}]]}})",
        R"({"version": 1, "accounts": [], "items": {"players": [["c1", {"counts": [[], []]}]]}})",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string& text = cases[i];
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        qvdev::ServerOptions o;
        o.stateFile = file.string();
        qvdev::GameState state(o);
        std::string notice;
        // True although the file was of no use: starting afresh is an outcome the server can go on
        // with, and the notice carries the news.
        EXPECT_TRUE(state.restore(notice));
        // Kept under the next free name, as it was; the server says where and starts afresh.
        const fs::path aside = file.string() + ".broken-" + std::to_string(i + 1);
        EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
        EXPECT_NE(notice.find("kept as " + aside.string() + ", starting afresh"), std::string::npos)
            << notice;
        EXPECT_FALSE(fs::exists(file));
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text);
    }
    // No file yet is an empty state, and nothing to say.
    qvdev::ServerOptions o;
    o.stateFile = file.string();
    qvdev::GameState fresh(o);
    std::string notice;
    EXPECT_TRUE(fresh.restore(notice));
    EXPECT_EQ(notice, "");
    // Restoring alone writes nothing, so a launch does not leave an empty state behind.
    EXPECT_FALSE(fs::exists(file));
    fs::remove_all(dir);
}

TEST_F(DevServerStateTest, AServerThatSetAsideItsFileKeepsTheNewState) {
    restartWith("not a state");
    const std::string code = registerPlayer("ぽんすけ");
    // The bonus is given here for the first time. Its absence after the restart proves that the
    // account was saved at the usual path and read from there.
    ASSERT_TRUE(send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").root().has("bns"));
    restart();
    const Reply again = send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    EXPECT_EQ(again.ret(), "OK") << again.body;
    EXPECT_FALSE(again.root().has("bns"));
    // Neither the later saves nor the second launch touched the file that was set aside.
    std::ifstream in(stateFile() + ".broken-1");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "not a state");
}

// Uses two directory names of one file to tell a replacement from a rewrite, and then makes the
// save fail to see that the old text is still there.
TEST(DevServerStateFile, ASaveReplacesTheFileWholeThroughATemporaryBesideIt) {
    const fs::path dir = fs::temp_directory_path() / ("qv-devserver-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const qvdev::StateFile file((dir / "state.json").string());
    std::string error;
    ASSERT_TRUE(file.save("old", error)) << error;
    // A second name of the old file still reads the old text: the new one was renamed over it,
    // never written into it.
    fs::create_hard_link(file.path(), dir / "reader");
    ASSERT_TRUE(file.save("new", error)) << error;
    const auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(file.path()), "new");
    EXPECT_EQ(read(dir / "reader"), "old");
    EXPECT_FALSE(fs::exists(file.path() + ".tmp"));
    // When the temporary cannot be made, the save says so and the file keeps its last state.
    fs::create_directory(file.path() + ".tmp");
    EXPECT_FALSE(file.save("newer", error));
    EXPECT_NE(error.find(".tmp"), std::string::npos) << error;
    EXPECT_EQ(read(file.path()), "new");
    fs::remove_all(dir);
}

// Sends an account through toJson and fromJson and compares its fields. The values differ from an
// account's defaults, so a field that got lost on the way cannot pass unnoticed.
TEST(DevServerStateFile, WrittenStateReadsBackWithTheCounterAboveEveryId) {
    qvdev::KeptState state;
    state.nextPlayerId = 1001; // behind the kept ids, as a hand-edited file might be
    qvdev::Account a;
    // The quote here and the backslash in the nickname need escaping in JSON.
    a.code = "c\"1";
    a.playerId = 1007;
    a.registered = true;
    a.nickname = "ぽん\\すけ";
    a.hasMob = true;
    a.mobName = "たま";
    a.bonusGiven = true;
    a.handoverId = "0123456789";
    a.handoverPass = "654321";
    // Zero is a real count and must not be read back as the starting 1.
    a.sandT1 = 0;
    a.sandT2 = 7;
    a.points = 1050;
    state.accounts.emplace(a.code, a);
    std::string error;
    qvdev::KeptState back;
    ASSERT_TRUE(qvdev::StateFile::fromJson(qvdev::StateFile::toJson(state), back, error)) << error;
    ASSERT_EQ(back.accounts.size(), 1u);
    const qvdev::Account& b = back.accounts.begin()->second;
    EXPECT_EQ(back.accounts.begin()->first, a.code);
    EXPECT_EQ(b.code, a.code);
    EXPECT_EQ(b.playerId, 1007);
    EXPECT_TRUE(b.registered && b.hasMob && b.bonusGiven);
    EXPECT_EQ(b.nickname, a.nickname);
    EXPECT_EQ(b.mobName, "たま");
    EXPECT_EQ(b.handoverId, "0123456789");
    EXPECT_EQ(b.handoverPass, ""); // a one-time secret is never written
    EXPECT_EQ(b.sandT1, 0);
    EXPECT_EQ(b.sandT2, 7);
    EXPECT_EQ(b.points, 1050);
    // The kept counter said 1001, but the highest id in use is 1007, so reading raises it to 1007
    // + 1.
    EXPECT_EQ(back.nextPlayerId, 1008);
    // A file written before the counts were kept gives its accounts the starting ones.
    qvdev::KeptState older;
    ASSERT_TRUE(qvdev::StateFile::fromJson(
        R"({"version": 1, "accounts": [{"code": "c1", "player_id": 1001}]})", older, error))
        << error;
    EXPECT_EQ(older.accounts.at("c1").sandT1, 1);
    EXPECT_EQ(older.accounts.at("c1").sandT2, 1);
}

} // namespace

// The community requests reach each of their result codes from the state a road leaves.
TEST(DevServerCommunity, EachOutcomeFollowsTheAccountsState) {
    // One state and one account serve all the steps, so their order matters: a step finds what the
    // earlier ones left, as when fdel removes the friend that fadd added. A new step goes where
    // the state it needs has been reached.
    qvdev::CommunityState state;
    qvdev::Account acc;
    acc.code = "c";
    acc.playerId = 1001;
    acc.registered = true;
    acc.mobName = "たま";
    const int64_t now = 1000000;
    // `at` is the time passed in for the step. The footprints on 2001 use it: the second comes 60
    // seconds after the first and is refused, the third after 3600 seconds is accepted.
    const struct {
        const char* path;
        const char* form;
        int64_t at;
        const char* outcome;
    } road[] = {
        {"media/other", "i=2001&all=1", now, "ok"},
        {"media/other", "u=QV9999&all=1", now, "ng"},
        {"media/other", "u=QV1001&all=1", now, "ok"}, // one's own search id
        {"media/fadd", "i=2001", now, "ok"},
        {"media/fadd", "i=2003", now, "blocked"},
        {"media/fdel", "i=2001", now, "ok"},
        {"media/bk_add", "i=2002", now, "ok"},
        {"media/bk_del", "i=2002", now, "ok"},
        {"media/fprint", "i=2001&f=1", now, "ok"},
        {"media/fprint", "i=2001&f=2", now + 60, "ng"},
        {"media/fprint", "i=2001&f=2", now + 3600, "ok"},
        {"media/fprint", "i=2003&f=1", now, "blocked"},
        {"media/chprf", "p=", now, "ng"},
        {"media/chprf", "p=hello", now, "ok"},
        {"mob/rename", "mn=a", now, "ng"},
        {"mob/rename", "mn=ぽちまる", now, "ok"},
        {"media/set_change", "p=12a456", now, "ng"},
        {"media/set_change", "p=123456", now, "set"},
        {"Mission/Check", "i=2", now, "unmet"},
        {"Mission/Check", "i=3", now, "lower"},
        {"Mission/Check", "i=5", now, "ended"},
        {"Mission/Check", "i=4", now, "ok"},
        {"Mission/Check", "i=4", now, "error"}, // claimed once
        {"media/binfo", "i=2", now, "error"},   // not a found species
    };
    for (const auto& step : road) {
        const qvdev::GameReply reply = state.handle(step.path, qvdev::Form(step.form), &acc, step.at);
        EXPECT_EQ(reply.outcome, step.outcome) << step.path << " " << step.form;
    }
    EXPECT_EQ(acc.mobName, "ぽちまる");
    // The password chosen with set_change is kept as the account's hand-over password; the refused
    // "12a456" left no trace.
    EXPECT_EQ(acc.handoverPass, "123456");
    const qvdev::GameReply change = state.handle("media/get_change", qvdev::Form(""), &acc, now + 100);
    // It was set at `now` and is asked for 100 seconds later, so exactly 100 are gone from its
    // lifetime.
    EXPECT_EQ(change.vars.at("remaining"), std::to_string(qvdev::CommunityState::kPasswordSeconds - 100));
    const qvdev::GameReply favo = state.handle("media/favoa", qvdev::Form(""), &acc, now);
    EXPECT_EQ(favo.vars.at("count"), "1"); // the friend met at the start
    // A null account stands for a session that has not logged in.
    EXPECT_EQ(state.handle("media/foot", qvdev::Form(""), nullptr, now).outcome, "error");
}

TEST_F(DevServerTest, EachForcedCodeRouteTakesItsOwnPathsAndAnswersOnce) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    // Each control route belongs to one part of the server and is paired here with a path of that
    // part.
    const struct {
        const char* route;
        const char* path;
    } routes[] = {
        {"/_control/guild", "guild/get"}, {"/_control/brawl", "boss/get"}, {"/_control/arena", "pvp/mypage"}};
    for (const auto& r : routes) {
        // FORCED_NG is made up, so a reply that contains it can only come from the forced code.
        // The first request uses it up and the second gets an ordinary answer.
        EXPECT_TRUE(control(std::string(r.route) + "?path=" + r.path + "&ret=FORCED_NG")) << r.route;
        EXPECT_EQ(send(std::string("/") + r.path, withToken()).ret(), "FORCED_NG") << r.path;
        EXPECT_NE(send(std::string("/") + r.path, withToken()).ret(), "FORCED_NG") << r.path;
        // Another subsystem's path, or a code that is not one, is refused.
        EXPECT_FALSE(control(std::string(r.route) + "?path=item/get&ret=FORCED_NG")) << r.route;
        // "%20" puts a space into the code, which is enough to have it refused.
        EXPECT_FALSE(control(std::string(r.route) + "?path=" + r.path + "&ret=bad%20code")) << r.route;
    }
}

TEST_F(DevServerTest, TheUserRecordsKeepThePlayersGuild) {
    const std::string code = registerPlayer("ぽんすけ");
    send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1");
    // The fallback of -1 tells a record without `gx` from one that says 0, "no guild".
    EXPECT_EQ(send("/enemy/coin", withToken()).root()["usr"].getInt("gx", -1), 0);
    const Reply made = send("/guild/make", withToken("n=" + enURL("竜の牙団")));
    ASSERT_EQ(made.ret(), "MAKE_OK");
    const int id = made.root()["usr"].getInt("gx");
    ASSERT_GT(id, 0);
    // A coin refresh and the next login do not take the guild away from the client.
    EXPECT_EQ(send("/enemy/coin", withToken()).root()["usr"].getInt("gx"), id);
    EXPECT_EQ(send("/auth/start", "code=" + code + "&device=2&dtoken=&all=1").root()["usr"].getInt("gx"), id);
    // Nor do the records that the items, the market, the shops and the brawl build themselves.
    for (const auto& [path, form] :
         {std::pair{"/market/disp", "t=2&i=1"}, {"/zpt/get", ""}, {"/boss/get", ""}}) {
        const Reply r = send(path, withToken(form));
        // A record that left `gx` out would give -1, and one built without asking the guilds 0;
        // both differ from the id.
        EXPECT_EQ(r.root()["usr"].getInt("gx", -1), id) << path << " " << r.body;
    }
}
