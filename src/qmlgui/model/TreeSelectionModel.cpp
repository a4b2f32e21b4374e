#include "qmlgui/model/TreeSelectionModel.h"

#include "qmlgui/Init.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeStorage.h"

#include "common/AppLogger.h"
#include "visual/Scene.h"

#include <QAbstractProxyModel>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vtl::gui {

// The constructor does not set this; the destructor clears it only if it still points to the
// object being destroyed.
TreeSelectionModel* gTreeSelectionModel = nullptr;

namespace {

TreeSelectionModel::ActionInvoker& actionInvoker()
{
    // A function-local static is built on first use, so the invoker can be set during static
    // initialisation of another file too. It is shared by all instances.
    static TreeSelectionModel::ActionInvoker invoker;
    return invoker;
}

void complain(const std::string& what)
{
    AppLogger::inst().error("Tree selection: " + what);
}

// The default sink for selected ids. An empty list is passed on as well, since that is how the
// scene hears that nothing is selected; without a scene the call does nothing.
void markInScene(const std::vector<unsigned>& ids)
{
    if (visual::Scene* scene = visual::Scene::Get())
        scene->setVisualsSelected(std::vector<std::uint32_t>(ids.begin(), ids.end()));
}

bool isMove(TreeItemType t)
{
    return t == TreeItemType::MoveL || t == TreeItemType::MoveC || t == TreeItemType::MoveJ ||
           t == TreeItemType::MoveAbsJ;
}

// Like isMove but without MoveAbsJ: a selection holding one can pass hasOnlyInstructions and still
// fail hasOnlyRobtargets.
bool isRobTargetMove(TreeItemType t)
{
    return t == TreeItemType::MoveL || t == TreeItemType::MoveC || t == TreeItemType::MoveJ;
}

} // namespace

TreeSelectionModel::TreeSelectionModel() : scene(markInScene)
{
    // Without an engine there is no context to register in, so the object then works for C++
    // callers only.
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("treeSelectionModel"), this);
}

TreeSelectionModel::~TreeSelectionModel()
{
    unfollow();
    models.clear();
    for (QItemSelectionModel* standIn : std::exchange(standIns, {}))
        delete standIn;
    if (gTreeSelectionModel == this)
        gTreeSelectionModel = nullptr;
}

void TreeSelectionModel::setSceneSelection(SceneSelection sink)
{
    // An empty function puts the default back, so scene can be called without a test in
    // onSelectionChanged.
    scene = sink ? std::move(sink) : SceneSelection(markInScene);
}

void TreeSelectionModel::SetActionInvoker(ActionInvoker invoker)
{
    actionInvoker() = std::move(invoker);
}

void TreeSelectionModel::InvokeAction(const QString& name, const QVariantList& args)
{
    // "setObjectVisible" becomes "vtl.setObjectVisible"; a name that already has the prefix stays
    // as it is.
    const QString full = name.startsWith(QLatin1String("vtl.")) ? name : QStringLiteral("vtl.") + name;
    if (actionInvoker())
        actionInvoker()(full, args);
    else
        complain("no action manager to run " + full.toStdString());
}

// A tree has at most one entry, because addSelectionModelMap replaces the selection model of a
// known tree. Null means that the tree is not registered.
QItemSelectionModel* TreeSelectionModel::selectionModelOf(const TreeModel* model) const
{
    for (const auto& [tree, selModel] : models) {
        if (tree == model)
            return selModel;
    }
    return nullptr;
}

namespace {

// `index` of `tree` as `viewModel` shows it: through a sort proxy when the
// view has one, else as it is.
QModelIndex inView(const QAbstractItemModel* viewModel, const TreeModel* tree, const QModelIndex& index)
{
    if (!index.isValid() || index.model() == viewModel)
        return index;
    // Only a proxy placed directly on this tree is mapped through. The index of a row that the
    // proxy filters out comes back invalid.
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(viewModel); proxy && proxy->sourceModel() == tree)
        return proxy->mapFromSource(index);
    return {};
}

// The reverse of inView: brings an index of the tree or of its proxy back to the tree. An index
// from elsewhere becomes invalid.
QModelIndex inTree(const TreeModel* tree, const QModelIndex& index)
{
    if (!index.isValid() || index.model() == tree)
        return index;
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()); proxy && proxy->sourceModel() == tree)
        return proxy->mapToSource(index);
    return {};
}

// Selects in `to` the rows of `tree` selected in `from`, with its current row.
void handOn(const TreeModel* tree, const QItemSelectionModel* from, QItemSelectionModel* to)
{
    QItemSelection rows;
    for (const QModelIndex& index : from->selectedIndexes()) {
        // The two selection models may sit on different models, one on the tree and one on a
        // proxy, so each index goes by way of the tree. Rows the new view does not show are
        // dropped.
        const QModelIndex shown = inView(to->model(), tree, inTree(tree, index));
        if (shown.isValid())
            rows.select(shown, shown);
    }
    // With nothing to hand on, the new view keeps a selection it may already have.
    if (!rows.isEmpty())
        to->select(rows, QItemSelectionModel::ClearAndSelect);
    // The current row is set with NoUpdate, so it moves without changing the rows just selected.
    const QModelIndex current = inView(to->model(), tree, inTree(tree, from->currentIndex()));
    if (current.isValid())
        to->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

} // namespace

// Registers the selection model of a tree's view. A new tree is only added to the table and not
// followed; setSourceModel does that. A known tree changes over to the newer selection model.
void TreeSelectionModel::addSelectionModelMap(TreeModel* treeModel, QItemSelectionModel* selModel)
{
    if (!treeModel || !selModel)
        return;
    const auto known = std::find_if(models.begin(), models.end(), [treeModel](const auto& entry) { return entry.first == treeModel; });
    if (known != models.end() && known->second == selModel)
        return;
    // A view that goes away without unregistering leaves no dangling entry.
    if (std::none_of(models.begin(), models.end(), [selModel](const auto& entry) { return entry.second == selModel; }))
        connect(selModel, &QObject::destroyed, this, [this, selModel] { forget(selModel); });
    if (known == models.end()) {
        models.emplace_back(treeModel, selModel);
        return;
    }
    // The newer view of a tree takes over what the older one (or the hub,
    // for a tree without a view) had selected, and the hub follows it if it
    // followed the older.
    QItemSelectionModel* older = known->second;
    // Noted before unfollow, which sets current to null.
    const bool followed = older == current;
    // Following stops before the selection is copied, so the steps in handOn do not reach
    // onSelectionChanged; it runs once at the end, when the table is in order again.
    if (followed)
        unfollow();
    known->second = selModel;
    handOn(treeModel, older, selModel);
    if (followed)
        follow(selModel);
    if (const auto standIn = std::find(standIns.begin(), standIns.end(), older); standIn != standIns.end()) {
        standIns.erase(standIn);
        delete older;
    }
    if (followed)
        onSelectionChanged();
}

void TreeSelectionModel::removeSelectionModelMap(TreeModel* treeModel, QItemSelectionModel* selModel)
{
    QItemSelectionModel* registered = selectionModelOf(treeModel);
    // A null selModel removes whatever is registered. One that is no longer registered is ignored,
    // so an old view that signs off late does not throw out the newer view of the same tree.
    if (!registered || (selModel && selModel != registered))
        return;
    if (registered == current)
        unfollow();
    std::erase_if(models, [treeModel](const auto& entry) { return entry.first == treeModel; });
}

// Runs from the destroyed signal, when selModel is already being torn down. The pointer is only
// compared, never used to reach the object.
void TreeSelectionModel::forget(QItemSelectionModel* selModel)
{
    if (selModel == current) {
        // Some of these connections start at the view's model, which may outlive the selection
        // model, so they have to be cut here.
        for (const auto& connection : currentConnections)
            disconnect(connection);
        currentConnections.clear();
        current = nullptr;
    }
    std::erase_if(models, [selModel](const auto& entry) { return entry.second == selModel; });
    std::erase(standIns, selModel);
}

QItemSelectionModel* TreeSelectionModel::selectionModelOrStandIn(TreeModel* model)
{
    if (QItemSelectionModel* registered = selectionModelOf(model))
        return registered;
    auto* standIn = new QItemSelectionModel(model, this);
    standIns.push_back(standIn);
    addSelectionModelMap(model, standIn);
    return standIn;
}

// Stops listening but leaves the selection itself alone; a caller that wants it emptied clears it
// first, as setSourceModel does.
void TreeSelectionModel::unfollow()
{
    for (const auto& connection : currentConnections)
        disconnect(connection);
    currentConnections.clear();
    current = nullptr;
}

// The caller must have called unfollow if something was followed, as the connections are added to
// the list and current is overwritten.
void TreeSelectionModel::follow(QItemSelectionModel* selModel)
{
    current = selModel;
    currentConnections.push_back(
        connect(selModel, &QItemSelectionModel::selectionChanged, this, &TreeSelectionModel::onSelectionChanged));
    // A selection model drops its selection on a model reset without emitting selectionChanged, so
    // the reset of the view's model has to be watched as well.
    if (QAbstractItemModel* viewModel = selModel->model()) {
        currentConnections.push_back(
            connect(viewModel, &QAbstractItemModel::rowsRemoved, this, &TreeSelectionModel::onRowsGone));
        currentConnections.push_back(
            connect(viewModel, &QAbstractItemModel::modelReset, this, &TreeSelectionModel::onRowsGone));
    }
}

void TreeSelectionModel::setSourceModel(TreeModel* treeModel)
{
    QItemSelectionModel* selModel = selectionModelOf(treeModel);
    // An unregistered tree leaves the present one in place. Choosing the tree already followed
    // keeps its selection.
    if (!selModel || selModel == current)
        return;
    if (current) {
        // Still connected: the old view's selection empties everywhere.
        current->clear();
        unfollow();
    }
    activeTreeModel = treeModel;
    follow(selModel);
}

// Rebuilds everything from the followed selection and ignores the two differences, so it can also
// be called directly after a view is replaced or rows are removed.
void TreeSelectionModel::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    selectedIds.clear();
    selectedTypes.clear();
    std::vector<unsigned> visualIds;
    // With nothing followed the lists stay empty, and the scene and the summary are told so below.
    if (current) {
        const QModelIndexList indexes = current->selectedIndexes();
        for (const QModelIndex& index : indexes) {
            const QVariant id = index.data(TreeModel::IDRole);
            // Group rows carry id 0: they stand for no object.
            if (!id.isValid() || id.toUInt() == 0)
                continue;
            const auto type = index.data(TreeModel::TypeRole).value<TreeItemType>();
            // Both lists grow together, so an id and its kind share an index. Since rows with id 0
            // are skipped, the lists can be shorter than selection.count.
            selectedIds.push_back(id.toUInt());
            selectedTypes.push_back(type);
            visualIds.push_back(id.toUInt());
            // The parent is marked in the scene only: frame 12 under parent 11 gives selectedIds
            // {12} and visualIds {12, 11}.
            if (type == TreeItemType::WObj_OFrame) {
                if (const unsigned wobj = index.parent().data(TreeModel::IDRole).toUInt())
                    visualIds.push_back(wobj);
            }
        }
    }
    // The scene and the summary are brought up to date before the signal, so a listener reads the
    // new state from both.
    scene(visualIds);
    selection.updateProperties();
    emit selectionChanged();
}

// Compares the live selection with the stored one after rows were removed or the model was reset,
// so removing unselected rows does not disturb the scene or the listeners.
void TreeSelectionModel::onRowsGone()
{
    const std::vector<unsigned> before = selectedIds;
    const int countBefore = selection.count;
    int countNow = current ? int(current->selectedIndexes().size()) : 0;
    // The lists are rebuilt only when a selected row went away.
    std::vector<unsigned> now;
    if (current) {
        for (const QModelIndex& index : current->selectedIndexes()) {
            if (const unsigned id = index.data(TreeModel::IDRole).toUInt())
                now.push_back(id);
        }
    }
    // The count catches what the ids can not show: with object 5 and a group row of id 0 selected,
    // losing the group leaves the ids at {5} but takes the count from 2 to 1.
    if (now != before || countNow != countBefore)
        onSelectionChanged();
}

// Goes through the registered trees in table order, followed or not, and acts on the first that
// has exactly one selected row it can handle. If there is none, nothing happens.
void TreeSelectionModel::setSelectionVisibility(bool v)
{
    for (const auto& [treeModel, selModel] : models) {
        const QModelIndexList indexes = selModel->selectedIndexes();
        if (indexes.size() != 1)
            continue;
        const unsigned id = indexes.front().data(TreeModel::IDRole).toUInt();
        const auto type = indexes.front().data(TreeModel::TypeRole).value<TreeItemType>();
        // Operations come first, as they are sent on by kind alone, without the storage check that
        // the other rows need.
        if (handleOperationVisibility(treeModel, id, type, v))
            return;
        if (treeModel->storage().contains(id)) {
            InvokeAction(QStringLiteral("setObjectVisible"), {QVariant::fromValue(id), v});
            // The summary holds a copy of the visibility, so it is read again after the action has
            // been asked for.
            selection.updateProperties();
            return;
        }
    }
}

// True means that the row was an operation and the action has been asked for, so the caller stops
// its search.
bool TreeSelectionModel::handleOperationVisibility(TreeModel*, unsigned int id, TreeItemType type, bool visible)
{
    switch (type) {
    case TreeItemType::ProcessOperation:
    case TreeItemType::ProcessSubOperation:
    case TreeItemType::GenericOperation:
    case TreeItemType::CompoundOperation:
        InvokeAction(QStringLiteral("setObjectVisible"), {QVariant::fromValue(id), visible});
        selection.updateProperties();
        return true;
    default:
        return false;
    }
}

// Builds the selection for a Shift click from the rows the view shows between the two indexes. The
// view is reached through its meta-object, by method name.
QItemSelection TreeSelectionModel::selectRange(QObject* treeView, const QModelIndex& currentIndex,
                                               const QModelIndex& index)
{
    QItemSelection range;
    if (!treeView || !treeView->inherits("QQuickTreeView")) {
        complain("treeView->inherits(\"QQuickTreeView\")");
        return range;
    }
    // The value -1 stands for no row: it remains if the call fails, and the range is then not
    // walked.
    int from = -1;
    int to = -1;
    QMetaObject::invokeMethod(treeView, "rowAtIndex", Q_RETURN_ARG(int, from), Q_ARG(QModelIndex, currentIndex));
    QMetaObject::invokeMethod(treeView, "rowAtIndex", Q_RETURN_ARG(int, to), Q_ARG(QModelIndex, index));
    // Qt 6.4's views take the column first. Looked up once: a Shift press
    // can span thousands of rows.
    const QMetaObject* view = treeView->metaObject();
    // An unknown name gives index -1 and thus an invalid method, which the next test catches.
    const QMetaMethod modelIndex = view->method(view->indexOfMethod("modelIndex(int,int)"));
    if (from >= 0 && to >= 0 && modelIndex.isValid()) {
        const int step = from < to ? 1 : -1;
        range.reserve(std::abs(to - from) + 1);
        // The end row is left out here and added through index below. From 2 to 5 the loop takes
        // 2, 3 and 4; from 5 to 2 it takes 5, 4 and 3; with equal ends it does not run.
        for (int r = from; r != to; r += step) {
            QModelIndex rowIndex;
            modelIndex.invoke(treeView, Qt::DirectConnection, Q_RETURN_ARG(QModelIndex, rowIndex), Q_ARG(int, 0),
                              Q_ARG(int, r));
            if (rowIndex.isValid())
                range.select(rowIndex, rowIndex);
        }
    }
    // Done even when the range could not be walked, so the clicked row is selected in any case.
    if (index.isValid())
        range.select(index, index);
    return range;
}

void TreeSelectionModel::clearSelection()
{
    if (current)
        current->clear();
}

// Tells which tree shows a kind, for callers that have only an id and a kind. A kind without a
// case here is logged and gives null, and selectById then does nothing.
TreeModel* TreeSelectionModel::GetTreeModel(TreeItemType type)
{
    switch (type) {
    case TreeItemType::Manipulator:
    case TreeItemType::Device:
    case TreeItemType::SmartComponent:
    case TreeItemType::Assembly:
    case TreeItemType::Part:
    case TreeItemType::Body:
    case TreeItemType::Tool:
    case TreeItemType::Link:
    case TreeItemType::Frame:
    case TreeItemType::ToolFrame:
    case TreeItemType::DeviceFrame:
        return gLayoutModel;
    case TreeItemType::ToolData:
    case TreeItemType::SpeedData:
    case TreeItemType::WObjData:
    case TreeItemType::Path:
    case TreeItemType::MoveL:
    case TreeItemType::MoveC:
    case TreeItemType::MoveJ:
    case TreeItemType::MoveAbsJ:
    case TreeItemType::ActionInst:
        return gStationDataModel;
    default:
        complain("kind " + std::to_string(int(type)) + " can not be selected.");
        return nullptr;
    }
}

// Turns an index of the tree into one for its registered view. Without a proxy the index is
// returned unchanged; a row hidden by the proxy's filter gives an invalid one.
QModelIndex TreeSelectionModel::toView(const TreeModel* model, const QModelIndex& sourceIndex) const
{
    const QItemSelectionModel* selModel = selectionModelOf(model);
    const QAbstractItemModel* viewModel = selModel ? selModel->model() : nullptr;
    // The station data view shows its tree through the sort proxy.
    if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(viewModel);
        proxy && proxy->sourceModel() == model)
        return proxy->mapFromSource(sourceIndex);
    return sourceIndex;
}

QModelIndex TreeSelectionModel::getModelIndex(TreeModel* model, unsigned int id) const
{
    // An id without a row gives an invalid index, which the callers have to test for.
    return toView(model, model->indexFromVisualId(id));
}

void TreeSelectionModel::selectById(unsigned int id, TreeItemType type, QItemSelectionModel::SelectionFlag flag)
{
    selectById(id, GetTreeModel(type), flag);
}

void TreeSelectionModel::selectById(unsigned int id, TreeModel* model, QItemSelectionModel::SelectionFlag flag)
{
    if (!model)
        return;
    selectionModelOrStandIn(model);
    setSourceModel(model);
    const QModelIndex idx = getModelIndex(model, id);
    // Emptying the old view in setSourceModel runs its listeners, which may change what is
    // followed, so this is checked before current is used.
    if (!idx.isValid() || !current || selectionModelOf(model) != current)
        return;
    current->select(idx, flag);
    // Only a fresh selection opens the branch and moves the current row; the other flags change
    // the selection and leave the view where it is. The signal carries the view's index, not the
    // tree's.
    if (flag == QItemSelectionModel::ClearAndSelect) {
        emit model->expandTreeNode(idx);
        current->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    }
}

void TreeSelectionModel::setSelected(TreeModel* model, const std::vector<unsigned int>& ids,
                                     QItemSelectionModel::SelectionFlag flag)
{
    if (!model)
        return;
    if (ids.size() == 1)
        selectById(ids.front(), model, flag);
    selectionModelOrStandIn(model);
    setSourceModel(model);
    if (!current || selectionModelOf(model) != current)
        return;
    QItemSelection rows;
    for (const unsigned id : ids) {
        const QModelIndex idx = getModelIndex(model, id);
        // One unknown id is logged and skipped; the remaining ids are still selected.
        if (!idx.isValid()) {
            complain("index.isValid(): no row for " + std::to_string(id));
            continue;
        }
        rows.select(idx, idx);
    }
    // The rows are selected in one call, so the lists and the scene are rebuilt once and not per
    // id.
    current->select(rows, flag);
}

void TreeSelectionModel::setDeSelectIndex(const QModelIndex& index)
{
    // The index has to be one of the followed view's model, as it is not mapped here.
    if (current)
        current->select(QItemSelection(index, index), QItemSelectionModel::Deselect);
}

// Deselects the direct children only; the row itself and deeper levels keep their state.
void TreeSelectionModel::deselectChildren(TreeModel* model, const QModelIndex& index)
{
    if (!model || !index.isValid() || !current)
        return;
    // QML may hand a view (proxy) index of the model's view; children are
    // taken in the model and deselected as the view shows them.
    QModelIndex parent = index;
    if (index.model() != model) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
        // An index of another tree or of another tree's proxy becomes invalid here and ends the
        // call.
        parent = proxy && proxy->sourceModel() == model ? proxy->mapToSource(index) : QModelIndex();
        if (!parent.isValid())
            return;
    }
    QItemSelection rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex child = toView(model, model->index(r, 0, parent));
        if (child.isValid())
            rows.select(child, child);
    }
    current->select(rows, QItemSelectionModel::Deselect);
}

// Fewer kinds than selected rows means that a row without an object id is among them. A Body and a
// group row give one kind for a count of 2, so the answer is false.
bool TreeSelectionModel::hasSingleType() const
{
    if (selectedTypes.empty() || int(selectedTypes.size()) < selection.count)
        return false;
    return std::all_of(selectedTypes.begin(), selectedTypes.end(),
                       [this](TreeItemType t) { return t == selectedTypes.front(); });
}

// The size test again rules out rows without an object id. With nothing selected both sides are 0
// and all_of over an empty list holds, so the answer is true, unlike in hasSingleType.
bool TreeSelectionModel::hasOnlyInstructions() const
{
    return int(selectedTypes.size()) >= selection.count && std::all_of(selectedTypes.begin(), selectedTypes.end(), isMove);
}

bool TreeSelectionModel::hasOnlyRobtargets() const
{
    return int(selectedTypes.size()) >= selection.count &&
           std::all_of(selectedTypes.begin(), selectedTypes.end(), isRobTargetMove);
}

// Looks for a selected row whose kind is in kinds and whose shown name is in names. It reads the
// live selection, and the name must match exactly, case included.
bool TreeSelectionModel::anySelectedNamed(std::initializer_list<TreeItemType> kinds,
                                          std::initializer_list<const char*> names) const
{
    if (!current)
        return false;
    const QModelIndexList indexes = current->selectedIndexes();
    return std::any_of(indexes.begin(), indexes.end(), [&](const QModelIndex& index) {
        const auto type = index.data(TreeModel::TypeRole).value<TreeItemType>();
        const QString text = index.data(Qt::DisplayRole).toString();
        return std::find(kinds.begin(), kinds.end(), type) != kinds.end() &&
               std::any_of(names.begin(), names.end(), [&](const char* name) { return text == QLatin1String(name); });
    });
}

bool TreeSelectionModel::hasWObj0() const
{
    // The lists are not paired: either name counts for either of the two kinds.
    return anySelectedNamed({TreeItemType::WObjData, TreeItemType::WObj_OFrame}, {"wobj0", "wobj0_of"});
}

bool TreeSelectionModel::hasToolData0() const
{
    return anySelectedNamed({TreeItemType::ToolData}, {"tool0"});
}

// Picks the first registered tree that has exactly one selected row and looks the id up there; the
// id is not compared with that row.
TreeItem* TreeSelectionModel::getSelectionItem(unsigned int id)
{
    for (const auto& [treeModel, selModel] : models) {
        if (selModel->selectedIndexes().size() == 1)
            return treeModel->storage().findById(id);
    }
    complain("getSelectionItem: no view has exactly one selected row");
    return nullptr;
}

// Puts a new name into the copy of the first selected row, so the summary need not be rebuilt; the
// tree is not touched. The isValid test matters for id 0, because an empty QVariant converts to 0
// as well.
void TreeSelectionModel::updateCurrentDisplay(unsigned int id, const QString& text)
{
    if (selection.count >= 1 && selection.first.id.toUInt() == id && selection.first.id.isValid())
        selection.first.display = text;
}

} // namespace vtl::gui

#include "moc_TreeSelectionModel.cpp"
