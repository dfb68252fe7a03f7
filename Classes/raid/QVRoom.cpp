#include "raid/QVRoom.h"

#include <string>

namespace {

// Slots beyond this are not read: a server count this large is no room.
constexpr int kMaxSlots = 64;

// True for any value but 0 (a number, a numeric text or a boolean); false when missing.
bool flag(const eng::JsonValue& v) {
    if (v.isBool()) return v.asBool(false);
    return v.asIntText(0) != 0;
}

} // namespace

eng::Ptr<QVRoom> QVRoom::make(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVRoom> r(new QVRoom());
    r->x = o.getIntText("x", 0);
    r->s = o.getInt("s", 0);
    r->pm = o.getInt("pm", 0);
    r->pc = o.getInt("pc", 0);
    const int slotCount = r->pm < 0 ? 0 : r->pm > kMaxSlots ? kMaxSlots : r->pm;
    r->slots.reserve(static_cast<size_t>(slotCount));
    for (int k = 1; k <= slotCount; ++k) r->slots.push_back(flag(o["s" + std::to_string(k)]));
    r->c = o.getInt("c", 0);
    r->p = o.getInt("p", 0);
    r->ex = o.getInt("ex", 0);
    r->en = o.getString("en", "");
    r->et = o.getInt("et", 0);
    r->el = o.getInt("el", 0);
    r->es = o.getInt("es", 0);
    r->ep = o.getInt("ep", 0);
    r->er = o.getInt("er", 0);
    r->ux = o.getInt("ux", 0);
    r->un = o.getString("un", "");
    r->ow = flag(o["ow"]);
    const eng::JsonValue bx = o["bx"];
    if (!bx.isNull()) r->bx = bx.asString("");
    r->a = o.getInt("a", 0);
    r->gc = o.getInt("gc", 0);
    r->bhp = o.getInt("bhp", 0);
    r->ahp = o.getInt("ahp", 0);
    r->pts = o.getInt("pts", 0);
    r->gn = o.getString("gn", "");
    return r;
}

const char* QVRoom::positionText() const {
    switch (gc) {
    case 1:
        return "大将";
    case 2:
        return "副将";
    case 3:
        return "次鋒";
    default:
        return "先鋒";
    }
}
