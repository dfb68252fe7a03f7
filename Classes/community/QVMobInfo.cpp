/*
 * Reads a species' details from JSON and turns its numbers into what is shown: a class into a
 * letter, a rate into a frame name.
 */
#include "community/QVMobInfo.h"

#include <array>

eng::Ptr<QVMobInfo> QVMobInfo::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto info = eng::makeRef<QVMobInfo>();
    info->i = obj.getInt("i", 0);
    info->n = obj.getString("n");
    info->c = obj.getInt("c", 0);
    info->t = obj.getInt("t", 0);
    info->s = obj.getInt("s", 0);
    info->a = obj.getInt("a", 0);
    info->d = obj.getInt("d", 0);
    info->f = obj.getString("f");
    return info;
}

std::string getMclass(int c) {
    static constexpr std::array<const char*, 9> kLetters = {"F", "E", "D", "C", "B", "A", "S", "SS", "SS+"};
    // The check keeps c - 1 inside the table: 9 reads the last entry, while 0 and 10 give "?".
    if (c < 1 || c > static_cast<int>(kLetters.size())) return "?";
    return kLetters[static_cast<size_t>(c - 1)];
}

std::string getMstatus(int value) {
    // Clamping keeps the name within the gauge frames: 0 becomes 1, and 30 becomes 21.
    if (value < 1) value = 1;
    if (value > 21) value = 21;
    return "bok." + std::to_string(100 + value) + ".png";
}
