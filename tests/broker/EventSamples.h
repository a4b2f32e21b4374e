#pragma once

// Sample arguments for any broker event, made from the event's parameter
// types, so one template checks every event of the catalogue.

#include "broker/BrokerTypes.h"
#include "rob/Pose.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vtl::geometry {
// Stand-in: the geometry library is not linked; the tests only need loaders
// that can be made and destroyed.
class CADLoader
{
};
} // namespace vtl::geometry

namespace vtl::broker::test {

template <typename T>
concept Complete = requires { sizeof(T); };

template <typename>
inline constexpr bool unsupported = false;

inline const vtl::PointCloudResults pointCloudSample{{4u, {0ull, 5000000000ull}}, {9u, {}}};

// Objects of classes the broker only declares are never touched: pointers to
// them just point into this block.
alignas(std::max_align_t) inline unsigned char declaredOnlyObjects[256];

// Distinct seeds give distinct values, so swapped arguments are noticed.
template <typename T>
T makeValue(int seed)
{
    if constexpr (std::is_same_v<T, uint>)
        return 1000u + static_cast<uint>(seed);
    else if constexpr (std::is_same_v<T, int>)
        return -20 - seed;
    else if constexpr (std::is_same_v<T, qint64>)
        return 5'000'000'000LL + seed;
    else if constexpr (std::is_same_v<T, bool>)
        return seed % 2 == 1;
    else if constexpr (std::is_same_v<T, float>)
        return 0.25f + static_cast<float>(seed);
    else if constexpr (std::is_same_v<T, double>)
        return 0.125 + seed;
    else if constexpr (std::is_same_v<T, std::string>)
        return "text " + std::to_string(seed) + " \xc3\xa4";
    else if constexpr (std::is_same_v<T, std::filesystem::path>)
        return std::filesystem::path("/stations/cell " + std::to_string(seed)) / "main.mod";
    else if constexpr (std::is_same_v<T, std::vector<uint>>)
        return {static_cast<uint>(seed), 7u, 4294967295u};
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("N\u00e4me %1").arg(seed);
    else if constexpr (std::is_same_v<T, QList<double>>)
        return {seed + 0.5, -2.25};
    else if constexpr (std::is_same_v<T, vtl::signal_value_t>)
        return vtl::signal_value_t(std::in_place_index<1>, seed + 0.75);
    else if constexpr (std::is_same_v<T, vtl::geometry::CadLoaderListPtr>) {
        auto loaders = std::make_shared<vtl::geometry::CadLoaderList>();
        loaders->push_back(std::make_unique<vtl::geometry::CADLoader>());
        return loaders;
    } else if constexpr (std::is_same_v<T, const vtl::PointCloudResults *>)
        return &pointCloudSample;
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(&declaredOnlyObjects[seed * 8]);
    else if constexpr (std::is_same_v<T, vtl::rob::Pos>)
        return T(seed, 2.5, -1.0);
    else if constexpr (std::is_same_v<T, vtl::rob::Pose>)
        return T(vtl::rob::Pos(seed, 2.5, -1.0));
    else
        static_assert(unsupported<T>, "no sample for this argument type");
}

// One argument of parameter type P.
template <typename P, bool = Complete<std::remove_cvref_t<P>>>
class Sample
{
public:
    using Type = std::remove_cvref_t<P>;

    explicit Sample(int seed) : value_(makeValue<Type>(seed)) {}

    const Type &value() const { return value_; }

    // Direct delivery: a read-only reference arrives as the emitter's object.
    bool deliveredDirectly(const Type &got) const
    {
        if constexpr (std::is_reference_v<P>)
            return &got == &value_;
        else
            return got == value_;
    }

    bool equals(const Type &got) const { return got == value_; }

private:
    Type value_;
};

// A reference to a type the broker only declares (OpenCASCADE shapes): only
// its identity can be checked.
template <typename P>
class Sample<P, false>
{
public:
    using Type = std::remove_cvref_t<P>;
    static_assert(std::is_reference_v<P>);

    explicit Sample(int) {}

    const Type &value() const { return *reinterpret_cast<const Type *>(bytes_); }

    bool deliveredDirectly(const Type &got) const { return &got == &value(); }

private:
    alignas(std::max_align_t) unsigned char bytes_[16]{};
};

// Arguments for an event with parameter types A...
template <typename... A>
class Samples
{
public:
    using Copies = std::tuple<std::remove_cvref_t<A>...>;

    Samples() : Samples(std::index_sequence_for<A...>{}) {}

    std::tuple<A...> args() const { return args(std::index_sequence_for<A...>{}); }

    bool deliveredDirectly(const std::remove_cvref_t<A> &...got) const
    {
        return deliveredDirectly(std::index_sequence_for<A...>{}, std::forward_as_tuple(got...));
    }

    bool equals(const Copies &got) const { return equals(std::index_sequence_for<A...>{}, got); }

private:
    template <std::size_t... I>
    explicit Samples(std::index_sequence<I...>) : samples_(Sample<A>(static_cast<int>(I) + 1)...)
    {
    }

    template <std::size_t... I>
    std::tuple<A...> args(std::index_sequence<I...>) const
    {
        return std::tuple<A...>(std::get<I>(samples_).value()...);
    }

    template <std::size_t... I, typename Got>
    bool deliveredDirectly(std::index_sequence<I...>, const Got &got) const
    {
        return (std::get<I>(samples_).deliveredDirectly(std::get<I>(got)) && ...);
    }

    template <std::size_t... I>
    bool equals(std::index_sequence<I...>, const Copies &got) const
    {
        return (std::get<I>(samples_).equals(std::get<I>(got)) && ...);
    }

    std::tuple<Sample<A>...> samples_;
};

} // namespace vtl::broker::test
