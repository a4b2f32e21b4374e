#pragma once

#include "plugins/process/model/MfgModel.h"

#include "process/ContourOffsetBuilder.h"
#include "qmlgui/model/EdgeListModel.h"
#include "qmlgui/model/FaceSelectionModel.h"

#include <cstdint>
#include <memory>

namespace plugin::process {

// The model of the "Contour Offset" page: the picked faces, optional drive
// edges, a stepover and a number of offsets go to the CAM kernel's contour
// offset calculation; each computed path becomes one polyline shape of the
// faces' part. Every preview and generation calculates anew. Stored as
// "process_contouroffset".
class ContourOffsetMfgModel : public MfgModel
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* facesModel READ getFacesModel NOTIFY facesModelChanged)
    Q_PROPERTY(vtl::gui::EdgeListModel* driveEdgesModel READ getDriveEdgesModel NOTIFY edgeListModelChanged)
    Q_PROPERTY(double stepover READ getStepover WRITE setStepover NOTIFY stepoverChanged)
    Q_PROPERTY(unsigned int numOffsets READ getNumOffsets WRITE setNumOffsets NOTIFY numOffsetsChanged)
    Q_PROPERTY(double meshSize READ getMeshSize WRITE setMeshSize NOTIFY meshSizeChanged)

public:
    ContourOffsetMfgModel();
    ~ContourOffsetMfgModel() override;

    vtl::gui::FaceSelectionModel* getFacesModel() { return &faces; }
    vtl::gui::EdgeListModel* getDriveEdgesModel() { return &driveEdges; }
    double getStepover() const { return stepover; }
    void setStepover(double value);
    unsigned getNumOffsets() const { return numOffsets; }
    void setNumOffsets(unsigned value) { numOffsets = value; }
    double getMeshSize() const { return meshSize; }
    void setMeshSize(double value) { meshSize = value; }

    Q_INVOKABLE void previewOffsetCurves();

    // The builder of the last calculation and the drive curves handed to it.
    const vtl::process::ContourOffsetBuilder* getBuilder() const { return builder.get(); }
    const vtl::process::ContourOffsetBuilder::CurveList& getDriveCurves() const { return driveCurves; }

    void loadOperation() override;
    bool isGenerateEnabled() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void facesModelChanged();
    void edgeListModelChanged();
    void stepoverChanged();
    void meshSizeChanged();
    void numOffsetsChanged();

protected:
    // The kernel's calculation; tests put a failing one in its place.
    virtual void calculate(vtl::process::ContourOffsetBuilder& target) { target.calculateToolPaths(); }

private:
    void addDriveCurves(vtl::process::ContourOffsetBuilder& target);

    double stepover = 5.0;
    std::uint32_t numOffsets = 0;
    double meshSize = 0.5;
    vtl::gui::FaceSelectionModel faces{nullptr};
    vtl::gui::EdgeListModel driveEdges;
    std::unique_ptr<vtl::process::ContourOffsetBuilder> builder;
    vtl::process::ContourOffsetBuilder::CurveList driveCurves;
};

} // namespace plugin::process
