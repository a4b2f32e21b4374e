#pragma once

#include <QList>
#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

namespace plugin::modeling {

// Builds the shape of a part primitive from a pane's values and creates the
// part as one undo step; draws the preview polyline of the polyline and
// spline panes. A shape the kernel refuses is reported to the user and
// creates nothing.
class CreatePartModel : public QObject {
    Q_OBJECT
public:
    enum class PartType {
        Box = 0,
        BoxFrom3Points = 1,
        Cone = 2,
        Cylinder = 3,
        Pyramid = 4,
        Sphere = 5,
        Line = 6,
        Circle = 7,
        ThreePointCircle = 8,
        Arc = 9,
        EllipticalArc = 10,
        Ellipse = 11,
        Rectangle = 12,
        Polygon = 13,
        Polyline = 14,
        Spline = 15,
    };
    Q_ENUM(PartType)

    explicit CreatePartModel(QObject* parent = nullptr);
    ~CreatePartModel() override;

    // The dialog title of a pane; empty for the two unsupported types.
    static QString Title(PartType type);

    Q_INVOKABLE bool createBox(const QString& partName, const QVector3D& pos, const QQuaternion& ori, double length,
                               double width, double height);
    Q_INVOKABLE bool createCone(const QString& partName, const QVector3D& pos, const QQuaternion& ori, double radius,
                                double height);
    Q_INVOKABLE bool createCylinder(const QString& partName, const QVector3D& pos, const QQuaternion& ori,
                                    double radius, double height);
    Q_INVOKABLE bool createSphere(const QString& partName, const QVector3D& pos, const QQuaternion& ori, double radius);
    Q_INVOKABLE bool createLine(const QString& partName, const QVector3D& startPos, const QVector3D& endPos);
    Q_INVOKABLE bool createCircle(const QString& partName, const QVector3D& pos, const QQuaternion& ori, double radius);
    Q_INVOKABLE bool createArc(const QString& partName, const QVector3D& startPos, const QVector3D& midPos,
                               const QVector3D& endPos);
    Q_INVOKABLE bool createThreePointCircle(const QString& partName, const QVector3D& firstPos,
                                            const QVector3D& secondPos, const QVector3D& thirdPos);
    Q_INVOKABLE bool createRectangle(const QString& partName, const QVector3D& startPos, const QQuaternion& ori,
                                     double length, double width);
    Q_INVOKABLE bool createEllipse(const QString& partName, const QVector3D& center, const QVector3D& majorAxisEnd,
                                   double minorRadius);
    Q_INVOKABLE bool createEllipticalArc(const QString& partName, const QVector3D& center,
                                         const QVector3D& majorAxisEnd, const QVector3D& minorAxisEnd,
                                         double startAngle, double endAngle);
    Q_INVOKABLE bool createPolygon(const QString& partName, const QVector3D& center, const QVector3D& firstVertex,
                                   unsigned numOfVertices);
    Q_INVOKABLE bool createPolyline(const QString& partName, bool closed, const QList<QVector3D>& points);
    Q_INVOKABLE bool createSpline(const QString& partName, bool closed, const QList<QVector3D>& points);

    Q_INVOKABLE void previewPolyline(bool closed, const QList<QVector3D>& points);
    Q_INVOKABLE void clearPreviewedVisual();

    // The setting "point_tolerance", written back with 0.001 when missing.
    static double PointTolerance();

signals:
    // A part could not be created; the text is also shown to the user.
    void failed(const QString& message);

private slots:
    void onOpenPane(QVariantList args);
};

}  // namespace plugin::modeling
