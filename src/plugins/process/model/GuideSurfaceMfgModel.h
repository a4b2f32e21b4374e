#pragma once

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/IsoDirectionOrderModel.h"
#include "qmlgui/model/MachiningRangeModel.h"
#include "qmlgui/model/TrimBoundaryModel.h"

#include "geometry/IsoCurve.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class Bnd_Box;
class gp_Lin;

namespace vtl::task {
class EdgeMfgShape;
}

namespace plugin::process {

// The model of the guide-surface page: a plane just beyond the picked
// faces (normal to X, Y or Z), iso-parametric drive curves on it cut to an
// optional boundary polygon, and their projections along the plane's
// normal onto the faces as edges with manufacturing vectors, one edge shape
// per pass. Everything is in the frame of the faces' part; the part's pose
// is applied only to what is drawn.
class GuideSurfaceMfgModel : public QObject
{
    Q_OBJECT
public:
    enum class PlaneNormal { X = 0, Y = 1, Z = 2 };
    Q_ENUM(PlaneNormal)

private:
    Q_PROPERTY(PlaneNormal drivePlaneNormal READ getDrivePlaneNormal WRITE setDrivePlaneNormal NOTIFY
                   drivePlaneNormalChanged)
    Q_PROPERTY(vtl::gui::FaceSelectionModel* facesModel READ getFacesModel NOTIFY facesModelChanged)
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel NOTIFY
                   machiningRangeModelChanged)
    Q_PROPERTY(vtl::gui::DriveSettingsModel* driveSettingsModel READ getDriveSettingsModel NOTIFY
                   driveSettingsModelChanged)
    Q_PROPERTY(vtl::gui::IsoDirectionOrderModel* isoDirectionOrderModel READ getIsoDirectionOrderModel NOTIFY
                   isoDirectionOrderModelChanged)
    Q_PROPERTY(vtl::gui::TrimBoundaryModel* trimBoundaryModel READ getTrimBoundaryModel NOTIFY
                   trimBoundaryModelChanged)

public:
    explicit GuideSurfaceMfgModel(QObject* parent = nullptr);
    ~GuideSurfaceMfgModel() override;

    PlaneNormal getDrivePlaneNormal() const { return drivePlaneNormal; }
    void setDrivePlaneNormal(PlaneNormal normal);
    vtl::gui::FaceSelectionModel* getFacesModel() { return &faces; }
    vtl::gui::MachiningRangeModel* getMachiningRangeModel() { return &machiningRange; }
    vtl::gui::DriveSettingsModel* getDriveSettingsModel() { return &driveSettings; }
    vtl::gui::IsoDirectionOrderModel* getIsoDirectionOrderModel() { return &isoDirectionOrder; }
    vtl::gui::TrimBoundaryModel* getTrimBoundaryModel() { return &trimBoundary; }
    unsigned getDriveCurveCount() const;
    unsigned getProjectedEdgeCount() const { return unsigned(projectedEdges.size()); }

    const TopoDS_Face& getGuideFace() const { return guideFace; }
    const std::vector<std::vector<vtl::geometry::IsoCurve>>& getDriveCurves() const { return driveCurves; }
    const std::vector<std::vector<vtl::geometry::IsoCurve>>& getTrimmedCurves() const { return trimmedCurves; }
    const std::vector<TopoDS_Edge>& getProjectedEdges() const { return projectedEdges; }
    const std::vector<std::shared_ptr<vtl::task::EdgeMfgShape>>& getMfgShapes() const { return shapes; }

    Q_INVOKABLE void preview();
    Q_INVOKABLE void create(int taskId);

    // The steps, open to tests; they throw what Failure handling names.
    void updateDriveCurves();
    void onTrimBoundaryChanged();
    void buildProjectedCurves();

signals:
    void facesModelChanged();
    void machiningRangeModelChanged();
    void driveSettingsModelChanged();
    void isoDirectionOrderModelChanged();
    void drivePlaneNormalChanged();
    void trimBoundaryModelChanged();

private:
    // The slots: a failure is logged and shown, never passed to Qt.
    void refresh();
    void refreshBoundary();
    TopoDS_Face makeGuideFace(const Bnd_Box& box, PlaneNormal normal) const;
    gp_Dir projectionDirection() const;
    void trimDriveCurves();
    std::optional<TopoDS_Edge> projectDriveCurve(const vtl::geometry::IsoCurve& curve) const;
    std::optional<double> findHit(const vtl::geometry::IsoCurve& curve, bool fromFirst) const;
    std::optional<gp_Pnt> nearestFaceHit(const gp_Lin& line) const;
    bool hits(const vtl::geometry::IsoCurve& curve, double u) const;

    PlaneNormal drivePlaneNormal = PlaneNormal::Z;
    vtl::gui::IsoDirectionOrderModel isoDirectionOrder;
    vtl::gui::FaceSelectionModel faces;
    vtl::gui::TrimBoundaryModel trimBoundary;
    vtl::gui::MachiningRangeModel machiningRange;
    vtl::gui::DriveSettingsModel driveSettings;
    std::vector<std::vector<vtl::geometry::IsoCurve>> driveCurves;
    std::vector<std::vector<vtl::geometry::IsoCurve>> trimmedCurves;
    std::vector<TopoDS_Edge> projectedEdges;
    std::vector<TopoDS_Face> targetFaces;
    std::vector<std::shared_ptr<vtl::task::EdgeMfgShape>> shapes;
    TopoDS_Face guideFace;
};

} // namespace plugin::process
