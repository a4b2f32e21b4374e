#pragma once

#include <QtQml/qqmlregistration.h>
#include <QtQuick/private/qquicktreeview_p.h>

namespace vtl::gui {

// The tree view under the object trees. It finds the row of a model index by
// searching outwards from the row found last, and not at all for a node under
// a folded ancestor; the stock view scans every row from the top for each
// index, which makes selecting thousands of rows quadratic.
class TTreeViewBase : public QQuickTreeView {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TTreeViewBase(QQuickItem* parent = nullptr);

    QPoint cellAtIndex(const QModelIndex& index) const override;
};

} // namespace vtl::gui
