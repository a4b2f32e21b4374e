/*
 * Maps a model index to its cell by asking the view's private tree-to-table adapter for the row,
 * once foreign indexes and folded ancestors are ruled out.
 */
#include "qmlgui/qmlmodule/TTreeViewBase.h"

#include <QtQuick/private/qquicktreeview_p_p.h>

namespace vtl::gui {

TTreeViewBase::TTreeViewBase(QQuickItem* parent) : QQuickTreeView(parent) {}

QPoint TTreeViewBase::cellAtIndex(const QModelIndex& index) const
{
    const QPoint none(-1, -1);
    const auto& rows = QQuickTreeViewPrivate::get(const_cast<TTreeViewBase*>(this))->m_treeModelToTableModel;
    if (!index.isValid() || index.model() != rows.model())
        return none;
    // The walk ends at the view's root index, which is not itself tested for being expanded.
    for (QModelIndex up = index.parent(); up.isValid() && up != rows.rootIndex(); up = up.parent()) {
        if (!rows.isExpanded(up))
            return none;
    }
    // The rows keep the first column's indexes.
    const int row = rows.itemIndex(index.siblingAtColumn(0));
    return row < 0 ? none : QPoint(index.column(), row);
}

} // namespace vtl::gui

#include "moc_TTreeViewBase.cpp"
