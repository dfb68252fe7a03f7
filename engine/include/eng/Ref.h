// Intrusive reference counting. Every node and record derives from Ref and is held by Ptr<T>;
// WeakPtr<T> observes without owning and reads as null once the object is gone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) : Ref() {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref();

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    int32_t referenceCount() const { return refs_; }

    // Shared flag that outlives the object; used by WeakPtr.
    struct Life {
        int32_t weakRefs = 1;
        bool alive = true;
    };
    Life* life();
    // Drops one weak reference to `life`, freeing it with the last one. Out of line: inlined, the
    // count test hides from the compiler's use-after-free analysis and it warns falsely.
    static void dropLife(Life* life);

  private:
    int32_t refs_ = 0;
    Life* life_ = nullptr;
};

template <class T> class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    ~Ptr() {
        if (p_) p_->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    // Only a named pointer converts: a temporary's object may die with it, so
    // `Node* n = Node::create();` does not compile.
    operator T*() const& { return p_; }
    operator T*() const&& = delete;
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

  private:
    T* p_ = nullptr;
};

// Creates a T and hands back the owning pointer; two-phase factories call init() on it.
template <class T, class... A> Ptr<T> makeRef(A&&... a) {
    return Ptr<T>(new T(std::forward<A>(a)...));
}

template <class T> class WeakPtr {
  public:
    WeakPtr() = default;
    WeakPtr(T* p) { assign(p); }
    WeakPtr(const Ptr<T>& p) { assign(p.get()); }
    WeakPtr(const WeakPtr& o) : p_(o.p_), life_(o.life_) {
        if (life_) ++life_->weakRefs;
    }
    WeakPtr& operator=(const WeakPtr& o) {
        if (this != &o) {
            drop();
            p_ = o.p_;
            life_ = o.life_;
            if (life_) ++life_->weakRefs;
        }
        return *this;
    }
    WeakPtr& operator=(T* p) {
        drop();
        assign(p);
        return *this;
    }
    WeakPtr& operator=(const Ptr<T>& p) { return *this = p.get(); }
    ~WeakPtr() { drop(); }

    // The object, or null when it has been destroyed.
    T* get() const { return life_ && life_->alive ? p_ : nullptr; }
    Ptr<T> lock() const { return Ptr<T>(get()); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

  private:
    void assign(T* p) {
        p_ = p;
        life_ = p ? static_cast<Ref*>(p)->life() : nullptr;
        if (life_) ++life_->weakRefs;
    }
    void drop() {
        if (life_) Ref::dropLife(life_);
        life_ = nullptr;
        p_ = nullptr;
    }
    T* p_ = nullptr;
    Ref::Life* life_ = nullptr;
};

} // namespace eng
