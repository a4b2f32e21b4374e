#pragma once

#include "qmlgui/model/CurveListModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace plugin::modeling {

// A guide curve has no usable crossing with the spine; the guide is skipped.
class CurveNoIntersection : public std::runtime_error {
public:
    CurveNoIntersection() : std::runtime_error("no intersection") {}
};

using GuideCurve = vtl::gui::CurveListModel::CurveData;

// `count` points per guide, evenly spaced by arc length from the guide's start
// (its end when reversed) to its other end; below 1 gives no points.
std::vector<std::vector<gp_Pnt>> SampleGuides(const std::vector<GuideCurve>& guides, double count);
// Per guide that crosses the spine on a common surface: `left` points before
// the crossing, the crossing, `right` points after it, `spacing` apart along
// the guide; a closed guide wraps around.
std::vector<std::vector<gp_Pnt>> SpineGuides(const std::vector<GuideCurve>& guides, const TopoDS_Shape& spine,
                                             unsigned left, unsigned right, double spacing);
// One meshed curve through the k-th point of every list, for each k.
std::vector<TopoDS_Wire> CrossCurves(const std::vector<std::vector<gp_Pnt>>& points);

// Curves run across a family of guide curves through evenly spaced points
// of each guide or points spaced from a central spine; created as a part of
// curve bodies at the first guide's pose.
class CreateMultiGuideCurveModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Pattern pattern READ getPattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(vtl::gui::CurveListModel* curveListModel READ getCurveListModel CONSTANT)
    Q_PROPERTY(StepoverType stepoverType READ getStepoverType WRITE setStepoverType NOTIFY stepoverTypeChanged)
    Q_PROPERTY(double stepover READ getStepover WRITE setStepover NOTIFY stepoverChanged)
    Q_PROPERTY(double spacing READ getSpacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(unsigned int leftCount READ getLeftCount WRITE setLeftCount NOTIFY leftCountChanged)
    Q_PROPERTY(unsigned int rightCount READ getRightCount WRITE setRightCount NOTIFY rightCountChanged)
    Q_PROPERTY(QString spineCurveName READ getSpineCurveName WRITE setSpineCurveName NOTIFY spineCurveNameChanged)
    Q_PROPERTY(QString curveName READ getCurveName WRITE setCurveName NOTIFY curveNameChanged)
public:
    enum Pattern { Sample = 0, Spine = 1 };
    Q_ENUM(Pattern)
    enum StepoverType { Constant = 0, Number = 1 };
    Q_ENUM(StepoverType)

    explicit CreateMultiGuideCurveModel(QObject* parent = nullptr);
    ~CreateMultiGuideCurveModel() override;

    Pattern getPattern() const { return pattern; }
    void setPattern(Pattern value);
    vtl::gui::CurveListModel* getCurveListModel() { return &curveList; }
    StepoverType getStepoverType() const { return stepoverType; }
    void setStepoverType(StepoverType value);
    double getStepover() const { return stepover; }
    void setStepover(double value);
    double getSpacing() const { return spacing; }
    void setSpacing(double value);
    unsigned getLeftCount() const { return leftCount; }
    void setLeftCount(unsigned value);
    unsigned getRightCount() const { return rightCount; }
    void setRightCount(unsigned value);
    QString getSpineCurveName() const { return spineCurveName; }
    void setSpineCurveName(const QString& value);
    QString getCurveName() const { return curveName; }
    void setCurveName(const QString& value);

    // The spine by its curve body (tests and the tree pick).
    void setSpineCurve(std::uint32_t bodyId);
    const std::vector<TopoDS_Wire>& resultWires() const { return wires; }

    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned create(const QString& name);
    Q_INVOKABLE void preview();
    Q_INVOKABLE void selectSpineCurve();

signals:
    void stepoverTypeChanged();
    void stepoverChanged();
    void curveListModelChanged();
    void patternChanged();
    void spacingChanged();
    void leftCountChanged();
    void rightCountChanged();
    void spineCurveNameChanged();
    void curveNameChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    // False (with the reason shown) when the curves cannot be computed.
    bool compute();

    Pattern pattern = Spine;
    vtl::gui::CurveListModel curveList;
    StepoverType stepoverType = Number;
    double stepover = 10.0;
    std::uint32_t spineBody = 0;
    TopoDS_Shape spineShape;
    unsigned leftCount = 0;
    unsigned rightCount = 0;
    double spacing = 0.0;
    QString spineCurveName;
    QString curveName;
    std::vector<std::vector<gp_Pnt>> points;
    std::vector<TopoDS_Wire> wires;
};

}  // namespace plugin::modeling
