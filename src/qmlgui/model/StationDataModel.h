#pragma once

#include "qmlgui/model/TreeModel.h"

#include <QString>

#include <vector>

namespace vtl::task {
class Instruction;
class Operation;
class Path;
class Task;
class WObjDataItem;
} // namespace vtl::task

namespace vtl::gui {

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
public:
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
    Q_INVOKABLE bool hasPath(uint opId);
    Q_INVOKABLE bool canEditOperation(uint opId);
    Q_INVOKABLE bool isFeatureOperation(uint opId);
    Q_INVOKABLE bool operationHasMoveInstruction(uint opId);

signals:
    void removeTooManyRows();
    void hasTaskChanged();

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
};

} // namespace vtl::gui
