/*
 * Keeps a flat list of callbacks keyed by observer and name, and calls the matching ones on post.
 * While a post runs, removal only marks entries dead, so indexes stay valid; the outermost post
 * erases them at its end.
 */
#include "eng/Notification.h"

#include <algorithm>

#include "eng/Ref.h"

namespace eng {

void NotificationCenter::addObserver(const void* observer, std::string_view name, Callback fn) {
    // A dead entry does not count as a duplicate, so an observer removed during a post can be
    // added back before that post ends.
    for (const Entry& e : entries_)
        if (!e.dead && e.observer == observer && e.name == name) return;
    entries_.push_back({observer, std::string(name), std::move(fn)});
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name) {
    for (Entry& e : entries_)
        if (e.observer == observer && e.name == name) e.dead = true;
    if (!posting_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (Entry& e : entries_)
        if (e.observer == observer) e.dead = true;
    if (!posting_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void NotificationCenter::post(std::string_view name, Ref* object) {
    Ptr<Ref> keep(object);
    // A depth, not a flag: a callback may post again, and the inner post must not erase entries
    // the outer loop still walks.
    ++posting_;
    // Observers added while posting are not called for this post.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].name != name) continue;
        Callback fn = entries_[i].fn; // the entry may be removed by its own callback
        fn(object);
    }
    --posting_;
    if (!posting_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

size_t NotificationCenter::observerCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

} // namespace eng
