// The SDK's UI hosting, settings, queries, imports, point clouds, previews,
// decorations, selection, joint moves and attachments.
#include "sdk/vtlsdk.h"

#include "sdk/Conversions.h"
#include "sdk/Roads.h"
#include "sdk/SdkMetaTypes.h"

#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/PointCloud.h"
#include "physics/World.h"
#include "qmlgui/model/InstTypesModel.h"
#include "qmlgui/model/SpeeddataModel.h"
#include "rob/JointTargetA.h"
#include "sdformat/SdfNode.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QQmlContext>
#include <QThread>
#include <QVariantList>

#include <set>
#include <string_view>

namespace vtl {

namespace {

QString hostedText(const std::string& value) { return QString::fromStdString(value); }

std::string idText(unsigned id) { return std::to_string(id); }

// Serves the Core methods that take exactly one QString; those with more arguments call CallPlugin
// themselves.
void callCore(const char* method, const QString& a)
{
    sdk::CallPlugin("Core", method, Q_ARG(QString, a));
}

// Lists id and name in the order the manager yields the objects. Null entries are skipped, and a
// kind with no objects gives an empty list.
std::vector<IdName> objectsOfKind(sdf::ObjectType kind)
{
    // The object registry is read directly here, without a plug-in call, so the thread is checked
    // before the first access.
    sdk::RequireGuiThread();
    std::vector<IdName> result;
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(kind))
        if (object)
            result.push_back({id, object->getName()});
    return result;
}

// Filters one task's data items by exact type. An id that yields no task throws, while a task
// without items of that kind gives an empty list.
std::vector<IdName> dataItemsOf(unsigned taskId, sdf::ObjectType kind)
{
    sdk::RequireGuiThread();
    auto* task = sdf::SdfManager::Get<task::Task>(taskId);
    if (!task)
        throw std::invalid_argument("Object " + idText(taskId) + " is not a task");
    std::vector<IdName> result;
    for (const task::DataItem* item : task->getDataItems())
        if (item && item->getType() == kind)
            result.push_back({item->getId(), item->getName()});
    return result;
}

// A snapshot of the device ids present now, which ImportDevice compares with the registry after
// its import.
std::set<unsigned> deviceIds()
{
    std::set<unsigned> ids;
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Device))
        if (object)
            ids.insert(id);
    return ids;
}

// Either returns a cloud or throws, so callers need no null check. The pointer is borrowed from
// the object manager, and the thread check comes with the lookup.
layout::PointCloud* pointCloud(unsigned id)
{
    sdk::RequireGuiThread();
    auto* cloud = sdf::SdfManager::Get<layout::PointCloud>(id);
    if (!cloud)
        throw std::invalid_argument("Object " + idText(id) + " is not a point cloud");
    return cloud;
}

// Widening float to double is exact; precision is lost only on the way in, in CreatePointCloud.
Pos fromFloat(const rob::PosTemplate<float>& p) { return {p.x, p.y, p.z}; }

// Wraps each number as its own QVariant, in the order given and with its own type, because the
// actions take their arguments as variants.
template <typename Number>
QVariantList variants(const std::vector<Number>& values)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (const Number value : values)
        list.push_back(QVariant::fromValue(value));
    return list;
}

// The enumerator's name; empty for a value outside the enumeration, which
// the 3D view refuses.
template <std::size_t N, typename Enum>
std::string_view nameOf(const std::string_view (&names)[N], Enum value)
{
    // The signed 64-bit copy lets a negative value fail the first test instead of wrapping to a
    // large index. With the ten selection names, 9 gives "Point" and 10 gives an empty view.
    const auto index = static_cast<std::int64_t>(value);
    return index >= 0 && index < static_cast<std::int64_t>(N) ? names[index] : std::string_view();
}

// A name's position is its enumerator's value, so the order here must follow GeometrySelectMode.
// Inserting a name in the middle would shift the ones after it.
constexpr std::string_view selectModeNames[] = {"None", "Edge", "Face", "Body", "Part",
                                                "Assembly", "Link", "Mechanism", "Data", "Point"};
constexpr std::string_view snapModeNames[] = {"None", "Object", "Center", "MidPoint", "End",
                                              "Edge", "GravityCenter", "Origin", "Grid"};

// The graphics plug-in when it is still loaded: a handle may outlive it at
// process exit, and then there is nothing left to remove from.
QObject* graphicsIfLoaded()
{
    // Without an application object, or on a thread other than the application's, the answer is
    // null and the removal is skipped.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    const PluginSpec* spec = PluginManager::Spec(QStringLiteral("Graphics"));
    return spec ? spec->plugin() : nullptr;
}

// Takes a decoration away from a destructor or a move: a failure (the body
// gone from the view meanwhile) is reported, never thrown.
template <typename Remove>
void removeQuietly(Remove remove) noexcept
{
    // The function is noexcept, so an exception leaving it would end the process. The second
    // handler catches what does not derive from std::exception.
    try {
        if (QObject* graphics = graphicsIfLoaded())
            remove(graphics);
    } catch (const std::exception& error) {
        qWarning("a decoration could not be removed: %s", error.what());
    } catch (...) {
        qWarning("a decoration could not be removed");
    }
}

} // namespace

// UI hosting and settings.

QQmlContext* GetRootContext()
{
    // Starts as null so that a call which leaves it unset is caught by the test below, and the
    // caller does not receive a null context.
    QQmlContext* res = nullptr;
    sdk::CallPluginFor(Q_RETURN_ARG(QQmlContext*, res), "Core", "getRootContext");
    if (!res)
        throw std::logic_error("res");
    return res;
}

// The last argument is fixed to false, so callers of the SDK cannot choose it.
void AddToolGroup(QString id, QString title, QString qmlUrl)
{
    sdk::CallPlugin("Core", "addToolGroup", Q_ARG(QString, id), Q_ARG(QString, title), Q_ARG(QString, qmlUrl),
                    Q_ARG(bool, false));
}

void AddActivityControl(QString id, QString title, QString iconUrl, QString qmlUrl)
{
    sdk::CallPlugin("Core", "addActivityControl", Q_ARG(QString, id), Q_ARG(QString, title), Q_ARG(QString, iconUrl),
                    Q_ARG(QString, qmlUrl));
}

void AddPanel(QString id, QString title, QString qmlUrl)
{
    sdk::CallPlugin("Core", "addPanel", Q_ARG(QString, id), Q_ARG(QString, title), Q_ARG(QString, qmlUrl));
}

void AddStatusControl(QString qmlUrl) { callCore("addStatusControl", qmlUrl); }
void SetProductName(QString name) { callCore("setProductName", name); }
void SetEulerFormat(QString format) { callCore("setEulerFormat", format); }
void ShowMessage(QString message) { callCore("showMessage", message); }

// The setting belongs to the model class and not to one instance. No plug-in call is involved, so
// the thread check is made here.
void SetSpeedDisplays(QList<QString> displays)
{
    sdk::RequireGuiThread();
    gui::SpeeddataModel::SetSpeedDisplays(QStringList(displays));
}

void SetUsedRobotBrands(QList<QString> brands)
{
    sdk::CallPlugin("Home", "setUsedRobotBrands", Q_ARG(QStringList, QStringList(brands)));
}

// ToRob throws std::logic_error for a type it does not know. That happens before SetTypeName runs,
// so no name is changed.
void SetMotionTypeName(MotionType type, const QString& name)
{
    sdk::RequireGuiThread();
    gui::InstTypesModel::SetTypeName(sdk::ToRob(type), name);
}

// Sets the mode for the Task class as a whole, not for one task, and takes no argument to turn it
// off again.
void SetZoneUsePercent()
{
    sdk::RequireGuiThread();
    task::Task::SetZoneUsePercent();
}

void AddVendorDefinedData(const std::string& vendor, const std::string& name, const std::string& value)
{
    sdk::RequireGuiThread();
    AddVendorData(vendor, name, value);
}

std::string GetVendorDefinedData(const std::string& vendor, const std::string& name)
{
    sdk::RequireGuiThread();
    return GetVendorData(vendor, name);
}

void AddEventLog(const std::string& title, const std::string& detail)
{
    sdk::CallPlugin("Home", "addEventLog", Q_ARG(std::string, title), Q_ARG(std::string, detail));
}

// Selection, poses and object lists.

std::vector<unsigned int> GetSelectedIdList()
{
    // The plug-in fills this local list through the pointer, so the call has to be finished before
    // the list is returned.
    std::vector<unsigned int> ids;
    sdk::CallPlugin("Core", "getSelectedIdList", Q_ARG(std::vector<uint>*, &ids));
    return ids;
}

Pose GetWorldPose(unsigned int id)
{
    sdk::RequireGuiThread();
    // The two tests keep a missing object apart from one that has no pose. The second case is a
    // std::runtime_error here but a std::invalid_argument in SetWorldPose.
    if (!sdf::SdfManager::Exists(id))
        throw std::invalid_argument("Object " + idText(id) + " does not exist");
    if (!sdf::SdfManager::Get<sdf::SdfNode>(id))
        throw std::runtime_error("Object " + idText(id) + " is not movable");
    return sdk::FromRob(physics::GetWorldPose(id));
}

void SetWorldPose(unsigned int id, const Pose& pose)
{
    sdk::RequireGuiThread();
    if (!sdf::SdfManager::Exists(id))
        throw std::invalid_argument("Object " + idText(id) + " does not exist");
    if (!sdf::SdfManager::Get<sdf::SdfNode>(id))
        throw std::invalid_argument("Object " + idText(id) + " is not movable");
    // Poses are read directly from the physics world but written through the Home plug-in. The
    // conversion normalises the quaternion, and one of zero length throws before the plug-in is
    // called.
    sdk::CallPlugin("Home", "setWorldPose", Q_ARG(uint, id), Q_ARG(vtl::rob::Pose, sdk::ToRob(pose)));
}

std::vector<IdName> GetTaskList() { return objectsOfKind(sdf::ObjectType::Task); }
std::vector<IdName> GetDeviceList() { return objectsOfKind(sdf::ObjectType::Device); }

std::vector<IdName> GetTooldataList(unsigned int taskId) { return dataItemsOf(taskId, sdf::ObjectType::ToolDataItem); }
std::vector<IdName> GetSpeeddataList(unsigned int taskId)
{
    return dataItemsOf(taskId, sdf::ObjectType::SpeedDataItem);
}
std::vector<IdName> GetZonedataList(unsigned int taskId) { return dataItemsOf(taskId, sdf::ObjectType::ZoneDataItem); }
std::vector<IdName> GetWobjdataList(unsigned int taskId) { return dataItemsOf(taskId, sdf::ObjectType::WObjDataItem); }

Wobjdata GetWobjdata(unsigned int wobjId)
{
    sdk::RequireGuiThread();
    if (!sdf::SdfManager::Get<task::WObjDataItem>(wobjId))
        throw std::invalid_argument("Object " + idText(wobjId) + " is not a work object");
    // The value is built from the id alone, so the test above is what ties it to a work object at
    // this moment.
    return sdk::Access::Make<Wobjdata>(wobjId);
}

std::vector<IdName> GetMountingFrameList(unsigned int deviceId)
{
    sdk::RequireGuiThread();
    auto* device = sdf::SdfManager::Get<layout::Device>(deviceId);
    if (!device)
        throw std::invalid_argument("Object " + idText(deviceId) + " is not a device");
    std::vector<IdName> result;
    for (const layout::DeviceFrame* frame : device->getDeviceFrames())
        if (frame)
            result.push_back({frame->getId(), frame->getName()});
    return result;
}

void Attach(unsigned int sourceId, unsigned int targetId, bool keepPosition)
{
    sdk::CallPlugin("Home", "attach", Q_ARG(uint, sourceId), Q_ARG(uint, targetId), Q_ARG(bool, keepPosition));
}

// Robot libraries and import.

std::vector<std::string> GetRobotBrands()
{
    std::vector<std::string> brands;
    sdk::CallPluginFor(Q_RETURN_ARG(std::vector<std::string>, brands), "Home", "getRobotBrands");
    return brands;
}

std::optional<std::vector<NamePath>> GetRobotList(const std::string& brand)
{
    std::optional<std::vector<NamePath>> robots;
    // The return type is given as text, and Qt compares type names, so the string must match the
    // spelling the plug-in's method is registered with. If nothing is written back, the optional
    // stays empty.
    sdk::CallPluginFor(QGenericReturnArgument("std::optional<std::vector<NamePath>>", &robots), "Home",
                       "getRobotList", Q_ARG(std::string, brand));
    return robots;
}

// The action takes its arguments by position: name, path as text, then pose. toUInt gives 0 when
// the result cannot be read as a number, so 0 means no manipulator id.
unsigned int ImportManipulator(const std::string& name, const std::filesystem::path& path, const Pose& pose)
{
    return sdk::InvokeAction(QStringLiteral("vtl.importManipulator"),
                             {hostedText(name), hostedText(path.string()), QVariant::fromValue(sdk::ToRob(pose))})
        .toUInt();
}

unsigned int ImportDevice(const std::string& name, const std::filesystem::path& path, const Pose& pose)
{
    // The device the import made, not an older one of the same name: the
    // one named device that was not there before.
    sdk::RequireGuiThread();
    // Has to be taken before the action runs, because afterwards old and new devices can no longer
    // be told apart.
    const std::set<unsigned> before = deviceIds();
    sdk::InvokeAction(QStringLiteral("vtl.importDevice"),
                      {hostedText(name), hostedText(path.string()), QVariant::fromValue(sdk::ToRob(pose))});
    // Holds new devices whose names differ from the one asked for. If devices 3 and 5 existed and
    // the import adds only 8 under another name, 8 is returned. If it adds 8 and 9 and neither has
    // the name, the choice is unclear and the result is 0.
    std::vector<unsigned> made;
    for (const auto& [id, object] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Device)) {
        if (!object || before.count(id))
            continue;
        // An exact name among the new devices wins at once, however many others the import made.
        if (object->getName() == name)
            return id;
        made.push_back(id);
    }
    // The import may have renamed it to keep names apart.
    return made.size() == 1 ? made.front() : 0;
}

// Point clouds.

unsigned int CreatePointCloud(std::span<const Pos> points, const Pose& pose)
{
    return CreatePointCloud(QString(), points, pose);
}

unsigned int CreatePointCloud(QString name, std::span<const Pos> points, const Pose& pose)
{
    // Coordinates are narrowed to float, which holds about seven decimal digits: 16777217.0 goes
    // to the action as 16777216.0. Clouds far from their origin lose the most, so large offsets
    // belong in the pose, which stays in double.
    std::vector<rob::PosTemplate<float>> narrowed(points.size());
    std::transform(points.begin(), points.end(), narrowed.begin(), [](const Pos& p) {
        return rob::PosTemplate<float>{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    });
    return sdk::InvokeAction(QStringLiteral("vtl.createPointCloud"),
                             {name, QVariant::fromValue(std::move(narrowed)), QVariant::fromValue(sdk::ToRob(pose))})
        .toUInt();
}

unsigned long long GetCountOfCloudPoints(unsigned int cloudId)
{
    // A result that cannot be read as a number comes back as 0, the same answer as for an empty
    // cloud.
    return sdk::InvokeAction(QStringLiteral("vtl.getCountOfCloudPoints"), {cloudId}).toULongLong();
}

std::vector<Pos> GetCloudPoints(unsigned int cloudId)
{
    // The points are copied out as doubles, so the result stays valid when the cloud changes or is
    // deleted later.
    const auto& points = pointCloud(cloudId)->points();
    std::vector<Pos> result(points.size());
    std::transform(points.begin(), points.end(), result.begin(), fromFloat);
    return result;
}

std::vector<unsigned int> GetSelectedCloudPointIndexes(unsigned int cloudId)
{
    std::vector<unsigned int> indexes;
    sdk::CallPlugin("Core", "getSelectedPointCloudIdList", Q_ARG(uint, cloudId), Q_ARG(std::vector<uint>*, &indexes));
    return indexes;
}

std::vector<Pos> GetSelectedCloudPoints(unsigned int cloudId)
{
    // Looking up the cloud first rejects a wrong id before the plug-in is asked for a selection.
    const auto& points = pointCloud(cloudId)->points();
    const std::vector<unsigned int> indexes = GetSelectedCloudPointIndexes(cloudId);
    std::vector<Pos> result;
    result.reserve(indexes.size());
    // Points come back in the order of the selection, so indexes 4 and 1 give point 4 and then
    // point 1. A single index past the end throws, and no partial list is returned.
    for (const unsigned index : indexes) {
        // The selection may be older than the points it names.
        if (index >= points.size())
            throw std::out_of_range("Point " + idText(index) + " of point cloud " + idText(cloudId) +
                                    " does not exist; it has " + std::to_string(points.size()) + " points");
        result.push_back(fromFloat(points[index]));
    }
    return result;
}

bool DeleteCloudPoints(unsigned int cloudId, const std::vector<unsigned long long>& indexes)
{
    // The indexes travel as one nested list beside the id: deleting points 2 and 7 of cloud 15
    // sends {15, {2, 7}}.
    return sdk::InvokeAction(QStringLiteral("vtl.deleteCloudPoints"), {cloudId, variants(indexes)}).toBool();
}

void DeletePointClouds(const std::vector<unsigned int>& cloudIds)
{
    // The explicit QVariant keeps the ids together as one argument. A bare list inside the braces
    // could be taken for the argument list itself, spreading the ids over separate arguments.
    sdk::InvokeAction(QStringLiteral("vtl.deletePointClouds"), {QVariant(variants(cloudIds))});
}

void DeleteSelectedCloudPoints(const std::vector<unsigned int>& cloudIds)
{
    sdk::InvokeAction(QStringLiteral("vtl.deleteSelectedPoints"), {QVariant(variants(cloudIds))});
}

// Runs the same action as DeletePointClouds, with an empty id list standing for the selected
// clouds. DeletePointClouds called with an empty vector therefore sends this same request.
void DeleteSelectedPointClouds() { sdk::InvokeAction(QStringLiteral("vtl.deletePointClouds"), {QVariant(QVariantList())}); }

void SelectPointCloud(unsigned int cloudId, const std::vector<unsigned long long>& indexes, SelectionFlag flag)
{
    QItemSelectionModel::SelectionFlags flags;
    // Translates the SDK's flag to Qt's. A value outside the three returns here, before the thread
    // check and without calling a plug-in.
    switch (flag) {
    case SelectionFlag::ClearAndSelect: flags = QItemSelectionModel::ClearAndSelect; break;
    case SelectionFlag::Select: flags = QItemSelectionModel::Select; break;
    case SelectionFlag::Deselect: flags = QItemSelectionModel::Deselect; break;
    default: return;
    }
    // The layout plug-in answers when one is loaded, else the core.
    sdk::RequireGuiThread();
    const PluginSpec* layout = PluginManager::Spec(QStringLiteral("Layout"));
    // A spec can be present while its plug-in object is null, so both are tested before Layout is
    // chosen.
    const char* plugin = layout && layout->plugin() ? "Layout" : "Core";
    sdk::CallPlugin(plugin, "selectPointCloud", Q_ARG(uint, cloudId),
                    Q_ARG(std::vector<unsigned long long>, indexes),
                    Q_ARG(QItemSelectionModel::SelectionFlags, flags));
}

// Geometry import, previews and menus.

void ImportSTEP(QString file, double linearDeflection, double angularDeflection, const Pose& pose, bool single)
{
    sdk::CallPlugin("Home", "importStep", Q_ARG(QString, file), Q_ARG(double, linearDeflection),
                    Q_ARG(double, angularDeflection), Q_ARG(vtl::rob::Pose, sdk::ToRob(pose)), Q_ARG(bool, single));
}

int PreviewPath(const std::vector<Segment>& segments)
{
    // The plug-in has its own segment type, with the kind as a 32-bit number and each point as an
    // array of three. Segments keep their order.
    std::vector<plugin::graphics::Segment> copies(segments.size());
    std::transform(segments.begin(), segments.end(), copies.begin(), [](const Segment& s) {
        plugin::graphics::Segment copy;
        // Only the number crosses over, so the SDK's segment types must be numbered the way the
        // plug-in reads them.
        copy.type = static_cast<std::int32_t>(s.type);
        copy.start[0] = s.start.x, copy.start[1] = s.start.y, copy.start[2] = s.start.z;
        copy.end[0] = s.end.x, copy.end[1] = s.end.y, copy.end[2] = s.end.z;
        return copy;
    });
    // The caller gets -1 if the call returns without setting an id. Otherwise this is the id that
    // ClearPreviewedPath takes.
    int id = -1;
    sdk::CallPluginFor(Q_RETURN_ARG(int, id), "Graphics", "previewPath",
                       Q_ARG(std::vector<plugin::graphics::Segment>, copies));
    return id;
}

void ClearPreviewedPath(int previewId) { sdk::CallPlugin("Graphics", "clearPreviewedPath", Q_ARG(int, previewId)); }
void ClearPreviewedPaths() { sdk::CallPlugin("Graphics", "clearPreviewedPaths"); }

unsigned int AddOperationMenu(const QString& name)
{
    unsigned index = 0;
    sdk::CallPluginFor(Q_RETURN_ARG(unsigned, index), "Home", "addOperationMenu", Q_ARG(QString, name));
    return index;
}

// Geometry tools and selection.

void SetGeometrySelectionMode(GeometrySelectMode mode)
{
    // The mode is sent by name, not by number. The view points into string literals, which live as
    // long as the program, so it stays valid however late it is read.
    sdk::CallPlugin("Graphics", "setGeometrySelectMode", Q_ARG(std::string_view, nameOf(selectModeNames, mode)));
}

void SetGeometrySnapMode(GeometrySnapMode mode)
{
    sdk::CallPlugin("Graphics", "setGeometrySnapMode", Q_ARG(std::string_view, nameOf(snapModeNames, mode)));
}

void SetBodySelected(unsigned int bodyId) { sdk::CallPlugin("Graphics", "setBodySelected", Q_ARG(uint, bodyId)); }
void ClearSelection() { sdk::CallPlugin("Graphics", "clearSelection"); }

// Keeps what is needed to take the decoration away again. A handle owns at most one record, and a
// null record means it has nothing to remove.
struct DecoratedEdgeHandle::Record {
    unsigned bodyId;
    TopoDS_Edge edge;

    void remove() const
    {
        // The removal runs before this call returns, so capturing this is enough. The plug-in is
        // called directly because removeQuietly has already found it loaded.
        removeQuietly([this](QObject* graphics) {
            QMetaObject::invokeMethod(graphics, "removeDecoratedEdge", Q_ARG(uint, bodyId), Q_ARG(TopoDS_Edge, edge));
        });
    }
};

struct DecoratedFaceHandle::Record {
    unsigned bodyId;
    unsigned faceIndex;

    void remove() const
    {
        removeQuietly([this](QObject* graphics) {
            QMetaObject::invokeMethod(graphics, "removeDecoratedFace", Q_ARG(uint, bodyId), Q_ARG(uint, faceIndex));
        });
    }
};

namespace {

// The null test is what makes moved-from handles harmless: their record has gone to another
// handle, which will do the removal.
template <typename Record>
void removeDecoration(const std::unique_ptr<Record>& record)
{
    if (record)
        record->remove();
}

// Move assignment of a handle: its own decoration goes first.
template <typename Record>
void takeOver(std::unique_ptr<Record>& mine, std::unique_ptr<Record>& theirs)
{
    // Without this test, assigning a handle to itself would remove its decoration from the view
    // while the handle went on holding the record.
    if (&mine == &theirs)
        return;
    removeDecoration(mine);
    // Frees the old record and leaves theirs null, so the source handle's destructor does not
    // remove the decoration that was just handed over.
    mine = std::move(theirs);
}

} // namespace

std::unique_ptr<DecoratedEdgeHandle> DecorateEdge(unsigned int bodyId, const TopoDS_Edge& edge)
{
    // Decorating comes before the handle is made. If the call throws, no handle exists whose
    // destructor would try to remove a decoration that was not drawn.
    sdk::CallPlugin("Graphics", "decorateEdge", Q_ARG(uint, bodyId), Q_ARG(TopoDS_Edge, edge));
    return std::unique_ptr<DecoratedEdgeHandle>(new DecoratedEdgeHandle(bodyId, edge));
}

std::unique_ptr<DecoratedFaceHandle> DecorateFace(unsigned int bodyId, unsigned int faceIndex)
{
    sdk::CallPlugin("Graphics", "decorateFace", Q_ARG(uint, bodyId), Q_ARG(uint, faceIndex));
    return std::unique_ptr<DecoratedFaceHandle>(new DecoratedFaceHandle(bodyId, faceIndex));
}

DecoratedEdgeHandle::DecoratedEdgeHandle(unsigned int bodyId, const TopoDS_Edge& edge)
    : record(new Record{bodyId, edge})
{
}

// Moving the unique_ptr empties the source, so one handle is left responsible. The function is
// defined below Record because deleting a record needs the complete type.
DecoratedEdgeHandle::DecoratedEdgeHandle(DecoratedEdgeHandle&& other) noexcept = default;

DecoratedEdgeHandle& DecoratedEdgeHandle::operator=(DecoratedEdgeHandle&& other) noexcept
{
    takeOver(record, other.record);
    return *this;
}

// Destroying the handle removes the decoration, so a caller who drops the result of DecorateEdge
// loses the decoration at once.
DecoratedEdgeHandle::~DecoratedEdgeHandle() { removeDecoration(record); }

// Only notes what to remove later; the drawing itself is done by DecorateFace.
DecoratedFaceHandle::DecoratedFaceHandle(unsigned int bodyId, unsigned int faceIndex)
    : record(new Record{bodyId, faceIndex})
{
}

DecoratedFaceHandle::DecoratedFaceHandle(DecoratedFaceHandle&& other) noexcept = default;

// The face this handle held before loses its decoration first, then the other handle's record
// moves in.
DecoratedFaceHandle& DecoratedFaceHandle::operator=(DecoratedFaceHandle&& other) noexcept
{
    takeOver(record, other.record);
    return *this;
}

DecoratedFaceHandle::~DecoratedFaceHandle() { removeDecoration(record); }

// Joint moves.

void MoveExtJoint(unsigned int taskId, const ExtJoint& joints)
{
    sdk::InvokeAction(QStringLiteral("vtl.moveExtJoint"), {taskId, QVariant::fromValue(sdk::ToRob(joints))});
}

void MoveRobJoint(unsigned int taskId, const RobJoint& joints)
{
    sdk::InvokeAction(QStringLiteral("vtl.moveRobJoint"), {taskId, QVariant::fromValue(sdk::ToRob(joints))});
}

void MoveJointTarget(unsigned int taskId, const JointTarget& target)
{
    JointTarget view = target;
    // Both joint sets travel in one record, so robot and external axes are handed to a single
    // action, where MoveExtJoint and MoveRobJoint each send one set.
    rob::JointTargetA joints;
    joints.robJointA = sdk::ToRob(view.getRobJoint());
    joints.extJoint = sdk::ToRob(view.getExtJoint());
    sdk::InvokeAction(QStringLiteral("vtl.moveJointTarget"), {taskId, QVariant::fromValue(joints)});
}

// Attachments.

void AddAttachment(unsigned int id, const QString& name, const std::filesystem::path& file)
{
    sdk::InvokeAction(QStringLiteral("vtl.addAttachment"), {id, name, QVariant::fromValue(file)});
}

// An unknown id gives false and not an exception, so the answer does not tell a missing object
// from a missing attachment.
bool HasAttachment(unsigned int id, const QString& name)
{
    sdk::RequireGuiThread();
    const sdf::SdfObject* object = sdf::SdfManager::Get(id);
    return object && object->hasAttachment(name.toStdString());
}

std::vector<std::pair<QString, std::filesystem::path>> GetAttachments(unsigned int id)
{
    sdk::RequireGuiThread();
    std::vector<std::pair<QString, std::filesystem::path>> result;
    const sdf::SdfObject* object = sdf::SdfManager::Get(id);
    if (!object)
        return result;
    // Attachments are stored as URIs and handed out as file paths. An unknown id has already
    // returned an empty list, which looks the same as an object without attachments.
    for (const auto& [name, uri] : object->attachments())
        result.emplace_back(hostedText(name), UriToFilePath(uri));
    return result;
}

void RemoveAttachment(unsigned int id, const QString& name)
{
    sdk::InvokeAction(QStringLiteral("vtl.removeAttachment"), {id, name});
}

} // namespace vtl
