// Shared set-up of the beast screens' tests: a hub on stage with placeholder art, a party built
// from compact beast descriptions, the dialogs on a node, and form and reply helpers.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/RecordingAudio.h"
#include "startup/StartupTestKit.h"
#include "support/HubTestKit.h"

namespace beasttest {

// The top-level members of `members` (",\"p\":3,\"pr\":{...}") as key and raw value.
inline std::vector<std::pair<std::string, std::string>> splitMembers(const std::string& members) {
    std::vector<std::pair<std::string, std::string>> out;
    int depth = 0;
    std::string part;
    auto flush = [&] {
        const size_t colon = part.find(':');
        if (colon != std::string::npos) out.emplace_back(part.substr(0, colon), part.substr(colon + 1));
        part.clear();
    };
    for (char c : members) {
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            flush();
            continue;
        }
        part += c;
    }
    flush();
    return out;
}

// One beast object of slot x; `extra` overrides or adds members (",\"s\":1"); a "pr" in it
// replaces the whole form block.
inline std::string beast(int x, const std::string& extra = {}) {
    const std::string id = std::to_string(x);
    std::vector<std::pair<std::string, std::string>> members =
        splitMembers("\"x\":" + id + ",\"tx\":" + id + ",\"i\":" + std::to_string(10 + x) + ",\"n\":\"beast" +
                     id + "\",\"l\":10,\"st\":10,\"a\":10,\"d\":10,\"lk\":10,\"p\":0,\"pr\":{\"n\":\"form" +
                     id + "\",\"c\":3,\"s\":100,\"a\":100,\"d\":100,\"l\":100}");
    for (auto& [key, value] : splitMembers(extra)) {
        bool replaced = false;
        for (auto& m : members)
            if (m.first == key) {
                m.second = value;
                replaced = true;
            }
        if (!replaced) members.emplace_back(key, value);
    }
    std::string out = "{";
    for (size_t k = 0; k < members.size(); ++k)
        out += (k ? "," : "") + members[k].first + ":" + members[k].second;
    return out + "}";
}

// Replaces the party and all beasts; the beast of slot `current` becomes the current one.
inline void setBeasts(const std::vector<std::string>& beasts, int current = 1) {
    std::string array = "[";
    for (size_t k = 0; k < beasts.size(); ++k) array += (k ? "," : "") + beasts[k];
    eng::JsonDocument doc;
    doc.parse(array + "]");
    QVDM::sharedDM()->setMobAll(doc.root(), current);
}

// A passing reply with a token and a result code.
inline std::string reply(const std::string& ret, const std::string& members = {}) {
    return hubtest::okBody("\"token\":\"T2\",\"ret\":\"" + ret + "\"" +
                           (members.empty() ? "" : "," + members));
}

// The dialogs that are direct children of `parent`, oldest first.
inline std::vector<AlertView*> dialogs(const eng::Node* parent) {
    std::vector<AlertView*> out;
    if (parent)
        for (eng::Node* child : parent->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
    return out;
}

inline std::string lastMessage(const eng::Node* parent) {
    std::vector<AlertView*> all = dialogs(parent);
    return all.empty() ? std::string("<none>") : all.back()->message();
}

inline size_t effects(eng::test::Harness& h, const std::string& name) {
    size_t n = 0;
    for (const std::string& f : h.audio().files("playEffect"))
        if (f.find(name.substr(0, name.size() - 3)) != std::string::npos) ++n;
    return n;
}

// Every visible node showing picture `name`, in drawing order.
inline std::vector<eng::Node*> pictures(eng::test::Harness& h, std::string_view name) {
    std::vector<eng::Node*> out;
    for (eng::Node* n : h.visibleNodes())
        if (n->shownPicture() == name) out.push_back(n);
    return out;
}

// The base fixture: a hub whose screens find every picture they ask for.
class BeastFixture : public hubtest::HubFixture {
  public:
    BeastFixture() {
        startuptest::usePlaceholderArt();
        QVDM::sharedDM()->token = "T1";
    }
    ~BeastFixture() { eng::AssetCatalog::getInstance().setPlaceholderSize(std::nullopt); }

    // Taps the OK (or Yes) of the newest dialog once it has opened.
    bool confirm(bool yes = false) {
        h.advance(0.35f);
        if (!h.tapPicture(yes ? "sys.011.png" : "sys.010.png")) return false;
        h.advance(0.4f);
        return true;
    }
    // The form of the newest request, decoded.
    startuptest::Form lastForm() { return startuptest::formFields(h.http().lastRequest().body); }
    size_t posts(std::string_view suffix) {
        size_t n = 0;
        for (const auto& r : h.http().requests())
            if (r.url.size() >= suffix.size() &&
                r.url.compare(r.url.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    }
};

} // namespace beasttest
