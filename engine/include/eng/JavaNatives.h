// Callbacks from the app's Java side into the library, by name. The game registers its natives
// at launch; the JNI glue on the phone and the desktop host's script deliver them here.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JavaNatives {
  public:
    using Native = std::function<void(const std::vector<std::string>& args)>;
    static void registerNative(std::string name, Native fn);
    // False when no native of that name is registered.
    static bool deliver(std::string_view name, const std::vector<std::string>& args);
    static std::vector<std::string> names();
    static void clear();
};

} // namespace eng
