/*
 * Reads the arena standing from JSON and works out the progress within a rank.
 */
#include "arena/QVPvp.h"

eng::Ptr<QVPvp> QVPvp::create(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVPvp> pvp(new QVPvp());
    pvp->p = o.getInt("p", 0);
    pvp->w = o.getInt("w", 0);
    pvp->l = o.getInt("l", 0);
    pvp->a = o.getInt("a", 0);
    pvp->c = o.getInt("c", 0);
    pvp->pn = o.getInt("pn", 0);
    pvp->px = o.getInt("px", 0);
    pvp->r = o.getString("r", "");
    pvp->pi = o.getInt("pi", 0);
    pvp->t = o.getInt("t", 0);
    return pvp;
}

float QVPvp::progressPercent() const {
    if (px <= pn) return 100;
    // The test above keeps the divisor positive. With pn 100, px 300 and p 150 this gives 50 /
    // 200, so 25 percent.
    const double percent = (static_cast<double>(p) - pn) / (static_cast<double>(px) - pn) * 100.0;
    return percent < 0 ? 0.0f : percent > 100 ? 100.0f : static_cast<float>(percent);
}
