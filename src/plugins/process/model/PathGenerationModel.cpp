/*
 * Backs the path generation settings with one parameter record that is filled from a stored
 * "path_gen" element or changed one property at a time. loadOperation finds the element,
 * readPathGenParams builds a complete new record from it, and the model takes that over in a
 * single assignment before it announces the fields. The setters defined here carry the rules a
 * plain store can't: merging paths and creating multiple operations exclude each other, and an
 * unknown approximation value becomes Linear. setOperationType applies its presets through the
 * same setters, so listeners hear of them as if a user had made the change.
 */
#include "plugins/process/model/PathGenerationModel.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace plugin::process {

namespace {

using vtl::process::ApproximationType;

// Reads one "path_gen" element without adding to it: opening an editor must
// not change the station. Keys that are always read fall back to the
// schema's default, the others leave the record's value alone.
class PathGenReader
{
public:
    explicit PathGenReader(std::shared_ptr<sdf::Element> element) : element(std::move(element)) {}

    bool has(const char* key) const { return element->exists(key); }

    double number(const char* key, double schemaDefault) const
    {
        return has(key) ? element->asDouble(key) : schemaDefault;
    }
    unsigned whole(const char* key, unsigned schemaDefault) const
    {
        return has(key) ? element->asUInt(key) : schemaDefault;
    }
    std::string text(const char* key, const char* schemaDefault) const
    {
        return has(key) ? element->asString(key) : std::string(schemaDefault);
    }
    template <typename T>
    void ifPresent(const char* key, T& field) const
    {
        if (!has(key))
            return;
        // The field's type picks the conversion: a bool goes through asBool, anything else through
        // asDouble, so an integer or enumeration field would need a branch of its own.
        if constexpr (std::is_same_v<T, bool>)
            field = element->asBool(key);
        else
            field = element->asDouble(key);
    }

private:
    std::shared_ptr<sdf::Element> element;
};

// The match is exact and case-sensitive, so "linear" throws just as a misspelt name does.
ApproximationType approximationNamed(const std::string& text)
{
    if (text == "Linear")
        return ApproximationType::Linear;
    if (text == "Circular")
        return ApproximationType::Circular;
    if (text == "Constant")
        return ApproximationType::Constant;
    throw std::runtime_error("path_gen: \"approximation_type\" holds \"" + text +
                             "\", which is none of Linear, Circular and Constant");
}

// Works on its own copy of the record, so an exception half way leaves the caller's record whole.
// Keys read through number, whole or text overwrite the old value even when absent: a travelAngle
// of 15 comes back as 0 from an element without "travel_angle", while an absent "max_angle" keeps
// what the record held.
vtl::process::PathGenParams readPathGenParams(const std::shared_ptr<sdf::Element>& element, vtl::process::PathGenParams p)
{
    const PathGenReader r(element);
    p.sphericalInterpolation = r.text("path_alignment_method", "profile_tracking") == "spherical_interpolation";
    r.ifPresent("z_rotation", p.zRotation);
    // Without this test the comparison would turn an absent key into false instead of keeping the
    // record's value.
    if (r.has("orientation_configuration"))
        p.linearInterpolation = r.text("orientation_configuration", "") == "linear_interpolation";
    p.travelAngle = r.number("travel_angle", 0.0);
    p.workAngle = r.number("work_angle", 0.0);
    p.spinAngle = r.number("spin_angle", 0.0);
    p.sphSpinAngle = r.number("sph_spin_angle", 0.0);
    p.sphEndSpinAngle = r.number("sph_end_spin_angle", 0.0);
    p.endTravelAngle = r.number("end_travel_angle", 0.0);
    p.endWorkAngle = r.number("end_work_angle", 0.0);
    p.endSpinAngle = r.number("end_spin_angle", 0.0);
    p.normalOffset = r.number("normal_offset", 0.0);
    p.sideOffset = r.number("side_offset", 0.0);
    // The lookup throws for a name it does not know, so it runs only when the key exists.
    if (r.has("approximation_type"))
        p.approximationType = approximationNamed(r.text("approximation_type", ""));
    r.ifPresent("min_distance", p.minDistance);
    r.ifPresent("max_distance", p.maxDistance);
    r.ifPresent("max_angle", p.maxAngle);
    r.ifPresent("max_radius", p.maxRadius);
    r.ifPresent("tolerance", p.tolerance);
    p.targetSpacing = r.number("target_spacing", 0.0);
    p.movementAxis = r.whole("movement_axis", 0);
    p.normalAxis = r.whole("normal_axis", 4);
    p.alternating = r.text("pattern", "Aligned") == "Alternating";
    r.ifPresent("merge_paths", p.mergePaths);
    r.ifPresent("create_multiple_operations", p.createMultipleOperations);
    // Must follow both reads. Either flag may come from the element or survive from the old
    // record, so both can be true here; separate operations then win.
    if (p.createMultipleOperations)
        p.mergePaths = false;
    return p;
}

} // namespace

// The manufacturing vectors point out of the part's faces; the tool's Z axis
// points along its tool into the part, so it follows the reversed vector.
PathGenerationModel::PathGenerationModel(QObject* parent) : QObject(parent)
{
    record.normalAxis = vtl::process::Axis::NegZ;
}

void PathGenerationModel::setApproximationType(ApproximationType type)
{
    // The enumeration has a fixed underlying type, so a value from QML or a
    // preset outside it is well defined; it means the default, Linear.
    switch (type) {
    case Circular:
        record.approximationType = vtl::process::ApproximationType::Circular;
        break;
    case Constant:
        record.approximationType = vtl::process::ApproximationType::Constant;
        break;
    default:
        record.approximationType = vtl::process::ApproximationType::Linear;
        break;
    }
    emit approximationTypeChanged();
}

void PathGenerationModel::setShouldMergePaths(bool value)
{
    record.mergePaths = value;
    if (value && record.createMultipleOperations) {
        // Cleared directly in the record and before either signal goes out, so a slot that reads
        // both flags does not find them both true.
        record.createMultipleOperations = false;
        emit shouldCreateMultipleOperationsChanged();
    }
    emit shouldMergePathsChanged();
}

void PathGenerationModel::setShouldCreateMultipleOperations(bool value)
{
    // An unchanged value ends here without a signal, unlike in setShouldMergePaths. Switching this
    // off does not switch merging on; both flags may be false.
    if (record.createMultipleOperations == value)
        return;
    record.createMultipleOperations = value;
    if (value && record.mergePaths) {
        record.mergePaths = false;
        emit shouldMergePathsChanged();
    }
    emit shouldCreateMultipleOperationsChanged();
}

void PathGenerationModel::setOperationType(int kind)
{
    constexpr int FaceContouring = 8, ContourOffset = 9, LayeredAdditive = 10;
    if (kind == ContourOffset || kind == LayeredAdditive) {
        hideFittingParameters = true;
        emit shouldHideProjParamGroupChanged();
        setIsSphericalInterpolation(true);
    }
    if (kind == LayeredAdditive) {
        setIsSphericalInterpolation(true);
        setShouldMergePaths(false);
        setShouldCreateMultipleOperations(false);
    }
    if (kind == FaceContouring) {
        setIsSphericalInterpolation(true);
        setShouldMergePaths(false);
        setShouldCreateMultipleOperations(false);
        multipleOperationsVisible = true;
    } else {
        // The flag is cleared together with hiding its switch; a choice made under face contouring
        // would otherwise stay on with no control to undo it.
        setShouldCreateMultipleOperations(false);
        multipleOperationsVisible = false;
    }
    emit shouldCreateMultipleOperationsVisibleChanged();
}

void PathGenerationModel::loadOperation(std::uint32_t id)
{
    auto* object = sdf::SdfManager::Get<sdf::SdfObject>(id);
    std::shared_ptr<sdf::Element> element = object->getElement()->get("path_gen");
    // The parent is asked only when the object has no element of its own; the two are not blended
    // key by key.
    if (!element && object->getObjParentId() != 0)
        element = sdf::SdfManager::Get<sdf::SdfObject>(object->getObjParentId())->getElement()->get("path_gen");
    if (!element)
        return;
    record = readPathGenParams(element, record);
    emitRecordChanged();
}

void PathGenerationModel::emitRecordChanged()
{
    // Covers the record's fields; the two visibility flags lie outside it and are not announced. A
    // field added to the record needs its signal here, or views keep the old value after a load.
    emit workAngleChanged();
    emit travelAngleChanged();
    emit spinAngleChanged();
    emit useLinearInterpolationChanged();
    emit approximationTypeChanged();
    emit minDistanceChanged();
    emit maxDistanceChanged();
    emit maxAngleChanged();
    emit maxRadiusChanged();
    emit toleranceChanged();
    emit endWorkAngleChanged();
    emit endTravelAngleChanged();
    emit endSpinAngleChanged();
    emit sphSpinAngleChanged();
    emit sphEndSpinAngleChanged();
    emit normalOffsetChanged();
    emit sideOffsetChanged();
    emit spacingChanged();
    emit movementAxisChanged();
    emit normalAxisChanged();
    emit isAlternatingChanged();
    emit shouldMergePathsChanged();
    emit shouldCreateMultipleOperationsChanged();
    emit isSphericalInterpolationChanged();
    emit enableZAxisRotationChanged();
}

} // namespace plugin::process

#include "moc_PathGenerationModel.cpp"
