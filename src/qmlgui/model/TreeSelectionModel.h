#pragma once

#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelection.h"

#include <QItemSelection>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <utility>
#include <vector>

namespace vtl::gui {

class TreeItem;
class TreeModel;
class TreeSelectionModel;

// The process-wide selection hub; null until the GUI is initialised.
extern TreeSelectionModel* gTreeSelectionModel;

// The one place that knows what is selected in the object trees. Each tree
// view registers its item-selection model under its tree model; the hub
// follows one of them (the current view), and after every change rebuilds the
// selected ids and kinds, marks the selected visuals in the 3D scene,
// refreshes `selection` and emits selectionChanged. Which view registers
// first never matters: a selection made by id in a tree whose view is not
// built yet is kept by the hub and handed to the view when it registers, and
// a view replaced by a newer one of the same tree hands its selection on.
// GUI thread only.
class TreeSelectionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::TreeSelection* selection READ getTreeSelection NOTIFY selectionChanged)
public:
    // Receives the ids of the visuals to mark selected (an empty list clears).
    using SceneSelection = std::function<void(const std::vector<unsigned>&)>;
    // Runs a named action with its arguments; the name carries "vtl.".
    using ActionInvoker = std::function<void(const QString&, const QVariantList&)>;

    static TreeSelectionModel* Get() { return gTreeSelectionModel; }

    // Publishes itself as "treeSelectionModel" when the GUI's QML engine exists.
    TreeSelectionModel();
    ~TreeSelectionModel() override;

    // Replaces the 3D scene (tests record); null restores it.
    void setSceneSelection(SceneSelection sink);
    // The application installs its action manager here; without one a named
    // action is logged and dropped.
    static void SetActionInvoker(ActionInvoker invoker);
    // "vtl." is put in front of `name` unless it starts with it.
    static void InvokeAction(const QString& name, const QVariantList& args);

    Q_INVOKABLE void addSelectionModelMap(vtl::gui::TreeModel* treeModel, QItemSelectionModel* selModel);
    // With `selModel`, only that view's registration goes (a newer view of the
    // same tree keeps its own).
    Q_INVOKABLE void removeSelectionModelMap(vtl::gui::TreeModel* treeModel, QItemSelectionModel* selModel = nullptr);
    Q_INVOKABLE void setSourceModel(vtl::gui::TreeModel* treeModel);
    Q_INVOKABLE void setSelectionVisibility(bool v);
    // The view rows from the row of `current` to the row of `index`, both
    // included, in walking order; selects nothing.
    Q_INVOKABLE QItemSelection selectRange(QObject* treeView, const QModelIndex& current, const QModelIndex& index);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void selectById(unsigned int id, vtl::gui::TreeItemType type,
                                QItemSelectionModel::SelectionFlag flag = QItemSelectionModel::ClearAndSelect);
    // Deselects the direct children of `index` (an index of `model`), also when
    // the view shows `model` through a proxy.
    Q_INVOKABLE void deselectChildren(vtl::gui::TreeModel* model, const QModelIndex& index);
    Q_INVOKABLE bool hasSelection() const { return !selectedIds.empty(); }
    Q_INVOKABLE bool hasSingleSelection() const { return selectedIds.size() == 1; }
    Q_INVOKABLE bool hasSingleType() const;
    // 0 and UnknownType when nothing is selected.
    Q_INVOKABLE unsigned int getSelectedId() const { return selectedIds.empty() ? 0 : selectedIds.front(); }
    Q_INVOKABLE std::vector<unsigned int> getSelectedIds() const { return selectedIds; }
    Q_INVOKABLE vtl::gui::TreeItemType getSelectedType() const
    {
        return selectedTypes.empty() ? TreeItemType::UnknownType : selectedTypes.front();
    }
    Q_INVOKABLE std::vector<vtl::gui::TreeItemType> getSelectedTypes() const { return selectedTypes; }
    Q_INVOKABLE bool hasOnlyInstructions() const;
    Q_INVOKABLE bool hasOnlyRobtargets() const;
    Q_INVOKABLE bool hasWObj0() const;
    Q_INVOKABLE bool hasToolData0() const;

    TreeModel* getActiveTreeModel() const { return activeTreeModel; }
    QItemSelectionModel* getSourceModel() const { return current; }
    void selectById(unsigned int id, TreeModel* model, QItemSelectionModel::SelectionFlag flag);
    void setSelected(TreeModel* model, const std::vector<unsigned int>& ids, QItemSelectionModel::SelectionFlag flag);
    void setDeSelectIndex(const QModelIndex& index);
    // Null (logged) unless some view has exactly one selected row.
    TreeItem* getSelectionItem(unsigned int id);
    bool handleOperationVisibility(TreeModel* model, unsigned int id, TreeItemType type, bool visible);
    void updateCurrentDisplay(unsigned int id, const QString& text);
    void updateTreeSelectionProperties() { selection.updateProperties(); }
    void updateProperties() { selection.updateProperties(); }

    // The tree model that shows a kind: the layout model or the station data
    // model; null (logged) for other kinds.
    static TreeModel* GetTreeModel(TreeItemType type);

signals:
    void selectionChanged();
    void partiallyChecked(const QModelIndex& index, bool isPartially = true);

private:
    void onSelectionChanged(const QItemSelection& = {}, const QItemSelection& = {});
    // Rows removed or a reset can leave ids of rows that are gone.
    void onRowsGone();
    void follow(QItemSelectionModel* selModel);
    void unfollow();
    QItemSelectionModel* selectionModelOf(const TreeModel* model) const;
    // The registered selection model of `model`; one of the hub's own over
    // the model itself while no view has registered.
    QItemSelectionModel* selectionModelOrStandIn(TreeModel* model);
    // Forgets `selModel` wherever it is registered or followed.
    void forget(QItemSelectionModel* selModel);
    // The index of `model`'s row `sourceIndex` as its view shows it.
    QModelIndex toView(const TreeModel* model, const QModelIndex& sourceIndex) const;
    QModelIndex getModelIndex(TreeModel* model, unsigned int id) const;
    bool anySelectedNamed(std::initializer_list<TreeItemType> kinds, std::initializer_list<const char*> names) const;
    TreeSelection* getTreeSelection() { return &selection; }

    TreeSelection selection{this};
    QItemSelectionModel* current = nullptr;
    std::vector<std::pair<TreeModel*, QItemSelectionModel*>> models;
    // Selection models the hub made itself, for trees without a view yet.
    std::vector<QItemSelectionModel*> standIns;
    TreeModel* activeTreeModel = nullptr;
    std::vector<unsigned int> selectedIds;
    std::vector<TreeItemType> selectedTypes;
    SceneSelection scene;
    std::vector<QMetaObject::Connection> currentConnections;
};

} // namespace vtl::gui
