// The data manager's own fields: raid-coin intervals and counting, the loading reset, the
// tutorial step and the event test.
#include "core/QVDM.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <stdlib.h>

#include "eng/Clock.h"
#include "eng/FileUtils.h"
#include "eng/Json.h"
#include "eng/UserDefault.h"

namespace {

eng::JsonDocument json(std::string_view text) {
    eng::JsonDocument d;
    EXPECT_TRUE(d.parse(text)) << text;
    return d;
}

class QVDMTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh settings folder and a clock that moves only when told.
        char folder[] = "/tmp/qvdm-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        writable = std::string(folder) + "/";
        eng::FileUtils::resetInstance();
        eng::FileUtils::getInstance().setWritablePath(writable);
        clock = std::make_shared<eng::ManualClock>();
        eng::Clock::set(clock);
        eng::UserDefault::resetInstance();
        dm = QVDM::sharedDM();
    }
    void TearDown() override {
        eng::UserDefault::resetInstance();
        eng::Clock::set(nullptr);
        eng::FileUtils::resetInstance();
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
    void setNow(int t) { clock->set(t); }

    std::string writable;
    std::shared_ptr<eng::ManualClock> clock;
    QVDM* dm = nullptr;
};

constexpr int kT0 = 1800000000;

TEST_F(QVDMTest, FutureCoinsTableFromReply) {
    setNow(kT0);
    auto doc = json(R"({"future_coins":[
        {"enable_time":1800000100,"coin_interval":300},
        {"enable_time":1800000200},
        {"enable_time":1800000100,"coin_interval":450},
        7, null, "x"]})");
    dm->setFutureCoins(doc.root());
    // A repeated time keeps the later interval; a missing interval is 600; non-objects add nothing.
    EXPECT_EQ(dm->futureCoins, (std::map<int, int>{{kT0 + 100, 450}, {kT0 + 200, 600}}));
    EXPECT_EQ(dm->nextCoinTime, kT0 + 100);
    EXPECT_EQ(dm->nextCoinInterval, 450);

    // A reply without the array empties the table and leaves no switch pending.
    dm->coinInterval = 900;
    auto none = json(R"({"coin":3})");
    dm->setFutureCoins(none.root());
    EXPECT_TRUE(dm->futureCoins.empty());
    EXPECT_EQ(dm->nextCoinTime, 0);
    EXPECT_EQ(dm->coinInterval, 900);

    auto notArray = json(R"({"future_coins":{"enable_time":1800000100}})");
    dm->setFutureCoins(notArray.root());
    EXPECT_TRUE(dm->futureCoins.empty());
}

TEST_F(QVDMTest, IntervalSwitchWalksTheTable) {
    const int t1 = kT0 + 1000, t2 = kT0 + 5000;
    setNow(kT0);
    auto doc = json(R"({"coin_interval":600,"future_coins":[
        {"enable_time":1800001000,"coin_interval":300},{"enable_time":1800005000,"coin_interval":900}]})");
    dm->setCoins(doc.root());
    dm->setFutureCoins(doc.root());
    EXPECT_EQ(dm->nextCoinTime, t1);
    EXPECT_EQ(dm->nextCoinInterval, 300);

    setNow(t1 - 1);
    EXPECT_FALSE(dm->updateCoinInterval());
    EXPECT_EQ(dm->coinInterval, 600);

    setNow(t1);
    EXPECT_TRUE(dm->updateCoinInterval());
    EXPECT_EQ(dm->coinInterval, 300);
    EXPECT_EQ(dm->nextCoinTime, t2);
    EXPECT_EQ(dm->nextCoinInterval, 900);

    setNow(t2);
    EXPECT_TRUE(dm->updateCoinInterval());
    EXPECT_EQ(dm->coinInterval, 900);
    EXPECT_EQ(dm->nextCoinTime, 0);

    setNow(t2 + 100000);
    EXPECT_FALSE(dm->updateCoinInterval());
    EXPECT_EQ(dm->coinInterval, 900);
}

TEST_F(QVDMTest, IntervalSwitchAfterAnAbsence) {
    const char* table =
        R"({"coin_interval":600,"future_coins":[{"enable_time":1800001000,"coin_interval":300},
        {"enable_time":1800005000,"coin_interval":900},{"enable_time":1800009000,"coin_interval":1200}]})";
    auto doc = json(table);

    // Away past t1 and t2: the first entry passed becomes current and t3 is next.
    setNow(kT0);
    dm->setCoins(doc.root());
    dm->setFutureCoins(doc.root());
    setNow(kT0 + 6000);
    EXPECT_TRUE(dm->updateCoinInterval());
    EXPECT_EQ(dm->coinInterval, 300);
    EXPECT_EQ(dm->nextCoinTime, kT0 + 9000);
    EXPECT_EQ(dm->nextCoinInterval, 1200);

    // Away past every entry: the pending interval becomes current and nothing is left.
    setNow(kT0 + 20000);
    EXPECT_TRUE(dm->updateCoinInterval());
    EXPECT_EQ(dm->coinInterval, 1200);
    EXPECT_EQ(dm->nextCoinTime, 0);

    // Received when every entry lies in the past: no switch, the reply's interval stays.
    QVDM::resetInstance();
    dm = QVDM::sharedDM();
    dm->setCoins(doc.root());
    dm->setFutureCoins(doc.root());
    EXPECT_EQ(dm->nextCoinTime, 0);
    EXPECT_EQ(dm->coinInterval, 600);
    EXPECT_FALSE(dm->updateCoinInterval());
}

TEST_F(QVDMTest, CoinsCountOverWholeIntervals) {
    struct Case {
        int coin, interval;
        int64_t elapsed; // now - coinUptime
        int wantCoin;
        int64_t wantElapsed; // now - coinUptime afterwards
        bool changed;
    };
    const Case cases[] = {
        {3, 600, 1250, 5, 50, true}, // capped at 5, the part interval carries over
        {0, 600, 1250, 2, 50, true},
        {4, 600, 599, 4, 599, false}, // just below one interval
        {4, 600, 600, 5, 0, true},
        {5, 600, 100000, 5, 100000, false},
        {7, 600, 100000, 7, 100000, false}, // a larger server value stays
        {2, 0, 100000, 2, 100000, false},   // no interval: nothing counts
        {2, -600, 100000, 2, 100000, false},
        {2, 600, -5000, 2, -5000, false}, // an update time in the future
        {1, 600, int64_t{kT0} - INT_MIN, 5, (int64_t{kT0} - INT_MIN) % 600, true}, // far past, no overflow
    };
    setNow(kT0);
    for (const Case& c : cases) {
        dm->coin = c.coin;
        dm->coinInterval = c.interval;
        dm->coinUptime = static_cast<int>(kT0 - c.elapsed);
        EXPECT_EQ(dm->countCoins(), c.changed) << c.coin << " " << c.interval << " " << c.elapsed;
        EXPECT_EQ(dm->coin, c.wantCoin) << c.coin << " " << c.interval << " " << c.elapsed;
        EXPECT_EQ(kT0 - int64_t{dm->coinUptime}, c.wantElapsed)
            << c.coin << " " << c.interval << " " << c.elapsed;
        EXPECT_EQ(dm->coinInterval, c.interval);
    }
}

TEST_F(QVDMTest, SetCoinsKeepsMissingValues) {
    dm->coin = 2;
    dm->coinUptime = 100;
    dm->coinInterval = 600;
    auto doc = json(R"({"coin":4,"coin_interval":"300"})");
    dm->setCoins(doc.root());
    EXPECT_EQ(dm->coin, 4);
    EXPECT_EQ(dm->coinUptime, 100);
    EXPECT_EQ(dm->coinInterval, 600); // a text is not a number
}

TEST_F(QVDMTest, ReleaseAllDataKeepsAndClears) {
    auto doc = json(R"({"usr":{"n":"p"},"mob":[{"x":1,"tx":1},{"x":5,"tx":2}],
        "future_coins":[{"enable_time":1900000000,"coin_interval":300}]})");
    setNow(kT0);
    dm->setUser(doc.root()["usr"]);
    ASSERT_TRUE(dm->setMobAll(doc.root()["mob"], 1));
    dm->setItemC(eng::JsonValue());
    dm->setItemS(eng::JsonValue());
    dm->setItemT(eng::JsonValue());
    dm->setItemE(eng::JsonValue());
    dm->shopList = eng::makeRef<eng::Ref>();
    dm->setFutureCoins(doc.root());
    dm->sceneKind = QVDM::kSceneHub;
    dm->myTrial = 7;
    dm->isTall = true;
    dm->token = "tok";
    dm->coin = 3;
    dm->coinUptime = 11;
    dm->coinInterval = 600;
    dm->sysB = dm->sysEm = dm->sysEp = dm->sysEs = dm->sysEe = dm->sysEn = 1;
    dm->sysVe = 3;
    dm->backgroundTime = 12;
    dm->lastDay = 13;
    dm->lvupSound = true;
    dm->bgmId = 2;
    ZptUpdateDelegate listener;
    dm->zptDelegate = &listener;
    eng::Ptr<QVMob> current = dm->mob;

    dm->releaseAllData();

    EXPECT_FALSE(dm->user);
    EXPECT_FALSE(dm->party);
    EXPECT_FALSE(dm->itemC || dm->itemS || dm->itemT || dm->itemE || dm->shopList);
    EXPECT_EQ(dm->sceneKind, QVDM::kSceneStartup);
    EXPECT_EQ(dm->token, "");
    EXPECT_EQ(dm->sysB, 0);
    EXPECT_EQ(dm->sysEm, 0);
    EXPECT_EQ(dm->sysEp, 0);
    // Kept: the current beast (it is in the all-beasts list), the list, coins, table and the rest.
    EXPECT_EQ(dm->mob.get(), current.get());
    ASSERT_TRUE(dm->allMobs);
    EXPECT_EQ(dm->allMobs->size(), 2u);
    EXPECT_EQ(dm->myTrial, 7);
    EXPECT_TRUE(dm->isTall);
    EXPECT_EQ(dm->coin, 3);
    EXPECT_EQ(dm->coinUptime, 11);
    EXPECT_EQ(dm->coinInterval, 600);
    EXPECT_EQ(dm->futureCoins.size(), 1u);
    EXPECT_EQ(dm->nextCoinTime, 1900000000);
    EXPECT_EQ(dm->sysEs + dm->sysEe + dm->sysEn, 3);
    EXPECT_EQ(dm->sysVe, 3);
    EXPECT_EQ(dm->backgroundTime, 12);
    EXPECT_EQ(dm->lastDay, 13);
    EXPECT_EQ(dm->zptDelegate, &listener);
    EXPECT_TRUE(dm->lvupSound);
    EXPECT_EQ(dm->bgmId, 2);

    // Without a party list the current beast is dropped instead.
    dm->releaseAllData();
    EXPECT_FALSE(dm->mob);
    EXPECT_TRUE(dm->allMobs);
}

TEST_F(QVDMTest, SetMyTrialWritesTheSettingAtOnce) {
    auto& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey("QV_AUTH_TRIAL", 5);
    ASSERT_EQ(dm->myTrial, 0);
    dm->setMyTrial(0);
    EXPECT_EQ(dm->myTrial, 0);
    EXPECT_EQ(settings.getIntegerForKey("QV_AUTH_TRIAL", -1), 0);

    dm->setMyTrial(8);
    eng::UserDefault::resetInstance(); // read back from the file
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("QV_AUTH_TRIAL", -1), 8);
}

TEST_F(QVDMTest, EventAprilOnlyForKindsTwoAndThree) {
    for (int ve : {-1, 0, 1, 2, 3, 4, 9, 100}) {
        dm->sysVe = ve;
        EXPECT_EQ(dm->eventApril(), ve == 2 || ve == 3) << ve;
    }
}

} // namespace
