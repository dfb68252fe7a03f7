// Arbitrary text through the reply parser and every record setter of the data manager: no input
// may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/QVDM.h"
#include "core/QVItemE.h"
#include "core/QVMob.h"
#include "core/QVOther.h"
#include "eng/Clock.h"
#include "eng/Json.h"

namespace {

// The keys under which replies carry records.
constexpr std::string_view kKeys[] = {"usr", "prm", "mob",  "mpr", "pr",           "ic", "is",
                                      "it",  "ie",  "item", "get", "future_coins", "0"};

// Hands one value to each setter in turn, whatever record it was meant for, so every setter also
// meets the other records' shapes.
void feed(QVDM& dm, const eng::JsonValue& v) {
    dm.setUser(v);
    if (dm.user) dm.user->setProfile(v);
    dm.setItemC(v);
    dm.setItemS(v);
    dm.setItemT(v);
    dm.setItemE(v);
    dm.setItemCounts(v);
    dm.setItemCount(v);
    dm.setMob(v);
    dm.setMobAll(v, v.getInt("mp", 1));
    if (eng::Ptr<QVMob> mob = dm.setMob(v)) mob->setForm(v["mpr"]);
    dm.setCoins(v);
    dm.setFutureCoins(v);
    dm.updateCoinInterval();
    dm.countCoins();
    // The update needs both a piece made from this value and an equipment list already in the
    // manager.
    if (eng::Ptr<QVItemE> piece = QVItemE::make(v); piece && dm.itemE) dm.itemE->setUpdate(piece);
    QVOther::make(v);
    for (int kind = 0; kind <= 5; ++kind)
        dm.getItemCount(kind, v.getInt("i"), v.getInt("s", -1), v.getInt("fa", -1));
    dm.getMobWithPrio(v.getInt("x"));
    dm.getMobWithTruePrio(v.getInt("tx"));
}

// Feeds the value, then its known members and array elements, one level less deep each time. With
// depth 3, the root is fed at 3 and nested values at 2, 1 and 0, where the walk stops.
void feedAll(QVDM& dm, const eng::JsonValue& v, int depth) {
    feed(dm, v);
    if (depth == 0) return;
    for (std::string_view key : kKeys) {
        const eng::JsonValue member = v[key];
        if (!member.isMissing()) feedAll(dm, member, depth - 1);
    }
    // The cap of 64 elements per array bounds the work, since each element is walked in turn.
    for (size_t k = 0, n = v.isArray() ? v.size() : 0; k < n && k < 64; ++k) feedAll(dm, v[k], depth - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool clockSet = [] {
        eng::Clock::set(std::make_shared<eng::ManualClock>());
        return true;
    }();
    (void)clockSet;

    eng::JsonDocument doc;
    // The parse result is not checked: after a failed parse, whatever root the document gives is
    // fed too.
    doc.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // A new manager per input keeps earlier inputs' records out, so a failure can be replayed from
    // its one input.
    QVDM::resetInstance();
    QVDM& dm = *QVDM::sharedDM();
    feedAll(dm, doc.root(), 3);
    dm.sortItem(1);
    dm.sortItem(2);
    dm.sortItem(3);
    dm.sortItemE();
    // The second, shallower feed runs the setters on a manager whose data has just been released.
    dm.releaseAllData();
    feedAll(dm, doc.root(), 1);
    return 0;
}
