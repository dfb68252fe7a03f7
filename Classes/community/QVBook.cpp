/*
 * Reads one species from JSON; a missing "i" gives 0, which counts as not found.
 */
#include "community/QVBook.h"

eng::Ptr<QVBook> QVBook::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto book = eng::makeRef<QVBook>();
    book->n = obj.getInt("n", 0);
    book->i = obj.getInt("i", 0);
    book->c = obj.getInt("c", 0);
    return book;
}
