// Shared set-up of the start-up screen tests: every picture and sheet frame exists as a
// placeholder, the title is a recognisable stand-in, and posted forms can be read back as the
// server would decode them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/QV.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Texture.h"
#include "eng/Transition.h"

namespace startuptest {

constexpr int kTitleStandInTag = 4242;

inline eng::Ptr<eng::Scene> titleStandIn() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->setTag(kTitleStandInTag);
    return scene;
}

inline void addPicture(const std::string& name, int w, int h) {
    eng::AssetCatalog::getInstance().addPicture(name, w, h);
}

inline void addFrame(const std::string& name, int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    eng::Ptr<eng::Texture> sheet = eng::Texture::create("sheet/" + name, {fw, fh});
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::create(name, sheet->getName(), sheet, {0, 0, fw, fh}, false, {}, {fw, fh}), name);
}

// Screens find every picture they ask for (call after the harness is made): the dialogs, popups
// and buttons that tests tap at their real sizes, everything else as a placeholder.
inline void usePlaceholderArt() {
    eng::AssetCatalog::getInstance().setPlaceholderSize(eng::AssetCatalog::kDefaultPlaceholderSize);
    addFrame("sys.009.png", 540, 360);
    for (const char* f : {"sys.010.png", "sys.010_o.png", "sys.011.png", "sys.011_o.png", "sys.012.png",
                          "sys.012_o.png", "sys.043.png", "sys.043_o.png", "sys.044.png", "sys.044_o.png"})
        addFrame(f, 240, 80);
    for (const char* f : {"sys.040.png", "sys.042.png"})
        addFrame(f, 560, 90);
    addPicture("sys/041.png", 560, 1);
    addPicture("int/052.png", 500, 650);
    for (const char* f : {"int/050.png", "int/050_o.png", "int/051.png", "int/051_o.png"})
        addPicture(f, 400, 80);
    addPicture("tlk/001.png", 300, 120);
}

// The scene on its way in (during a transition) or running.
inline eng::Scene* arrivingScene() {
    eng::Scene* running = eng::director().getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(running))
        return t->inScene();
    return running;
}

inline bool titleStandInArriving() {
    eng::Scene* s = arrivingScene();
    return s && s->getTag() == kTitleStandInTag;
}

// The first child of the arriving scene as T, or null.
template <class T> T* arrivingLayer() {
    eng::Scene* s = arrivingScene();
    if (!s || s->getChildren().empty())
        return nullptr;
    return dynamic_cast<T*>(s->getChildren()[0]);
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Standard form decoding: "&" splits fields, "=" splits name from value, "+" is a blank and
// "%XX" a byte.
inline std::string formDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Form = std::vector<std::pair<std::string, std::string>>;

// The fields of a posted body, in order, decoded.
inline Form formFields(std::string_view body) {
    Form fields;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view field = body.substr(0, amp);
        size_t eq = field.find('=');
        fields.emplace_back(formDecode(field.substr(0, eq)),
                            eq == std::string_view::npos ? std::string() : formDecode(field.substr(eq + 1)));
        if (amp == std::string_view::npos)
            break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

inline std::vector<std::string> fieldNames(const Form& form) {
    std::vector<std::string> names;
    for (const auto& f : form)
        names.push_back(f.first);
    return names;
}

inline std::string fieldValue(const Form& form, std::string_view name) {
    for (const auto& f : form)
        if (f.first == name)
            return f.second;
    return "<missing>";
}

// A "sys" block with which the system check answers 1.
inline std::string reply(std::string_view ret, std::string_view extra = {}) {
    std::string body = R"({"sys":{"m":0},"token":"T2","ret":")" + std::string(ret) + "\"";
    if (!extra.empty())
        body += "," + std::string(extra);
    return body + "}";
}

} // namespace startuptest
