/*
 * Fills an auction lot from its JSON object, key by key; prices take a detour through
 * readThousands(), because the reply may give them as a number or as a text.
 */
#include "market/QVAuctItem.h"

#include <cctype>
#include <limits>

int64_t QVAuctItem::readThousands(const eng::JsonValue& value) {
    if (value.isNumber()) return value.asInt64(0);
    if (!value.isString()) return 0;
    const std::string_view text = value.asStringView();
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t n = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const int digit = text[at] - '0';
        // Tested before the multiplication so that n never overflows. With n = 922337203685477580
        // a last digit 7 still passes, since (max - 7) / 10 equals n; an 8 gives a limit one lower
        // and the whole price becomes 0.
        if (n > (std::numeric_limits<int64_t>::max() - digit) / 10) return 0; // beyond 64 bits
        n = n * 10 + digit;
    }
    return negative ? -n : n;
}

eng::Ptr<QVAuctItem> QVAuctItem::create(const eng::JsonValue& lot) {
    auto a = eng::makeRef<QVAuctItem>();
    a->lotId = lot.getInt("i", 0);
    a->oi = lot.getInt("oi", 0);
    a->bi = lot.getInt("bi", 0);
    a->un = lot.getString("un", "");
    a->lm = readThousands(lot["lm"]);
    a->bm = readThousands(lot["bm"]);
    a->bbm = readThousands(lot["bbm"]);
    a->left = lot.getInt("t", 0);
    a->lotC = lot.getInt("c", 0);
    a->st = lot.getInt("st", 0);
    // The lot's own "i" and "t" are the lot id and the seconds left, so the item fields t and i
    // come from "it" and "ii".
    a->t = lot.getInt("it", 0);
    a->i = lot.getInt("ii", 0);
    a->r = lot.getInt("ir", 0);
    a->n = lot.getString("in", "");
    a->x = lot.getInt("ex", 0);
    a->growth = lot.getInt("eg", 0);
    a->el = lot.getInt("el", 0);
    a->et = lot.getInt("et", 0);
    a->v = lot.getInt("ev", 0);
    a->a1 = lot.getInt("e1", 0);
    a->a2 = lot.getInt("e2", 0);
    return a;
}
