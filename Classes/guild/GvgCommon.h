// What the guild-war screens share: the area names, the war music, the slide-in every element
// enters with, records read from a reply array, and the road back to the war top.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "eng/Json.h"
#include "eng/Node.h"
#include "eng/Ref.h"
#include "eng/Types.h"

class MainScene;
class SpriteMenu;

class GvgCommon {
  public:
    static constexpr const char* kTitle = "ギルド対抗戦";
    static constexpr int kMusic = 6;
    static constexpr int kBackDepth = 100;
    static constexpr float kWaitSeconds = 0.2f;
    static constexpr eng::Color3B kRed{155, 61, 77};
    static constexpr eng::Color3B kGrey{80, 80, 80};
    static constexpr eng::Color3B kWhite{255, 255, 255};

    // A percentage the server sends, clamped to 0-100 for its text as the gauges are.
    static int clampPercent(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }
    // The one-character name of area 1 to 6; "" for any other number.
    static const char* areaName(int area);
    // The war music, started as a war screen enters unless it already plays.
    static void startMusic();
    // Back to the hub music as a war screen leaves, unless the screen now showing is another war
    // screen (ids 80 and 81) or a battle has replaced the hub.
    static void endMusic(const MainScene* hub);
    // Enters transparent; after `delay` seconds moves 50 points to the left over 0.2 s while it
    // fades in.
    static void slideIn(eng::Node* node, float delay = 0.13f);
    // Enters transparent and fades in over `seconds` after `delay`.
    static void fadeIn(eng::Node* node, float delay, float seconds);
    // Adds `node` (when not null) to `parent` at `position` and `depth`; the node, or null.
    template <class N>
    static N* place(eng::Node* parent, const eng::Ptr<N>& node, eng::Vec2 position, int depth, int tag = -1) {
        if (!parent || !node) return nullptr;
        node->setPosition(position);
        parent->addChild(node, depth, tag);
        return node.get();
    }
    // One record per element of `array` that R::create accepts, in order; none unless an array.
    template <class R> static std::vector<eng::Ptr<R>> makeAll(const eng::JsonValue& array) {
        std::vector<eng::Ptr<R>> out;
        if (!array.isArray()) return out;
        for (size_t k = 0; k < array.size(); ++k)
            if (eng::Ptr<R> record = R::create(array[k])) out.push_back(record);
        return out;
    }
    // The six area buttons in three rows of two, each row on its frame, all sliding in: button n
    // (tag and depth n - 1) at QV::cpB(odd n: oddX, even n: 200; buttonY - step r) for row r, with
    // the marker frame "gvg/107.png" at (270, 0) inside at `markerDepth`. Index n - 1 of the result
    // is area n's button (null when its picture is missing).
    struct AreaRows {
        float frameY, buttonY, step, oddX;
        int priority, markerDepth;
    };
    static std::vector<eng::Ptr<SpriteMenu>> addAreaButtons(eng::Node* parent, const AreaRows& rows,
                                                            std::function<void(eng::Node*)> onTap);
    // A new guild screen that starts with the war top, switched in from the left.
    static void openWarTop(MainScene* hub);
};
