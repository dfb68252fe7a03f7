/*
 * Keeps at most one fault per game path under a mutex, so that one thread can set a fault while
 * another looks it up. A path that is absent from the map has no fault.
 */
#include "FaultTable.h"

namespace qvdev {

std::optional<FaultMode> FaultTable::parse(std::string_view mode) {
    if (mode == "none") return FaultMode::None;
    if (mode == "error") return FaultMode::Error;
    if (mode == "nobody") return FaultMode::NoBody;
    if (mode == "garbage") return FaultMode::Garbage;
    if (mode == "maintenance") return FaultMode::Maintenance;
    return std::nullopt;
}

void FaultTable::set(const std::string& path, FaultMode mode) {
    std::lock_guard lock(mutex_);
    // None is stored as absence, and get turns an absent path back into None.
    if (mode == FaultMode::None)
        faults_.erase(path);
    else
        faults_[path] = mode;
}

FaultMode FaultTable::get(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto it = faults_.find(path);
    return it == faults_.end() ? FaultMode::None : it->second;
}

void FaultTable::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

} // namespace qvdev
