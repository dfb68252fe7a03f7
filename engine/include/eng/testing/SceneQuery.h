// Reads the visible tree of the running scene: what the tests and the desktop host's script
// look for (labels by text, sprites by picture, nodes by tag path) and the tree dump.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Node.h"

namespace eng::test {

struct SceneQuery {
    // The scene on stage; during a transition, the new one.
    static Node* stage();
    // Every visible flag up to the stage set and a displayed opacity above 0.
    static bool isShown(const Node* n);
    static std::vector<Node*> visibleNodes();
    static std::vector<std::string> visibleTexts();
    static Node* findText(std::string_view contains);
    // The topmost visible node showing picture or frame `name`.
    static Node* findPicture(std::string_view name);
    // {100, 50}: the child tagged 50 of the stage's child tagged 100.
    static Node* byTagPath(std::initializer_list<int> tags);
    // One node a line: kind, tag, depth, position, text or picture.
    static std::string dump();
    // Centre of a node's content in world (design) points.
    static Vec2 worldCenter(const Node* n);
};

} // namespace eng::test
