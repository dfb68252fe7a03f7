/*
 * Keeps the market's filter and search state in arrays indexed directly by kind, which leaves slot
 * 0 unused. The instance is made on first use and destroy() drops it, after which getInstance()
 * starts again with all flags on. To detect a change, NowToOld() copies the flags,
 * changeFilterValue() or resetFilterData() alters the current ones, and flagsChanged() compares
 * the two.
 */
#include "market/saveDataManager.h"

#include "core/QVSM.h"

namespace {
std::unique_ptr<saveDataManager>& instance() {
    static std::unique_ptr<saveDataManager> kept;
    return kept;
}
// Returned by reference for a kind out of range, so they have to outlive the call.
const std::vector<bool> kNoFlags;
const std::string kNoText;
} // namespace

saveDataManager::saveDataManager() {
    for (int kind = 2; kind <= 4; ++kind) now_[kind].assign(static_cast<size_t>(flagCount(kind)), true);
}

saveDataManager* saveDataManager::getInstance() {
    auto& kept = instance();
    if (!kept) kept.reset(new saveDataManager());
    return kept.get();
}

void saveDataManager::destroy() {
    // Pointers and references handed out earlier are invalid after this.
    instance().reset();
}
bool saveDataManager::exists() {
    return static_cast<bool>(instance());
}

int saveDataManager::flagCount(int kind) {
    switch (kind) {
    case 2:
        return 9;
    case 3:
        return 6;
    case 4:
        return 3;
    default:
        return 0;
    }
}

bool saveDataManager::getFlag(int kind, int index) const {
    const std::vector<bool>& f = flags(kind);
    return index < 0 || static_cast<size_t>(index) >= f.size() || f[static_cast<size_t>(index)];
}

const std::vector<bool>& saveDataManager::flags(int kind) const {
    return validKind(kind) ? now_[kind] : kNoFlags;
}

void saveDataManager::changeFilterValue(int index, bool locked, int kind) {
    if (!locked || !validKind(kind) || index < 0 || static_cast<size_t>(index) >= now_[kind].size()) return;
    const bool on = !now_[kind][static_cast<size_t>(index)];
    now_[kind][static_cast<size_t>(index)] = on;
    QVSM::playEffect(on ? "SE009.caf" : "SE010.caf");
}

void saveDataManager::NowToOld(int kind) {
    if (flagCount(kind) > 0) old_[kind] = now_[kind];
}

bool saveDataManager::flagsChanged(int kind) const {
    if (flagCount(kind) == 0) return false;
    // Before the first NowToOld() the copy is empty, so for kind 2 the sizes are 0 and 9, which
    // counts as changed.
    return old_[kind].size() == now_[kind].size() ? old_[kind] != now_[kind] : true;
}

void saveDataManager::resetFilterData(int kind) {
    // The copy in old_ stays untouched, so a reset still shows up as a change.
    if (flagCount(kind) > 0) now_[kind].assign(static_cast<size_t>(flagCount(kind)), true);
}

const std::vector<int>* saveDataManager::getJsonItemId(int kind) const {
    // A search that found nothing gives an empty list, not null. The pointer holds until the
    // kind's ids are set again or the instance is destroyed.
    return validKind(kind) && searchIds_[kind] ? &*searchIds_[kind] : nullptr;
}

void saveDataManager::setJsonItemId(std::optional<std::vector<int>> ids, int kind) {
    if (validKind(kind)) searchIds_[kind] = std::move(ids);
}

const std::string& saveDataManager::getItemName(int kind) const {
    return validKind(kind) ? names_[kind] : kNoText;
}

void saveDataManager::setItemName(std::string_view text, int kind) {
    if (validKind(kind)) names_[kind] = text;
}
