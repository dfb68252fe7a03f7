/*
 * Copies the user and profile objects of a reply into the player's record. The two setters are
 * independent, so refreshing one leaves the other's members alone; money goes through readMoney,
 * which accepts a number or a text.
 */
#include "core/QVUser.h"

#include <charconv>
#include <cmath>

void QVUser::set(const eng::JsonValue& usr) {
    n = usr.getString("n");
    s = usr.getInt("s");
    m = readMoney(usr["m"]);
    p = usr.getInt("p");
    g = usr.getInt("g");
    i = usr.getInt("i");
    f = usr.getInt("f");
    pb = usr.getInt("pb");
    gx = usr.getInt("gx");
    ex = usr.getString("ex");
    exv = usr.getString("exv");
}

void QVUser::setProfile(const eng::JsonValue& prm) {
    prmP = prm.getString("p");
    prmC = prm.getString("c");
}

double QVUser::readMoney(const eng::JsonValue& m) {
    double v = 0;
    if (m.isNumber()) {
        // Whole qv only; a balance beyond 32 bits is kept.
        v = std::trunc(m.asDouble(0));
    } else if (m.isString()) {
        // Like atof: leading blanks, then the longest decimal number; nothing readable gives 0.
        std::string_view text = m.asStringView();
        size_t start = text.find_first_not_of(" \t\n\r");
        if (start == std::string_view::npos) return 0;
        const char* first = text.data() + start;
        // std::from_chars takes no leading plus, so it is skipped here: " +12.5qv" reads as 12.5,
        // parsing stopping at "q".
        if (*first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
        if (ec != std::errc()) v = 0;
        (void)ptr;
    }
    // from_chars also accepts "inf" and "nan"; both become 0 here.
    return std::isfinite(v) ? v : 0;
}
