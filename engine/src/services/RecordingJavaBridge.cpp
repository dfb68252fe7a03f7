/*
 * Replaces calls into Java with a log and canned answers. Both call methods go through record
 * before producing a result, so even a call reported as not found shows up in count and last.
 */
#include "eng/RecordingJavaBridge.h"

namespace eng {

void RecordingJavaBridge::record(const std::string& className, const std::string& method,
                                 const std::string& signature, const std::vector<std::string>& args) {
    calls_.push_back({className, method, signature, args});
    // The printer is optional and gets just the method and arguments, for example "java: show a
    // b". Class name and signature are kept in calls_ alone.
    if (!printer_) return;
    std::string line = "java: " + method;
    for (const std::string& a : args) {
        line += ' ';
        line += a;
    }
    printer_(line);
}

bool RecordingJavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::vector<std::string>& args) {
    record(className, method, signature, args);
    return true;
}

std::optional<int> RecordingJavaBridge::callStaticInt(const std::string& className, const std::string& method,
                                                      const std::string& signature,
                                                      const std::vector<std::string>& args) {
    record(className, method, signature, args);
    // Answers are keyed by method name alone, so same-named methods of different classes share
    // one. A configured answer wins over unknownIntNotFound_, and 0 is the final fallback.
    auto it = intAnswers_.find(method);
    if (it != intAnswers_.end()) return it->second;
    if (unknownIntNotFound_) return std::nullopt;
    return 0;
}

size_t RecordingJavaBridge::count(std::string_view method) const {
    size_t n = 0;
    for (const Call& c : calls_)
        if (c.method == method) ++n;
    return n;
}

// Searches from the newest call backwards. The pointer refers into calls_, so use it before
// another call is recorded.
const RecordingJavaBridge::Call* RecordingJavaBridge::last(std::string_view method) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

} // namespace eng
