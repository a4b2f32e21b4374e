#pragma once

#include "plugins/process/model/MfgModel.h"

#include "geometry/BodyFace.h"
#include "qmlgui/model/CurveListModel.h"

#include <QString>

namespace plugin::process {

// The model of the "Create Curve Operation" page: picked curve objects (an
// edge or a wire each) and a reference plane. Every curve becomes one edge
// manufacturing shape whose vectors follow the plane's normal, made
// perpendicular to the curve. Stored as "process_curveoperation".
class CreateCurveMfgModel : public MfgModel
{
    Q_OBJECT
public:
    enum ReferencePlane { XY = 0, YZ = 1, ZX = 2, UserSelected = 3 };
    Q_ENUM(ReferencePlane)

    Q_PROPERTY(vtl::gui::CurveListModel* curveListModel READ getCurveListModel NOTIFY curveListModelChanged)
    Q_PROPERTY(ReferencePlane referencePlane READ getReferencePlane WRITE setReferencePlane NOTIFY referencePlaneChanged)
    Q_PROPERTY(QString selectedPlaneName READ getSelectedPlaneName NOTIFY selectedPlaneChanged)

    CreateCurveMfgModel();
    ~CreateCurveMfgModel() override;

    vtl::gui::CurveListModel* getCurveListModel() { return &curveList; }
    ReferencePlane getReferencePlane() const { return referencePlane; }
    // Does not announce referencePlaneChanged nor touch the selected face:
    // the page clears that itself.
    void setReferencePlane(ReferencePlane plane);
    QString getSelectedPlaneName() const;
    vtl::geometry::BodyFace getSelectedPlaneFace() const { return selectedFace; }

    // A planar face only; other faces and the selected one change nothing.
    Q_INVOKABLE void faceClicked(uint bodyId, uint faceIndex);
    Q_INVOKABLE void clearSelectedPlane();

    // An unknown plane name throws std::runtime_error before anything changes.
    void loadOperation() override;
    bool isGenerateEnabled() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

signals:
    void curveListModelChanged();
    void referencePlaneChanged();
    void selectedPlaneChanged();

private:
    void refresh();

    vtl::gui::CurveListModel curveList{true};
    ReferencePlane referencePlane = XY;
    vtl::geometry::BodyFace selectedFace;
};

} // namespace plugin::process
