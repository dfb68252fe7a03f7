// The objects of one built stage, in file order, and the node that holds their pictures. The game
// owns the current manager and builds a new one for each stage and for every continue.
#pragma once
#include <string_view>
#include <vector>

#include "eng/Node.h"
#include "minigames/AdventureGame.h"

class AdventureGame::ObjectManager : public eng::Ref {
  public:
    static eng::Ptr<ObjectManager> create();
    // A manager built from a stage file's text, with a fresh container node that is on no parent
    // yet; null when the text is empty or not JSON. Any other content builds a stage of what
    // can be read from it.
    static eng::Ptr<ObjectManager> createFromText(std::string_view text);
    ~ObjectManager() override;

    // Start tile (0, 0), no container, an empty list.
    void reset();
    // Appends the object and makes its picture; ignored for null or without a container.
    void addObject(Object* object);
    // Takes the object out of the list (it then makes no further contact).
    void removeObject(Object* object);
    // The first object in list order with this id; null for an id of 0 or less.
    Object* getObject(int id) const;
    // The centre of the start tile.
    eng::Vec2 getStartPosition() const;

    const std::vector<eng::Ptr<Object>>& objects() const { return objects_; }
    // Held, not owned in the tree: the game adds it to its world node and removes it there.
    eng::Node* container() const { return container_.get(); }
    int startX = 0, startY = 0;

  private:
    ObjectManager() = default;
    void detachAll();
    eng::Ptr<eng::Node> container_;
    std::vector<eng::Ptr<Object>> objects_;
};
