#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vtl::rob {
template <typename T>
struct PosTemplate;
template <typename T>
struct OrientTemplate;
template <typename T>
struct PoseTemplate;
} // namespace vtl::rob

namespace sdf {

class Element;
class SdfObject;

// The largest coordinate a station holds, in millimetres: far beyond any
// cell, and small enough that every product the scene forms of it stays a
// finite single-precision number.
inline constexpr double MaxCoordinate = 1e9;
// The largest plain number a document may hold: the schema's own defaults
// reach 1e16 (an unlimited joint).
inline constexpr double MaxNumber = 1e16;

// The longest text a field of a document may hold, in bytes: far beyond any
// name, comment or expression, and short enough that the trees, lists and
// messages that show it stay quick.
inline constexpr std::size_t MaxTextLength = 64 * 1024;

// The shortest text that reads back to value ("1e+308", "nan").
std::string NumberText(double value);

// Why a value cannot be drawn or moved, empty when it can. The texts name the
// field and the value ("position x is 1e+308, beyond ±1e9 mm").
std::string PositionProblem(const vtl::rob::PosTemplate<double>& position, std::string_view what = "position");
std::string OrientationProblem(const vtl::rob::OrientTemplate<double>& orientation,
                               std::string_view what = "orientation");
std::string PoseProblem(const vtl::rob::PoseTemplate<double>& pose);
// A typed value of a document (any of the registered value types).
std::string ValueProblem(const std::any& value);

// The first value of element's subtree (its own values and attributes first,
// then its children in order) that cannot be drawn or moved, or text beyond
// MaxTextLength: where it is, as the tags below element ("body 'B1' (id 7)
// pose"), and why.
struct BadValue {
    std::string where;
    std::string reason;
    explicit operator bool() const { return !reason.empty(); }
    // "<where> <reason>", or the reason alone when where is empty.
    std::string text() const;
};
// Unchecked leaves texts of any length alone, for data the system stores at
// any length and shows nowhere.
enum class TextBound { Checked, Unchecked };
BadValue FindBadValue(const Element& element, TextBound bound = TextBound::Checked);

// Every pose that reaches a node, whatever the road (a typed value, an
// automation request, a smart component, a program), passes here:
// std::invalid_argument naming the object and the value when the pose
// cannot be drawn or moved.
void requireDrawablePose(const SdfObject& object, const vtl::rob::PoseTemplate<double>& pose);

// "part 'Block' (id 126)": how messages name an object's element, its name
// as ShownName gives it.
std::string DescribeElement(const Element& element);
// The name as messages show it: beyond MaxTextLength cut to its first
// characters and "…", else as it stands.
std::string ShownName(std::string name);

} // namespace sdf
