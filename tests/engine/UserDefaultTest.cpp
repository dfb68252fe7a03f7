// The settings store: values survive a reload, the file is owner-only, a damaged file reads as
// empty settings and is replaced, and a flush that stops before its rename leaves the old file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "eng/FileUtils.h"
#include "eng/UserDefault.h"

namespace {

using eng::UserDefault;
namespace fs = std::filesystem;

// Exercises the settings store against real files in a temporary folder made for each test. The
// fixture points the writable path there before the store is first used, because an instance keeps
// the folder it started with. Tests set values, flush and then call reload(), which replaces the
// instance so that what is read back comes from the file. The free helpers go around the store to
// plant damaged content and to inspect the bytes and mode on disk.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be examined gives 0, which fails a comparison with 0600. The mask keeps the
// set-id and sticky bits too, so a stray one would also show up.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

class UserDefaultTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/qv-userdefault-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        eng::FileUtils::getInstance().setWritablePath(dir_);
        UserDefault::resetInstance();
        file_ = dir_ + "/UserDefault.xml";
    }
    void TearDown() override {
        // The hook is set on the class and not on an instance, so resetting the instance is not
        // relied on to clear it. It may also hold references to a test's locals, which are gone by
        // now.
        UserDefault::setBeforeRenameForTesting(nullptr);
        UserDefault::resetInstance();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // References obtained before this call belong to the dropped instance. Go on with the one
    // returned here.
    UserDefault& reload() {
        UserDefault::resetInstance();
        return UserDefault::getInstance();
    }

    std::string dir_;
    std::string file_;
};

TEST_F(UserDefaultTest, ValuesSurviveAReload) {
    std::string everyByte;
    // Bytes 1 to 255 include control characters, markup characters and bytes that are not valid
    // UTF-8 on their own, so the store has to encode what XML cannot carry as it is. NUL is left
    // out. The counter is an int because a single byte could never reach 256 and end the loop.
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::string awkwardKey = "a key <with> \"markup\" & 'quotes'\n";

    UserDefault& ud = UserDefault::getInstance();
    EXPECT_EQ(ud.path(), file_);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, even
    // with a minus sign in front.
    ud.setIntegerForKey("int", -2147483647 - 1);
    ud.setBoolForKey("yes", true);
    ud.setBoolForKey("no", false);
    ud.setStringForKey("text", everyByte);
    ud.setStringForKey("empty", "");
    ud.setStringForKey(awkwardKey, "v");
    ud.setDoubleForKey("tenth", 0.1);
    // The smallest positive double and, below, the most negative finite one. They are compared for
    // exact equality after the reload, so the text written has to keep enough digits to restore
    // the same value.
    ud.setDoubleForKey("tiny", 5e-324);
    ud.setDoubleForKey("large", -1.7976931348623157e308);
    ud.setIntegerForKey("gone", 1);
    ud.removeKey("gone");
    ASSERT_TRUE(ud.flush());

    UserDefault& again = reload();
    EXPECT_EQ(again.getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_TRUE(again.getBoolForKey("yes", false));
    EXPECT_FALSE(again.getBoolForKey("no", true));
    EXPECT_EQ(again.getStringForKey("text"), everyByte);
    EXPECT_TRUE(again.hasKey("empty"));
    // A stored empty string is a value, not a missing key, so the default must not replace it.
    EXPECT_EQ(again.getStringForKey("empty", "def"), "");
    EXPECT_EQ(again.getStringForKey(awkwardKey), "v");
    EXPECT_EQ(again.getDoubleForKey("tenth"), 0.1);
    EXPECT_EQ(again.getDoubleForKey("tiny"), 5e-324);
    EXPECT_EQ(again.getDoubleForKey("large"), -1.7976931348623157e308);
    EXPECT_FALSE(again.hasKey("gone"));
}

// A value counts only if its whole text fits the type asked for. "12a" has a tail, 3000000000 is
// above the int limit of 2147483647, and 1.5 is not whole, so all three give the default of 7. A
// stored bool does not read as a number either.
TEST_F(UserDefaultTest, MismatchedOrMissingValuesReadAsDefaults) {
    UserDefault& ud = UserDefault::getInstance();
    ud.setStringForKey("junk", "12a");
    ud.setStringForKey("beyond", "3000000000");
    ud.setStringForKey("one", "1");
    ud.setStringForKey("nan", "nan");
    ud.setDoubleForKey("half", 1.5);
    ud.setBoolForKey("flag", true);
    EXPECT_EQ(ud.getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(ud.getIntegerForKey("junk", 7), 7);
    EXPECT_EQ(ud.getIntegerForKey("beyond", 7), 7);
    EXPECT_EQ(ud.getIntegerForKey("half", 7), 7);
    EXPECT_EQ(ud.getIntegerForKey("flag", 7), 7);
    // Asked with both defaults, because one call alone could not tell a fallback from a parsed
    // value. The text "1" is no bool, yet further down it reads as the double 1.0.
    EXPECT_TRUE(ud.getBoolForKey("one", true));
    EXPECT_FALSE(ud.getBoolForKey("one", false));
    EXPECT_EQ(ud.getDoubleForKey("flag", 2.5), 2.5);
    EXPECT_EQ(ud.getDoubleForKey("nan", 2.5), 2.5);
    EXPECT_EQ(ud.getDoubleForKey("one", 2.5), 1.0);
    EXPECT_EQ(ud.getStringForKey("missing", "def"), "def");
}

TEST_F(UserDefaultTest, FileIsOwnerOnlyWhateverTheUmaskOrTheOldMode) {
    writeFile(file_, "<userDefaultRoot/>");
    ::chmod(file_.c_str(), 0666);
    // With no umask in force, 0600 can only come from the store itself, and the 0666 of the
    // existing file must not carry over. The umask belongs to the whole process, so the flush
    // result is kept and checked after the old mask is back; a failed ASSERT would otherwise leave
    // the test with the mask still changed.
    mode_t old = ::umask(0);
    UserDefault::getInstance().setStringForKey("token", "t");
    bool flushed = UserDefault::getInstance().flush();
    ::umask(old);
    ASSERT_TRUE(flushed);
    EXPECT_EQ(modeOf(file_), 0600u);
}

TEST_F(UserDefaultTest, DamagedFileReadsEmptyAndIsReplaced) {
    // Two of these contain a readable entry for "a", which must not be salvaged from a damaged or
    // foreign document. The last passes its length of 5 because it begins with a NUL, where a
    // plain literal would end.
    const std::vector<std::string> damaged = {
        "",
        "not xml at all",
        "<userDefaultRoot><entry key=\"a\" value=\"1\"/>", // cut short
        "<other><entry key=\"a\" value=\"1\"/></other>",   // not our root
        std::string("\0\xff\xfe<\x01", 5),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(testing::PrintToString(text));
        writeFile(file_, text);
        UserDefault& ud = reload();
        EXPECT_FALSE(ud.hasKey("a"));
        EXPECT_EQ(ud.getIntegerForKey("a", 7), 7);
        ud.setIntegerForKey("b", 2);
        ASSERT_TRUE(ud.flush());
        EXPECT_EQ(reload().getIntegerForKey("b"), 2);
    }
}

TEST_F(UserDefaultTest, FlushStoppedBeforeTheRenameLeavesTheOldFile) {
    UserDefault& ud = UserDefault::getInstance();
    ud.setStringForKey("v", "old");
    ASSERT_TRUE(ud.flush());
    const std::string before = readFile(file_);

    ud.setStringForKey("v", "new");
    bool hookRan = false;
    // Returning false stops the flush just before the rename. The hook runs inside flush(), so it
    // can look at the finished temporary and the untouched old file side by side.
    UserDefault::setBeforeRenameForTesting([&](const std::string& temp) {
        hookRan = true;
        // The new content is complete and private before it can replace anything.
        EXPECT_EQ(fs::path(temp).parent_path(), fs::path(file_).parent_path());
        EXPECT_EQ(modeOf(temp), 0600u);
        EXPECT_NE(readFile(temp).find("new"), std::string::npos);
        EXPECT_EQ(readFile(file_), before);
        return false;
    });
    EXPECT_FALSE(ud.flush());
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(readFile(file_), before);
    EXPECT_EQ(fs::directory_iterator(dir_)->path(), fs::path(file_)); // no temporary left behind
    // With exactly one entry in the folder, the first entry checked above is also the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // The store still holds the new value and the next flush writes it.
    UserDefault::setBeforeRenameForTesting(nullptr);
    EXPECT_EQ(ud.getStringForKey("v"), "new");
    ASSERT_TRUE(ud.flush());
    EXPECT_EQ(reload().getStringForKey("v"), "new");
}

TEST_F(UserDefaultTest, LeftoverTemporaryIsDiscardedWithoutTouchingWhatItPointsAt) {
    // A crash mid-flush can leave the temporary behind; anything at that name is not ours to write.
    const std::string victim = dir_ + "/victim";
    writeFile(victim, "keep");
    // Opening the temporary's name for writing would follow this link and overwrite the victim.
    // The flush has to remove whatever sits there and create its own file.
    ASSERT_EQ(::symlink(victim.c_str(), (file_ + ".tmp").c_str()), 0);
    UserDefault& ud = UserDefault::getInstance();
    ud.setIntegerForKey("n", 3);
    ASSERT_TRUE(ud.flush());
    EXPECT_EQ(readFile(victim), "keep");
    // symlink_status looks at the link itself, so a leftover link would be noticed even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file_ + ".tmp")));
    EXPECT_EQ(reload().getIntegerForKey("n"), 3);

    writeFile(file_ + ".tmp", "stale garbage");
    EXPECT_EQ(reload().getIntegerForKey("n"), 3);
    ASSERT_TRUE(UserDefault::getInstance().flush());
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

TEST_F(UserDefaultTest, FlushFailsCleanlyWhenTheTargetCannotBeReplaced) {
    // A regular file cannot be renamed over a directory, so the flush has to report failure, leave
    // the directory in place and clean up its temporary.
    fs::create_directory(file_); // a folder where the file should be
    UserDefault& ud = reload();
    ud.setIntegerForKey("n", 1);
    EXPECT_FALSE(ud.flush());
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

TEST_F(UserDefaultTest, InstanceStaysWithTheFolderOfItsFirstUse) {
    UserDefault& first = UserDefault::getInstance();
    char tmpl[] = "/tmp/qv-userdefault-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string other = tmpl;
    // The path changes while an instance is alive. That instance stays with its first folder, and
    // only the one created by reload() takes up the new path.
    eng::FileUtils::getInstance().setWritablePath(other);
    EXPECT_EQ(&UserDefault::getInstance(), &first);
    EXPECT_EQ(UserDefault::getInstance().path(), file_);
    EXPECT_EQ(reload().path(), other + "/UserDefault.xml");
    UserDefault::resetInstance();
    // TearDown removes only the fixture's own folder, so this second one has to be deleted here.
    fs::remove_all(other);
}

} // namespace
