/*
 * Exposes a PathGenParams record to QML as Qt properties, with the record itself as the single
 * store behind the getters and setters. A plain setter passes its field and its signal to store,
 * which writes and notifies; the setters with a rule of their own are implemented out of line.
 * Values reach the record by three routes, a property write, the presets of setOperationType and
 * loadOperation, and each of them ends in change signals. Two flags beside the record steer what
 * the dialog shows and are not part of the parameters handed out by params.
 */
#pragma once

#include "task/PathGenParams.h"

#include <QObject>

#include <cstdint>

namespace plugin::process {

// The path generation settings of one operation while the operation dialog
// is open: how target orientations follow a path, which target axes follow
// its movement and normal, how it is approximated by points, and whether
// paths are merged or made into separate operations. The record's fields
// are its properties; the pane copies the whole record when it generates.
class PathGenerationModel : public QObject
{
    Q_OBJECT
public:
    // A fixed underlying type: QML and presets hand over any integer, which
    // must be checked before it is taken as one of the values.
    enum ApproximationType : int { Linear = 0, Circular = 1, Constant = 2 };
    // Registers the enumerators with Qt's meta-object system, which lets QML use them by name and
    // the property carry the type.
    Q_ENUM(ApproximationType)

    Q_PROPERTY(double workAngle READ workAngle WRITE setWorkAngle NOTIFY workAngleChanged)
    Q_PROPERTY(double travelAngle READ travelAngle WRITE setTravelAngle NOTIFY travelAngleChanged)
    Q_PROPERTY(double spinAngle READ spinAngle WRITE setSpinAngle NOTIFY spinAngleChanged)
    Q_PROPERTY(bool useLinearInterpolation READ useLinearInterpolation WRITE setUseLinearInterpolation NOTIFY useLinearInterpolationChanged)
    Q_PROPERTY(ApproximationType approximationType READ approximationType WRITE setApproximationType NOTIFY approximationTypeChanged)
    Q_PROPERTY(double minDistance READ minDistance WRITE setMinDistance NOTIFY minDistanceChanged)
    Q_PROPERTY(double maxDistance READ maxDistance WRITE setMaxDistance NOTIFY maxDistanceChanged)
    Q_PROPERTY(double maxAngle READ maxAngle WRITE setMaxAngle NOTIFY maxAngleChanged)
    Q_PROPERTY(double maxRadius READ maxRadius WRITE setMaxRadius NOTIFY maxRadiusChanged)
    Q_PROPERTY(double tolerance READ tolerance WRITE setTolerance NOTIFY toleranceChanged)
    Q_PROPERTY(double endWorkAngle READ endWorkAngle WRITE setEndWorkAngle NOTIFY endWorkAngleChanged)
    Q_PROPERTY(double endTravelAngle READ endTravelAngle WRITE setEndTravelAngle NOTIFY endTravelAngleChanged)
    Q_PROPERTY(double endSpinAngle READ endSpinAngle WRITE setEndSpinAngle NOTIFY endSpinAngleChanged)
    Q_PROPERTY(double sphSpinAngle READ sphSpinAngle WRITE setSphSpinAngle NOTIFY sphSpinAngleChanged)
    Q_PROPERTY(double sphEndSpinAngle READ sphEndSpinAngle WRITE setSphEndSpinAngle NOTIFY sphEndSpinAngleChanged)
    Q_PROPERTY(double normalOffset READ normalOffset WRITE setNormalOffset NOTIFY normalOffsetChanged)
    Q_PROPERTY(double sideOffset READ sideOffset WRITE setSideOffset NOTIFY sideOffsetChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(uint movementAxis READ movementAxis WRITE setMovementAxis NOTIFY movementAxisChanged)
    Q_PROPERTY(uint normalAxis READ normalAxis WRITE setNormalAxis NOTIFY normalAxisChanged)
    Q_PROPERTY(bool isAlternating READ isAlternating WRITE setIsAlternating NOTIFY isAlternatingChanged)
    Q_PROPERTY(bool shouldMergePaths READ shouldMergePaths WRITE setShouldMergePaths NOTIFY shouldMergePathsChanged)
    Q_PROPERTY(bool shouldCreateMultipleOperations READ shouldCreateMultipleOperations WRITE setShouldCreateMultipleOperations NOTIFY shouldCreateMultipleOperationsChanged)
    Q_PROPERTY(bool shouldCreateMultipleOperationsVisible READ shouldCreateMultipleOperationsVisible NOTIFY shouldCreateMultipleOperationsVisibleChanged)
    Q_PROPERTY(bool isSphericalInterpolation READ isSphericalInterpolation WRITE setIsSphericalInterpolation NOTIFY isSphericalInterpolationChanged)
    Q_PROPERTY(bool enableZAxisRotation READ enableZAxisRotation WRITE setEnableZAxisRotation NOTIFY enableZAxisRotationChanged)
    Q_PROPERTY(bool shouldHideProjParamGroup READ shouldHideProjParamGroup NOTIFY shouldHideProjParamGroupChanged)

public:
    // Starts with the record's own defaults except for the normal axis, which is set to the
    // negative Z axis.
    explicit PathGenerationModel(QObject* parent = nullptr);
    ~PathGenerationModel() override = default;

    // Returns a copy, so later edits in the dialog do not reach a caller that already took the
    // parameters.
    vtl::process::PathGenParams params() const { return record; }
    // The operation dialog's kind: hides the fitting group for the contour
    // offset and layered kinds and offers separate operations only for face
    // contouring. Loading afterwards overrides what this set.
    Q_INVOKABLE void setOperationType(int kind);
    // The "path_gen" settings of the operation, else of its parent; neither
    // changes nothing. Reads without adding anything to the document. An
    // unknown approximation name throws std::runtime_error and changes
    // nothing; an unknown id throws std::out_of_range.
    void loadOperation(std::uint32_t id);

    // The getters from here on read the record directly and cache nothing, so a slot that runs on
    // a change signal sees the value just written.
    double workAngle() const { return record.workAngle; }
    double travelAngle() const { return record.travelAngle; }
    double spinAngle() const { return record.spinAngle; }
    bool useLinearInterpolation() const { return record.linearInterpolation; }
    // Converts by number, while setApproximationType maps value by value. The two enumerations
    // therefore have to keep the same numbering; a new kind must be added to both, and to the
    // setter's switch, or it is stored as Linear.
    ApproximationType approximationType() const { return ApproximationType(record.approximationType); }
    double minDistance() const { return record.minDistance; }
    double maxDistance() const { return record.maxDistance; }
    double maxAngle() const { return record.maxAngle; }
    double maxRadius() const { return record.maxRadius; }
    double tolerance() const { return record.tolerance; }
    double endWorkAngle() const { return record.endWorkAngle; }
    double endTravelAngle() const { return record.endTravelAngle; }
    double endSpinAngle() const { return record.endSpinAngle; }
    double sphSpinAngle() const { return record.sphSpinAngle; }
    double sphEndSpinAngle() const { return record.sphEndSpinAngle; }
    double normalOffset() const { return record.normalOffset; }
    double sideOffset() const { return record.sideOffset; }
    // The property is called spacing, but the record's field is targetSpacing and its stored key
    // "target_spacing".
    double spacing() const { return record.targetSpacing; }
    // Both axes travel as plain unsigned numbers, which is what QML and the stored element
    // deliver.
    uint movementAxis() const { return record.movementAxis; }
    uint normalAxis() const { return record.normalAxis; }
    bool isAlternating() const { return record.alternating; }
    // At most one of this and the next flag stays true after a setter or a load; both may be
    // false.
    bool shouldMergePaths() const { return record.mergePaths; }
    bool shouldCreateMultipleOperations() const { return record.createMultipleOperations; }
    // Written by setOperationType alone: true for face contouring, false for the other kinds.
    bool shouldCreateMultipleOperationsVisible() const { return multipleOperationsVisible; }
    bool isSphericalInterpolation() const { return record.sphericalInterpolation; }
    bool enableZAxisRotation() const { return record.zRotation; }
    bool shouldHideProjParamGroup() const { return hideFittingParameters; }

    // The one-line setters store what they are given without a range check, and they notify even
    // if the value is the same. A slot that writes the same property back unconditionally would
    // therefore call itself without end.
    void setWorkAngle(double value) { store(record.workAngle, value, &PathGenerationModel::workAngleChanged); }
    void setTravelAngle(double value) { store(record.travelAngle, value, &PathGenerationModel::travelAngleChanged); }
    void setSpinAngle(double value) { store(record.spinAngle, value, &PathGenerationModel::spinAngleChanged); }
    void setUseLinearInterpolation(bool value) { store(record.linearInterpolation, value, &PathGenerationModel::useLinearInterpolationChanged); }
    // A value outside the enumeration stores Linear, the default.
    void setApproximationType(ApproximationType type);
    // Nothing compares this with the maximum distance, so a minimum above the maximum is stored as
    // it stands.
    void setMinDistance(double value) { store(record.minDistance, value, &PathGenerationModel::minDistanceChanged); }
    void setMaxDistance(double value) { store(record.maxDistance, value, &PathGenerationModel::maxDistanceChanged); }
    void setMaxAngle(double value) { store(record.maxAngle, value, &PathGenerationModel::maxAngleChanged); }
    void setMaxRadius(double value) { store(record.maxRadius, value, &PathGenerationModel::maxRadiusChanged); }
    void setTolerance(double value) { store(record.tolerance, value, &PathGenerationModel::toleranceChanged); }
    void setEndWorkAngle(double value) { store(record.endWorkAngle, value, &PathGenerationModel::endWorkAngleChanged); }
    void setEndTravelAngle(double value) { store(record.endTravelAngle, value, &PathGenerationModel::endTravelAngleChanged); }
    void setEndSpinAngle(double value) { store(record.endSpinAngle, value, &PathGenerationModel::endSpinAngleChanged); }
    void setSphSpinAngle(double value) { store(record.sphSpinAngle, value, &PathGenerationModel::sphSpinAngleChanged); }
    void setSphEndSpinAngle(double value) { store(record.sphEndSpinAngle, value, &PathGenerationModel::sphEndSpinAngleChanged); }
    void setNormalOffset(double value) { store(record.normalOffset, value, &PathGenerationModel::normalOffsetChanged); }
    void setSideOffset(double value) { store(record.sideOffset, value, &PathGenerationModel::sideOffsetChanged); }
    void setSpacing(double value) { store(record.targetSpacing, value, &PathGenerationModel::spacingChanged); }
    // The number is not checked against the known axes; whoever uses the record gets it unchanged.
    void setMovementAxis(uint value) { store(record.movementAxis, value, &PathGenerationModel::movementAxisChanged); }
    void setNormalAxis(uint value) { store(record.normalAxis, value, &PathGenerationModel::normalAxisChanged); }
    void setIsAlternating(bool value) { store(record.alternating, value, &PathGenerationModel::isAlternatingChanged); }
    // Switching this on switches multiple operations off and announces both changes. It notifies
    // even for an unchanged value.
    void setShouldMergePaths(bool value);
    // Switching this on switches merging off. An unchanged value returns early, without a signal.
    void setShouldCreateMultipleOperations(bool value);
    void setIsSphericalInterpolation(bool value) { store(record.sphericalInterpolation, value, &PathGenerationModel::isSphericalInterpolationChanged); }
    void setEnableZAxisRotation(bool value) { store(record.zRotation, value, &PathGenerationModel::enableZAxisRotationChanged); }

signals:
    // These signals carry no value; a listener reads the property again. loadOperation sends the
    // ones for the record's fields in one run after the whole record is replaced, so a slot on the
    // first of them can already read the others' new values.
    void workAngleChanged();
    void travelAngleChanged();
    void spinAngleChanged();
    void useLinearInterpolationChanged();
    void approximationTypeChanged();
    void minDistanceChanged();
    void maxDistanceChanged();
    void maxAngleChanged();
    void maxRadiusChanged();
    void toleranceChanged();
    void endWorkAngleChanged();
    void endTravelAngleChanged();
    void endSpinAngleChanged();
    void sphSpinAngleChanged();
    void sphEndSpinAngleChanged();
    void normalOffsetChanged();
    void sideOffsetChanged();
    void spacingChanged();
    void movementAxisChanged();
    void normalAxisChanged();
    void isAlternatingChanged();
    // May also be sent from the setter of the multiple-operations flag, and the other way round,
    // as each of the two can clear the other.
    void shouldMergePathsChanged();
    void shouldCreateMultipleOperationsChanged();
    // Sent on each call of setOperationType, whether or not the visibility differs.
    void shouldCreateMultipleOperationsVisibleChanged();
    void isSphericalInterpolationChanged();
    void enableZAxisRotationChanged();
    // Sent by setOperationType for the kinds that hide the group; a load does not send it.
    void shouldHideProjParamGroupChanged();

private:
    template <typename T>
    void store(T& field, T value, void (PathGenerationModel::*changed)())
    {
        // The field is written before the signal, as slots read it back through the getter. T is
        // deduced from both the field and the value, so a setter's parameter must have exactly the
        // field's type or the call does not compile.
        field = value;
        emit(this->*changed)();
    }
    // Announces the record's fields without comparing them with their former values; needed after
    // the record is assigned as a whole, which bypasses the setters.
    void emitRecordChanged();

    // Replaced as a whole by loadOperation, and only after the new one has been read completely.
    vtl::process::PathGenParams record;
    // View state rather than a parameter, so it is neither loaded nor handed out by params.
    bool hideFittingParameters = false;
    bool multipleOperationsVisible = false;
};

} // namespace plugin::process
