#pragma once

#include <QtQuick/private/qquicktreeview_p.h>

namespace vtl::gui {

// The tree view under the object trees. It finds the row of a model index by
// searching outwards from the row found last, and not at all for a node under
// a folded ancestor; the stock view scans every row from the top for each
// index, which makes selecting thousands of rows quadratic.
//
// The root of the module's TTreeView and nothing else: it is registered under
// the module's internal URI "vantrel.internal", which only that file imports.
class TTreeViewBase : public QQuickTreeView {
    Q_OBJECT

public:
    explicit TTreeViewBase(QQuickItem* parent = nullptr);

    QPoint cellAtIndex(const QModelIndex& index) const override;
};

} // namespace vtl::gui
