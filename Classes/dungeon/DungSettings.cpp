/*
 * Keeps the last departure in UserDefault under keys that end in the slot number, so beasts in
 * different slots do not overwrite each other's values.
 */
#include "dungeon/DungSettings.h"

#include "core/QVDM.h"
#include "eng/UserDefault.h"

namespace {

// For slot 3 the prefix "dung_p-" gives "dung_p-3". Writer and reader must pass the same prefix,
// or the reader silently gets its default.
std::string key(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

} // namespace

void DungSettings::store(int slot, int dungeonId, std::string_view name, int departureId) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey(key("dung-", slot), dungeonId);
    settings.setStringForKey(key("dung_n-", slot), name);
    settings.setIntegerForKey(key("dung_p-", slot), departureId);
    settings.flush();
}

int DungSettings::dungeonId(int slot) {
    return eng::UserDefault::getInstance().getIntegerForKey(key("dung-", slot), 0);
}

std::string DungSettings::name(int slot) {
    return eng::UserDefault::getInstance().getStringForKey(key("dung_n-", slot), "");
}

int DungSettings::departureId(int slot) {
    return eng::UserDefault::getInstance().getIntegerForKey(key("dung_p-", slot), 0);
}

int DungSettings::currentSlot() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    return mob ? mob->x : -1;
}
