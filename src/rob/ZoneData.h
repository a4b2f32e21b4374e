#pragma once

#include <cstdint>
#include <iosfwd>

namespace vtl::rob {

// How a move ends: exactly in its target (a fine point) or passing it within
// the zone sizes. `cnt` is the n of CNT0..CNT100, or all bits set for none.
struct ZoneData {
    static constexpr std::uint32_t NoCnt = 4294967295u;

    bool finep{true};
    double pzoneTcp{0};
    double pzoneOri{0};
    double pzoneEax{0};
    double zoneOri{0};
    double zoneLeax{0};
    double zoneReax{0};
    std::uint32_t cnt{NoCnt};

    constexpr ZoneData() = default;
    constexpr ZoneData(bool finep_, std::uint32_t cnt_) : finep(finep_), cnt(cnt_) {}
    constexpr ZoneData(bool finep_, double pzoneTcp_, double pzoneOri_, double pzoneEax_, double zoneOri_,
                       double zoneLeax_, double zoneReax_)
        : finep(finep_), pzoneTcp(pzoneTcp_), pzoneOri(pzoneOri_), pzoneEax(pzoneEax_), zoneOri(zoneOri_),
          zoneLeax(zoneLeax_), zoneReax(zoneReax_)
    {
    }

    // Same finep and sizes within 0.000001; cnt is not compared.
    bool operator==(const ZoneData& other) const;

    static const ZoneData fine, FINE, z0, z1, z5, z10, z15, z20, z30, z40, z50, z60, z80, z100, z150, z200, CNT0,
        CNT1, CNT5, CNT10, CNT15, CNT20, CNT30, CNT40, CNT50, CNT60, CNT80, CNT100;

private:
    static bool zd_equal(double a, double b);
};

// Constants: constant-initialised, so they hold their values before any
// static initialiser of a user runs.
inline constexpr ZoneData ZoneData::fine{};
inline constexpr ZoneData ZoneData::FINE{true, 0u};
inline constexpr ZoneData ZoneData::z0{false, 0.3, 0.3, 0.3, 0.03, 0.3, 0.03};
inline constexpr ZoneData ZoneData::z1{false, 1, 1, 1, 0.1, 1, 0.1};
inline constexpr ZoneData ZoneData::z5{false, 5, 8, 8, 0.8, 8, 0.8};
inline constexpr ZoneData ZoneData::z10{false, 10, 15, 15, 1.5, 15, 1.5};
inline constexpr ZoneData ZoneData::z15{false, 15, 23, 23, 2.3, 23, 2.3};
inline constexpr ZoneData ZoneData::z20{false, 20, 30, 30, 3, 30, 3};
inline constexpr ZoneData ZoneData::z30{false, 30, 45, 45, 4.5, 45, 4.5};
inline constexpr ZoneData ZoneData::z40{false, 40, 60, 60, 6, 60, 6};
inline constexpr ZoneData ZoneData::z50{false, 50, 75, 75, 7.5, 75, 7.5};
inline constexpr ZoneData ZoneData::z60{false, 60, 90, 90, 9, 90, 9};
inline constexpr ZoneData ZoneData::z80{false, 80, 120, 120, 12, 120, 12};
inline constexpr ZoneData ZoneData::z100{false, 100, 150, 150, 15, 150, 15};
inline constexpr ZoneData ZoneData::z150{false, 150, 225, 225, 23, 225, 23};
inline constexpr ZoneData ZoneData::z200{false, 200, 300, 300, 30, 300, 30};
inline constexpr ZoneData ZoneData::CNT0{false, 0u};
inline constexpr ZoneData ZoneData::CNT1{false, 1u};
inline constexpr ZoneData ZoneData::CNT5{false, 5u};
inline constexpr ZoneData ZoneData::CNT10{false, 10u};
inline constexpr ZoneData ZoneData::CNT15{false, 15u};
inline constexpr ZoneData ZoneData::CNT20{false, 20u};
inline constexpr ZoneData ZoneData::CNT30{false, 30u};
inline constexpr ZoneData ZoneData::CNT40{false, 40u};
inline constexpr ZoneData ZoneData::CNT50{false, 50u};
inline constexpr ZoneData ZoneData::CNT60{false, 60u};
inline constexpr ZoneData ZoneData::CNT80{false, 80u};
inline constexpr ZoneData ZoneData::CNT100{false, 100u};

// finep in the stream's own boolean form, the six sizes, then cnt.
std::ostream& operator<<(std::ostream& os, const ZoneData& zone);
// Reads finep and the six sizes, and cnt when an eighth value follows (a
// 7-value text keeps the record's cnt). On a malformed value the stream fails;
// the fields from that value on keep what they held.
std::istream& operator>>(std::istream& is, ZoneData& zone);

} // namespace vtl::rob
