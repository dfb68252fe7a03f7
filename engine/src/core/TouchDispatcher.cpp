/*
 * Maps platform touch ids to a small set of slots and offers each touch to handlers in priority
 * order. A handler that accepts the began event claims the slot's bit, and only claimants get the
 * later moves and the end. While a dispatch runs, adds, removals and priority changes are queued,
 * so the list keeps its order and size; the outermost dispatch applies them at its end.
 */
#include "eng/TouchDispatcher.h"

#include <algorithm>

#include "eng/Node.h"

namespace eng {

void TouchDispatcher::add(Node* handler, int priority, bool swallow) {
    if (!handler) return;
    if (dispatching_) {
        pending_.push_back({Pending::Add, handler, priority, swallow});
        return;
    }
    doAdd(handler, priority, swallow);
}

void TouchDispatcher::remove(Node* handler) {
    // Marked at once so that a handler removed during a dispatch is not called again.
    for (Handler& h : handlers_)
        if (h.node == handler) h.removed = true;
    // Without this, isRegistered would still see a queued add and report the removed handler as
    // present.
    std::erase_if(pending_, [&](const Pending& p) { return p.node == handler && p.op != Pending::Remove; });
    if (dispatching_) {
        pending_.push_back({Pending::Remove, handler, 0, false});
        return;
    }
    doRemove(handler);
}

void TouchDispatcher::setPriority(Node* handler, int priority) {
    if (dispatching_) {
        pending_.push_back({Pending::Priority, handler, priority, false});
        return;
    }
    for (Handler& h : handlers_)
        if (h.node == handler && !h.removed) {
            h.priority = priority;
            // A fresh serial puts the handler ahead of others with the same priority, as if it had
            // just registered.
            h.serial = nextSerial_++;
        }
    sortHandlers();
}

bool TouchDispatcher::isRegistered(const Node* handler) const {
    for (const Handler& h : handlers_)
        if (h.node == handler && !h.removed) return true;
    for (const Pending& p : pending_)
        if (p.node == handler && p.op == Pending::Add) return true;
    return false;
}

int TouchDispatcher::priorityOf(const Node* handler) const {
    for (const Handler& h : handlers_)
        if (h.node == handler && !h.removed) return h.priority;
    return 0;
}

// A handler has at most one live entry: adding it again updates that entry, and the touches it has
// claimed stay claimed.
void TouchDispatcher::doAdd(Node* n, int priority, bool swallow) {
    for (Handler& h : handlers_)
        if (h.node == n && !h.removed) {
            h.priority = priority;
            h.swallow = swallow;
            h.serial = nextSerial_++;
            sortHandlers();
            return;
        }
    handlers_.push_back({n, priority, swallow, nextSerial_++});
    sortHandlers();
}

void TouchDispatcher::doRemove(Node* n) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.node == n; });
}

void TouchDispatcher::sortHandlers() {
    // Lower priority first; among equals the later registration first.
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
        // For example, serials 1 and 2 at priority 0 and serial 3 at priority -1 sort as 3, 2, 1.
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.serial > b.serial;
    });
}

void TouchDispatcher::applyPending() {
    // Marked entries go first; the queued operations then run in the order they came, so a removal
    // followed by an add leaves a fresh entry.
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    if (pending_.empty()) return;
    std::vector<Pending> ops;
    ops.swap(pending_);
    for (const Pending& p : ops) {
        switch (p.op) {
        case Pending::Add:
            doAdd(p.node, p.priority, p.swallow);
            break;
        case Pending::Remove:
            doRemove(p.node);
            break;
        case Pending::Priority:
            // dispatching_ is 0 by now, so this takes effect at once instead of queueing again.
            setPriority(p.node, p.priority);
            break;
        }
    }
}

int TouchDispatcher::slotFor(intptr_t platformId) const {
    for (int i = 0; i < kMaxTouches; ++i)
        if (slots_[i].used && slots_[i].platformId == platformId) return i;
    return -1;
}

void TouchDispatcher::touchBegan(intptr_t platformId, Vec2 p) {
    if (slotFor(platformId) >= 0) return; // already down
    int free = -1;
    for (int i = 0; i < kMaxTouches && free < 0; ++i)
        if (!slots_[i].used) free = i;
    // With all slots taken the touch is ignored, and its later events find no slot and are ignored
    // too.
    if (free < 0) return;
    Slot& s = slots_[free];
    s.used = true;
    s.platformId = platformId;
    s.touch = Touch{free, p, p, p};
    dispatch(Phase::Began, free);
}

void TouchDispatcher::follow(intptr_t platformId, Vec2 p, Phase phase) {
    int i = slotFor(platformId);
    if (i < 0) return;
    slots_[i].touch.previous = slots_[i].touch.location;
    slots_[i].touch.location = p;
    dispatch(phase, i);
    // Freed only after the dispatch, so a touch that begins inside a callback cannot take this
    // index yet.
    if (phase == Phase::Ended || phase == Phase::Cancelled) slots_[i].used = false;
}

void TouchDispatcher::touchMoved(intptr_t platformId, Vec2 p) {
    follow(platformId, p, Phase::Moved);
}
void TouchDispatcher::touchEnded(intptr_t platformId, Vec2 p) {
    follow(platformId, p, Phase::Ended);
}
void TouchDispatcher::touchCancelled(intptr_t platformId, Vec2 p) {
    follow(platformId, p, Phase::Cancelled);
}

void TouchDispatcher::cancelAll() {
    for (int i = 0; i < kMaxTouches; ++i)
        if (slots_[i].used) touchCancelled(slots_[i].platformId, slots_[i].touch.location);
}

void TouchDispatcher::dispatch(Phase phase, int index) {
    Touch touch = slots_[index].touch;
    // One bit per slot, so kMaxTouches must not exceed 32.
    const uint32_t bit = 1u << index;
    ++dispatching_;
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
        Handler& h = handlers_[i];
        if (h.removed) continue;
        Ptr<Node> keep(h.node);
        if (phase == Phase::Began) {
            // Disabling stops new touches only: a touch claimed earlier still gets its moves and
            // its end.
            if (!enabled_) break;
            if (h.node->onTouchBegan(touch)) {
                handlers_[i].claimed |= bit;
                if (handlers_[i].swallow) break;
            }
            continue;
        }
        if (!(h.claimed & bit)) continue;
        bool swallow = h.swallow;
        // Released before the callback, so the next touch to use this slot starts unclaimed here.
        if (phase != Phase::Moved) h.claimed &= ~bit;
        switch (phase) {
        case Phase::Moved:
            h.node->onTouchMoved(touch);
            break;
        case Phase::Ended:
            h.node->onTouchEnded(touch);
            break;
        case Phase::Cancelled:
            h.node->onTouchCancelled(touch);
            break;
        case Phase::Began:
            break;
        }
        if (swallow) break;
    }
    --dispatching_;
    if (!dispatching_) applyPending();
}

} // namespace eng
