/*
 * Throws away each engine singleton's state and clears the Java natives, so that a test starts
 * without what an earlier one left.
 */
#include "EngineReset.h"

#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/JavaNatives.h"
#include "eng/SpriteFrameCache.h"
#include "eng/UserDefault.h"

void testsupport::resetEngine() {
    eng::Director::resetInstance();
    eng::FileUtils::resetInstance();
    eng::AssetCatalog::resetInstance();
    eng::SpriteFrameCache::resetInstance();
    eng::UserDefault::resetInstance();
    eng::JavaNatives::clear();
}
