/*
 * Works out the selection summary from the selection model that the owner follows.
 * updateProperties resets everything, copies the first selected row through setFirst, then narrows
 * kind and visibility over all rows. The predicates read the stored result, while checkEach asks
 * the live selection.
 */
#include "qmlgui/model/TreeSelection.h"

#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include <QItemSelectionModel>

namespace vtl::gui {

void TreeSingleSelection::clear()
{
    display = id = type = taskid = status = visibility = index = checkstate = listindex = filepath = QVariant();
}

bool TreeSelection::hasOnlyOne(TreeItemType t) const
{
    // The kind must be valid before it is converted: an invalid QVariant would convert to value 0,
    // which is UnknownType.
    return count == 1 && type.isValid() && type.value<TreeItemType>() == t;
}

bool TreeSelection::areSameType(TreeItemType t) const
{
    return type.isValid() && type.value<TreeItemType>() == t;
}

QItemSelectionModel* TreeSelection::source() const
{
    return owner ? owner->getSourceModel() : nullptr;
}

void TreeSelection::updateProperties()
{
    count = 0;
    type = QVariant();
    visibility = QVariant();
    first.clear();
    QItemSelectionModel* selection = source();
    if (!selection)
        return;
    const QModelIndexList indexes = selection->selectedIndexes();
    // The count has to be set before setFirst, which tests it to decide on currentChanged.
    count = int(indexes.size());
    if (count == 0)
        return;
    setFirst(indexes.front());
    if (count != 1) {
        for (const QModelIndex& index : indexes) {
            // The first differing kind makes the common kind invalid, and the isValid test keeps
            // it so for the remaining rows.
            if (type.isValid() && type != index.data(TreeModel::TypeRole))
                type = QVariant();
            const QVariant shown = index.data(TreeModel::VisibilityRole);
            // One hidden row is enough: shown, shown, hidden gives false. Rows without a
            // visibility do not count.
            if (shown.isValid() && !shown.toBool())
                visibility = false;
        }
    }
    emit visibilityChanged();
}

void TreeSelection::setFirst(const QModelIndex& index)
{
    type = index.data(TreeModel::TypeRole);
    visibility = index.data(TreeModel::VisibilityRole);
    first.display = index.data(Qt::DisplayRole);
    first.id = index.data(TreeModel::IDRole);
    first.type = type;
    first.taskid = index.data(TreeModel::TaskIdRole);
    first.status = index.data(TreeModel::StatusRole);
    first.visibility = visibility;
    first.index = index.data(TreeModel::IndexRole);
    first.checkstate = index.data(TreeModel::CheckStateRole);
    first.listindex = index.data(TreeModel::ListIndexRole);
    first.filepath = index.data(TreeModel::FilePathRole);
    emit firstChanged();
    if (count == 1)
        emit currentChanged();
}

bool TreeSelection::checkEach(const std::function<bool(const QModelIndex&)>& pred) const
{
    QItemSelectionModel* selection = source();
    // An empty selection gives false, not the true of an empty "for all".
    if (!selection || !selection->hasSelection())
        return false;
    const QModelIndexList indexes = selection->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        if (!pred(index))
            return false;
    }
    return true;
}

} // namespace vtl::gui

#include "moc_TreeSelection.cpp"
