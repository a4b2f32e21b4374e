/*
 * Turns the four speeds into text and reads them back, with stream output and input sharing one
 * field order.
 */
#include "rob/SpeedData.h"

#include "rob/NumberText.h"

#include <istream>
#include <ostream>

namespace vtl::rob {

std::string SpeedData::toString() const
{
    // Braces and commas appear only here; operator<< separates the values with blanks.
    return "{" + text::general(v_tcp) + ", " + text::general(v_ori) + ", " + text::general(v_leax) + ", "
        + text::general(v_reax) + "}";
}

std::ostream& operator<<(std::ostream& os, const SpeedData& speed)
{
    text::write(os, speed.v_tcp);
    text::writeBlank(os);
    text::write(os, speed.v_ori);
    text::writeBlank(os);
    text::write(os, speed.v_leax);
    text::writeBlank(os);
    text::write(os, speed.v_reax);
    return os;
}

std::istream& operator>>(std::istream& is, SpeedData& speed)
{
    // The && chain stops at the first failed read, so later fields stay untouched.
    text::read(is, speed.v_tcp) && text::read(is, speed.v_ori) && text::read(is, speed.v_leax)
        && text::read(is, speed.v_reax);
    return is;
}

} // namespace vtl::rob
