// One walk over what a state keeps, for both directions: each kept object lists its fields once in
// a keep(StateArchive&) function, and the archive either writes them as JSON or reads them back.
// Numbers, flags, texts, lists, sets, maps (as [key, value] pairs), fixed arrays and objects with
// keep() are understood. A read stops at the first field of the wrong kind and names it; a field
// missing from the file keeps the value the object already has, so that a file written before a
// field was kept still reads.
#pragma once
#include <array>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "eng/Json.h"

namespace qvdev {

class StateArchive {
  public:
    // `root` written as JSON text. Writing leaves every kept value as it is.
    template <class T> static std::string toJson(T& root) {
        StateArchive a(false, {});
        a.write(root);
        a.out_ += '\n';
        return std::move(a.out_);
    }
    // `root` read from `json`; false with `error` naming the first field that cannot be read
    // (`root` may then hold part of the file).
    template <class T> static bool fromJson(eng::JsonValue json, T& root, std::string& error) {
        StateArchive a(true, json);
        a.read(json, root);
        error = a.error_;
        return a.ok_;
    }

    bool reading() const { return reading_; }
    // A field: written, or read back when the file has it.
    template <class T> void operator()(std::string_view key, T& value) { field(key, value, false); }
    // A field the file must have.
    template <class T> void need(std::string_view key, T& value) { field(key, value, true); }
    // Ends a read with `reason`, said of the field being read.
    void fail(std::string_view reason);

  private:
    StateArchive(bool reading, eng::JsonValue in) : reading_(reading), in_(in) {}

    template <class T> struct Sequence : std::false_type {};
    template <class T, class A> struct Sequence<std::vector<T, A>> : std::true_type {};
    template <class T, class A> struct Sequence<std::deque<T, A>> : std::true_type {};
    template <class T> struct Set : std::false_type {};
    template <class T, class C, class A> struct Set<std::set<T, C, A>> : std::true_type {};
    template <class T> struct Map : std::false_type {};
    template <class K, class V, class C, class A> struct Map<std::map<K, V, C, A>> : std::true_type {};
    template <class T> struct Fixed : std::false_type {};
    template <class T, size_t N> struct Fixed<std::array<T, N>> : std::true_type {};
    template <class T, size_t N> struct Fixed<T[N]> : std::true_type {};

    template <class T> void field(std::string_view key, T& value, bool needed) {
        if (!ok_) return;
        if (!reading_) {
            separate();
            appendText(key);
            out_ += ": ";
            write(value);
            return;
        }
        const eng::JsonValue json = in_[key];
        if (json.isMissing()) {
            if (needed) {
                where_.emplace_back(key);
                fail("is missing");
            }
            return;
        }
        where_.emplace_back(key);
        const eng::JsonValue outer = in_;
        read(json, value);
        in_ = outer;
        if (ok_) where_.pop_back();
    }

    void separate() {
        if (!first_) out_ += depth_ == 1 ? ",\n " : ", ";
        first_ = false;
    }
    void appendText(std::string_view text);
    void appendNumber(double value);

    template <class T> void write(T& value) {
        using V = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            out_ += value ? "true" : "false";
        } else if constexpr (std::is_integral_v<V>) {
            out_ += std::to_string(value);
        } else if constexpr (std::is_floating_point_v<V>) {
            appendNumber(static_cast<double>(value));
        } else if constexpr (std::is_same_v<V, std::string>) {
            appendText(value);
        } else if constexpr (Sequence<V>::value || Set<V>::value || Fixed<V>::value) {
            out_ += '[';
            bool first = true;
            for (auto& element : value) {
                out_ += first ? "" : ", ";
                first = false;
                write(element);
            }
            out_ += ']';
        } else if constexpr (Map<V>::value) {
            out_ += '[';
            bool first = true;
            for (auto& [key, element] : value) {
                out_ += first ? "[" : ", [";
                first = false;
                write(key);
                out_ += ", ";
                write(element);
                out_ += ']';
            }
            out_ += ']';
        } else {
            const bool outerFirst = first_;
            first_ = true;
            ++depth_;
            out_ += '{';
            value.keep(*this);
            out_ += '}';
            --depth_;
            first_ = outerFirst;
        }
    }

    template <class T> void read(eng::JsonValue json, T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.isBool()) return fail("is not true or false");
            value = json.asBool();
        } else if constexpr (std::is_integral_v<T>) {
            const double number = json.asDouble(0.5);
            const int64_t whole = json.asInt64(0);
            if (!json.isNumber() || number != static_cast<double>(whole) ||
                whole < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (whole > 0 &&
                 static_cast<uint64_t>(whole) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return fail("is not a whole number in range");
            value = static_cast<T>(whole);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.isNumber()) return fail("is not a number");
            value = static_cast<T>(json.asDouble(0));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.isString()) return fail("is not a text");
            value = json.asString();
        } else if constexpr (Sequence<T>::value || Set<T>::value) {
            if (!json.isArray()) return fail("is not a list");
            value.clear();
            for (size_t i = 0; i < json.size() && ok_; ++i) {
                typename T::value_type element{};
                readElement(json[i], i, element);
                if constexpr (Set<T>::value) {
                    if (ok_ && !value.insert(std::move(element)).second) fail("repeats an element");
                } else {
                    value.push_back(std::move(element));
                }
            }
        } else if constexpr (Fixed<T>::value) {
            if (!json.isArray() || json.size() != std::size(value))
                return fail("is not a list of " + std::to_string(std::size(value)));
            for (size_t i = 0; i < std::size(value) && ok_; ++i) readElement(json[i], i, value[i]);
        } else if constexpr (Map<T>::value) {
            if (!json.isArray()) return fail("is not a list of pairs");
            value.clear();
            for (size_t i = 0; i < json.size() && ok_; ++i) {
                const eng::JsonValue pair = json[i];
                typename T::key_type key{};
                typename T::mapped_type element{};
                if (!pair.isArray() || pair.size() != 2) {
                    where_.push_back(std::to_string(i));
                    return fail("is not a pair");
                }
                readElement(pair[0], i, key);
                readElement(pair[1], i, element);
                if (ok_ && !value.emplace(std::move(key), std::move(element)).second) {
                    where_.push_back(std::to_string(i));
                    fail("repeats a key");
                }
            }
        } else {
            if (!json.isObject()) return fail("is not an object");
            in_ = json;
            value.keep(*this);
        }
    }

    template <class T> void readElement(eng::JsonValue json, size_t index, T& element) {
        where_.push_back(std::to_string(index));
        const eng::JsonValue outer = in_;
        read(json, element);
        in_ = outer;
        if (ok_) where_.pop_back();
    }

    const bool reading_;
    eng::JsonValue in_;
    std::string out_;
    bool first_ = true;
    int depth_ = 0;
    bool ok_ = true;
    std::string error_;
    std::vector<std::string> where_; // the keys and indexes down to the field being read
};

} // namespace qvdev
