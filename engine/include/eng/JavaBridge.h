// Calls into the app's Java side: static methods of the activity class looked up by name and
// JNI signature, with text arguments.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    static JavaBridge& get();
    static void set(std::shared_ptr<JavaBridge> bridge);

    // False when the class or method is not found.
    virtual bool callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const std::vector<std::string>& args) = 0;
    // nullopt when the class or method is not found.
    virtual std::optional<int> callStaticInt(const std::string& className, const std::string& method,
                                             const std::string& signature,
                                             const std::vector<std::string>& args) = 0;
};

} // namespace eng
