#pragma once

// The programming interface for extension libraries loaded into the running
// application. Call it on the GUI thread only; failures are standard
// exceptions with plain messages. Every change it makes is one undo step.

#include "sdk/CompoundOperation.h"
#include "sdk/FeatureOperation.h"
#include "sdk/Instruction.h"
#include "sdk/JointTarget.h"
#include "sdk/MoveInst.h"
#include "sdk/PathOperation.h"
#include "sdk/RobTarget.h"
#include "sdk/SdkExport.h"
#include "sdk/Speeddata.h"
#include "sdk/Tooldata.h"
#include "sdk/Values.h"
#include "sdk/Wobjdata.h"
#include "sdk/Zonedata.h"

#include <QObject>
#include <QString>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QQmlContext;

namespace vtl {

// Point-cloud id to the indexes of its selected points.
using PointCloudResults = std::unordered_map<unsigned int, std::vector<unsigned long long>>;

// The application's events, for extensions that do not link the event bus.
// stationLoaded arrives from the event loop, after the loading has returned;
// the others during the event's emission.
class VTL_SDK_EXPORT SignalProxy : public QObject {
    Q_OBJECT

public:
    static SignalProxy* Get();
    ~SignalProxy() override;

signals:
    void stationLoaded();
    void customOperationMenuClicked(unsigned int menuIndex, unsigned int operationId);
    void faceClicked(unsigned int bodyId, unsigned int faceIndex, const TopoDS_Face& face, int btn, int modifiers);
    void edgeClicked(unsigned int bodyId, const TopoDS_Edge& edge, int btn, int modifiers);
    void nothingClicked(int btn, int modifiers);
    void snapPositionChanged(const vtl::Pos& pointWorldPos);
    // The pointer is valid during the emission only.
    void pointCloudSelected(const vtl::PointCloudResults* results);

private:
    SignalProxy();
};

// Operations. parentId 0: the task's top level.
VTL_SDK_EXPORT PathOperation CreateGenericOperation(unsigned int taskId, QString name, unsigned int parentId);
VTL_SDK_EXPORT CompoundOperation CreateCompoundOperation(unsigned int taskId, QString name, unsigned int parentId);

// Appends one MoveL or MoveJ per pose to the operation's path (made when it
// has none). std::logic_error "Invalid motion type" for MoveC and MoveAbsJ.
VTL_SDK_EXPORT void CreateInstructions(MotionType type, const std::vector<Pose>& poses, unsigned int opId,
                                       unsigned int speeddataId, unsigned int zonedataId, unsigned int wobjId,
                                       unsigned int tooldataId);
VTL_SDK_EXPORT void CreateAnnotatedInstructions(MotionType type, const std::vector<AnnotatedPose>& poses,
                                                unsigned int opId, unsigned int speeddataId, unsigned int zonedataId,
                                                unsigned int wobjId, unsigned int tooldataId);

// Action instructions. In a path: index 0 first, index n (the number of
// instructions) last, any other index after the instruction at that index;
// an index beyond n does nothing.
VTL_SDK_EXPORT void CreateActionInstructionInPath(unsigned int opId, unsigned int index, const std::string& name,
                                                  const std::string& value);
VTL_SDK_EXPORT void CreateActionInstruction(unsigned int instructionId, bool after, const std::string& name,
                                            const std::string& value);
VTL_SDK_EXPORT void ModifyActionInstruction(unsigned int id, const std::string& name, const std::string& value);
VTL_SDK_EXPORT void DeleteActionInstruction(unsigned int id);

VTL_SDK_EXPORT PathOperation GetPathOperation(unsigned int id);
VTL_SDK_EXPORT FeatureOperation GetFeatureOperation(unsigned int id);
// The task's top-level operations of that kind, in order; empty for an
// object that is not a task.
VTL_SDK_EXPORT std::vector<PathOperation> GetPathOperations(unsigned int taskId);
VTL_SDK_EXPORT std::vector<FeatureOperation> GetFeatureOperations(unsigned int taskId);

// Feature shapes. The centre is given in the frame of the operation's work
// object; sizes that are not positive (a corner radius: negative) are kept.
VTL_SDK_EXPORT void ModifyFeatureOperationCenter(unsigned int id, const Pose& center);
VTL_SDK_EXPORT void ModifyFeatureOperationIsCCW(unsigned int id, bool isCCW);
VTL_SDK_EXPORT void ModifyCircleOperationDiameter(unsigned int id, double diameter);
VTL_SDK_EXPORT void ModifyRegularPolygonOperationSideLength(unsigned int id, double sideLength);
VTL_SDK_EXPORT void ModifyRectangleOperationSize(unsigned int id, double longEdge, double shortEdge,
                                                 double cornerRadius);
VTL_SDK_EXPORT void ModifySlotOperationSize(unsigned int id, double diameter, double lineLength);

// Moves robot targets, as one undo step; every id is checked before anything
// changes.
VTL_SDK_EXPORT void SetTargetsPose(const std::vector<unsigned int>& targetIds, const std::vector<Pose>& poses);

// An object of the station by id and name.
struct IdName {
    unsigned int id = 0;
    std::string name;
};

// A library model: its name and its file.
using NamePath = std::pair<std::string, std::filesystem::path>;

// UI hosting and settings.
VTL_SDK_EXPORT QQmlContext* GetRootContext();
VTL_SDK_EXPORT void AddToolGroup(QString id, QString title, QString qmlUrl);
VTL_SDK_EXPORT void AddActivityControl(QString id, QString title, QString iconUrl, QString qmlUrl);
VTL_SDK_EXPORT void AddPanel(QString id, QString title, QString qmlUrl);
VTL_SDK_EXPORT void AddStatusControl(QString qmlUrl);
VTL_SDK_EXPORT void SetProductName(QString name);
VTL_SDK_EXPORT void SetEulerFormat(QString format);
VTL_SDK_EXPORT void ShowMessage(QString text);
// Exactly 25 names, one per standard speed from "v5" to "v7000"; another
// count changes nothing.
VTL_SDK_EXPORT void SetSpeedDisplays(QList<QString> displays);
VTL_SDK_EXPORT void SetUsedRobotBrands(QList<QString> brands);
// std::logic_error "Invalid motion type" for a value outside the enumeration.
VTL_SDK_EXPORT void SetMotionTypeName(MotionType type, const QString& name);
VTL_SDK_EXPORT void SetZoneUsePercent();
VTL_SDK_EXPORT void AddVendorDefinedData(const std::string& vendor, const std::string& name, const std::string& value);
// Empty when there is no such entry.
VTL_SDK_EXPORT std::string GetVendorDefinedData(const std::string& vendor, const std::string& name);
VTL_SDK_EXPORT void AddEventLog(const std::string& title, const std::string& detail);

// Selection, poses and object lists.
VTL_SDK_EXPORT std::vector<unsigned int> GetSelectedIdList();
// std::invalid_argument "Object <id> does not exist"; std::runtime_error
// "Object <id> is not movable" for an object without a pose of its own.
VTL_SDK_EXPORT Pose GetWorldPose(unsigned int id);
// The same checks, both std::invalid_argument; one undo step.
VTL_SDK_EXPORT void SetWorldPose(unsigned int id, const Pose& pose);
VTL_SDK_EXPORT std::vector<IdName> GetTaskList();
VTL_SDK_EXPORT std::vector<IdName> GetDeviceList();
// The task's data items of one kind, in the task's order; std::out_of_range
// for an unknown id, std::invalid_argument for an object that is no task.
VTL_SDK_EXPORT std::vector<IdName> GetTooldataList(unsigned int taskId);
VTL_SDK_EXPORT std::vector<IdName> GetSpeeddataList(unsigned int taskId);
VTL_SDK_EXPORT std::vector<IdName> GetZonedataList(unsigned int taskId);
VTL_SDK_EXPORT std::vector<IdName> GetWobjdataList(unsigned int taskId);
// The work object with that id, as a view; std::out_of_range for an unknown
// id, std::invalid_argument for an object that is no work object.
VTL_SDK_EXPORT Wobjdata GetWobjdata(unsigned int wobjId);
// std::invalid_argument for an object that is no device.
VTL_SDK_EXPORT std::vector<IdName> GetMountingFrameList(unsigned int deviceId);
VTL_SDK_EXPORT void Attach(unsigned int sourceId, unsigned int targetId, bool keepPosition);

// Robot libraries and import.
VTL_SDK_EXPORT std::vector<std::string> GetRobotBrands();
// No value when the brand has no robots.
VTL_SDK_EXPORT std::optional<std::vector<NamePath>> GetRobotList(const std::string& brand);
VTL_SDK_EXPORT unsigned int ImportManipulator(const std::string& name, const std::filesystem::path& path,
                                              const Pose& pose);
// The id of the device the import made (renamed or not); 0 when it made none.
VTL_SDK_EXPORT unsigned int ImportDevice(const std::string& name, const std::filesystem::path& path, const Pose& pose);

// How SelectPointCloud changes the selection.
enum class SelectionFlag : std::int32_t { ClearAndSelect = 0, Select = 1, Deselect = 2 };
// What a click in the 3D view picks; passed on by name.
enum class GeometrySelectMode : std::int32_t { None, Edge, Face, Body, Part, Assembly, Link, Mechanism, Data, Point };
// Where the geometry tools snap; passed on by name.
enum class GeometrySnapMode : std::int32_t { None, Object, Center, MidPoint, End, Edge, GravityCenter, Origin, Grid };

// Point clouds. Points are kept in single precision.
VTL_SDK_EXPORT unsigned int CreatePointCloud(std::span<const Pos> points, const Pose& pose);
VTL_SDK_EXPORT unsigned int CreatePointCloud(QString name, std::span<const Pos> points, const Pose& pose);
VTL_SDK_EXPORT unsigned long long GetCountOfCloudPoints(unsigned int cloudId);
// std::out_of_range for an unknown id, std::invalid_argument for an object
// that is no point cloud.
VTL_SDK_EXPORT std::vector<Pos> GetCloudPoints(unsigned int cloudId);
VTL_SDK_EXPORT std::vector<unsigned int> GetSelectedCloudPointIndexes(unsigned int cloudId);
// std::out_of_range when the selection names a point the cloud lacks.
VTL_SDK_EXPORT std::vector<Pos> GetSelectedCloudPoints(unsigned int cloudId);
VTL_SDK_EXPORT bool DeleteCloudPoints(unsigned int cloudId, const std::vector<unsigned long long>& indexes);
VTL_SDK_EXPORT void DeletePointClouds(const std::vector<unsigned int>& cloudIds);
VTL_SDK_EXPORT void DeleteSelectedCloudPoints(const std::vector<unsigned int>& cloudIds);
VTL_SDK_EXPORT void DeleteSelectedPointClouds();
// A flag outside the enumeration changes nothing.
VTL_SDK_EXPORT void SelectPointCloud(unsigned int cloudId, const std::vector<unsigned long long>& indexes,
                                     SelectionFlag flag);

// Geometry import, previews and menus.
VTL_SDK_EXPORT void ImportSTEP(QString file, double linearDeflection, double angularDeflection, const Pose& pose,
                               bool single);
// The preview's id, or -1 when nothing was added (an empty list, or one
// that does not start with a line). Ids are the 3D view's transient ids
// read as int, so they are negative too: only -1 means nothing was added.
VTL_SDK_EXPORT int PreviewPath(const std::vector<Segment>& segments);
VTL_SDK_EXPORT void ClearPreviewedPath(int previewId);
VTL_SDK_EXPORT void ClearPreviewedPaths();
VTL_SDK_EXPORT unsigned int AddOperationMenu(const QString& name);

// Geometry tools and selection. A mode outside its enumeration is refused
// by the 3D view with std::invalid_argument.
VTL_SDK_EXPORT void SetGeometrySelectionMode(GeometrySelectMode mode);
VTL_SDK_EXPORT void SetGeometrySnapMode(GeometrySnapMode mode);
VTL_SDK_EXPORT void SetBodySelected(unsigned int bodyId);
VTL_SDK_EXPORT void ClearSelection();

class DecoratedEdgeHandle;
class DecoratedFaceHandle;
VTL_SDK_EXPORT std::unique_ptr<DecoratedEdgeHandle> DecorateEdge(unsigned int bodyId, const TopoDS_Edge& edge);
VTL_SDK_EXPORT std::unique_ptr<DecoratedFaceHandle> DecorateFace(unsigned int bodyId, unsigned int faceIndex);

// Owns one edge decoration of the 3D view: it goes when the last handle
// holding it does. A moved-from handle is empty.
class VTL_SDK_EXPORT DecoratedEdgeHandle {
public:
    DecoratedEdgeHandle(DecoratedEdgeHandle&& other) noexcept;
    DecoratedEdgeHandle& operator=(DecoratedEdgeHandle&& other) noexcept;
    ~DecoratedEdgeHandle();

private:
    friend std::unique_ptr<DecoratedEdgeHandle> DecorateEdge(unsigned int, const TopoDS_Edge&);
    DecoratedEdgeHandle(unsigned int bodyId, const TopoDS_Edge& edge);

    struct Record;
    std::unique_ptr<Record> record;
};

// The same for a face decoration.
class VTL_SDK_EXPORT DecoratedFaceHandle {
public:
    DecoratedFaceHandle(DecoratedFaceHandle&& other) noexcept;
    DecoratedFaceHandle& operator=(DecoratedFaceHandle&& other) noexcept;
    ~DecoratedFaceHandle();

private:
    friend std::unique_ptr<DecoratedFaceHandle> DecorateFace(unsigned int, unsigned int);
    DecoratedFaceHandle(unsigned int bodyId, unsigned int faceIndex);

    struct Record;
    std::unique_ptr<Record> record;
};

// Joint moves of a robot task whose controller has a motion task.
VTL_SDK_EXPORT void MoveExtJoint(unsigned int taskId, const ExtJoint& joints);
VTL_SDK_EXPORT void MoveRobJoint(unsigned int taskId, const RobJoint& joints);
VTL_SDK_EXPORT void MoveJointTarget(unsigned int taskId, const JointTarget& target);

// File attachments of station objects (a name and the file's path).
VTL_SDK_EXPORT void AddAttachment(unsigned int id, const QString& name, const std::filesystem::path& file);
VTL_SDK_EXPORT bool HasAttachment(unsigned int id, const QString& name);
VTL_SDK_EXPORT std::vector<std::pair<QString, std::filesystem::path>> GetAttachments(unsigned int id);
VTL_SDK_EXPORT void RemoveAttachment(unsigned int id, const QString& name);

} // namespace vtl
