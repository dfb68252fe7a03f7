// The arguments a screen is opened with: nothing, or one value of the type its registration
// names (an int id, an eng::Ptr to a record, a struct of several values). The navigator refuses
// an open whose argument has another type, so a caller cannot hand a screen the wrong thing.
#pragma once
#include <any>
#include <concepts>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "eng/Ref.h"

class ScreenArgs {
  public:
    ScreenArgs() = default;
    template <class T>
    requires(!std::same_as<std::decay_t<T>, ScreenArgs>) ScreenArgs(T&& value) {
        using D = std::decay_t<T>;
        // A record given by its raw pointer travels held, as the screen will read it.
        if constexpr (std::is_pointer_v<D> &&
                      std::derived_from<std::remove_cv_t<std::remove_pointer_t<D>>, eng::Ref>)
            value_ = eng::Ptr<std::remove_cv_t<std::remove_pointer_t<D>>>(
                const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(value));
        else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            value_ = std::string(value);
        else
            value_ = std::forward<T>(value);
    }

    bool empty() const { return !value_.has_value(); }
    const std::type_info& type() const { return value_.type(); }
    // The value when it has type T, else null.
    template <class T> const T* get() const { return std::any_cast<T>(&value_); }

  private:
    std::any value_;
};
