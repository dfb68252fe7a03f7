#include "guild/QVGlist.h"

#include <algorithm>

eng::Ptr<QVGlist> QVGlist::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGlist> row(new QVGlist());
    row->x = obj.getInt("x");
    row->i = obj.getInt("i");
    row->n = obj.getString("n");
    row->mm = obj.getInt("mm");
    row->m = obj.getInt("m");
    const eng::JsonValue tags = obj["t"];
    for (size_t k = 0; k < row->t.size(); ++k) row->t[k] = tags.isArray() ? tags[k].asInt(0) : 0;
    return row;
}

// A capacity of 0 (or a missing one) would divide by zero: such a guild shows an empty ring.
int QVGlist::fillPercent() const {
    if (mm <= 0) return 0;
    return std::clamp(static_cast<int>(static_cast<float>(m) / static_cast<float>(mm) * 100), 0, 100);
}

int QVGlist::colourStep() const {
    if (mm <= 0) return 0;
    return std::clamp(static_cast<int>(static_cast<float>(m) / static_cast<float>(mm) * 7 + 0.9f), 0, 9);
}
