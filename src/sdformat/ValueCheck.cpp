/*
 * Checks typed values and whole element trees for numbers, positions and rotations that cannot be
 * used, and words the reason; an empty string means no problem. FindBadValue walks the tree depth
 * first, fetches each element's own value and hands it to ValueProblem, which selects the checks
 * by type. Field names travel down as prefixes and are joined into the message at the point of
 * failure, so the first problem found is the one reported. requireDrawablePose applies the same
 * pose checks but throws instead of returning the text.
 */
#include "sdformat/ValueCheck.h"

#include "sdformat/Element.h"
#include "sdformat/SdfObject.h"

#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/Vec3.h"
#include "rob/WObjData.h"
#include "rob/ZoneData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

namespace sdf {

namespace {

// Omits the space when either part is empty, so one checker serves named fields and bare values:
// "position" and "x" give "position x", while "" and "x" give "x".
std::string join(std::string_view what, std::string_view field)
{
    if (what.empty())
        return std::string(field);
    if (field.empty())
        return std::string(what);
    return std::string(what) + " " + std::string(field);
}

std::string limitText(double limit)
{
    // Exact comparison works because callers pass the constants themselves. NumberText would write
    // them as "1e+09" and "1e+16".
    if (limit == MaxCoordinate)
        return "1e9";
    if (limit == MaxNumber)
        return "1e16";
    return NumberText(limit);
}

// A finite number within ±limit; unit names what the limit counts.
std::string numberProblem(double value, std::string_view what, double limit, std::string_view unit)
{
    // Finiteness is settled before the limit test, because a comparison with NaN is false and
    // would let it through.
    if (std::isnan(value))
        return join(what, "is not a number");
    if (!std::isfinite(value))
        return join(what, "is " + NumberText(value) + ", not a finite number");
    // The limit itself is allowed: 1e9 passes as a coordinate, while -2e9 gives "is -2e+09, beyond
    // ±1e9 mm".
    if (std::abs(value) > limit)
        return join(what, "is " + NumberText(value) + ", beyond ±" + limitText(limit) +
                              (unit.empty() ? std::string() : " " + std::string(unit)));
    return {};
}

std::string coordinate(double value, std::string_view what)
{
    return numberProblem(value, what, MaxCoordinate, "mm");
}

// Accepts any type with x, y and z members, which lets Vec3Template and PosTemplate share it.
template <typename Vector>
std::string vectorProblem(const Vector& v, std::string_view what)
{
    for (const auto& [component, name] : {std::pair{v.x, "x"}, std::pair{v.y, "y"}, std::pair{v.z, "z"}})
        if (auto problem = coordinate(component, join(what, name)); !problem.empty())
            return problem;
    return {};
}

// The list is built before the call, so all checks run even when the first one fails; the order of
// the arguments decides only which problem is reported.
std::string firstOf(std::initializer_list<std::string> problems)
{
    for (const auto& problem : problems)
        if (!problem.empty())
            return problem;
    return {};
}

std::string loadProblem(const vtl::rob::LoadData& load, std::string_view what)
{
    if (auto problem = numberProblem(load.mass, join(what, "mass"), MaxCoordinate, "kg"); !problem.empty())
        return problem;
    // Tested after numberProblem, so negative infinity is reported as not finite, while a mass of
    // -2 gives "load mass is -2, below 0 kg". Zero is accepted.
    if (load.mass < 0)
        return join(what, "mass") + " is " + NumberText(load.mass) + ", below 0 kg";
    if (auto problem = PositionProblem(load.cog, join(what, "centre of gravity")); !problem.empty())
        return problem;
    if (auto problem = OrientationProblem(load.inertiaAxes, join(what, "inertia axes")); !problem.empty())
        return problem;
    for (std::size_t i = 0; i < load.inertia.size(); ++i) {
        // The letter is picked from a three-letter literal by index, so the loop relies on inertia
        // having three entries; index 0 gives "load inertia x".
        const std::string field = join(what, std::string("inertia ") + "xyz"[i]);
        if (auto problem = numberProblem(load.inertia[i], field, MaxCoordinate, ""); !problem.empty())
            return problem;
        if (load.inertia[i] < 0)
            return field + " is " + NumberText(load.inertia[i]) + ", below 0";
    }
    return {};
}

std::string posePart(const vtl::rob::PoseTemplate<double>& pose, std::string_view what)
{
    // Position is reported before orientation. An empty prefix gives "position x", and "tool
    // frame" gives "tool frame position x".
    return firstOf({PositionProblem(pose.pos, join(what, "position")),
                    OrientationProblem(pose.orient, join(what, "orientation"))});
}

// External axes: 9e9 marks an axis not in use and is no coordinate.
std::string externalAxesProblem(const vtl::rob::ExtJoint& axes)
{
    for (unsigned i = 0; i < 6; ++i) {
        // ExtJoint is indexed from 1 while the letters start at 'a', so i = 0 reads axes[1] and
        // names it "external axis a".
        const double value = axes[i + 1];
        // This skip must precede the range check, since 9e9 is beyond MaxCoordinate and would be
        // reported for every unused axis.
        if (value == vtl::rob::ExtJoint::Unused)
            continue;
        if (auto problem = coordinate(value, "external axis " + std::string(1, char('a' + i))); !problem.empty())
            return problem;
    }
    return {};
}

std::string describeStep(const Element& element)
{
    return DescribeElement(element);
}

// The element's own value as a typed value of the ones checked; empty for an
// element without a value and for the other types.
std::any ownValue(const Element& element)
{
    using namespace vtl::rob;
    // The empty path is the element itself: nothing is created.
    auto& self = const_cast<Element&>(element);
    // std::type_index has no default constructor, so typeid(void) holds the place until the
    // element's type is known.
    std::type_index type = typeid(void);
    try {
        type = self.type_index();
    } catch (const std::logic_error&) {
        return {};
    }
    // Types without a branch, such as int or bool, give an empty std::any, which ValueProblem
    // passes. A further type to be checked needs a branch both here and there.
    if (type == typeid(double))
        return self.Get<double>();
    if (type == typeid(Vec3Template<double>))
        return self.Get<Vec3Template<double>>();
    if (type == typeid(PosTemplate<double>))
        return self.Get<PosTemplate<double>>();
    if (type == typeid(OrientTemplate<double>))
        return self.Get<OrientTemplate<double>>();
    if (type == typeid(PoseTemplate<double>))
        return self.Get<PoseTemplate<double>>();
    if (type == typeid(ToolData))
        return self.Get<ToolData>();
    if (type == typeid(WObjData))
        return self.Get<WObjData>();
    if (type == typeid(SpeedData))
        return self.Get<SpeedData>();
    if (type == typeid(ZoneData))
        return self.Get<ZoneData>();
    if (type == typeid(RobTarget))
        return self.Get<RobTarget>();
    if (type == typeid(JointTargetA))
        return self.Get<JointTargetA>();
    return {};
}

// Text beyond MaxTextLength as the element's own value; empty otherwise.
std::string textProblem(const Element& element)
{
    auto& self = const_cast<Element&>(element);
    try {
        if (self.type_index() != typeid(std::string))
            return {};
    } catch (const std::logic_error&) {
        return {};
    }
    // Counts bytes, not characters: 65536 bytes pass and 65537 are reported.
    const std::size_t size = self.Get<std::string>().size();
    if (size <= MaxTextLength)
        return {};
    return "holds " + std::to_string(size) + " bytes of text, beyond the " + std::to_string(MaxTextLength) +
           " a field may hold";
}

// Tests the element itself before its children and returns at the first problem. The path names
// only the steps below the starting element, so a problem in that element's own value has an empty
// where. Recursion goes as deep as the tree is nested.
BadValue findIn(const Element& element, const std::string& where, TextBound bound)
{
    if (std::string problem = ValueProblem(ownValue(element)); !problem.empty())
        return {where, std::move(problem)};
    if (bound == TextBound::Checked) {
        if (std::string problem = textProblem(element); !problem.empty())
            return {where, std::move(problem)};
    }
    for (const auto& child : element.elements()) {
        if (BadValue inner = findIn(*child, join(where, describeStep(*child)), bound))
            return inner;
    }
    return {};
}

} // namespace

std::string NumberText(double value)
{
    char buffer[64];
    // A double's shortest form has at most 24 characters, so the buffer cannot run out. Infinities
    // print as "inf" or "-inf", which numberProblem uses in its message.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PositionProblem(const vtl::rob::PosTemplate<double>& position, std::string_view what)
{
    return vectorProblem(position, what);
}

std::string OrientationProblem(const vtl::rob::OrientTemplate<double>& orientation, std::string_view what)
{
    const double q[] = {orientation.q1, orientation.q2, orientation.q3, orientation.q4};
    // All four components go into every message, because a quaternion is judged as a whole.
    const std::string text = "(" + NumberText(q[0]) + ", " + NumberText(q[1]) + ", " + NumberText(q[2]) + ", " + NumberText(q[3]) + ")";
    for (const double component : q)
        if (!std::isfinite(component))
            return join(what, text + " is not a finite quaternion");
    // Finite components can still overflow when squared: 1e200 gives an infinite norm, which the
    // next test refuses.
    const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!std::isfinite(norm))
        return join(what, text + " is too long to normalise: it is no rotation");
    // Unit length is not required, only a length that can be divided by: (2, 0, 0, 0) passes,
    // while (0, 0, 0, 0) is refused.
    if (norm < 1e-6)
        return join(what, text + " has no length to normalise: it is no rotation");
    return {};
}

std::string PoseProblem(const vtl::rob::PoseTemplate<double>& pose)
{
    return posePart(pose, {});
}

std::string ValueProblem(const std::any& value)
{
    using namespace vtl::rob;
    // The pointer form of any_cast returns null for another type or an empty value, so the tests
    // can be chained without exceptions. It matches exact types only: an int is not taken as a
    // double. A plain number is bounded by MaxNumber, not by the tighter MaxCoordinate.
    if (const auto* v = std::any_cast<double>(&value))
        return numberProblem(*v, "", MaxNumber, "");
    if (const auto* v = std::any_cast<Vec3Template<double>>(&value))
        return vectorProblem(*v, "");
    if (const auto* v = std::any_cast<PosTemplate<double>>(&value))
        return PositionProblem(*v, "");
    if (const auto* v = std::any_cast<OrientTemplate<double>>(&value))
        return OrientationProblem(*v, "");
    if (const auto* v = std::any_cast<PoseTemplate<double>>(&value))
        return PoseProblem(*v);
    if (const auto* v = std::any_cast<ToolData>(&value))
        return firstOf({posePart(v->tframe, "tool frame"), loadProblem(v->tload, "load")});
    if (const auto* v = std::any_cast<WObjData>(&value))
        return firstOf({posePart(v->uframe, "user frame"), posePart(v->oframe, "object frame")});
    if (const auto* v = std::any_cast<SpeedData>(&value))
        return firstOf({numberProblem(v->v_tcp, "tcp speed", MaxCoordinate, "mm/s"),
                        numberProblem(v->v_ori, "reorientation speed", MaxCoordinate, "deg/s"),
                        numberProblem(v->v_leax, "linear axis speed", MaxCoordinate, "mm/s"),
                        numberProblem(v->v_reax, "rotating axis speed", MaxCoordinate, "deg/s")});
    if (const auto* v = std::any_cast<ZoneData>(&value))
        return firstOf({coordinate(v->pzoneTcp, "tcp zone"), coordinate(v->pzoneOri, "orientation path zone"),
                        coordinate(v->pzoneEax, "external axis path zone"), coordinate(v->zoneOri, "orientation zone"),
                        coordinate(v->zoneLeax, "linear axis zone"), coordinate(v->zoneReax, "rotating axis zone")});
    if (const auto* v = std::any_cast<RobTarget>(&value))
        return firstOf({PositionProblem(v->pos, "position"), OrientationProblem(v->orient, "orientation"),
                        externalAxesProblem(v->extJoint)});
    if (const auto* v = std::any_cast<JointTargetA>(&value)) {
        // 1e9 marks a joint value not set, which the bound admits.
        for (unsigned i = 1; i <= 6; ++i)
            if (auto problem = coordinate(v->robJointA.getJointValue(i), "joint " + std::to_string(i));
                !problem.empty())
                return problem;
        return externalAxesProblem(v->extJoint);
    }
    // Reached by an empty value and by types with no check here, such as strings; both count as
    // having no problem.
    return {};
}

std::string BadValue::text() const
{
    return join(where, reason);
}

BadValue FindBadValue(const Element& element, TextBound bound)
{
    return findIn(element, {}, bound);
}

void requireDrawablePose(const SdfObject& object, const vtl::rob::PoseTemplate<double>& pose)
{
    const std::string problem = PoseProblem(pose);
    if (problem.empty())
        return;
    // The name is built only on failure, and an object without an element falls back to its id.
    const std::string name = object.getElement() ? DescribeElement(*object.getElement())
                                                 : "object " + std::to_string(object.getId());
    // The text says the pose was not applied, so call this before changing the object. A typical
    // message is "part 'Block' (id 126): pose position x is 2e+09, beyond ±1e9 mm; it was not
    // moved".
    throw std::invalid_argument(name + ": pose " + problem + "; it was not moved");
}

std::string DescribeElement(const Element& element)
{
    std::string text = element.label();
    if (text == "pointcloud")
        text = "point cloud";
    else if (text == "manipulator")
        text = "robot";
    // Runs before the name is appended, so underscores within the name itself are kept; a label
    // like "tool_frame" becomes "tool frame".
    std::replace(text.begin(), text.end(), '_', ' ');
    std::string name;
    try {
        name = element.Get<std::string>("name", std::string());
    } catch (const std::bad_any_cast&) {
        // A name that is no text names nothing.
    }
    // Shortened before quoting, so an overlong name keeps its closing quote and the id after it.
    name = ShownName(std::move(name));
    if (!name.empty())
        text += " '" + name + "'";
    // Elements without an id attribute read 0, which names no object.
    if (const unsigned id = element.getId(); id != 0)
        text += " (id " + std::to_string(id) + ")";
    return text;
}

std::string ShownName(std::string name)
{
    // Only names beyond MaxTextLength are cut, so one of 1000 bytes is shown whole. Past this
    // test, name[40] is sure to exist.
    if (name.size() <= MaxTextLength)
        return name;
    // The first characters, none of them cut in two.
    std::size_t end = 40;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would split
    // it. With a three-byte character at bytes 39 to 41, end moves from 40 to 39 and the whole
    // character is dropped. The test for zero ends the loop on text made up of continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
    return name + "…";
}

} // namespace sdf
