#pragma once

#include "plugins/process/model/MfgModel.h"

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <QString>

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

namespace plugin::process {

// The model of the "Sectioning Curves" page: the picked faces cut by planes
// across an axis of the part, stepped over the faces' bounding box; at each
// plane the section edges of all faces join into one wire. The wires run the
// same way, are trimmed by the cut range and alternate for zig-zag. Nothing
// is computed until Preview or Generate; each becomes one edge
// manufacturing shape. Stored as "process_multifacessection".
class MultipleFacesSectionCurveMfgModel : public MfgModel
{
    Q_OBJECT
public:
    enum class SectionDirection { X = 0, Y = 1, Z = 2 };
    Q_ENUM(SectionDirection)

private:
    Q_PROPERTY(vtl::gui::FaceSelectionModel* facesModel READ getFacesModel WRITE setFacesModel NOTIFY facesModelChanged)
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel WRITE
                   setMachiningRangeModel NOTIFY machiningRangeModelChanged)
    Q_PROPERTY(vtl::gui::DriveSettingsModel* driveSettingsModel READ getDriveSettingsModel WRITE
                   setDriveSettingsModel NOTIFY driveSettingsModelChanged)
    Q_PROPERTY(SectionDirection sectionDirection READ getSectionDirection WRITE setSectionDirection NOTIFY
                   sectionDirectionChanged)
    // Why the last generation gave nothing; empty after one that worked.
    Q_PROPERTY(QString warningText READ getWarningText NOTIFY warningTextChanged)

public:
    MultipleFacesSectionCurveMfgModel();
    ~MultipleFacesSectionCurveMfgModel() override;

    vtl::gui::FaceSelectionModel* getFacesModel() const { return facesModel; }
    void setFacesModel(vtl::gui::FaceSelectionModel* model);
    vtl::gui::MachiningRangeModel* getMachiningRangeModel() const { return machiningRangeModel; }
    void setMachiningRangeModel(vtl::gui::MachiningRangeModel* model);
    vtl::gui::DriveSettingsModel* getDriveSettingsModel() const { return driveSettingsModel; }
    void setDriveSettingsModel(vtl::gui::DriveSettingsModel* model);
    SectionDirection getSectionDirection() const { return sectionDirection; }
    void setSectionDirection(SectionDirection value);
    QString getWarningText() const { return warningText; }

    const std::vector<TopoDS_Wire>& getSectionCurves() const { return sectionCurves; }
    int curveCount() const { return int(sectionCurves.size()); }
    // Where the planes of the last generation lay along the axis.
    const std::vector<double>& getSectionPositions() const { return positions; }

    // Generates the section curves afresh; false (with the warning text set)
    // when they cannot be made. No faces, or planes that miss them all, give
    // no curves and succeed.
    bool generate();
    Q_INVOKABLE void preview();

    // Gives each curve the travel direction of the one before it (as already
    // turned): one whose first (or else last) edge lies on the surface of the
    // previous curve's first edge and points away from it by more than a
    // right angle is reversed.
    static void AlignDirections(std::vector<TopoDS_Wire>& curves);

    // A stored text that names no value throws std::runtime_error before
    // any setting changes.
    void loadOperation() override;
    bool isGenerateEnabled() const override { return facesModel && facesModel->hasFace(); }
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void facesModelChanged();
    void machiningRangeModelChanged();
    void driveSettingsModelChanged();
    void sectionDirectionChanged();
    void warningTextChanged();

private:
    bool generateCurves();
    TopoDS_Wire trimmed(const TopoDS_Wire& curve) const;
    void setWarning(const QString& text);

    vtl::gui::FaceSelectionModel* facesModel = nullptr;
    vtl::gui::MachiningRangeModel* machiningRangeModel = nullptr;
    vtl::gui::DriveSettingsModel* driveSettingsModel = nullptr;
    SectionDirection sectionDirection = SectionDirection::X;
    std::vector<TopoDS_Wire> sectionCurves;
    std::vector<TopoDS_Face> faces;
    std::vector<double> positions;
    QString warningText;
};

} // namespace plugin::process
