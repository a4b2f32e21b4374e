#pragma once

#include "rob/Pos.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

class TopoDS_Shape;

namespace vtl::rob {
class TPCircle;
}

namespace vtl::visual {
class Mesh;
}

namespace vtl::gui {

class GeometryToolsModel;

// The measuring tool of the 3D view: distances, angles and diameters between
// snapped clicks, and the minimum distance between two selected objects. It
// asks the scene for a dimension per result and tells QML where to draw the
// result boxes and the cross marks, in view pixels, following the camera.
// The mode and the keep flag belong to the geometry tools model. GUI thread.
class GeometryMeasureModel : public QObject
{
    Q_OBJECT
public:
    enum GeometryMeasureMode { None = 0, Distance = 1, Angle = 2, Diameter = 3, MinDistance = 4 };
    Q_ENUM(GeometryMeasureMode)

    using Pos = rob::PosTemplate<double>;

    // What the model asks of the 3D scene; the default talks to the scene.
    struct SceneAccess
    {
        std::function<void(const Pos&, const Pos&)> distance;
        std::function<void(const Pos&, const Pos&, const Pos&, double)> angle;
        std::function<void(const rob::TPCircle&)> diameter;
        std::function<void()> removeDimensions;
        std::function<bool(unsigned id)> hasVisual;
        // The world geometry of an object for the minimum distance; false
        // when the object's kind has none.
        std::function<bool(unsigned id, TopoDS_Shape& shape)> objectShape;
    };
    static SceneAccess DefaultSceneAccess();

    explicit GeometryMeasureModel(QObject* parent = nullptr);
    ~GeometryMeasureModel() override;

    void setSceneAccess(SceneAccess access) { scene = std::move(access); }

    void onMeasureModeChanged();
    void onKeepMeasurementsChanged() { clearMeasurements(); }
    void updateInfoPositions();
    void onSnappedPositionClicked(float x, float y, float z);
    void onSelectionChanged();
    void clearMeasurements();

    // Number texts of the results: fixed, two decimals, "C" locale.
    static QString Number(double value);
    // Two coincident points count as collinear.
    static bool Collinear(const Pos& p0, const Pos& p1, const Pos& p2);

    // The nearest points of two shapes; none when the kernel finds none.
    // Meshes inside the shapes (faces of triangles only) count by their
    // triangles.
    struct Closest
    {
        Pos onFirst;
        Pos onSecond;
        double distance = 0;
    };
    static std::optional<Closest> MinimumDistance(const TopoDS_Shape& first, const TopoDS_Shape& second);
    // A mesh as the vertices at its distinct positions.
    static TopoDS_Shape MeshPointShape(const visual::Mesh& mesh);

signals:
    void measurementInfoAdded(QString text, QPoint pos);
    void measurementCrossAdded(QPoint pos);
    void measurementInfoCleared();
    void measurementInfoPosChanged(QList<QPoint> boxPositions, QList<QPoint> cPositions);

private:
    GeometryToolsModel* tools() const;
    GeometryMeasureMode mode() const;
    void addInfo(const QString& text, const Pos& p);
    void addCross(const Pos& p);
    void measureDistance(const Pos& p0, const Pos& p1);
    void measureAngle(const Pos& p0, const Pos& p1, const Pos& p2);
    void measureDiameter(const Pos& p0, const Pos& p1, const Pos& p2);
    void measureMinDistance();
    void setSnapClickConnected(bool on);
    void setSelectionConnected(bool on);

    SceneAccess scene;
    bool snapClickConnected = false;
    bool selectionConnected = false;
    QMetaObject::Connection snapClick;
    QMetaObject::Connection selection;
    QMetaObject::Connection camera;
    std::vector<Pos> points;
    std::vector<Pos> infoAnchors;
    std::vector<Pos> crossAnchors;
    std::vector<unsigned> selectedIds;
};

} // namespace vtl::gui
