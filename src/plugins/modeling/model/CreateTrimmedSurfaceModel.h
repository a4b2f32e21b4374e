#pragma once

#include "qmlgui/model/PointSelectionModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <string>
#include <vector>

namespace plugin::modeling {

// The region of the face's surface inside the polygon through `points`
// (straight in the parameter plane), with the face's holes and bosses inside
// it kept unless `ignoreFeatures`. On failure reports event "60004" (the
// polygon or face cannot be built, or leaves the face) or "60005" (it touches
// an inner boundary), writes the code to `failure` when given and returns false.
bool BuildTrimmedFace(const TopoDS_Face& face, const std::vector<gp_Pnt>& points, std::vector<TopoDS_Shape>& result,
                      bool ignoreFeatures, double tol, std::string* failure = nullptr);

// A face cut out of a picked face by a polygon of points picked on it,
// created as a part with one face body.
class CreateTrimmedSurfaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString faceText READ getFaceText NOTIFY faceTextChanged)
    Q_PROPERTY(vtl::gui::PointSelectionModel* pointSelectModel READ getPointSelectModel CONSTANT)
    Q_PROPERTY(unsigned int faceIndex READ getFaceIndex NOTIFY faceIndexChanged)
    Q_PROPERTY(bool isFaceSelected READ getIsFaceSelected NOTIFY isFaceSelectedChanged)
    Q_PROPERTY(bool isIgnoreFaceFeatures MEMBER ignoreFeatures)
    Q_PROPERTY(int pointCount READ getPointCount NOTIFY pointCountChanged)
public:
    explicit CreateTrimmedSurfaceModel(QObject* parent = nullptr);
    ~CreateTrimmedSurfaceModel() override;

    QString getFaceText() const { return faceText; }
    vtl::gui::PointSelectionModel* getPointSelectModel() { return &points; }
    unsigned getFaceIndex() const { return faceIndex; }
    bool getIsFaceSelected() const { return bodyId != 0 && faceIndex != 0; }
    int getPointCount() const { return points.getPointCount(); }
    void setIgnoreFaceFeatures(bool ignore) { ignoreFeatures = ignore; }

    Q_INVOKABLE void setFace(uint _bodyID, uint _faceIndex);
    // True when a part was created.
    Q_INVOKABLE bool create();

signals:
    void faceTextChanged();
    void faceIndexChanged();
    void isFaceSelectedChanged();
    void pointCountChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    void previewPolygon();

    std::uint32_t bodyId = 0;
    std::uint32_t faceIndex = 0;
    TopoDS_Face face;
    QString faceText;
    vtl::gui::PointSelectionModel points;
    bool ignoreFeatures = false;
};

}  // namespace plugin::modeling
