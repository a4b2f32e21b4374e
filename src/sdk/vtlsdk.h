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

#include <string>
#include <unordered_map>
#include <vector>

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

} // namespace vtl
