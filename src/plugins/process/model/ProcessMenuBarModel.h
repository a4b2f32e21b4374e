#pragma once

#include <QSortFilterProxyModel>

#include <cstdint>

namespace plugin::process {

// The tools of the "Process" tool group as the menu bar shows them: "Alpha"
// only in development mode ("VTL_DEVEL_MODE" set to "on", any case). While
// one exists it serves the action "vtl.editOperation".
class ProcessMenuBarModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    ProcessMenuBarModel();
    ~ProcessMenuBarModel() override;

    // The operation kind that opens the pane on a process operation's
    // element; 0 when it has none of the kinds' parameter children.
    static int OperationKindOf(std::uint32_t operationId);

public slots:
    // One action argument: the id of a process operation; anything else
    // opens nothing.
    void editOperation();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const bool develMode;
};

}  // namespace plugin::process
