/*
 * Holds the four speed limits of a move together with a table of ready-made constants that differ
 * only in the tool centre point speed. The stream operators at the end write and read the fields
 * in declaration order.
 */
#pragma once

#include <iosfwd>
#include <string>

namespace vtl::rob {

// How fast a move runs: tool centre point (mm/s), reorientation (deg/s),
// linear external axes (mm/s), rotating external axes (deg/s).
struct SpeedData {
    // All four start at zero, so a default-constructed value means no motion rather than some
    // usable speed.
    double v_tcp{0};
    double v_ori{0};
    double v_leax{0};
    double v_reax{0};

    constexpr SpeedData() = default;
    // Four doubles in a row are easy to swap: the order is tcp, ori, leax, reax, alternating mm/s
    // and deg/s.
    constexpr SpeedData(double tcp, double ori, double leax, double reax)
        : v_tcp(tcp), v_ori(ori), v_leax(leax), v_reax(reax)
    {
    }

    std::string toString() const;

    // Only declared here, because the class is still incomplete inside its own body and cannot yet
    // have constexpr members of its own type.
    static const SpeedData v5, v10, v20, v30, v40, v50, v60, v80, v100, v150, v200, v300, v400, v500, v600, v800,
        v1000, v1500, v2000, v2500, v3000, v4000, v5000, v6000, v7000;
};

// inline allows these definitions in a header included by several sources. v5 reads as 5 mm/s at
// the tool, 500 deg/s reorientation, 5000 mm/s linear and 1000 deg/s rotating axes.
inline constexpr SpeedData SpeedData::v5{5, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v10{10, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v20{20, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v30{30, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v40{40, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v50{50, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v60{60, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v80{80, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v100{100, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v150{150, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v200{200, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v300{300, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v400{400, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v500{500, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v600{600, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v800{800, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v1000{1000, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v1500{1500, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v2000{2000, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v2500{2500, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v3000{3000, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v4000{4000, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v5000{5000, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v6000{6000, 500, 5000, 1000};
inline constexpr SpeedData SpeedData::v7000{7000, 500, 5000, 1000};

std::ostream& operator<<(std::ostream& os, const SpeedData& speed);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, SpeedData& speed);

} // namespace vtl::rob
