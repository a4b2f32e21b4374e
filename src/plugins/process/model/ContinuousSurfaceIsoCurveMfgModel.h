#pragma once

#include "plugins/process/model/MfgModel.h"

#include "geometry/IsoCurve.h"
#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <QString>

#include <utility>
#include <vector>

namespace plugin::process {

// The model of the "Multiple Faces Isocurve" page: iso-parametric curves laid
// on the first of a chain of picked faces, each carried across the shared
// edges from face to face so that it becomes one row through the whole
// chain. Trims, direction, order and zig-zag edit the rows in place; faces,
// steps and stepover regenerate them. Each row becomes one edge
// manufacturing shape (one per piece with merging off); the settings are
// stored as "process_multipleiso".
class ContinuousSurfaceIsoCurveMfgModel : public MfgModel
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* facesModel READ getFacesModel NOTIFY facesModelChanged)
    Q_PROPERTY(QString direction READ getDirection WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(bool mergeConnectedCurves READ getMergeConnectedCurves WRITE setMergeConnectedCurves NOTIFY
                   mergeConnectedCurvesChanged)
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel WRITE
                   setMachiningRangeModel NOTIFY machiningRangeModelChanged)
    Q_PROPERTY(vtl::gui::DriveSettingsModel* driveSettingsModel READ getDriveSettingsModel WRITE
                   setDriveSettingsModel NOTIFY driveSettingsModelChanged)

public:
    // The pieces of one row in travel order across the faces, and the row's
    // arc length along them (percentage trims are taken of it).
    struct Row
    {
        std::vector<vtl::geometry::IsoCurve> pieces;
        double length = 0.0;
    };

    ContinuousSurfaceIsoCurveMfgModel();
    ~ContinuousSurfaceIsoCurveMfgModel() override;

    vtl::gui::FaceSelectionModel* getFacesModel() { return &faces; }
    QString getDirection() const { return direction; }
    void setDirection(const QString& value);
    bool getMergeConnectedCurves() const { return mergeConnectedCurves; }
    void setMergeConnectedCurves(bool on);
    vtl::gui::MachiningRangeModel* getMachiningRangeModel() const { return machiningRangeModel; }
    void setMachiningRangeModel(vtl::gui::MachiningRangeModel* model);
    vtl::gui::DriveSettingsModel* getDriveSettingsModel() const { return driveSettingsModel; }
    void setDriveSettingsModel(vtl::gui::DriveSettingsModel* model);
    bool getReverseOrder() const { return reverseOrderOn; }

    const std::vector<Row>& getRows() const { return rows; }
    int rowCount() const { return int(rows.size()); }

    Q_INVOKABLE void updateIso();
    Q_INVOKABLE void reverseDirection();
    Q_INVOKABLE void reverseOrder();
    Q_INVOKABLE void switchMotionPattern();

    // An enumerator text that names no value throws std::runtime_error
    // before any setting changes.
    void loadOperation() override;
    bool isGenerateEnabled() const override { return !rows.empty() && faces.hasFace(); }
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void facesModelChanged();
    void reverseOrderChanged();
    void directionChanged();
    void mergeConnectedCurvesChanged();
    void machiningRangeModelChanged();
    void driveSettingsModelChanged();

private:
    bool alongU() const { return direction != QLatin1String("V"); }
    void regenerate();
    std::vector<Adaptor3d_IsoCurve> startCurves();
    Row walk(const Adaptor3d_IsoCurve& start) const;
    void retrim();
    void toggleZigZag();
    void cutRangeChanged();
    void preview();

    vtl::gui::FaceSelectionModel faces;
    QString direction = QStringLiteral("U");
    bool reverseOrderOn = false;
    vtl::gui::MachiningRangeModel* machiningRangeModel = nullptr;
    vtl::gui::DriveSettingsModel* driveSettingsModel = nullptr;
    std::vector<Row> rows;
    bool mergeConnectedCurves = true;
};

} // namespace plugin::process
