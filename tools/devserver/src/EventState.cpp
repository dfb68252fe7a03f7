#include "EventState.h"

#include <cctype>

namespace qvdev {

namespace {

// Replaces the number after `key` inside [from, to) of `text`; false when it has none there.
bool setNumber(std::string& text, std::string_view key, size_t from, size_t to, int value) {
    const size_t at = text.find(key, from);
    if (at == std::string::npos || at >= to) return false;
    size_t begin = at + key.size();
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == ':')) ++begin;
    size_t end = begin;
    if (end < text.size() && text[end] == '-') ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == begin) return false;
    text.replace(begin, end - begin, std::to_string(value));
    return true;
}

// The span of the object that follows `key`, up to its first closing brace (the blocks edited
// here hold no nested objects).
bool objectSpan(const std::string& text, std::string_view key, size_t& from, size_t& to) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return false;
    from = text.find('{', at);
    to = from == std::string::npos ? std::string::npos : text.find('}', from);
    return to != std::string::npos;
}

} // namespace

void EventState::set(int kind, int grade) {
    kind_ = kind;
    grade_ = grade;
}

void EventState::apply(std::string& reply) const {
    size_t from = 0, to = 0;
    if (objectSpan(reply, "\"sys\"", from, to)) setNumber(reply, "\"ve\"", from, to, kind_);
    if (objectSpan(reply, "\"usr\"", from, to)) setNumber(reply, "\"g\"", from, to, grade_);
}

} // namespace qvdev
