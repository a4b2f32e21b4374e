/*
 * Turns the values of a part pane into a shape and hands that shape to the command manager as a
 * new part. The create methods share one path: each wraps a call into primitives in a lambda, and
 * createPrimitivePart runs it, meshes the result, pushes the command and reports a failure. Box,
 * cone, cylinder and sphere are built without a placement and pass position and rotation to the
 * command, whereas the curve shapes have their coordinates built in and are placed at the origin.
 * The preview polyline goes straight to the scene and shares no state with creation.
 */
#include "plugins/modeling/model/CreatePartModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/CreatePartCommand.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "esys/CommandManager.h"
#include "geometry/Mesh.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/VantrelSettings.h"
#include "visual/Scene.h"

#include <TopoDS_Shape.hxx>

#include <exception>
#include <functional>
#include <stdexcept>

namespace plugin::modeling {

namespace {

using PartPoint = primitives::Point;

// QVector3D stores floats, so widening to double adds no precision: a pane value arrives with
// about seven significant digits.
PartPoint partPoint(const QVector3D& v)
{
    return PartPoint(double(v.x()), double(v.y()), double(v.z()));
}

// The scalar part goes first, then x, y and z, so no rotation is (1, 0, 0, 0). Swapping the order
// would still compile and turn the shape wrongly.
primitives::Orientation partOrientation(const QQuaternion& q)
{
    return primitives::Orientation(double(q.scalar()), double(q.x()), double(q.y()), double(q.z()));
}

// Order and repeated points are kept, and an empty list gives an empty vector; whether the points
// make a usable curve is left to the primitive.
std::vector<PartPoint> partPoints(const QList<QVector3D>& list)
{
    std::vector<PartPoint> result;
    for (const QVector3D& v : list)
        result.push_back(partPoint(v));
    return result;
}

}  // namespace

CreatePartModel::CreatePartModel(QObject* parent) : QObject(parent)
{
    // The connection ends after its first delivery, so this model sets the title only for the
    // first pane opened after its construction. It must therefore exist before paneOpened is
    // emitted.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreatePartModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreatePartModel::~CreatePartModel() = default;

QString CreatePartModel::Title(PartType type)
{
    // There is no default label, so a number outside the enum also falls through to the empty
    // string. onOpenPane relies on this: 6 gives the line title, while 1 (BoxFrom3Points) and 16
    // (no such type) both come back empty and are rejected.
    switch (type) {
    case PartType::Box: return tr("Create Box");
    case PartType::Cone: return tr("Create Cone");
    case PartType::Cylinder: return tr("Create Cylinder");
    case PartType::Sphere: return tr("Create Sphere");
    case PartType::Line: return tr("Create Line");
    case PartType::Circle: return tr("Create Circle");
    case PartType::ThreePointCircle: return tr("Create Three-Point Circle");
    case PartType::Arc: return tr("Create Arc");
    case PartType::EllipticalArc: return tr("Create Elliptical Arc");
    case PartType::Ellipse: return tr("Create Ellipse");
    case PartType::Rectangle: return tr("Create Rectangle");
    case PartType::Polygon: return tr("Create Polygon");
    case PartType::Polyline: return tr("Create Polyline");
    case PartType::Spline: return tr("Create Spline");
    case PartType::BoxFrom3Points:
    case PartType::Pyramid:
        break;
    }
    return {};
}

void CreatePartModel::onOpenPane(QVariantList args)
{
    // A pane opened with other arguments is a caller's mistake: it keeps the
    // title it has rather than stopping the program.
    if (args.size() != 1) {
        ShowMessage(QStringLiteral("A part pane needs exactly one argument, its part type"));
        return;
    }
    const QString title = Title(static_cast<PartType>(args.front().toInt()));
    if (title.isEmpty()) {
        ShowMessage(QStringLiteral("Unknown part type."));
        return;
    }
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
}

double CreatePartModel::PointTolerance()
{
    // The setting is asked for on each call and not kept in the model.
    return vtl::gui::ReadSettingWithDefault<double>(QStringLiteral("point_tolerance"), 0.001);
}

namespace {

// The common last step: mesh the shape for display and push the command.
// Nothing reaches QML from here but whether it worked: a failure is shown
// and creates nothing.
bool createPrimitivePart(CreatePartModel* model, const QString& name, const QVector3D& position, const QQuaternion& rotation,
                const std::function<TopoDS_Shape()>& build)
{
    // The build callback runs inside the try block, so a std::exception thrown while checking or
    // building the values ends in the same report as one from meshing or from the command.
    try {
        const TopoDS_Shape shape = build();
        // Meshing comes before the push: the command receives a shape that is already prepared for
        // display, and a failure here leaves no command behind.
        vtl::geometry::GenerateMesh(shape, 0, 0);
        vtl::geometry::GenerateMeshForShapeEdges(shape, 0, 0);
        vtl::CommandManager::inst()->pushInternal(new CreatePartCommand(name, position, rotation, shape));
        return true;
    } catch (const std::exception& error) {
        // The two-argument form of arg replaces both places in one pass, so a part name that
        // itself contains %2 is shown as typed and does not swallow the error text.
        const QString text = CreatePartModel::tr("Cannot create %1: %2").arg(name, QString::fromUtf8(error.what()));
        ShowMessage(text);
        emit model->failed(text);
        return false;
    }
}

// Default construction gives (0, 0, 0) and the rotation (1, 0, 0, 0). They are the pose for shapes
// that already carry their final coordinates; passing the pane's position as well would move such
// a shape twice.
const QVector3D kOrigin;
const QQuaternion kIdentity;

}  // namespace

bool CreatePartModel::createBox(const QString& partName, const QVector3D& pos, const QQuaternion& ori, double length,
                                double width, double height)
{
    // The lambdas here and below capture by reference. That holds because createPrimitivePart
    // calls build before it returns; a version that stored or deferred the callback would need
    // copies.
    return createPrimitivePart(this, partName, pos, ori, [&] {
        // The check sits inside the lambda so that its exception is caught and shown. A box of 10
        // by 0 by 5 is refused here, before the primitive is called.
        if (length <= 0 || width <= 0 || height <= 0)
            throw std::invalid_argument(tr("a box needs a positive length, width and height").toStdString());
        return primitives::Box(length, width, height);
    });
}

bool CreatePartModel::createCone(const QString& partName, const QVector3D& pos, const QQuaternion& ori,
                                 double radius, double height)
{
    // No range is checked on this side; radius and height go to the primitive as entered.
    return createPrimitivePart(this, partName, pos, ori, [&] { return primitives::Cone(radius, height); });
}

bool CreatePartModel::createCylinder(const QString& partName, const QVector3D& pos, const QQuaternion& ori,
                                     double radius, double height)
{
    return createPrimitivePart(this, partName, pos, ori, [&] { return primitives::Cylinder(radius, height); });
}

bool CreatePartModel::createSphere(const QString& partName, const QVector3D& pos, const QQuaternion& ori,
                                   double radius)
{
    return createPrimitivePart(this, partName, pos, ori, [&] { return primitives::Sphere(radius); });
}

bool CreatePartModel::createLine(const QString& partName, const QVector3D& startPos, const QVector3D& endPos)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity,
               [&] { return primitives::Line(partPoint(startPos), partPoint(endPos)); });
}

bool CreatePartModel::createCircle(const QString& partName, const QVector3D& pos, const QQuaternion& ori,
                                   double radius)
{
    // Unlike the sphere, the circle takes its position and rotation into its own geometry, so the
    // pane's pose must not go to the command too.
    return createPrimitivePart(this, partName, kOrigin, kIdentity,
               [&] { return primitives::Circle(partPoint(pos), partOrientation(ori), radius); });
}

bool CreatePartModel::createArc(const QString& partName, const QVector3D& startPos, const QVector3D& midPos,
                                const QVector3D& endPos)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity,
               [&] { return primitives::Arc(partPoint(startPos), partPoint(midPos), partPoint(endPos)); });
}

bool CreatePartModel::createThreePointCircle(const QString& partName, const QVector3D& firstPos,
                                             const QVector3D& secondPos, const QVector3D& thirdPos)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity, [&] {
        return primitives::ThreePointCircle(partPoint(firstPos), partPoint(secondPos), partPoint(thirdPos));
    });
}

bool CreatePartModel::createRectangle(const QString& partName, const QVector3D& startPos, const QQuaternion& ori,
                                      double length, double width)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity,
               [&] { return primitives::Rectangle(partPoint(startPos), partOrientation(ori), length, width); });
}

bool CreatePartModel::createEllipse(const QString& partName, const QVector3D& center, const QVector3D& majorAxisEnd,
                                    double minorRadius)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity, [&] {
        // The tolerance is read inside the lambda, so a failure to read it would be reported like
        // a failed build.
        return primitives::Ellipse(partPoint(center), partPoint(majorAxisEnd), minorRadius, PointTolerance());
    });
}

bool CreatePartModel::createEllipticalArc(const QString& partName, const QVector3D& center,
                                          const QVector3D& majorAxisEnd, const QVector3D& minorAxisEnd,
                                          double startAngle, double endAngle)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity, [&] {
        // Both angles are passed on without conversion, so the caller must use the unit that the
        // primitive expects.
        return primitives::EllipticalArc(partPoint(center), partPoint(majorAxisEnd), partPoint(minorAxisEnd), startAngle,
                                         endAngle);
    });
}

bool CreatePartModel::createPolygon(const QString& partName, const QVector3D& center, const QVector3D& firstVertex,
                                    unsigned numOfVertices)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity,
               [&] { return primitives::Polygon(partPoint(center), partPoint(firstVertex), numOfVertices); });
}

bool CreatePartModel::createPolyline(const QString& partName, bool closed, const QList<QVector3D>& list)
{
    // The closing of the curve is left to the primitive through the flag. The first point is not
    // repeated here, in contrast to previewPolyline.
    return createPrimitivePart(this, partName, kOrigin, kIdentity, [&] { return primitives::Polyline(closed, partPoints(list)); });
}

bool CreatePartModel::createSpline(const QString& partName, bool closed, const QList<QVector3D>& list)
{
    return createPrimitivePart(this, partName, kOrigin, kIdentity, [&] { return primitives::Spline(closed, partPoints(list)); });
}

void CreatePartModel::previewPolyline(bool closed, const QList<QVector3D>& list)
{
    // The old preview goes before the list is looked at, so calling this with an empty list erases
    // the line and draws nothing new.
    clearPreviewedVisual();
    if (list.isEmpty())
        return;
    std::vector<vtl::rob::PosTemplate<float>> line;
    for (const QVector3D& v : list)
        line.emplace_back(v.x(), v.y(), v.z());
    // The early return above guarantees a first point. Closing is done by repeating it: A, B, C is
    // drawn as A, B, C, A.
    if (closed)
        line.push_back(line.front());
    if (auto* scene = vtl::visual::Scene::Get())
        scene->drawPolyline(line, 0, false);
}

void CreatePartModel::clearPreviewedVisual()
{
    // The default destructor does not do this, so a drawn preview stays until this method or the
    // next previewPolyline call removes it.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePolylines();
}

}  // namespace plugin::modeling

#include "moc_CreatePartModel.cpp"
