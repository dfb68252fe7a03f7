/*
 * Keeps a process-wide table of functions by name, which deliver() looks up and calls with string
 * arguments.
 */
#include "eng/JavaNatives.h"

#include <map>

namespace eng {

namespace {
// The transparent comparator lets deliver() search by string_view without building a string.
std::map<std::string, JavaNatives::Native, std::less<>>& table() {
    static std::map<std::string, JavaNatives::Native, std::less<>> t;
    return t;
}
} // namespace

// Registering a name again replaces its function.
void JavaNatives::registerNative(std::string name, Native fn) {
    table()[std::move(name)] = std::move(fn);
}

bool JavaNatives::deliver(std::string_view name, const std::vector<std::string>& args) {
    auto it = table().find(name);
    if (it == table().end() || !it->second) return false;
    Native fn = it->second; // a native may register others while it runs
    fn(args);
    return true;
}

std::vector<std::string> JavaNatives::names() {
    std::vector<std::string> out;
    for (auto& [name, fn] : table()) out.push_back(name);
    return out;
}

void JavaNatives::clear() {
    table().clear();
}

} // namespace eng
