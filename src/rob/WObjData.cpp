/*
 * Writes and reads work objects as blank-separated text and formats them for display. The ufprog
 * flag precedes the optional unit name, so the reader knows from it whether a name follows. The
 * writer checks that name first, because a blank inside it would shift every later value on
 * reading.
 */
#include "rob/WObjData.h"

#include "rob/NumberText.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace vtl::rob {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The unit name is written as one word: refuse what would not read back.
void checkUnitName(const std::string& name)
{
    if (name.empty())
        throw std::runtime_error("work object moved by a mechanical unit has no unit name");
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return text::isBlank(c); }))
        throw std::runtime_error("mechanical unit name contains white space: " + quoted(name));
}

} // namespace

std::string WObjData::toString() const
{
    // Unlike the stream form, this shows ufmec even when ufprog is true, and does not check it.
    return std::string("{") + (robhold ? "true" : "false") + ", " + (ufprog ? "true" : "false") + ", " + quoted(ufmec)
        + ", " + uframe.toString() + ", " + oframe.toString() + "}";
}

std::ostream& operator<<(std::ostream& os, const WObjData& wobj)
{
    // Runs before any output, so a refused name leaves no partial record.
    if (!wobj.ufprog)
        checkUnitName(wobj.ufmec);
    os << std::boolalpha;
    text::write(os, wobj.robhold);
    text::writeBlank(os);
    text::write(os, wobj.ufprog);
    text::writeBlank(os);
    if (!wobj.ufprog) {
        os << wobj.ufmec;
        text::writeBlank(os);
    }
    os << wobj.uframe;
    text::writeBlank(os);
    return os << wobj.oframe;
}

std::istream& operator>>(std::istream& is, WObjData& wobj)
{
    is >> std::boolalpha;
    if (!text::read(is, wobj.robhold) || !text::read(is, wobj.ufprog))
        return is;
    // With ufprog true the read is skipped and ufmec keeps its old content.
    if (!wobj.ufprog && !text::read(is, wobj.ufmec))
        return is;
    return is >> wobj.uframe >> wobj.oframe;
}

} // namespace vtl::rob
