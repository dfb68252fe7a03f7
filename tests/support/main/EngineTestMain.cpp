// The engine folder's program: every test starts from fresh engine singletons.
#include <gtest/gtest.h>

#include "EngineReset.h"

namespace {
class FreshEngine : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::resetEngine(); }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine());
    return RUN_ALL_TESTS();
}
