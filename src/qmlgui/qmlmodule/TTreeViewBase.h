#pragma once

#include <QtQuick/private/qquicktreeview_p.h>

#include <QSet>

class QAbstractItemModel;

namespace vtl::gui {

// The tree view under the object trees. It finds the row of a model index by
// searching outwards from the row found last, and not at all for a node under
// a folded ancestor; the stock view scans every row from the top for each
// index, which makes selecting thousands of rows quadratic. A node that
// leaves its tree unfolded and comes back (an undone deletion, a robot
// redefined and put back) is unfolded again, as the stock view forgets.
//
// The root of the module's TTreeView and nothing else: it is registered under
// the module's internal URI "vantrel.internal", which only that file imports.
class TTreeViewBase : public QQuickTreeView {
    Q_OBJECT

public:
    explicit TTreeViewBase(QQuickItem* parent = nullptr);

    QPoint cellAtIndex(const QModelIndex& index) const override;

private:
    void followModel(QAbstractItemModel* model);
    void noteFolding(int row, bool unfolded, bool below);
    void rememberUnfolded(const QModelIndex& parent, int first, int last);
    void unfoldReturned(const QModelIndex& parent, int first, int last);

    QList<QMetaObject::Connection> modelConnections;
    // Ids of the nodes unfolded, kept here: the view's rows forget a node
    // before the model's other listeners hear that it goes.
    QSet<uint> unfolded;
    // Ids of the unfolded nodes among the rows removed; one that has come
    // back before its children waits for them.
    QSet<uint> unfoldedRemoved;
};

} // namespace vtl::gui
