/*
 * Reads one bid of a lot, passing the amount through the lot's price reader so that both accept
 * the same forms.
 */
#include "market/QVAuctLog.h"

#include "market/QVAuctItem.h"

eng::Ptr<QVAuctLog> QVAuctLog::create(const eng::JsonValue& bid) {
    if (!bid.isObject()) return nullptr;
    auto l = eng::makeRef<QVAuctLog>();
    l->bi = bid.getInt("bi", 0);
    l->un = bid.getString("un", "");
    l->bm = QVAuctItem::readThousands(bid["bm"]);
    l->ago = bid.getInt("t", 0);
    return l;
}
