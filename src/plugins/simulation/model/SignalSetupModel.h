#pragma once

#include "qmlgui/model/TTableModel.h"
#include "qmlgui/model/TreeModel.h"

#include <QMetaType>
#include <QModelIndex>
#include <QObject>
#include <QString>

#include <map>
#include <unordered_map>

namespace vtl::gui {
class TreeItem;
}
namespace vtl::task {
class Task;
}

namespace plugin::simulation {

// What a recorded signal samples: a joint value, or one value of the robot
// target (quaternion, position, configuration).
enum SignalType : qint32 {
    JointSignal = 0,
    OrientQ1 = 1,
    OrientQ2 = 2,
    OrientQ3 = 3,
    OrientQ4 = 4,
    PositionX = 5,
    PositionY = 6,
    PositionZ = 7,
    ConfCf1 = 8,
    ConfCf4 = 9,
    ConfCf6 = 10,
    ConfCfx = 11,
};

// One signal chosen for recording.
struct SetupEntry {
    QString name;
    QString fullName;
    SignalType kind = JointSignal;
    double min = 0;
    double max = 0;
    QString unit;
    // The joint for a joint signal, the robot for the others.
    unsigned sourceId = 0;
};

// The recordable sources per robot task: its robot's joints and the tool
// centre point's orientation, position and configuration, with a check box
// per node. Leaves carry fresh ids of the object registry.
class SourceTreeModel : public vtl::gui::TreeModel {
    Q_OBJECT
public:
    explicit SourceTreeModel(QObject* parent = nullptr);
    ~SourceTreeModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Every task of the registry in id order, on an emptied tree.
    void rebuild();
    // The task's subtree, unchecked, unless the tree holds the task already.
    void addTask(const vtl::task::Task& task);
    // Takes out every task item of the controller.
    void removeController(unsigned controllerId);
    // Empties the tree, for a closed station.
    void clearTree();

    // Null for an id the tree does not index.
    vtl::gui::TreeItem* findItem(unsigned id) const;
    vtl::gui::TreeItem* itemAt(const QModelIndex& index) const { return itemFromIndex(index); }
    void uncheck(unsigned id);

private:
    vtl::gui::TreeItem* leaf(vtl::gui::TreeItem* parent, const QString& name, SignalType kind, unsigned objectId,
                             const QString& fullName);

    std::unordered_map<unsigned, vtl::gui::TreeItem*> items;
};

// The signals the analyzer records in the next runs: the source tree, the
// chosen leaves by leaf id and their table. One per process, published as
// "signalSetupModel"; GUI thread.
class SignalSetupModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(plugin::simulation::SourceTreeModel* sourceTreeModel READ sourceTreeModel WRITE setSourceTreeModel
                   NOTIFY sourceTreeModelChanged)
    Q_PROPERTY(vtl::gui::TTableModel* currentSetupTable READ currentSetupTable WRITE setCurrentSetupTable NOTIFY
                   currentSetupTableChanged)
public:
    explicit SignalSetupModel(QObject* parent = nullptr);
    ~SignalSetupModel() override;

    SourceTreeModel* sourceTreeModel() const { return tree; }
    void setSourceTreeModel(SourceTreeModel* model);
    vtl::gui::TTableModel* currentSetupTable() const { return table; }
    void setCurrentSetupTable(vtl::gui::TTableModel* model);
    const std::map<unsigned, SetupEntry>& setup() const { return entries; }

    // A check-box change of a tree node: every leaf below it joins or leaves
    // the setup, and the node with its subtree shows the state.
    Q_INVOKABLE void updateSetupTable(const QModelIndex& index, Qt::CheckState s);
    Q_INVOKABLE void removeSignal(uint id);

    // Setup, table and tree emptied: nothing of a closed station is sampled.
    Q_SLOT void onStationClosed();

    // A limit as the table writes it: six significant digits.
    static QString FormatLimit(double value);

signals:
    void currentSetupTableChanged();
    void sourceTreeModelChanged();

private:
    void apply(vtl::gui::TreeItem* item, Qt::CheckState s);
    void addEntry(unsigned leafId, const vtl::gui::TreeItem& leaf);

    std::map<unsigned, SetupEntry> entries;
    SourceTreeModel* tree;
    vtl::gui::TTableModel* table;
};

} // namespace plugin::simulation

Q_DECLARE_METATYPE(plugin::simulation::SignalType)
