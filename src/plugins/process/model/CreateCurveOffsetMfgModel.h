#pragma once

#include "plugins/process/model/MfgModel.h"

#include "qmlgui/model/MachiningRangeModel.h"

#include "rob/Pos.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt2d.hxx>

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class Geom2d_Curve;

namespace plugin::process {

// No surface normal at a point where the principal directions are wanted.
class NormalFail : public std::runtime_error
{
public:
    NormalFail() : std::runtime_error("normal failed") {}
};

// All directions at (u, v) are principal: the walk steps over such points.
class UmbilicPoint : public std::runtime_error
{
public:
    UmbilicPoint(double u_, double v_) : std::runtime_error("this is a umbilic point"), u(u_), v(v_) {}
    double u;
    double v;
};

// The parameter step of length h (in v, or in u where v is not the free
// parameter) along the principal direction of smaller absolute curvature at
// (u, v) of the face's surface. NormalFail, UmbilicPoint, or
// std::logic_error "Discriminant < 0".
std::pair<double, double> PrincipalDirectionStep(const TopoDS_Face& face, double u, double v, double h);

// A point shown in the view under a body's visual for as long as it lives;
// its id is transient and never stored.
class TemporaryPointMarker
{
public:
    TemporaryPointMarker(std::uint32_t parentId, const vtl::rob::PosTemplate<float>& position);
    ~TemporaryPointMarker();
    TemporaryPointMarker(const TemporaryPointMarker&) = delete;
    TemporaryPointMarker& operator=(const TemporaryPointMarker&) = delete;

    std::uint32_t getId() const { return id; }

private:
    std::uint32_t id = 0;
};

// The model of the "Curve Offset" page: on a picked face, a base curve that
// runs straight in the face's parameters from a start to an end point (or
// from the face's boundary to its boundary), and families of curves on
// either side of it, each one spacing from its neighbour along the surface.
// Every curve becomes one edge shape. Stored as "process_curveoffset".
class CreateCurveOffsetMfgModel : public MfgModel
{
    Q_OBJECT
public:
    enum class BaseCurveType { CurveOnSurface = 0, Edge = 1 };
    Q_ENUM(BaseCurveType)

private:
    Q_PROPERTY(BaseCurveType baseCurveType READ getBaseCurveType WRITE setBaseCurveType NOTIFY baseCurveTypeChanged)
    Q_PROPERTY(double spacing READ getSpacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(unsigned int positiveCurves READ getPositiveCurves WRITE setPositiveCurves NOTIFY positiveCurvesChanged)
    Q_PROPERTY(unsigned int negativeCurves READ getNegativeCurves WRITE setNegativeCurves NOTIFY negativeCurvesChanged)
    Q_PROPERTY(vtl::gui::MachiningRangeModel* machiningRangeModel READ getMachiningRangeModel WRITE
                   setMachiningRangeModel NOTIFY machiningRangeModelChanged)
    Q_PROPERTY(QString faceName READ getFaceName WRITE setFaceName NOTIFY faceNameChanged)
    Q_PROPERTY(QString edgeName READ getEdgeName WRITE setEdgeName NOTIFY edgeNameChanged)
    Q_PROPERTY(QString point1Text READ getPoint1Text WRITE setPoint1Text NOTIFY point1TextChanged)
    Q_PROPERTY(QString point2Text READ getPoint2Text WRITE setPoint2Text NOTIFY point2TextChanged)
    Q_PROPERTY(bool extendToBoundary READ getExtendToBoundary WRITE setExtendToBoundary NOTIFY extendToBoundaryChanged)

public:
    CreateCurveOffsetMfgModel();
    ~CreateCurveOffsetMfgModel() override;

    BaseCurveType getBaseCurveType() const { return baseCurveType; }
    void setBaseCurveType(BaseCurveType type);
    double getSpacing() const { return spacing; }
    void setSpacing(double value);
    unsigned getPositiveCurves() const { return positiveCount; }
    void setPositiveCurves(unsigned count);
    unsigned getNegativeCurves() const { return negativeCount; }
    void setNegativeCurves(unsigned count);
    vtl::gui::MachiningRangeModel* getMachiningRangeModel() const { return machiningRangeModel; }
    void setMachiningRangeModel(vtl::gui::MachiningRangeModel* model);
    QString getFaceName() const { return faceName; }
    void setFaceName(const QString& name);
    QString getEdgeName() const { return edgeName; }
    void setEdgeName(const QString& name);
    QString getPoint1Text() const { return point1Text; }
    void setPoint1Text(const QString& text);
    QString getPoint2Text() const { return point2Text; }
    void setPoint2Text(const QString& text);
    bool getExtendToBoundary() const { return extendToBoundary; }
    void setExtendToBoundary(bool on);

    // The family of the last construction: farthest positive first, the
    // base, then the negative side nearest first.
    const std::vector<TopoDS_Edge>& getAllCurves() const { return allCurves; }
    const TopoDS_Face& getFace() const { return face; }
    std::uint32_t getBodyId() const { return bodyId; }
    std::uint32_t getFaceIndex() const { return faceIndex; }
    void setPickedEdge(const TopoDS_Edge& edge)
    {
        pickedEdge = edge;
        emit generateEnabledChanged();
    }
    const TemporaryPointMarker* getEdgeStartMarker() const { return edgeStartMarker.get(); }

    Q_INVOKABLE void selectFace(uint bodyId, uint faceIndex);
    Q_INVOKABLE void setPoint1(uint _bodyId, uint _faceIndex, double x, double y, double z);
    Q_INVOKABLE void setPoint2(uint _bodyId, uint _faceIndex, double x, double y, double z);
    Q_INVOKABLE void previewCurvature();
    Q_INVOKABLE void previewEdgeOffset();
    Q_INVOKABLE void previewCurveOnSurface();
    Q_INVOKABLE void onFaceEdgeClicked(uint _bodyId, uint _faceIndex);

    void loadOperation() override;
    bool isGenerateEnabled() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;

    // The steps of the construction, open to tests.
    TopoDS_Edge boundaryLineEdge(const gp_Pnt2d& p0, const gp_Pnt2d& p1, bool extendStart, bool extendEnd,
                                 bool forwardRange) const;
    // Null when three or fewer of its samples stay inside the face's
    // parameter bounds.
    TopoDS_Edge offsetCurve(const TopoDS_Edge& edge, double distance) const;
    void buildFamily(const TopoDS_Edge& base);
    TopoDS_Edge baseCurveOnSurface() const;

signals:
    void faceNameChanged();
    void edgeNameChanged();
    void point1TextChanged();
    void point2TextChanged();
    void machiningRangeModelChanged();
    void baseCurveTypeChanged();
    void extendToBoundaryChanged();
    void spacingChanged();
    void positiveCurvesChanged();
    void negativeCurvesChanged();

private:
    void takeFace(std::uint32_t body, std::uint32_t index);
    void takePoint(std::uint32_t body, std::uint32_t index, const std::array<double, 3>& at, bool isStart);
    std::optional<gp_Pnt2d> offsetPoint(const Geom2d_Curve& curve, double t, double distance) const;
    // Builds the family and shows it; a failure is shown to the user.
    void showFamily(bool fromPickedEdge);
    bool hasFace() const { return bodyId != 0 && faceIndex != 0; }

    BaseCurveType baseCurveType = BaseCurveType::CurveOnSurface;
    std::vector<TopoDS_Edge> allCurves;
    std::vector<TopoDS_Edge> positiveCurves;
    std::vector<TopoDS_Edge> negativeCurves;
    std::uint32_t bodyId = 0;
    std::uint32_t faceIndex = 0;
    QString faceName;
    TopoDS_Face face;
    TopoDS_Edge pickedEdge;
    QString edgeName;
    double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    QString point1Text;
    QString point2Text;
    std::array<double, 3> start = {0, 0, 0};
    std::array<double, 3> end = {0, 0, 0};
    vtl::gui::MachiningRangeModel* machiningRangeModel;
    std::unique_ptr<TemporaryPointMarker> edgeStartMarker;
    std::unique_ptr<TemporaryPointMarker> edgeEndMarker;
    bool extendToBoundary = false;
    double spacing = 0;
    unsigned positiveCount = 0;
    unsigned negativeCount = 0;
};

} // namespace plugin::process
