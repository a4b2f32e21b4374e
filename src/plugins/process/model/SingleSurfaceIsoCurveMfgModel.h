#pragma once

#include "plugins/process/model/MfgModel.h"

#include "geometry/IsoCurve.h"
#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/IsoDirectionOrderModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <QString>

#include <TopoDS_Face.hxx>

#include <vector>

namespace plugin::process {

// The model of the "Single Face Isocurve" page: rows of iso-parametric curves
// across one picked face, spaced by the drive settings, trimmed by the
// machining range, ordered and oriented as chosen, previewed with a
// direction arrow. Every row becomes one edge manufacturing shape; the
// settings are stored as "process_singleiso". Every setting change
// regenerates at once.
class SingleSurfaceIsoCurveMfgModel : public MfgModel
{
    Q_OBJECT
    Q_PROPERTY(QString faceName READ getFaceName NOTIFY faceChanged)
    Q_PROPERTY(vtl::gui::IsoDirectionOrderModel* isoDirectionOrderModel READ getIsoDirectionOrderModel WRITE
                   setIsoDirectionOrderModel NOTIFY isoDirectionOrderModelChanged)
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel WRITE
                   setMachiningRangeModel NOTIFY machiningRangeModelChanged)
    Q_PROPERTY(vtl::gui::DriveSettingsModel* driveSettingsModel READ getDriveSettingsModel WRITE
                   setDriveSettingsModel NOTIFY driveSettingsModelChanged)

public:
    using Rows = std::vector<std::vector<vtl::geometry::IsoCurve>>;

    SingleSurfaceIsoCurveMfgModel();
    ~SingleSurfaceIsoCurveMfgModel() override;

    QString getFaceName() const { return faceName; }
    vtl::gui::IsoDirectionOrderModel* getIsoDirectionOrderModel() const { return isoDirectionOrderModel; }
    vtl::gui::MachiningRangeModel* getMachiningRangeModel() const { return machiningRangeModel; }
    vtl::gui::DriveSettingsModel* getDriveSettingsModel() const { return driveSettingsModel; }
    void setIsoDirectionOrderModel(vtl::gui::IsoDirectionOrderModel* model);
    void setMachiningRangeModel(vtl::gui::MachiningRangeModel* model);
    void setDriveSettingsModel(vtl::gui::DriveSettingsModel* model);

    std::uint32_t getBodyId() const { return bodyId; }
    std::uint32_t getFaceIndex() const { return faceIndex; }
    const Rows& getRows() const { return rows; }
    int rowCount() const { return int(rows.size()); }

    // A face that is already picked changes nothing.
    Q_INVOKABLE void faceClicked(uint bodyId, uint faceIndex);
    Q_INVOKABLE void updateIso();
    Q_INVOKABLE void clear();

    // An enumerator text that names no value throws std::runtime_error
    // before any setting changes.
    void loadOperation() override;
    bool isGenerateEnabled() const override { return !rows.empty(); }
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void faceChanged();
    void directionChanged();
    void orderChanged();
    void isoDirectionOrderModelChanged();
    void machiningRangeModelChanged();
    void driveSettingsModelChanged();

private:
    void regenerate();
    void preview();

    std::uint32_t bodyId = 0;
    std::uint32_t faceIndex = 0;
    TopoDS_Face face;
    QString faceName;
    vtl::gui::IsoDirectionOrderModel* isoDirectionOrderModel = nullptr;
    vtl::gui::MachiningRangeModel* machiningRangeModel = nullptr;
    vtl::gui::DriveSettingsModel* driveSettingsModel = nullptr;
    Rows rows;
};

} // namespace plugin::process
