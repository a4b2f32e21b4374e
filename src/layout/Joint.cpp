/*
 * Loads a joint from its element, links it to its child link and converts between standard and
 * nominal values. Create does the linking after the constructor has read the plain data. The value
 * is held both in the object and in the element, and setValue keeps the two equal.
 */
#include "layout/Joint.h"

#include "layout/Link.h"
#include "layout/RequireLink.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"

#include <cmath>
#include <stdexcept>

namespace vtl::layout {

namespace {

// Any text but "revolute" makes a prismatic joint; one the station schema
// does not know is said in the log.
std::int32_t parseJointType(const std::string& text)
{
    if (text == "revolute")
        return Joint::Revolute;
    if (text != "prismatic")
        AppLogger::inst().warn(common::format("unknown joint type {}: the joint is prismatic", text));
    return Joint::Prismatic;
}

} // namespace

Joint::Joint(std::shared_ptr<sdf::Element> element_)
    : SdfContainer(std::move(element_), sdf::ObjectType::Joint)
{
    index = element->asUInt("index");
    value = element->asDouble("value");
    active = element->asBool("active");
    pose = element->asPose("pose");
    type = parseJointType(element->asString("type"));
    axis = vtl::rob::DirTemplate<double>(element->asVec3("axis/xyz"));
    nominalZero = element->asDouble("axis/nominal_zero");
    reversed = element->asBool("axis/reversed");
    lower = element->asDouble("axis/limit/lower");
    upper = element->asDouble("axis/limit/upper");
    childLinkId = element->asUInt("child");
}

Joint::~Joint() = default;

Joint* Joint::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no joint element");
    std::unique_ptr<Joint> joint(new Joint(std::move(element)));
    const unsigned parentLinkId = joint->element->asUInt("parent");
    sdf::SdfManager::Add(joint.get());
    try {
        // The joint is registered by now, so a failure from here on must also take it out of the
        // registry; otherwise the registry would keep a joint that the unique_ptr destroys.
        joint->setVisualParent(parentLinkId);
        // A child id of 0 means no child link. The link is changed last, so an earlier failure
        // leaves it untouched.
        if (joint->childLinkId != 0)
            requireLink(joint->childLinkId)->parentJoint = joint.get();
    } catch (...) {
        sdf::SdfManager::Remove(joint->id);
        throw;
    }
    return joint.release();
}

Link* Joint::getParentLink() const
{
    return requireLink(visParentId);
}

void Joint::setValue(double newValue)
{
    // NaN needs the isfinite test, since comparing it with a bound is false. The check precedes
    // both writes, so a refused value changes nothing; lower and upper play no part in it.
    if (!std::isfinite(newValue) || std::abs(newValue) > sdf::MaxCoordinate)
        throw std::invalid_argument(common::format("joint {} ({}) cannot take the value {}: it is not finite or beyond "
                                                   "±1e9",
                                                   getName(), id, sdf::NumberText(newValue)));
    value = newValue;
    element->Set("value", newValue);
}

double Joint::convertToNominalValue(double standardValue) const
{
    // With nominalZero 90 and reversed set, a standard 10 becomes -(10 + 90) = -100.
    return sign() * (standardValue + nominalZero);
}

double Joint::convertToStdRobCfgValue(double nominalValue) const
{
    // The inverse of convertToNominalValue: with the same joint, -100 gives 100 - 90 = 10.
    return sign() * nominalValue - nominalZero;
}

double Joint::getNominalValue() const
{
    return convertToNominalValue(value);
}

std::pair<double, double> Joint::getNominalLimits() const
{
    return convertToNominalLimits(lower, upper);
}

std::pair<double, double> Joint::convertToNominalLimits(double lowerLimit, double upperLimit) const
{
    // Negating swaps the order of the bounds, so the upper limit yields the first value. With
    // nominalZero 90, limits -10 and 50 become -140 and -80.
    if (reversed)
        return {-(upperLimit + nominalZero), -(lowerLimit + nominalZero)};
    return {lowerLimit + nominalZero, upperLimit + nominalZero};
}

std::pair<double, double> Joint::convertToStdLimits(double lowerLimit, double upperLimit) const
{
    // The same swap on the way back: -140 and -80 give 80 - 90 = -10 and 140 - 90 = 50.
    if (reversed)
        return {-upperLimit - nominalZero, -lowerLimit - nominalZero};
    return {lowerLimit - nominalZero, upperLimit - nominalZero};
}

vtl::rob::PoseTemplate<double> Joint::getPose() const
{
    return {};
}

void Joint::setPose(const vtl::rob::PoseTemplate<double>&)
{
}

} // namespace vtl::layout
