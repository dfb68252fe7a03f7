/*
 * Keeps one table of screen entries, indexed by id, for the whole program. Registration fills the
 * slots through set, and create goes through find, so a slot without a factory counts as
 * unregistered.
 */
#include "core/ScreenRegistry.h"

#include <array>
#include <cstddef>

#include <string>

#include "eng/Log.h"
#include "eng/Node.h"

namespace {

std::array<ScreenRegistry::Entry, static_cast<size_t>(ScreenId::kCount)>& entries() {
    // Built at the first call, so code that registers during static initialisation finds it ready.
    static std::array<ScreenRegistry::Entry, static_cast<size_t>(ScreenId::kCount)> table;
    return table;
}

// A negative id becomes a huge index, so the callers' single upper-bound check refuses it too.
size_t slot(ScreenId id) {
    return static_cast<size_t>(id);
}

} // namespace

void ScreenRegistry::set(ScreenId id, Entry entry) {
    if (slot(id) < entries().size()) entries()[slot(id)] = std::move(entry);
}

const ScreenRegistry::Entry* ScreenRegistry::find(ScreenId id) {
    if (slot(id) >= entries().size() || !entries()[slot(id)].make) return nullptr;
    return &entries()[slot(id)];
}

eng::Ptr<eng::Node> ScreenRegistry::create(ScreenId id, const ScreenArgs& args) {
    const Entry* entry = find(id);
    if (!entry) return nullptr;
    // The types must match exactly: an int is refused where a bool is registered.
    if (!args.empty() && std::type_index(args.type()) != entry->argType) {
        eng::logLine("screens", "screen " + std::to_string(static_cast<int>(id)) +
                                    " refused an argument of the wrong type");
        return nullptr;
    }
    return entry->make(args);
}

void ScreenRegistry::clear() {
    for (Entry& entry : entries()) entry = Entry{};
}
