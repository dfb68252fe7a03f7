// A Java side that records every call, for tests and the desktop host.
// Void calls always succeed; int calls answer from a table set by the test.
#pragma once
#include <functional>
#include <map>
#include <string_view>

#include "eng/JavaBridge.h"

namespace eng {

class RecordingJavaBridge : public JavaBridge {
  public:
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<std::string> args;
    };
    // Receives "java: METHOD ARG..." (args separated by one space) for each call.
    using Printer = std::function<void(std::string_view line)>;

    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args) override;
    // The table's answer for `method`; a method not in it answers 0, or "not found" (nullopt)
    // after setUnknownIntIsNotFound(true).
    std::optional<int> callStaticInt(const std::string& className, const std::string& method,
                                     const std::string& signature,
                                     const std::vector<std::string>& args) override;

    void setIntAnswer(const std::string& method, int value) { intAnswers_[method] = value; }
    void setUnknownIntIsNotFound(bool notFound) { unknownIntNotFound_ = notFound; }
    void setPrinter(Printer printer) { printer_ = std::move(printer); }

    const std::vector<Call>& calls() const { return calls_; }
    size_t count(std::string_view method) const;
    // The latest call of `method`, or nullptr; valid until the next call or clear().
    const Call* last(std::string_view method) const;
    void clear() { calls_.clear(); }

  private:
    void record(const std::string& className, const std::string& method, const std::string& signature,
                const std::vector<std::string>& args);

    std::vector<Call> calls_;
    std::map<std::string, int, std::less<>> intAnswers_;
    bool unknownIntNotFound_ = false;
    Printer printer_;
};

} // namespace eng
