/*
 * Copies the item object key by key into a fresh record, without the base's setNode, which leaves
 * the base grade and new flag at their defaults.
 */
#include "core/QVItemD.h"

eng::Ptr<QVItemD> QVItemD::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto item = eng::makeRef<QVItemD>();
    item->t = obj.getInt("t");
    item->i = obj.getInt("i");
    item->fa = obj.getInt("fa");
    item->n = obj.getString("n");
    item->m = obj.getInt64("m");
    item->c = obj.getInt("c");
    // A missing rarity counts as 1, the lowest, unlike the other numbers.
    item->r = obj.getInt("r", 1);
    item->f = obj.getString("f");
    item->st = obj.getInt("st");
    item->sk = obj.getInt("sk");
    item->x = obj.getInt("x");
    item->growth = obj.getInt("g");
    item->el = obj.getInt("el");
    item->et = obj.getInt("et");
    item->v = obj.getInt("v");
    item->a1 = obj.getInt("a1");
    item->a2 = obj.getInt("a2");
    item->mi = obj.getInt("mi");
    item->d = obj.getInt("d");
    item->ef = obj.getString("ef");
    item->exm = obj.getInt("exm");
    return item;
}
