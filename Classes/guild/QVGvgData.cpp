/*
 * Reads a base from its JSON object and reduces its strength to a picture step and a gauge
 * percentage by integer division.
 */
#include "guild/QVGvgData.h"

#include <algorithm>

eng::Ptr<QVGvgData> QVGvgData::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGvgData> d(new QVGvgData());
    d->bx = obj.getString("bx", "");
    d->gn = obj.getString("gn", "");
    d->a = obj.getInt("a", 0);
    d->h = obj.getInt("h", 0);
    d->hm = obj.getInt("hm", 0);
    d->mi = obj.getInt("mi", 0);
    d->dc = obj.getInt("dc", 0);
    d->dp = obj.getInt("dp", 0);
    d->st = obj.getInt("st", 0);
    d->def = obj.getInt("def", 0);
    return d;
}

int QVGvgData::strengthStep(int h, int hm) {
    const int quarter = hm / kSteps;
    const int q = quarter == 0 ? 0 : h / quarter;
    // With hm 1000 the quarter is 250: h 600 gives q 2 and step 3, while h 1000 gives q 4 and is
    // held at step 4.
    return q >= 0 && q <= kSteps - 1 ? q + 1 : kSteps;
}

int QVGvgData::strengthPercent(int h, int hm) {
    const int hundredth = hm / 100;
    // hm 950 makes the hundredth 9, so h 950 gives 105 and is clamped to 100.
    return hundredth == 0 ? 0 : std::clamp(h / hundredth, 0, 100);
}
