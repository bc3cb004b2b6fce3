#pragma once
// Checked integer arithmetic for counts, indexes and coordinates. An overflow or a conversion
// that does not fit is an error of the program, raised as an exception: the capture reports it
// for the one window being read, the application-wide handler for everything else.
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace common::checked {

class OverflowError : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

template <typename T>
T Add(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowError("整数演算でオーバーフローが発生しました");
    return r;
}

template <typename T>
T Sub(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_sub_overflow(a, b, &r))
        throw OverflowError("整数演算でオーバーフローが発生しました");
    return r;
}

template <typename T>
T Mul(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_mul_overflow(a, b, &r))
        throw OverflowError("整数演算でオーバーフローが発生しました");
    return r;
}

// Converts between integer types; a value the target cannot hold is an error.
template <typename To, typename From>
To Cast(From v) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if (!std::in_range<To>(v)) throw OverflowError("整数の範囲外への変換が発生しました");
    return static_cast<To>(v);
}

}  // namespace common::checked
