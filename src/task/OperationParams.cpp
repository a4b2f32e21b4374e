// The path-generation, entry/exit and approach/retract elements of a process
// operation.
#include "task/Operation.h"
#include "task/PathGenParams.h"

#include "sdformat/Element.h"

#include <string>

namespace vtl::task {

using namespace vtl::process;

namespace {

// Enumerations are stored by their enumerators' names; a value outside the
// enumeration is stored as an empty text.
std::string nameOf(ApproximationType value)
{
    // The texts must match those loadPathGenParams compares with. It knows "Circular" and
    // "Constant" and takes every other text for Linear, so a spelling changed here alone would
    // load as Linear without an error.
    switch (value) {
    case ApproximationType::Linear:
        return "Linear";
    case ApproximationType::Circular:
        return "Circular";
    case ApproximationType::Constant:
        return "Constant";
    }
    // Reached only by a number cast to the enumeration, such as 7: it is stored as "" and comes
    // back as Linear.
    return {};
}

// The schema's defaults spell these "movej" and "Movel"; what is written is
// always the enumerators' names.
std::string nameOf(ApproachMotionType value)
{
    switch (value) {
    case ApproachMotionType::MoveL:
        return "MoveL";
    case ApproachMotionType::MoveJ:
        return "MoveJ";
    case ApproachMotionType::MoveC:
        return "MoveC";
    }
    // The switch has no default label, so an enumerator added without a case of its own ends here
    // as well and loses its name in storage.
    return {};
}

// The overload is chosen by the argument's enumeration type. Entry and exit methods share this
// table, so the same method has the same text in "entry_method" and "exit_method".
std::string nameOf(EntryExitMethod value)
{
    switch (value) {
    case EntryExitMethod::TangentLine:
        return "TangentLine";
    case EntryExitMethod::PerpendicularLine:
        return "PerpendicularLine";
    case EntryExitMethod::Arc:
        return "Arc";
    case EntryExitMethod::LineAndArc:
        return "LineAndArc";
    }
    return {};
}

std::string nameOf(EntryExitSide value)
{
    switch (value) {
    case EntryExitSide::Right:
        return "Right";
    case EntryExitSide::Left:
        return "Left";
    }
    return {};
}

// The result is a std::string made from the chosen pointer, so neither text may be null.
// loadPathGenParams compares with the whenTrue text only, which makes that spelling the one that
// decides the value.
std::string pick(bool value, const char* whenTrue, const char* whenFalse)
{
    return value ? whenTrue : whenFalse;
}

} // namespace

// Takes the element around "path_gen", whereas loadPathGenParams takes the "path_gen" element
// itself. A new field needs a line in both methods under the same key, or it is lost between
// saving and loading.
void ProcessOperation::savePathGenParams(std::shared_ptr<sdf::Element> element, const PathGenParams& p)
{
    const auto e = element->touch("path_gen");
    e->set("path_alignment_method", pick(p.sphericalInterpolation, "spherical_interpolation", "profile_tracking"));
    e->set("z_rotation", p.zRotation);
    e->set("orientation_configuration", pick(p.linearInterpolation, "linear_interpolation", "fixed_orientation"));
    e->set("travel_angle", p.travelAngle);
    e->set("work_angle", p.workAngle);
    e->set("spin_angle", p.spinAngle);
    e->set("sph_spin_angle", p.sphSpinAngle);
    e->set("end_travel_angle", p.endTravelAngle);
    e->set("end_work_angle", p.endWorkAngle);
    e->set("end_spin_angle", p.endSpinAngle);
    e->set("sph_end_spin_angle", p.sphEndSpinAngle);
    e->set("normal_offset", p.normalOffset);
    e->set("side_offset", p.sideOffset);
    e->set("approximation_type", nameOf(p.approximationType));
    e->set("min_distance", p.minDistance);
    e->set("max_distance", p.maxDistance);
    e->set("max_angle", p.maxAngle);
    e->set("max_radius", p.maxRadius);
    e->set("tolerance", p.tolerance);
    e->set("target_spacing", p.targetSpacing);
    // Speed, zone, workobject and tooldata are ids of data items, so only the reference is stored
    // here and not the item's own values.
    e->set("speed", static_cast<unsigned>(p.speed));
    e->set("zone", static_cast<unsigned>(p.zone));
    e->set("workobject", static_cast<unsigned>(p.workobject));
    e->set("tooldata", static_cast<unsigned>(p.tooldata));
    // Axes are stored as numbers, unlike the enumerations stored by name. The default movement
    // axis X is written as 0 and the default normal axis Z as 4, so renumbering Axis would change
    // the meaning of stored operations.
    e->set("movement_axis", static_cast<unsigned>(p.movementAxis));
    e->set("normal_axis", static_cast<unsigned>(p.normalAxis));
    e->set("pattern", pick(p.alternating, "Alternating", "Aligned"));
    e->set("merge_paths", p.mergePaths);
    e->set("create_multiple_operations", p.createMultipleOperations);
}

// Everything is written whatever the three enabled flags say, so an entry that is switched off
// keeps its method, side and lengths in the element.
void ProcessOperation::saveEntryAndExitParams(std::shared_ptr<sdf::Element> element, const EntryAndExitParams& p)
{
    const auto e = element->touch("entry_exit");
    e->set("enabled", p.enabled);
    e->set("closed_loop_overlap", p.closedLoopOverlap);
    e->set("entry_enabled", p.entryEnabled);
    e->set("entry_method", nameOf(p.entryMethod));
    e->set("entry_side", nameOf(p.entrySide));
    e->set("entry_line_length", p.entryLineLength);
    e->set("entry_height_offset", p.entryHeightOffset);
    e->set("entry_arc_radius", p.entryArcRadius);
    e->set("entry_arc_angle", p.entryArcAngle);
    e->set("exit_enabled", p.exitEnabled);
    e->set("exit_method", nameOf(p.exitMethod));
    e->set("exit_side", nameOf(p.exitSide));
    e->set("exit_line_length", p.exitLineLength);
    e->set("exit_height_offset", p.exitHeightOffset);
    e->set("exit_arc_radius", p.exitArcRadius);
    e->set("exit_arc_angle", p.exitArcAngle);
}

// As with entry and exit, the switched-off parts are written too, so distances and motion types
// are kept while their flag is false.
void ProcessOperation::saveApproachRetractParams(std::shared_ptr<sdf::Element> element,
                                                 const ApproachRetractParams& p)
{
    const auto e = element->touch("approach_retract");
    e->set("enabled", p.enabled);
    e->set("axis", static_cast<unsigned>(p.axis));
    // With default parameters this stores "MoveJ", while the clearance and approach motions below
    // store "MoveL".
    e->set("initial_motion_type", nameOf(p.initialMotionType));
    e->set("initial_speed", static_cast<unsigned>(p.initialSpeed));
    e->set("clearance_enabled", p.clearanceEnabled);
    e->set("clearance_motion_type", nameOf(p.clearanceMotionType));
    e->set("clearance_distance", p.clearanceDistance);
    e->set("clearance_speed", static_cast<unsigned>(p.clearanceSpeed));
    e->set("begin_end_only", p.beginEndOnly);
    e->set("approach_enabled", p.approachEnabled);
    e->set("approach_motion_type", nameOf(p.approachMotionType));
    e->set("approach_distance", p.approachDistance);
    e->set("approach_speed", static_cast<unsigned>(p.approachSpeed));
    e->set("feed_enabled", p.feedEnabled);
    e->set("feed_height", p.feedHeight);
}

PathGenParams ProcessOperation::loadPathGenParams(std::shared_ptr<sdf::Element> e)
{
    PathGenParams p;
    // A missing element is no error but yields the defaults of the struct, for example mergePaths
    // true, tolerance 0.5 and maxAngle 30. With an element present, every field is overwritten
    // from it.
    if (!e)
        return p;
    // Only the exact text counts as true. "profile_tracking", an empty text or a different case
    // all give false; linearInterpolation and alternating are read the same way.
    p.sphericalInterpolation = e->asString("path_alignment_method") == "spherical_interpolation";
    p.zRotation = e->asBool("z_rotation");
    p.linearInterpolation = e->asString("orientation_configuration") == "linear_interpolation";
    p.sphSpinAngle = e->asDouble("sph_spin_angle");
    p.sphEndSpinAngle = e->asDouble("sph_end_spin_angle");
    p.workAngle = e->asDouble("work_angle");
    p.travelAngle = e->asDouble("travel_angle");
    p.spinAngle = e->asDouble("spin_angle");
    p.endWorkAngle = e->asDouble("end_work_angle");
    p.endTravelAngle = e->asDouble("end_travel_angle");
    p.endSpinAngle = e->asDouble("end_spin_angle");
    p.normalOffset = e->asDouble("normal_offset");
    p.sideOffset = e->asDouble("side_offset");
    p.movementAxis = e->asUInt("movement_axis");
    p.normalAxis = e->asUInt("normal_axis");
    p.alternating = e->asString("pattern") == "Alternating";
    p.mergePaths = e->asBool("merge_paths");
    p.createMultipleOperations = e->asBool("create_multiple_operations");
    const std::string approximation = e->asString("approximation_type");
    // The comparison is case-sensitive: "Constant" gives Constant, while "constant" and the empty
    // text of an unknown value fall through to Linear.
    if (approximation == "Circular")
        p.approximationType = ApproximationType::Circular;
    else if (approximation == "Constant")
        p.approximationType = ApproximationType::Constant;
    else
        p.approximationType = ApproximationType::Linear;
    p.minDistance = e->asDouble("min_distance");
    p.maxDistance = e->asDouble("max_distance");
    p.maxAngle = e->asDouble("max_angle");
    p.maxRadius = e->asDouble("max_radius");
    p.tolerance = e->asDouble("tolerance");
    p.targetSpacing = e->asDouble("target_spacing");
    p.speed = e->asUInt("speed");
    p.zone = e->asUInt("zone");
    p.workobject = e->asUInt("workobject");
    p.tooldata = e->asUInt("tooldata");
    return p;
}

} // namespace vtl::task
