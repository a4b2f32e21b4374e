#pragma once

#include "qmlgui/model/TreeModel.h"

#include "rob/Dir.h"
#include "rob/Pose.h"
#include "visual/VisualType.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vtl::task {
class Instruction;
class Operation;
class Path;
class Task;
class WObjDataItem;
} // namespace vtl::task

namespace vtl::selection {
struct Result;
} // namespace vtl::selection

namespace vtl::gui {

class CameraAnimator;
class StationDataModel;

// The process-wide station data model; null until the GUI is initialised.
extern StationDataModel* gStationDataModel;

// The station data pane's tree: a row per robot task with its speed data,
// tool data, work objects and operations (their instructions below them),
// kept in step with the task model by the broker, and the data and selection
// questions the panes ask. GUI thread; events announced on other threads are
// handled there by object id. No exception leaves a slot or an invokable:
// unknown ids give false, 0 or "".
class StationDataModel : public TreeModel
{
    Q_OBJECT
    Q_PROPERTY(bool hasTask READ hasTask NOTIFY hasTaskChanged)
    Q_PROPERTY(bool orbitPivotActive READ isOrbitPivotActive WRITE setOrbitPivotActive NOTIFY orbitPivotActiveChanged)
    Q_PROPERTY(bool orbitPivotPicking READ isOrbitPivotPicking NOTIFY orbitPivotPickingChanged)
    Q_PROPERTY(bool hasOrbitPivot READ hasOrbitPivot NOTIFY orbitPivotChanged)
    Q_PROPERTY(QString orbitPivotText READ orbitPivotText NOTIFY orbitPivotChanged)
    Q_PROPERTY(int orbitStepDeg READ getOrbitStepDeg WRITE setOrbitStepDeg NOTIFY orbitStepDegChanged)
public:
    using CameraPose = vtl::rob::PoseTemplate<float>;
    using CameraDir = vtl::rob::DirTemplate<float>;
    // What the camera commands ask of the 3D scene; the default talks to it.
    struct CameraScene
    {
        std::function<CameraPose(const CameraDir& direction, const CameraDir& up)> viewForDir;
        std::function<CameraPose()> viewAll;
        std::function<CameraPose()> viewCenter;
        // Empty for an object without a visual.
        std::function<std::optional<CameraPose>(uint id)> focusPose;
        std::function<std::optional<CameraPose>(uint id)> visualWorldPose;
        // A frame on the surface under the view position (z along a solid
        // face's normal); false when no surface is there.
        std::function<bool(float x, float y, CameraPose& frame)> pickSurfaceFrame;
        // The camera's orbit pivot and its marker; empty clears both.
        std::function<void(const std::optional<CameraPose>& pivot)> showPivot;
        // The minimum camera distance and the far clipping distance.
        std::function<std::pair<float, float>()> distanceLimits;
    };
    static CameraScene DefaultCameraScene();
    // The pivot frame of a pick whose visual is of the kind given: false
    // unless the hit lies on a surface (a solid face, or a solid or mesh
    // visual); z along the face normal when a solid face has one.
    static bool SurfaceFrameOfHit(const vtl::selection::Result& hit, VisualType kind, CameraPose& frame);

    static StationDataModel* Get() { return gStationDataModel; }

    explicit StationDataModel(QObject* parent = nullptr);
    ~StationDataModel() override;

    bool hasTask() const;
    void loadStationData();
    // Replaces the tree by these tasks' branches in one reset: views and
    // proxies sort each parent once instead of once per row.
    void resetTo(const std::vector<vtl::task::Task*>& tasks);
    void updateItemVisibility(uint id, bool visible);
    void addTask(vtl::task::Task* task);
    void addTooldata(uint id);
    void addSpeeddata(uint id);
    void addWObj(const vtl::task::WObjDataItem* item);
    void modifyWObj(uint id);
    void renameWObjOf(uint id, const QString& name);
    void addOperationPath(vtl::task::Path* path);
    void addInstruction(const vtl::task::Instruction* inst, const vtl::task::Path* path, uint index);
    void updateInstruction(uint instId);
    void removeItemSlot(uint id, uint);
    void onOperationAdded(vtl::task::Operation* op);
    void onOperationRemoved(uint id);
    void onGenericOperationMoved(uint id, uint newParentId);
    void replacePath(vtl::task::Path* path);
    void updateOperationDisplayText(uint id, const QString& text);

    Q_INVOKABLE bool isSpeeddataInUse(uint id);
    Q_INVOKABLE bool isTooldataInUse(uint id);
    Q_INVOKABLE bool isTool0(uint id);
    Q_INVOKABLE bool isWobjdataInUse(uint wobjId);
    Q_INVOKABLE bool existsWObjName(uint taskId, QString wobjName);
    Q_INVOKABLE bool canSelectedConvertToMoveC();
    Q_INVOKABLE QString getDisplayName(uint id);
    Q_INVOKABLE uint getTargetTaskId(uint id);
    Q_INVOKABLE uint getPathTaskId(uint id);
    Q_INVOKABLE bool isGroupChildItem(QModelIndex index);
    Q_INVOKABLE bool haveSameParent();
    Q_INVOKABLE uint getToTargetId(uint instId);
    Q_INVOKABLE QString getToTargetName(uint instId);
    Q_INVOKABLE uint getCirTargetId(uint instId);
    Q_INVOKABLE bool hasDifferentRobhold(uint tooldataId, uint wobjId);
    Q_INVOKABLE bool isMoveInstruction(uint instId);
    Q_INVOKABLE bool areMoveInstructions();
    Q_INVOKABLE bool belongToSameTask();

    // Camera commands of the 3D view; every move is animated.
    Q_INVOKABLE void focusObject(uint instId);
    Q_INVOKABLE void viewCenter();
    Q_INVOKABLE void viewAll();
    Q_INVOKABLE void viewLeft();
    Q_INVOKABLE void viewRight();
    Q_INVOKABLE void viewIsometric();
    Q_INVOKABLE void viewFront();
    Q_INVOKABLE void viewBack();
    Q_INVOKABLE void viewTop();
    Q_INVOKABLE void viewBottom();
    Q_INVOKABLE void beginOrbitPivotPick();
    Q_INVOKABLE void cancelOrbitPivotPick();
    Q_INVOKABLE bool pickOrbitPivot(float x, float y);
    Q_INVOKABLE void clearOrbitPivot();
    Q_INVOKABLE void orbitStep(int axis, int sign);
    Q_INVOKABLE void orbitDolly(int sign);
    Q_INVOKABLE void restoreOrbitView();
    Q_INVOKABLE bool viewNormalToSelectedFrame();

    // The operation queries come after the camera commands in the published
    // order of the invokables.
    Q_INVOKABLE bool hasPath(uint opId);
    Q_INVOKABLE bool canEditOperation(uint opId);
    Q_INVOKABLE bool isFeatureOperation(uint opId);
    Q_INVOKABLE bool operationHasMoveInstruction(uint opId);

    void animateCameraTo(const CameraPose& pose);
    bool isOrbitPivotActive() const { return orbitActive; }
    void setOrbitPivotActive(bool on);
    bool isOrbitPivotPicking() const { return orbitPicking; }
    bool hasOrbitPivot() const { return orbitPivot.has_value(); }
    QString orbitPivotText() const;
    int getOrbitStepDeg() const { return orbitStepDegrees; }
    void setOrbitStepDeg(int degrees);
    void setCameraScene(CameraScene scene) { cameraScene = std::move(scene); }
    // Takes the animator over (the model's child from then on).
    void setCameraAnimator(CameraAnimator* animator);
    CameraAnimator* cameraAnimator() const { return animator; }

    // Where the camera at `camera` looks at `point` after turning in place.
    static CameraPose AimedAt(const CameraPose& camera, const vtl::rob::PosTemplate<float>& point);
    // The axes of a frame on a surface: z along the normal, x the world's x
    // made perpendicular to it (the world's y where x is the normal).
    static vtl::rob::RotationTemplate<float> NormalFrame(const vtl::rob::Vec3Template<float>& normal);

signals:
    void removeTooManyRows();
    void hasTaskChanged();
    void orbitPivotActiveChanged();
    void orbitPivotPickingChanged();
    void orbitPivotChanged();
    void orbitStepDegChanged();
    void orbitPickFailed();

private:
    void addOperation(vtl::task::Operation* op, TreeItem* parent, unsigned taskId);
    TreeItem* addProcessOperation(vtl::task::Operation* op, TreeItem* parent, unsigned taskId);
    TreeItem* addProcessSubOperation(vtl::task::Operation* op, TreeItem* parent, unsigned taskId);
    TreeItem* addGenericOperation(vtl::task::Operation* op, TreeItem* parent, unsigned taskId);
    TreeItem* addCompoundOperation(vtl::task::Operation* op, TreeItem* parent, unsigned taskId);
    TreeItem* operationRow(vtl::task::Operation* op, TreeItem* parent, unsigned taskId, TreeItemType type,
                           bool insertAtIndex);
    void addPathOf(vtl::task::Operation* op);
    void addDataRow(uint id, int group, TreeItemType type);
    // Child row `group` (0 speed, 1 tool, 2 work objects, 3 operations) of a
    // task's row; null when the task has none.
    TreeItem* groupRow(unsigned taskId, int group) const;
    void setTaskId(TreeItem* item, unsigned taskId);
    void setOrbitPivot(const CameraPose& frame);
    void lockOrbitPivot(const CameraPose& frame);
    std::optional<CameraPose> selectedFramePose() const;
    void viewAlong(const CameraDir& direction, const CameraDir& up);

    CameraAnimator* animator = nullptr;
    std::optional<CameraPose> orbitPivot;
    std::optional<CameraPose> orbitHomeView;
    bool orbitActive = false;
    bool orbitPicking = false;
    int orbitStepDegrees = 45;
    CameraScene cameraScene;
};

} // namespace vtl::gui
