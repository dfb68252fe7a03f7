// Pointers to what a node does not own. Weak<I> holds a delegate interface and reads as null once
// the object behind it (a Ref) is gone, so a gone delegate is never called; weakCall binds a
// method to an object for a later callback (a dialog's OK, an action) that does nothing once the
// object is gone.
#pragma once
#include <concepts>
#include <functional>
#include <utility>

#include "eng/Ref.h"

namespace eng {

template <class I> class Weak {
  public:
    Weak() = default;
    Weak(I* p) { *this = p; }
    Weak& operator=(I* p) {
        p_ = p;
        life_ = dynamic_cast<Ref*>(p);
        counted_ = life_.get() != nullptr;
        return *this;
    }
    // The delegate, or null once it is gone. A delegate that is no Ref cannot be watched: it
    // must outlive the holder.
    I* get() const { return counted_ && !life_.get() ? nullptr : p_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const I* p) const { return get() == p; }

  private:
    I* p_ = nullptr;
    WeakPtr<Ref> life_;
    bool counted_ = false;
};

// A callback that runs `(object->*method)(args...)` while `object` lives, and nothing after.
template <class T, class C, class... P, class... A>
requires std::derived_from<T, C> std::function<void()> weakCall(T* object, void (C::*method)(P...),
                                                                A&&... args) {
    return [weak = WeakPtr<T>(object), method, ... bound = std::forward<A>(args)] {
        if (T* alive = weak.get()) (alive->*method)(bound...);
    };
}

} // namespace eng
