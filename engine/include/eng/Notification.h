// Named notifications: observers register a callback for a name; posting calls each in turn.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Ref;

class NotificationCenter {
  public:
    using Callback = std::function<void(Ref* object)>;
    void addObserver(const void* observer, std::string_view name, Callback fn);
    void removeObserver(const void* observer, std::string_view name);
    void removeAllObservers(const void* observer);
    void post(std::string_view name, Ref* object = nullptr);
    size_t observerCount() const;

  private:
    struct Entry {
        const void* observer;
        std::string name;
        Callback fn;
        bool dead = false;
    };
    std::vector<Entry> entries_;
    int posting_ = 0;
};

} // namespace eng
