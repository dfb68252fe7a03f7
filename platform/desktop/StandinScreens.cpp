/*
 * Indexes the pictures in folders named '@' plus a class name, then picks among them by what is on
 * stage. The constructor walks the disk once and fills the index; each later choice reads only
 * that index and the running scene.
 */
#include "StandinScreens.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scene.h"

namespace fs = std::filesystem;

StandinScreens::StandinScreens(const std::string& standin) {
    std::error_code ec;
    // With an error code, a missing folder gives an empty range instead of an exception.
    for (const fs::directory_entry& screen : fs::directory_iterator(fs::path(standin) / "png", ec)) {
        std::string folder = screen.path().filename().string();
        if (!screen.is_directory() || folder.size() < 2 || folder[0] != '@') continue;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(screen.path(), ec)) {
            if (!file.is_regular_file() || file.path().extension() != ".png") continue;
            // The path below the screen's folder, with '/' everywhere: @Foo/sys/a.png is kept as
            // "sys/a.png" for Foo.
            std::string name = fs::relative(file.path(), screen.path(), ec).generic_string();
            keyed_[name].emplace_back(folder.substr(1), file.path().string());
        }
    }
}

std::string StandinScreens::choose(std::string_view name) const {
    auto it = keyed_.find(std::string(name));
    if (it == keyed_.end()) return {};
    const eng::Node* stage = eng::director().getRunningScene();
    // If several screens match, the first one indexed wins.
    for (const auto& [screen, path] : it->second)
        if (stage && holds(stage, screen)) return path;
    return {};
}

bool StandinScreens::holds(const eng::Node* root, std::string_view className, int depth) {
    for (const eng::Node* child : root->getChildren()) {
        int status = 0;
        // The demangled name is malloc'd, hence std::free.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(*child).name(), nullptr, nullptr, &status), std::free);
        if (status == 0 && name && std::string_view(name.get()) == className) return true;
        if (depth < 2 && holds(child, className, depth + 1)) return true;
    }
    return false;
}
