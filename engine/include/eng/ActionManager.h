// Runs the actions of all nodes, one step per frame.
#pragma once
#include <vector>

#include "eng/Action.h"

namespace eng {

class Node;

class ActionManager {
  public:
    void add(Action* action, Node* target, bool paused);
    // Removed actions are told stop() (after the current step when one runs), except when the
    // target is being destroyed: `targetAlive` false.
    void removeAllFor(Node* target, bool targetAlive = true);
    void remove(Action* action);
    void removeByTag(int tag, Node* target);
    Action* getByTag(int tag, const Node* target) const;
    size_t countFor(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);
    size_t size() const { return entries_.size(); }
    // Running actions that will end by themselves (all but the unpaused repeat-forever ones):
    // zero once every opening, slide and fade on stage is done.
    size_t countEnding() const;

  private:
    struct Entry {
        Node* target;
        Ptr<Action> action;
        bool paused = false, dead = false, stopDue = false;
    };
    void kill(Entry& e, bool callStop);
    void flushStops();
    std::vector<Entry> entries_;
    std::vector<Entry> added_; // added during update
    bool running_ = false;
};

} // namespace eng
