/*
 * Answers questions about the scene on display by walking its node tree from stage(). The list of
 * visible nodes, in tree order, feeds the searches for text and pictures, while the dump does its
 * own walk. Nothing is cached, so each call sees the tree as it is at that moment.
 */
#include "eng/testing/SceneQuery.h"

#include <cstdio>

#include "eng/Director.h"
#include "eng/Transition.h"

namespace eng::test {

namespace {
// An invisible node hides its whole subtree, but one with zero opacity is only left out itself and
// its children are still visited.
void collect(Node* n, std::vector<Node*>& out) {
    if (!n->isVisible()) return;
    if (n->getDisplayedOpacity() > 0) out.push_back(n);
    for (Node* c : n->getChildren()) collect(c, out);
}

void dumpNode(const Node* n, int depth, std::string& out) {
    if (!n->isVisible()) return;
    char line[256];
    Vec2 w = n->convertToWorldSpace({0, 0});
    // The buffer cuts this part at 255 characters; text and picture names are appended to the
    // string afterwards, so they are not cut. Depth 3 indents by six spaces.
    std::snprintf(line, sizeof line, "%*s%s tag=%d z=%d pos=(%.0f,%.0f) size=(%.0f,%.0f)", depth * 2, "",
                  n->kindName(), n->getTag(), n->getZOrder(), w.x, w.y, n->getContentSize().width,
                  n->getContentSize().height);
    out += line;
    if (!n->shownText().empty()) out += " text=\"" + std::string(n->shownText()) + "\"";
    if (!n->shownPicture().empty()) out += " picture=" + std::string(n->shownPicture());
    out += '\n';
    for (const Node* c : n->getChildren()) dumpNode(c, depth + 1, out);
}
} // namespace

Node* SceneQuery::stage() {
    Scene* s = director().getRunningScene();
    // During a transition the incoming scene is the one searched. With no running scene the cast
    // yields null and so does the result.
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->inScene();
    return s;
}

// n must not be null, as its opacity is read after the walk up.
bool SceneQuery::isShown(const Node* n) {
    for (const Node* p = n; p; p = p->realParent())
        if (!p->isVisible()) return false;
    return n->getDisplayedOpacity() > 0;
}

std::vector<Node*> SceneQuery::visibleNodes() {
    std::vector<Node*> out;
    if (Node* s = stage()) collect(s, out);
    return out;
}

std::vector<std::string> SceneQuery::visibleTexts() {
    std::vector<std::string> out;
    for (Node* n : visibleNodes())
        if (!n->shownText().empty()) out.emplace_back(n->shownText());
    return out;
}

// Returns the first match in tree order, unlike findPicture; an empty search string matches the
// first node that shows text.
Node* SceneQuery::findText(std::string_view contains) {
    for (Node* n : visibleNodes()) {
        std::string_view t = n->shownText();
        if (!t.empty() && t.find(contains) != std::string_view::npos) return n;
    }
    return nullptr;
}

Node* SceneQuery::findPicture(std::string_view name) {
    Node* found = nullptr;
    for (Node* n : visibleNodes()) // drawing order: the last match is the topmost
        if (n->shownPicture() == name) found = n;
    return found;
}

Node* SceneQuery::byTagPath(std::initializer_list<int> tags) {
    Node* n = stage();
    // An empty list returns the stage itself, and a missing tag at any depth gives null.
    for (int t : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(t);
    }
    return n;
}

std::string SceneQuery::dump() {
    std::string out;
    if (Node* s = stage()) dumpNode(s, 0, out);
    return out;
}

Vec2 SceneQuery::worldCenter(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

} // namespace eng::test
