/*
 * Compares zone records and converts them to and from blank-separated text. Writing always emits
 * eight values, while reading also accepts seven, looking ahead in the stream buffer to see
 * whether cnt is there. Writer and reader walk the six sizes in the same order, which must stay in
 * step.
 */
#include "rob/ZoneData.h"

#include "rob/NumberText.h"

#include <cmath>
#include <istream>
#include <ostream>

namespace vtl::rob {

namespace {

// True when, after white space, another value follows in the stream.
bool valueFollows(std::istream& is)
{
    if (!is.good())
        return false;
    std::streambuf* buffer = is.rdbuf();
    for (;;) {
        const int c = buffer->sgetc();
        if (c == std::char_traits<char>::eof()) {
            // Only eofbit, not failbit: ending here is a valid seven-value text, so the read still
            // succeeds.
            is.setstate(std::ios_base::eofbit);
            return false;
        }
        if (!text::isBlank(c))
            return true;
        // Only blanks are consumed; sgetc merely peeks, so the value's first character stays for
        // the next read.
        buffer->sbumpc();
    }
}

} // namespace

// An absolute, strict bound: 0.3 and 0.3000005 are equal, 1 and 1.00001 are not.
bool ZoneData::zd_equal(double a, double b) { return std::abs(a - b) < 0.000001; }

bool ZoneData::operator==(const ZoneData& other) const
{
    return finep == other.finep && zd_equal(pzoneTcp, other.pzoneTcp) && zd_equal(pzoneOri, other.pzoneOri)
        && zd_equal(pzoneEax, other.pzoneEax) && zd_equal(zoneOri, other.zoneOri)
        && zd_equal(zoneLeax, other.zoneLeax) && zd_equal(zoneReax, other.zoneReax);
}

std::ostream& operator<<(std::ostream& os, const ZoneData& zone)
{
    text::write(os, zone.finep);
    for (double value : {zone.pzoneTcp, zone.pzoneOri, zone.pzoneEax, zone.zoneOri, zone.zoneLeax, zone.zoneReax}) {
        text::writeBlank(os);
        text::write(os, value);
    }
    text::writeBlank(os);
    text::write(os, static_cast<unsigned>(zone.cnt));
    return os;
}

std::istream& operator>>(std::istream& is, ZoneData& zone)
{
    if (!text::read(is, zone.finep))
        return is;
    for (double* value : {&zone.pzoneTcp, &zone.pzoneOri, &zone.pzoneEax, &zone.zoneOri, &zone.zoneLeax, &zone.zoneReax}) {
        if (!text::read(is, *value))
            return is;
    }
    // Older texts end after the six sizes.
    if (valueFollows(is)) {
        // Read into a local, so a malformed value leaves zone.cnt as it was.
        unsigned cnt = 0;
        if (text::read(is, cnt))
            zone.cnt = cnt;
    }
    return is;
}

} // namespace vtl::rob
