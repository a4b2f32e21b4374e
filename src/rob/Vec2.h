#pragma once

namespace vtl::rob {

// Two coordinates, such as a mouse position in viewport pixels.
template <typename T>
struct Vec2Template {
    T x{0};
    T y{0};

    constexpr Vec2Template() = default;
    constexpr Vec2Template(T x_, T y_) : x(x_), y(y_) {}

    bool operator==(const Vec2Template&) const = default;
};

} // namespace vtl::rob
