/*
 * Reads one log entry and maps its kind and variant to a text row.
 */
#include "dungeon/QVDlog.h"

eng::Ptr<QVDlog> QVDlog::create(const eng::JsonValue& o) {
    eng::Ptr<QVDlog> d(new QVDlog());
    d->t = o.getInt("t", 0);
    d->k = o.getInt("k", 0);
    d->v = o.getInt("v", 0);
    return d;
}

int QVDlog::textRow(int k, int v) {
    struct Rows {
        int k, first, variants; // variants 1..n map to rows first..first+n-1; 0: one row for any v
    };
    // Kind 2 starts at row 4 with three variants: variant 3 gives 4 + 3 - 1 = 6, variant 4 gives
    // -1.
    static constexpr Rows kRows[] = {{0, 0, 2}, {1, 2, 2}, {2, 4, 3}, {3, 7, 3}, {4, 10, 0}, {9, 11, 3}};
    for (const Rows& r : kRows) {
        if (r.k != k) continue;
        if (r.variants == 0) return r.first;
        return v >= 1 && v <= r.variants ? r.first + v - 1 : -1;
    }
    return -1;
}
