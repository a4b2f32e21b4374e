/*
 * Holds three channel values with compile-time access and exact comparison; nothing clamps them.
 */
#pragma once

namespace vtl::rob {

// An RGB colour, each channel 0 to 1.
template <typename T>
struct ColorTemplate
{
    T c[3] = {T(0), T(0), T(0)};

    constexpr ColorTemplate() = default;
    constexpr ColorTemplate(T r, T g, T b) : c{r, g, b} {}
    // The index is not checked: it must be 0 to 2.
    constexpr T operator[](unsigned i) const { return c[i]; }
    constexpr T& operator[](unsigned i) { return c[i]; }
    constexpr bool operator==(const ColorTemplate&) const = default;
};

} // namespace vtl::rob
