#include "StateArchive.h"

#include <cmath>
#include <cstdint>

#include "Fixtures.h"

namespace qvdev {

void StateArchive::fail(std::string_view reason) {
    if (!ok_) return;
    ok_ = false;
    std::string at;
    for (const std::string& step : where_) at += (at.empty() ? "" : ".") + step;
    error_ = (at.empty() ? std::string("the state") : at) + " " + std::string(reason);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`; 0 when there is none.
size_t sequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xc2 && lead < 0xe0   ? 2
                          : lead >= 0xe0 && lead < 0xf0 ? 3
                          : lead >= 0xf0 && lead < 0xf5 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) return 0;
    uint32_t cp = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (next & 0x3f);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    return overlong || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff ? 0 : length;
}

} // namespace

void StateArchive::appendText(std::string_view text) {
    // The file is read back as strict JSON: a stray byte a form brought in would make the whole
    // state unreadable, so it is written as the replacement character.
    std::string clean;
    clean.reserve(text.size());
    while (!text.empty()) {
        const size_t length = sequenceLength(text);
        clean.append(length ? text.substr(0, length) : std::string_view("\xEF\xBF\xBD"));
        text.remove_prefix(length ? length : 1);
    }
    out_ += '"';
    out_ += Fixtures::escapeJson(clean);
    out_ += '"';
}

void StateArchive::appendNumber(double value) {
    if (!std::isfinite(value)) value = 0; // JSON has no word for them; no kept amount is ever one
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    out_ += text;
}

} // namespace qvdev
