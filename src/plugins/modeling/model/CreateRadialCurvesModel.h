#pragma once

#include "plugins/modeling/model/CurveSettingsModel.h"

#include "qmlgui/model/FaceSelectionModel.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class TopoDS_Edge;

namespace plugin::modeling {

// Radial curves across a picked base face, perpendicular to a guideline (the
// face's hole, or its edges with a set of side faces), spaced along it by the
// drive settings and trimmed by the machining range; computed lazily by the
// next preview or create and created as a part of curve bodies.
class CreateRadialCurvesModel : public CurveSettingsModel {
    Q_OBJECT
    Q_PROPERTY(QString baseFaceName READ getBaseFaceName NOTIFY baseFaceNameChanged)
    Q_PROPERTY(QString curveName READ getCurveName WRITE setCurveName NOTIFY curveNameChanged)
    Q_PROPERTY(unsigned int radialCurveCount READ getRadialCurveCount NOTIFY radialEdgeCountChanged)
    Q_PROPERTY(vtl::gui::FaceSelectionModel* sideFaceSelectionModel READ getSideFaces NOTIFY sideFaceSelectionModelChanged)
public:
    enum GuidelineType { IntersectionEdges = 0, InnerBoundary = 1 };
    Q_ENUM(GuidelineType)

    explicit CreateRadialCurvesModel(QObject* parent = nullptr);
    ~CreateRadialCurvesModel() override;

    QString getBaseFaceName() const { return baseFaceName; }
    QString getCurveName() const { return curveName; }
    void setCurveName(const QString& name);
    unsigned getRadialCurveCount() const;
    vtl::gui::FaceSelectionModel* getSideFaces() { return sideFaces; }

    Q_INVOKABLE void baseFaceClicked(unsigned int bodyId, unsigned int faceIndex);
    Q_INVOKABLE void setReverseDirection(bool reverse) { reverseDirection = reverse; }
    Q_INVOKABLE void setReverseOrder(bool reverse) { reverseOrder = reverse; }
    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned create(const QString& name);
    Q_INVOKABLE void clearBaseFace();
    Q_INVOKABLE void preview();
    Q_INVOKABLE void setGuidelineType(GuidelineType type) { guidelineType = type; }
    Q_INVOKABLE void clearRadialEdges();

    // Fills the cache when it is empty; failures are shown, not thrown.
    const std::vector<TopoDS_Edge>& radialEdges();

signals:
    void baseFaceNameChanged();
    void curveNameChanged();
    void radialEdgeCountChanged();
    void sideFaceSelectionModelChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    void generate();

    unsigned bodyId = 0;
    unsigned faceIndex = 0;
    vtl::gui::FaceSelectionModel* sideFaces = nullptr;
    QString baseFaceName;
    QString curveName;
    bool reverseDirection = false;
    bool reverseOrder = false;
    GuidelineType guidelineType = InnerBoundary;
    struct Edges;
    std::unique_ptr<Edges> edges;
};

}  // namespace plugin::modeling
