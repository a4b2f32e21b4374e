#pragma once

#include "esys/ActionCommand.h"
#include "qmlgui/model/TreeItemType.h"

#include <QString>

class QObject;

namespace plugin::home {

// Gives a station object a new name everywhere it shows: its tree row, the
// object, its entry under its attachment target, a work object's object
// frame row, the selection display and every listener of itemRenamed. Undo
// gives back the name read at construction.
class RenameTreeItemCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: object id, tree item type, new name.
    explicit RenameTreeItemCommand(QObject* sender);
    RenameTreeItemCommand(unsigned objectId, vtl::gui::TreeItemType type, const QString& newName);
    ~RenameTreeItemCommand() override;

    void redo() override;
    void undo() override;

    const QString& oldName() const { return m_oldName; }

private:
    void readOldName();
    void apply(const QString& name);

    unsigned m_objectId = 0;
    vtl::gui::TreeItemType m_type = vtl::gui::TreeItemType::UnknownType;
    QString m_oldName;
    QString m_newName;
};

// The tree kinds whose rename also names the station object.
bool RenamesObject(vtl::gui::TreeItemType type);

} // namespace plugin::home
