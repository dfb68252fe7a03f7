// Targeted touch dispatch with priorities. Lower priority is asked first; among equal priorities
// the handler registered later is asked first. Changes made during a dispatch apply after it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "eng/Touch.h"

namespace eng {

class Node;

class TouchDispatcher {
  public:
    static constexpr int kMaxTouches = 10;

    void add(Node* handler, int priority, bool swallow);
    void remove(Node* handler);
    // Re-registers the handler with a new priority (it then counts as the latest of that priority).
    void setPriority(Node* handler, int priority);
    bool isRegistered(const Node* handler) const;
    int priorityOf(const Node* handler) const;

    // Host input, in design points. platformId is the host's own pointer id.
    void touchBegan(intptr_t platformId, Vec2 p);
    void touchMoved(intptr_t platformId, Vec2 p);
    void touchEnded(intptr_t platformId, Vec2 p);
    void touchCancelled(intptr_t platformId, Vec2 p);
    void cancelAll();

    // While disabled (a scene transition), touches reach no handler.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    size_t handlerCount() const { return handlers_.size(); }

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        Node* node;
        int priority;
        bool swallow;
        uint64_t serial; // registration order
        bool removed = false;
        uint32_t claimed = 0; // bit per touch id
    };
    struct Pending {
        enum Op { Add, Remove, Priority } op;
        Node* node;
        int priority;
        bool swallow;
    };
    void dispatch(Phase phase, int touchIndex);
    void applyPending();
    void doAdd(Node* n, int priority, bool swallow);
    void doRemove(Node* n);
    void sortHandlers();
    int slotFor(intptr_t platformId) const;
    // Moves a held touch to `p` and dispatches `phase`; Ended and Cancelled free its slot after.
    void follow(intptr_t platformId, Vec2 p, Phase phase);

    std::vector<Handler> handlers_;
    std::vector<Pending> pending_;
    struct Slot {
        bool used = false;
        intptr_t platformId = 0;
        Touch touch;
    };
    std::array<Slot, kMaxTouches> slots_{};
    uint64_t nextSerial_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
};

} // namespace eng
