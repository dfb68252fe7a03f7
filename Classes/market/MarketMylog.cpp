/*
 * Hands the buyers pop-up its shared list and title, and words each row.
 */
#include "market/MarketMylog.h"

#include "core/QV.h"

eng::Ptr<MarketMylog> MarketMylog::create(Buyers buyers) {
    return eng::initialized(new MarketMylog(), [&buyers](MarketMylog& p) {
        p.buyers_ = std::move(buyers);
        return p.initWith("購入者リスト");
    });
}

std::string MarketMylog::rowText(int idx) const {
    // The index is not tested here; PlayerLogPopup checks it against rows() before asking.
    const QVMyLog& b = *(*buyers_)[static_cast<size_t>(idx)];
    return b.n + "さんが " + QV::toS(b.c) + "個 購入しました。";
}
