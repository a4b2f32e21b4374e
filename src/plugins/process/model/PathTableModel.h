#pragma once

#include "plugins/process/model/PathColumn.h"
#include "plugins/process/model/PathColumnModels.h"
#include "plugins/process/model/PathTableItem.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vtl::task {
class Instruction;
class Operation;
class Path;
class Task;
}

namespace plugin::process {

class PathTableModel;

// The path table's selection, with what its tool buttons ask of it.
class PathTableSelectionModel : public QItemSelectionModel
{
    Q_OBJECT
    Q_PROPERTY(bool isSingle READ isSingle NOTIFY selectionChanged)
    Q_PROPERTY(bool areAllTopLevel READ areAllTopLevel NOTIFY selectionChanged)
    Q_PROPERTY(bool hasOnlyInstructions READ hasOnlyInstructions NOTIFY selectionChanged)
    Q_PROPERTY(bool hasLastRow READ hasLastRow NOTIFY selectionChanged)
    Q_PROPERTY(bool hasFirstRow READ hasFirstRow NOTIFY selectionChanged)

public:
    explicit PathTableSelectionModel(PathTableModel* model);

    bool isSingle() const;
    bool areAllTopLevel() const;
    bool hasOnlyInstructions() const;
    bool hasLastRow() const;
    bool hasFirstRow() const;
    // The "id" of the one selected row; 0 unless exactly one row is selected.
    Q_INVOKABLE unsigned int getSelectedId() const;

signals:
    void selectionChanged();
};

// The tree table of the "Path Editor": operations put into the editor with
// their instructions and child operations. It follows the task model through
// the broker and never edits the station itself; its edits are undo commands
// of other parts.
class PathTableModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_PROPERTY(plugin::process::PathTableSelectionModel* selectionModel READ selectionModel NOTIFY selectionModelChanged)
    Q_PROPERTY(QStringList headerList READ headerList NOTIFY headerChanged)
    Q_PROPERTY(plugin::process::AvailableColumnsModel* availableColumnsModel READ availableColumnsModel NOTIFY
                   availableColumnsModelChanged)
    Q_PROPERTY(plugin::process::ShownColumnsModel* shownColumnsModel READ shownColumnsModel NOTIFY
                   shownColumnsModelChanged)
    Q_PROPERTY(QVariantList columnSets READ columnSetNames NOTIFY columnSetsChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY operationsChanged)
    Q_PROPERTY(bool addable READ isAddable NOTIFY addableChanged)

public:
    enum Roles { ColumnTypeRole = 257, ReadonlyRole = 258, ImageSourceRole = 259, ValueRole = 260, IdRole = 261 };
    enum class ColumnCategory { General = 0 };
    Q_ENUM(ColumnCategory)
    using ColumnType = PathColumn::Type;

    explicit PathTableModel(QObject* owner = nullptr);
    ~PathTableModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    PathTableSelectionModel* selectionModel() const { return selection; }
    QStringList headerList() const;
    AvailableColumnsModel* availableColumnsModel() const { return availableColumns; }
    ShownColumnsModel* shownColumnsModel() const { return shownColumns; }
    QVariantList columnSetNames() const;
    bool isEmpty() const { return operationIds.isEmpty(); }
    bool isAddable() const;
    const QList<ColumnType>& headers() const { return headerTypes; }

    Q_INVOKABLE void addOperation();
    Q_INVOKABLE void removeOperation();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void setCellListIndex(const QModelIndex& cellIndex, const QVariant& value);
    Q_INVOKABLE void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags flag);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool canSelectedConvertToMoveC() const;
    // The first two selected rows, in selection order, become one circular
    // move in one undo step; a pair that cannot is refused with the reason.
    Q_INVOKABLE void convertSelectedToMoveC();
    Q_INVOKABLE void updateHeader();
    Q_INVOKABLE bool hasOperation(unsigned int id) const { return operationIds.contains(id); }
    Q_INVOKABLE unsigned int getTaskId() const;
    Q_INVOKABLE void moveDown();
    Q_INVOKABLE void moveUp();
    Q_INVOKABLE void moveToTop();
    Q_INVOKABLE void moveToBottom();

    // One top-level row for the operation, as addOperation makes for each
    // selected one; false for an id in the table or no operation.
    bool addOperationById(unsigned id);
    vtl::task::Task* getTask() const;
    std::vector<unsigned> getPathIds() const;

    // The category table shared by every table: category to its column kinds.
    static const std::map<ColumnCategory, QList<ColumnType>>& ColumnCategories();
    static QString CategoryText(ColumnCategory category);

    // The row of an object id, as the broker's reactions find it; invalid when
    // the id has no row.
    QModelIndex findIndex(unsigned id) const;

signals:
    void selectionModelChanged();
    void headerChanged();
    void availableColumnsModelChanged();
    void shownColumnsModelChanged();
    void columnSetsChanged();
    void operationsChanged();
    void addableChanged();

private:
    PathTableItem* itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(PathTableItem* item) const;
    PathTableItem* find(unsigned id) const;
    void build(unsigned id, PathTableItem* parent, int kind, std::optional<int> position = std::nullopt);
    void indexSubtree(PathTableItem* item);
    void forgetRow(PathTableItem* item);
    void forgetSubtree(PathTableItem* item);
    void removeTopLevelRow(int row);
    void removeRowOf(unsigned id);
    void insertOperationUnderParent(vtl::task::Operation* operation);
    void syncSelectionFromTree();
    void followTree() const;
    void moveSelectedTo(const std::function<std::optional<unsigned>(unsigned id, PathTableItem* item)>& newIndex);
    void emitSelectionChanged();

    void onInstructionRemoved(unsigned instructionId);
    void onInstructionAdded(const vtl::task::Instruction* instruction, const vtl::task::Path* path, unsigned index);
    void onObjectIndexChanged(unsigned objectId, unsigned oldIndex, unsigned dstIndex);
    void onInstructionChanged(unsigned instructionId);
    void onOperationRemoved(unsigned operationId);
    void onOperationAdded(vtl::task::Operation* operation);
    void onGenericOperationMoved(unsigned operationId, unsigned currentParentId);

    QList<ColumnType> headerTypes;
    QList<QPair<QString, QList<ColumnType>>> columnSets;
    QList<unsigned> operationIds;
    std::unique_ptr<PathTableItem> rootItem;
    PathTableSelectionModel* selection = nullptr;
    AvailableColumnsModel* availableColumns = nullptr;
    ShownColumnsModel* shownColumns = nullptr;
    QObject* owner = nullptr;
    // Id to row, so broker events find their rows without walking the tree;
    // ids shown twice fall back to the walk.
    QHash<unsigned, PathTableItem*> rowIndex;
    QHash<unsigned, int> rowCounts;
    // The rows that exist now. The panel's bindings keep the indexes they
    // were handed and may read one again after its row went, before the view
    // drops the delegate: such an index resolves to nothing.
    QSet<const PathTableItem*> liveItems;
    mutable QPointer<vtl::gui::TreeSelectionModel> followedTree;
};

}  // namespace plugin::process
