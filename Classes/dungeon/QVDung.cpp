/*
 * Turns one dungeon object of a reply into a plain record and derives its look from the flags gd,
 * pr and ev. create() gives each key a default, so an incomplete object still makes a full record.
 * The colour and background methods only test the flags against 0, and the order of the tests
 * decides when several are set.
 */
#include "dungeon/QVDung.h"

#include <cstdint>
#include <string>

#include "eng/Sprite.h"

namespace {

constexpr eng::Color3B kPlainColor{42, 122, 151};
constexpr eng::Color3B kGuildColor{68, 115, 60};
constexpr eng::Color3B kEventColor{155, 61, 77};
constexpr eng::Color3B kProgressColor{145, 67, 149};

} // namespace

eng::Ptr<QVDung> QVDung::create(const eng::JsonValue& o) {
    eng::Ptr<QVDung> d(new QVDung());
    d->x = o.getInt("x", 0);
    d->n = o.getString("n", "");
    d->i = o.getString("i", "");
    d->l = o.getInt("l", 0);
    d->m = o.getInt("m", 0);
    d->e = o.getInt("e", 0);
    d->ev = o.getInt("ev", 0);
    d->wait = o.getInt("wait", 0);
    d->ex = o.getInt("ex", 0);
    // Presence and type are kept apart from the text, which alone could not tell a missing key
    // from an empty string.
    const eng::JsonValue en = o["en"];
    d->enPresent = !en.isMissing();
    d->enIsText = en.isString();
    d->en = en.asString("");
    d->ei = o.getString("ei", "");
    d->eid = parseIdList(o["eid"].asStringView(""));
    d->lg = o.getInt("lg", 0);
    d->un = o.getString("un", "");
    d->t = o.getInt("t", 0);
    d->gd = o.getInt("gd", 0);
    d->px = o.getInt("px", 0);
    d->pr = o.getInt("pr", 0);
    d->ty = o.getInt("ty", 0);
    d->c = o.getInt("c", 0);
    d->g = o.getInt("g", 0);
    return d;
}

std::vector<int> QVDung::parseIdList(std::string_view text) {
    std::vector<int> out;
    uint32_t value = 0; // unsigned: a long or odd text wraps rather than overflowing
    for (char ch : text) {
        if (ch == ',' || ch == ']') {
            // A number is stored only when a separator closes it: "[12,5]" gives 12 and 5, "12,5"
            // gives just 12, and "[]" gives a single 0.
            out.push_back(static_cast<int>(value));
            value = 0;
        } else if (ch != ' ' && ch != '[') {
            value = value * 10u + static_cast<uint32_t>(static_cast<unsigned char>(ch)) - 48u;
        }
    }
    return out;
}

eng::Color3B QVDung::nameColor() const {
    if (gd != 0) return kGuildColor;
    if (pr != 0) return kProgressColor;
    if (ev != 0) return kEventColor;
    return kPlainColor;
}

eng::Color3B QVDung::listNameColor() const {
    eng::Color3B colour = kPlainColor;
    // With gd and ev both set this ends in the event colour, while nameColor() stays with the
    // guild colour.
    if (gd != 0) colour = kGuildColor;
    if (ev != 0) colour = kEventColor;
    if (pr != 0) colour = kProgressColor;
    return colour;
}

QVDung::Picture QVDung::largeBackground() const {
    if (gd != 0) return {"dun/901.png", false};
    if (pr != 0) return {"dun/913.png", false};
    if (ev != 0) return {"dun.011.png", true};
    return {"dun.010.png", true};
}

eng::Ptr<eng::Sprite> QVDung::createPicture() const {
    if (eng::Ptr<eng::Sprite> s = eng::Sprite::create("dun/" + std::to_string(x) + ".png")) return s;
    return eng::Sprite::create("dun/0.png");
}
