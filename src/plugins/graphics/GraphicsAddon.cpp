/*
 * Connects the graphics models, commands and scene calls to the rest of the application. The
 * constructor registers the QML types and finds the core plug-in, initialize asks core to add the
 * interface parts, and extensionsInitialized binds action names to commands and camera views. The
 * remaining methods forward to the scene, the geometry tools or the tree selection, which they
 * look up anew on each call, and skip the forwarding when the lookup gives null. The id returned
 * by previewPath is what clearPreviewedPath takes.
 */
#include "plugins/graphics/GraphicsAddon.h"

#include "plugins/graphics/command/CollisionSetCommands.h"
#include "plugins/graphics/command/ViewPointCommands.h"
#include "plugins/graphics/model/CollisionMessageModel.h"
#include "plugins/graphics/model/CollisionSetModel.h"
#include "plugins/graphics/model/FrameTimeModel.h"
#include "plugins/graphics/model/GraphicsModel.h"
#include "plugins/graphics/model/GraphicsOptionModel.h"
#include "plugins/graphics/model/GraphicsStatisticsModel.h"
#include "plugins/graphics/model/LightModel.h"
#include "plugins/graphics/model/MaterialModel.h"
#include "plugins/graphics/model/MechanismMaterialModel.h"
#include "plugins/graphics/model/RenderAccess.h"

#include "common/AppLogger.h"
#include "esys/UiLanguage.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <QtQml>

#include <stdexcept>

namespace plugin::graphics {

GraphicsAddon::GraphicsAddon(QObject* parent) : vtl::IPlugin(parent)
{
    installPluginTranslator(QStringLiteral("graphicsaddon"));
    qmlRegisterType<CollisionMessageModel>("plugin.graphics", 1, 0, "CollisionMessageModel");
    qmlRegisterType<MaterialModel>("plugin.graphics", 1, 0, "MaterialModel");
    qmlRegisterType<MechanismMaterialModel>("plugin.graphics", 1, 0, "MechanismMaterialModel");
    qmlRegisterType<LightModel>("plugin.graphics", 1, 0, "LightModel");
    qmlRegisterType<GraphicsStatisticsModel>("vantrel", 1, 0, "GraphicsStatisticsModel");
    // Core has to be known to the plug-in manager by now, as construction fails with
    // std::logic_error without its spec. A null plugin pointer is tolerated here and handled in
    // initialize.
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    if (!spec)
        throw std::logic_error("the graphics plug-in needs the core plug-in");
    core = spec->plugin();
    CollisionSetModel::inst();
    GraphicsModel::inst();
    options = std::make_unique<GraphicsOptionModel>(this);
    new FrameTimeModel(this);
}

// Defined here, where GraphicsOptionModel is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
GraphicsAddon::~GraphicsAddon() = default;

// Reports success even without core; the plug-in then adds no tool group, pane, panel or option
// page.
bool GraphicsAddon::initialize()
{
    if (!core)
        return true;
    // The tr() calls sit inside the callback, so each run picks up the translation in force at
    // that moment. Where a plain name precedes the translated one, it stays the same in every
    // language.
    vtl::UiLanguage::inst()->follow(this, [this] {
        // invokeMethod finds the method by name and argument types at run time, so a name or Q_ARG
        // type that no longer matches core still compiles here, but the call fails.
        QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, QStringLiteral("Graphics")),
                                  Q_ARG(QString, tr("Graphics")),
                                  Q_ARG(QString, QStringLiteral("qrc:/graphics/GraphicsViewMenuBar.qml")),
                                  Q_ARG(bool, false));
        QMetaObject::invokeMethod(core, "addActivityControl", Q_ARG(QString, QStringLiteral("Graphics")),
                                  Q_ARG(QString, tr("Graphics")),
                                  Q_ARG(QString, QStringLiteral("qrc:/graphics/graphics_pane.svg")),
                                  Q_ARG(QString, QStringLiteral("qrc:/graphics/GraphicsPane.qml")));
        QMetaObject::invokeMethod(core, "addPanel", Q_ARG(QString, QStringLiteral("Collision Viewer")),
                                  Q_ARG(QString, tr("Collision Viewer")),
                                  Q_ARG(QString, QStringLiteral("qrc:/graphics/CollisionViewerPane.qml")));
        QMetaObject::invokeMethod(core, "addOptionPage", Q_ARG(QString, tr("Graphics Options")),
                                  Q_ARG(QString, QStringLiteral("qrc:/graphics/GraphicsOptionPage.qml")));
    });
    return true;
}

void GraphicsAddon::extensionsInitialized()
{
    auto* commands = vtl::CommandManager::inst();
    auto* actions = vtl::ActionManager::inst();
    actions->registerObjectDeleteCommand(static_cast<int>(sdf::ObjectType::ViewPoint), [commands](unsigned id) {
        commands->pushInternal(new DeleteViewPointCommand(id));
    });
    // Makes one slot per command type. The type cannot be deduced from an argument, hence the
    // explicit operator() calls below. GetArgs runs inside the returned slot, so it reads the
    // arguments when the action is triggered, not at registration. Both captures are copied
    // pointers, so the slot can outlive this method's locals.
    const auto push = [this, commands]<typename Command>() {
        return [this, commands] { commands->pushInternal(new Command(vtl::MethodAction::GetArgs(this))); };
    };
    actions->registerSlot(QStringLiteral("vtl.addCollisionSet"), this, push.operator()<AddCollisionSetCommand>());
    actions->registerSlot(QStringLiteral("vtl.modifyCollisionSet"), this, push.operator()<ModifyCollisionSetCommand>());
    actions->registerSlot(QStringLiteral("vtl.removeCollisionSet"), this, push.operator()<RemoveCollisionSetCommand>());
    actions->registerSlot(QStringLiteral("vtl.createViewPoint"), this, push.operator()<CreateViewPointCommand>());
    actions->registerSlot(QStringLiteral("vtl.movetoViewPoint"), this, push.operator()<MoveToViewPointCommand>());
    actions->registerSlot(QStringLiteral("vtl.updateViewPoint"), this, push.operator()<UpdateViewPointCommand>());
    // The standard views of the Graphics tools fly the station view's camera.
    using View = void (vtl::gui::StationDataModel::*)();
    const std::pair<const char*, View> views[] = {
        {"vtl.viewAll", &vtl::gui::StationDataModel::viewAll},
        {"vtl.viewCenter", &vtl::gui::StationDataModel::viewCenter},
        {"vtl.viewIsometric", &vtl::gui::StationDataModel::viewIsometric},
        {"vtl.viewFront", &vtl::gui::StationDataModel::viewFront},
        {"vtl.viewBack", &vtl::gui::StationDataModel::viewBack},
        {"vtl.viewLeft", &vtl::gui::StationDataModel::viewLeft},
        {"vtl.viewRight", &vtl::gui::StationDataModel::viewRight},
        {"vtl.viewTop", &vtl::gui::StationDataModel::viewTop},
        {"vtl.viewBottom", &vtl::gui::StationDataModel::viewBottom}};
    // Each slot holds its own copy of the member pointer, as the table is gone once this method
    // returns. The station view is looked up when the action runs, so it may appear after
    // registration; if it is absent then, the slot throws.
    for (const auto& [name, view] : views)
        actions->registerSlot(QString::fromLatin1(name), this, [view] {
            auto* station = vtl::gui::StationDataModel::Get();
            if (!station)
                throw std::runtime_error("the station view is not there");
            (station->*view)();
        });
    vtl::AppLogger::inst().trace("graphics plugin loaded");
}

// Both causes of failure are checked before an id is drawn, so a failed call uses up no id and
// adds nothing to the scene.
int GraphicsAddon::previewPath(const std::vector<Segment>& segments)
{
    auto preview = BuildPathPreview(segments);
    if (!preview)
        return -1;
    vtl::visual::Scene* scene = SceneOrSkip("a path preview");
    if (!scene)
        return -1;
    // Read as int the id is negative, but never -1, which alone means that
    // nothing was added: transient ids count down from one below the
    // largest unsigned value and never wrap round to it.
    const unsigned id = sdf::SdfManager::GenerateTransientId();
    // Moving the polylines out leaves direction intact, as it is a separate member, so the order
    // in which the arguments are evaluated does not matter.
    scene->addPreviewCurvesWithDirection(0, new vtl::geometry::PointList(std::move(preview->polylines)),
                                         preview->direction, id);
    // With a 32-bit unsigned, the id 4294967294 comes back as -2 and 4294967293 as -3.
    return static_cast<int>(id);
}

// The cast undoes the one in previewPath: -2 becomes 4294967294 again. The -1 of a failed preview
// becomes 4294967295, an id that no preview has.
void GraphicsAddon::clearPreviewedPath(int pathId)
{
    if (auto* scene = SceneOrSkip("clearing a path preview"))
        scene->removePreviewCurve(static_cast<unsigned>(pathId));
}

void GraphicsAddon::clearPreviewedPaths()
{
    if (auto* scene = SceneOrSkip("clearing the path previews"))
        scene->removePreviewCurves();
}

// The mode name is converted first, so GeometrySelectModeValue sees it even when there is no tools
// model to receive the value.
void GraphicsAddon::setGeometrySelectMode(std::string_view mode)
{
    const auto value = static_cast<vtl::gui::GeometryToolsModel::SelectMode>(GeometrySelectModeValue(mode));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(value);
}

void GraphicsAddon::setGeometrySnapMode(std::string_view mode)
{
    const auto value = static_cast<vtl::gui::GeometryToolsModel::SnapMode>(GeometrySnapModeValue(mode));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSnapMode(value);
}

// No handle is returned: the caller has to keep the body id and the edge, since
// removeDecoratedEdge takes the same pair.
void GraphicsAddon::decorateEdge(uint bodyId, const TopoDS_Edge& edge)
{
    if (auto* scene = SceneOrSkip("an edge mark"))
        scene->addGeneratedEdge(bodyId, edge);
}

void GraphicsAddon::removeDecoratedEdge(uint bodyId, const TopoDS_Edge& edge)
{
    if (auto* scene = SceneOrSkip("removing an edge mark"))
        scene->removeGeneratedEdge(bodyId, edge);
}

// The mark is the scene's base face selection, which removeDecoratedFace clears by the same body
// id and face index.
void GraphicsAddon::decorateFace(uint bodyId, uint faceIndex)
{
    if (auto* scene = SceneOrSkip("a face mark"))
        scene->selectBaseFace(bodyId, faceIndex);
}

void GraphicsAddon::removeDecoratedFace(uint bodyId, uint faceIndex)
{
    if (auto* scene = SceneOrSkip("removing a face mark"))
        scene->clearSelectedFace(bodyId, faceIndex);
}

// ClearAndSelect replaces the earlier selection, so a second call does not add its body to the
// first one's.
void GraphicsAddon::setBodySelected(uint bodyId)
{
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->selectById(bodyId, vtl::gui::TreeItemType::Body, QItemSelectionModel::ClearAndSelect);
}

void GraphicsAddon::clearSelection()
{
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->clearSelection();
}

} // namespace plugin::graphics

#include "moc_GraphicsAddon.cpp"
