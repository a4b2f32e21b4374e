#pragma once

#include <QAbstractItemModel>
#include <QHash>

#include "rob/Pose.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdf {
class SdfObject;
}
namespace vtl::task {
class DataItem;
class Operation;
}  // namespace vtl::task

namespace plugin::taskdata {

// The tree of one operation, its sub-operations and, as leaves, the targets
// of their paths, with the reachability status the configuration
// calculation reports for each. Unreachable targets and targets without a
// configuration are selected as they are reported.
class OperationTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_PROPERTY(int selectedRow READ selectedRow WRITE setSelectedRow NOTIFY selectedRowChanged)

public:
    enum class Reachability { Unknown = 0, Reachable = 1, Unreachable = 2, NoConf = 3 };
    Q_ENUM(Reachability)
    enum class NodeType { Operation = 0, Target = 1 };
    Q_ENUM(NodeType)

    explicit OperationTreeModel(QObject* parent = nullptr);
    ~OperationTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roles; }

    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);

    Q_INVOKABLE void selectedItem(uint id);
    Q_INVOKABLE QString getStatusColor(Reachability status) const;

    // For the owning pane model.
    void setRootOperation(vtl::task::Operation* root);
    void resetStatuses();
    void refreshStatuses();
    void onReachabilityChanged(uint id, const std::string& status);

    // Where a copy of the robot's tool stands when it cannot reach the
    // target of that move: the first object attached to the wrist and its
    // world pose. None without a tool on the wrist, or when neither the tool
    // nor the work object is held by the robot.
    struct Ghost {
        uint sourceId = 0;
        vtl::rob::PoseTemplate<double> pose;
    };
    static std::optional<Ghost> toolGhost(uint instructionId);

signals:
    void selectedRowChanged();
    void selectedTargetChanged(uint targetId);

private:
    std::vector<sdf::SdfObject*> childrenOf(sdf::SdfObject* object) const;
    // The leaf rows below an operation that lists targets; null otherwise.
    const std::vector<vtl::task::DataItem*>* targetListOf(sdf::SdfObject* object) const;
    void add(uint id);
    void collect(vtl::task::Operation* operation);
    void selectTargetRow(uint id);
    int flatRow(vtl::task::Operation* operation, uint id, int& counter) const;
    void refresh(const QModelIndex& parent);
    void showToolGhost();

    QHash<int, QByteArray> m_roles;
    vtl::task::Operation* m_root = nullptr;
    std::map<uint, Reachability> m_reachabilityMap;
    std::map<uint, std::vector<vtl::task::DataItem*>> m_targetLists;
    int m_selectedRow = -1;
    uint m_selectedInstructionId = 0;
};

}  // namespace plugin::taskdata
