/*
 * Keeps the running actions with their targets and steps them once per update. While update()
 * walks entries_, new actions wait in added_ and removed ones are only marked dead, so the list
 * keeps its size and order during the walk. Afterwards the stops still owed are run, dead entries
 * are erased and the waiting ones join, to be stepped from the next update. Outside update() a
 * removal stops the action at once, but its dead entry stays until the next update, so lookups
 * must skip dead entries.
 */
#include "eng/ActionManager.h"

#include <algorithm>

#include "eng/CompositeActions.h"
#include "eng/Node.h"

namespace eng {

size_t ActionManager::countEnding() const {
    size_t n = 0;
    for (const std::vector<Entry>* list : {&entries_, &added_})
        for (const Entry& e : *list)
            n += !e.dead && !e.paused && !dynamic_cast<const RepeatForever*>(e.action.get());
    return n;
}

void ActionManager::add(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Ptr<Action> keep(action);
    // Runs before the entry exists, so a getByTag() made from inside the start does not find this
    // action yet.
    action->startWithTarget(target);
    Entry e{target, keep, paused};
    (running_ ? added_ : entries_).push_back(std::move(e));
}

// Only the first kill can make a stop due, so an action that already finished is not stopped
// again. A later kill without callStop still cancels a stop that is owed.
void ActionManager::kill(Entry& e, bool callStop) {
    if (!e.dead) e.stopDue = callStop;
    if (!callStop) e.stopDue = false;
    e.dead = true;
}

void ActionManager::flushStops() {
    // stop() may start or stop other actions; walk by index.
    for (auto* list : {&entries_, &added_})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].stopDue) {
                (*list)[i].stopDue = false;
                // A copy, because stop() may add an action and reallocate the list. The flag is
                // cleared first so that a nested flushStops() does not stop this action twice.
                Ptr<Action> a = (*list)[i].action;
                a->stop();
            }
}

void ActionManager::removeAllFor(Node* target, bool targetAlive) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.target == target) kill(e, targetAlive);
    if (!running_) flushStops();
}

void ActionManager::remove(Action* action) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.action.get() == action) kill(e, true);
    if (!running_) flushStops();
}

void ActionManager::removeByTag(int tag, Node* target) {
    // Stops the first live action with the tag, like a lookup by tag would find it.
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (!e.dead && e.target == target && e.action->getTag() == tag) {
                kill(e, true);
                if (!running_) flushStops();
                return;
            }
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list) n += !e.dead && e.target == target;
    return n;
}

// Reaches only the entries present now; an action added later follows its own `paused` argument.
void ActionManager::pauseTarget(Node* target) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.target == target) e.paused = false;
}

void ActionManager::update(float dt) {
    running_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead || entries_[i].paused) continue;
        // Both stay alive through the step, even when the action removes its own node.
        Ptr<Action> action = entries_[i].action;
        Ptr<Node> target(entries_[i].target);
        action->step(dt);
        // An action killed during its own step is skipped here, as flushStops() owes it the stop.
        if (!entries_[i].dead && action->isDone()) {
            entries_[i].dead = true;
            action->stop();
        }
    }
    // Cleared before the stops run, so an action started from a stop() goes straight into
    // entries_.
    running_ = false;
    flushStops();
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    if (!added_.empty()) {
        for (Entry& e : added_)
            if (!e.dead) entries_.push_back(std::move(e));
        added_.clear();
    }
}

} // namespace eng
