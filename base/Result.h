#pragma once

#include <utility>
#include <variant>

namespace tintaro::base {

/// A value or the reason there is none (a small stand-in for std::expected).
template <class T, class E>
class Result {
public:
    // The explicit index picks the alternative even where T and E convert to each other.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, error) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Throws std::bad_variant_access when an error is held.
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    E error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

} // namespace tintaro::base
