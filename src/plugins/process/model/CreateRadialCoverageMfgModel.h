/*
 * Declares the state behind the radial edges and the ways into it. The page reads and writes
 * through the properties and invokable methods, while the MfgModel overrides supply the generate
 * state, the shapes and the parameters. baseFace, face, faceHasHole and baseFaceName describe one
 * pick and are set in baseFaceClicked and reset in clearBaseFace. radialEdges is a cache that
 * computeRadialEdges fills from that pick and the settings.
 */
#pragma once

#include "plugins/process/model/MfgModel.h"

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include "geometry/BodyFace.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <QString>

#include <vector>

namespace plugin::process {

// The model of the "Radial Curve" page: edges across a base face at right
// angles to a guideline, the face's smallest hole or where it meets picked
// side faces, spaced by the drive settings and trimmed by the machining
// range. The edges are computed on demand and held until an input changes.
// Stored as "process_radialcoverage".
class CreateRadialCoverageMfgModel : public MfgModel
{
    Q_OBJECT
public:
    // Operations store the enumerator's name and not its number, so renaming one would keep
    // existing records from loading.
    enum class GuidelineType { IntersectionEdges = 0, InnerBoundary = 1 };
    Q_ENUM(GuidelineType)

private:
    Q_PROPERTY(QString baseFaceName READ getBaseFaceName NOTIFY baseFaceNameChanged)
    Q_PROPERTY(unsigned int radialCurveCount READ getRadialCurveCount NOTIFY radialEdgeCountChanged)
    Q_PROPERTY(vtl::gui::FaceSelectionModel* sideFaceSelectionModel READ getSideFaceSelectionModel NOTIFY
                   sideFaceSelectionModelChanged)
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel WRITE
                   setMachiningRangeModel NOTIFY machiningRangeModelChanged)
    Q_PROPERTY(vtl::gui::DriveSettingsModel* driveSettingsModel READ getDriveSettingsModel WRITE
                   setDriveSettingsModel NOTIFY driveSettingsModelChanged)
    Q_PROPERTY(bool reverseDir READ getReverseDirection WRITE writeReverseDirection NOTIFY reverseDirectionChanged)
    Q_PROPERTY(bool reverseOrder READ getReverseOrder WRITE writeReverseOrder NOTIFY reverseOrderChanged)

public:
    CreateRadialCoverageMfgModel();
    ~CreateRadialCoverageMfgModel() override;

    QString getBaseFaceName() const { return baseFaceName; }
    // Read straight from the cache, so code that changes radialEdges also has to emit
    // radialEdgeCountChanged.
    unsigned getRadialCurveCount() const { return unsigned(radialEdges.size()); }
    vtl::gui::FaceSelectionModel* getSideFaceSelectionModel() const { return sideFaces; }
    vtl::gui::MachiningRangeModel* getMachiningRangeModel() const { return machiningRangeModel; }
    void setMachiningRangeModel(vtl::gui::MachiningRangeModel* model);
    vtl::gui::DriveSettingsModel* getDriveSettingsModel() const { return driveSettingsModel; }
    void setDriveSettingsModel(vtl::gui::DriveSettingsModel* model);
    bool getReverseDirection() const { return reverseDirection; }
    void writeReverseDirection(bool on);
    bool getReverseOrder() const { return reverseOrder; }
    void writeReverseOrder(bool on);
    GuidelineType getGuidelineType() const { return guidelineType; }
    const vtl::geometry::BodyFace& getBaseFace() const { return baseFace; }
    // Refers to the live cache. Copy the vector to keep the edges beyond clearRadialEdges or a new
    // computation.
    const std::vector<TopoDS_Edge>& getRadialEdges() const { return radialEdges; }
    // Whether the last computation counted the edges (stepover type Number)
    // rather than spacing them.
    bool usedCountMode() const { return lastCountMode; }

    Q_INVOKABLE void baseFaceClicked(uint bodyId, uint faceIndex);
    // Sets the flag without a signal. The reverseDir property writes through
    // writeReverseDirection, which announces the change.
    Q_INVOKABLE void setReverseDirection(bool reverse) { reverseDirection = reverse; }
    Q_INVOKABLE void setReverseOrder(bool reverse) { reverseOrder = reverse; }
    Q_INVOKABLE void clearBaseFace();
    Q_INVOKABLE void preview();
    Q_INVOKABLE void setGuidelineType(plugin::process::CreateRadialCoverageMfgModel::GuidelineType type);
    Q_INVOKABLE void clearRadialEdges();

    void loadOperation() override;
    bool isGenerateEnabled() const override;
    QString generateHint() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void baseFaceNameChanged();
    void radialEdgeCountChanged();
    void sideFaceSelectionModelChanged();
    void machiningRangeModelChanged();
    void driveSettingsModelChanged();
    void reverseDirectionChanged();
    void reverseOrderChanged();

private:
    // Leaves the cache empty when there is no base face. It can throw, which preview catches with
    // its guard.
    void computeRadialEdges();
    // Both numbers must be non-zero: {0, 0} stands for no face, and {7, 0} would not count either.
    bool baseFaceValid() const { return baseFace.bodyId != 0 && baseFace.faceIndex != 0; }

    vtl::geometry::BodyFace baseFace{0, 0};
    // A child of this object, made in the constructor and not replaced afterwards; its property
    // has no setter.
    vtl::gui::FaceSelectionModel* sideFaces;
    QString baseFaceName;
    // The geometry that belongs to baseFace, looked up at the click and null while nothing is
    // picked.
    TopoDS_Face face;
    // Radial edges round the inner boundary need a hole in the base face.
    bool faceHasHole = false;
    // Empty means either not computed or computed without a result. preview and createMfgShapes
    // treat both alike and compute again.
    std::vector<TopoDS_Edge> radialEdges;
    // Rebuilt from radialEdges at each preview.
    std::vector<TopoDS_Wire> previewWires;
    bool reverseDirection = false;
    bool reverseOrder = false;
    GuidelineType guidelineType = GuidelineType::InnerBoundary;
    // Starts as a child of this object, but the setter can point it at a model owned elsewhere. It
    // is used without a null check, so a valid model is a precondition.
    vtl::gui::MachiningRangeModel* machiningRangeModel;
    vtl::gui::DriveSettingsModel* driveSettingsModel;
    // Written when the edges are computed, so it still describes the last computation after the
    // stepover type has been changed.
    bool lastCountMode = false;
};

} // namespace plugin::process
