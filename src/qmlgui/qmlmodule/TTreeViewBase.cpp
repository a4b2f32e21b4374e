#include "qmlgui/qmlmodule/TTreeViewBase.h"

#include <QtQuick/private/qquicktreeview_p_p.h>

namespace vtl::gui {

namespace {

// The trees' id role (TreeModel::IDRole): what a node that comes back is
// known by.
constexpr int IdRole = Qt::UserRole;
// Ids remembered at most; a tree that loses more starts again.
constexpr qsizetype RememberedAtMost = 4096;

QQmlTreeModelToTableModel& rowsOf(TTreeViewBase* view)
{
    return QQuickTreeViewPrivate::get(view)->m_treeModelToTableModel;
}

uint idOf(const QModelIndex& index) { return index.data(IdRole).toUInt(); }

// Calls visit(index) for index and, while it returns true, for its children.
template <class Visit>
void visitSubtree(const QModelIndex& index, const Visit& visit)
{
    if (!index.isValid() || !visit(index))
        return;
    const QAbstractItemModel* model = index.model();
    for (int row = 0; row < model->rowCount(index); ++row)
        visitSubtree(model->index(row, 0, index), visit);
}

} // namespace

TTreeViewBase::TTreeViewBase(QQuickItem* parent) : QQuickTreeView(parent)
{
    connect(&rowsOf(this), &QQmlTreeModelToTableModel::modelChanged, this, &TTreeViewBase::followModel);
    connect(this, &QQuickTreeView::expanded, this, [this](int row, int depth) { noteFolding(row, true, depth != 1); });
    connect(this, &QQuickTreeView::collapsed, this,
            [this](int row, bool recursively) { noteFolding(row, false, recursively); });
}

QPoint TTreeViewBase::cellAtIndex(const QModelIndex& index) const
{
    const QPoint none(-1, -1);
    const auto& rows = rowsOf(const_cast<TTreeViewBase*>(this));
    if (!index.isValid() || index.model() != rows.model())
        return none;
    for (QModelIndex up = index.parent(); up.isValid() && up != rows.rootIndex(); up = up.parent()) {
        if (!rows.isExpanded(up))
            return none;
    }
    // The rows keep the first column's indexes.
    const int row = rows.itemIndex(index.siblingAtColumn(0));
    return row < 0 ? none : QPoint(index.column(), row);
}

void TTreeViewBase::followModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : std::as_const(modelConnections))
        disconnect(connection);
    modelConnections.clear();
    unfolded.clear();
    unfoldedRemoved.clear();
    if (!model)
        return;
    const auto forget = [this] {
        unfolded.clear();
        unfoldedRemoved.clear();
    };
    modelConnections = {
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TTreeViewBase::rememberUnfolded),
        // Connected after the view's own rows, so this runs once the rows
        // show the new ones.
        connect(model, &QAbstractItemModel::rowsInserted, this, &TTreeViewBase::unfoldReturned),
        // An emptied tree (a station closed) is followed by another, whose
        // ids may meet these.
        connect(model, &QAbstractItemModel::modelReset, this, forget),
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [model, forget] {
                    if (model->rowCount() == 0)
                        forget();
                }),
    };
}

void TTreeViewBase::noteFolding(int row, bool unfold, bool below)
{
    const auto& rows = rowsOf(this);
    const auto note = [&](const QModelIndex& index) {
        if (const uint id = idOf(index); id && unfold)
            unfolded.insert(id);
        else if (id)
            unfolded.remove(id);
    };
    const QModelIndex index = rows.mapToModel(row);
    if (!below) {
        note(index);
    } else {
        visitSubtree(index, [&](const QModelIndex& node) {
            if (unfold && !rows.isExpanded(node))
                return false;
            note(node);
            return true;
        });
    }
    if (unfolded.size() > RememberedAtMost)
        unfolded.clear();
}

void TTreeViewBase::rememberUnfolded(const QModelIndex& parent, int first, int last)
{
    if (unfolded.isEmpty())
        return;
    const QAbstractItemModel* model = rowsOf(this).model();
    for (int row = first; row <= last; ++row) {
        visitSubtree(model->index(row, 0, parent), [&](const QModelIndex& index) {
            const uint id = idOf(index);
            if (!id || !unfolded.remove(id))
                return false;
            unfoldedRemoved.insert(id);
            return true;
        });
    }
    if (unfoldedRemoved.size() > RememberedAtMost)
        unfoldedRemoved.clear();
}

void TTreeViewBase::unfoldReturned(const QModelIndex& parent, int first, int last)
{
    if (unfoldedRemoved.isEmpty())
        return;
    auto& rows = rowsOf(this);
    // Unfolding a node without children does nothing: it waits for them.
    const auto unfold = [&](const QModelIndex& index) {
        const uint id = idOf(index);
        if (!id || !unfoldedRemoved.contains(id) || !index.model()->hasChildren(index))
            return false;
        unfoldedRemoved.remove(id);
        unfolded.insert(id);
        rows.expand(index);
        return true;
    };
    if (parent.isValid())
        unfold(parent);
    const QAbstractItemModel* model = rows.model();
    for (int row = first; row <= last; ++row)
        visitSubtree(model->index(row, 0, parent), unfold);
}

} // namespace vtl::gui

#include "moc_TTreeViewBase.cpp"
