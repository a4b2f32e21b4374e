#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <TopoDS_Face.hxx>

#include <cstdint>

class TopoDS_Edge;

namespace plugin::modeling {

// A curve on a picked face: the line of the face's parameter plane between
// two points (optionally extended both ways to the face's boundary), or the
// iso curve through one point; previewed as the inputs change and created as
// a part with one edge body.
class CurveOnSurfaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString faceText READ getFaceText WRITE setFaceText NOTIFY faceTextChanged)
    Q_PROPERTY(QString startPointText READ getStartPointText WRITE setStartPointText NOTIFY startPointTextChanged)
    Q_PROPERTY(QString endPointText READ getEndPointText WRITE setEndPointText NOTIFY endPointTextChanged)
    Q_PROPERTY(QString curveName READ getCurveName WRITE setCurveName NOTIFY curveNameChanged)
public:
    enum CurveType { TwoPoints = 0, IsoCurve = 1 };
    Q_ENUM(CurveType)

    explicit CurveOnSurfaceModel(QObject* parent = nullptr);
    ~CurveOnSurfaceModel() override;

    QString getFaceText() const { return faceText; }
    void setFaceText(const QString& text);
    QString getStartPointText() const { return startPointText; }
    void setStartPointText(const QString& text);
    QString getEndPointText() const { return endPointText; }
    void setEndPointText(const QString& text);
    QString getCurveName() const { return curveName; }
    void setCurveName(const QString& text);

    // The curve in the picked body's frame; throws when it cannot be built.
    TopoDS_Edge buildEdge() const;

    Q_INVOKABLE void setFace(uint bodyId, uint faceIndex);
    // A point picked on a face, in the body's frame.
    Q_INVOKABLE void setPoint(uint bodyId, uint faceIndex, double x, double y, double z, bool isStart);
    // A point object of the station.
    Q_INVOKABLE void setPoint(uint pointId, bool isStart);
    Q_INVOKABLE void setCurveType(CurveType type);
    Q_INVOKABLE void setExtendCurveToBoundary(bool isExtend);
    Q_INVOKABLE void setIsoDirection(const QString& dir);
    Q_INVOKABLE void clearPreview();
    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned create(const QString& name);

signals:
    void faceTextChanged();
    void startPointTextChanged();
    void endPointTextChanged();
    void curveNameChanged();
    void extendCurveToBoundaryChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    struct Point {
        double x = 0, y = 0, z = 0;
        bool set = false;
    };
    void storePoint(double x, double y, double z, bool isStart);
    void unsetPoints();
    bool complete() const;
    void updatePreview();

    std::uint32_t bodyId = 0;
    std::uint32_t faceIndex = 0;
    TopoDS_Face face;
    CurveType curveType = TwoPoints;
    Point start;
    Point end;
    bool extend = false;
    QString isoDirection = QStringLiteral("U");
    QString faceText;
    QString startPointText;
    QString endPointText;
    QString curveName;
};

}  // namespace plugin::modeling
