// A folder's program: every test starts from a fresh game (data manager, market memory, registered
// screens) on fresh engine singletons, as if it ran in a program of its own.
#include <gtest/gtest.h>

#include "EngineReset.h"
#include "core/QVDM.h"
#include "core/ScreenRegistry.h"
#include "market/saveDataManager.h"
#include "support/TestArt.h"

namespace {
class FreshGame : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ScreenRegistry::clear();
        QVDM::resetInstance();
        saveDataManager::destroy();
        testsupport::resetEngine();
        testsupport::useSheetTable();
    }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGame());
    return RUN_ALL_TESTS();
}
