#pragma once

#include "qmlgui/model/ToolDesc.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace vtl::gui {

// The tools one tool group's menu bar shows, in display order. Every change
// of the rows writes the group's list of action names to the settings, so a
// customised group comes back as it was left.
class ToolGroupDescModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { NameRole = Qt::UserRole + 1, ActionRole, TipRole, IconRole };

    ToolGroupDescModel(const QString& groupId, const QString& display, bool userDefined);
    ~ToolGroupDescModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The tool is a row of the registry's table; it is not owned.
    void addToolDesc(ToolDesc* tool);
    // Rows out of range (and moves past either end) change and write nothing.
    void removeToolDesc(int row);
    void moveUpToolDesc(int row);
    void moveDownToolDesc(int row);
    // The built-in rows of `group`, without writing the settings.
    void resetTools(const QString& group);
    // Stores the rows' action names under "Application/ToolGroupDesc/<id>".
    void saveToIni();

    const QString& getGroupId() const { return groupId; }
    const QString& getDisplay() const { return display; }
    bool isUserDefined() const { return userDefined; }

private:
    friend class ToolGroupDesc;
    // Fills a new model: no notifications, nothing written.
    void appendLoaded(ToolDesc* tool) { tools.append(tool); }

    QString groupId;
    QString display;
    QList<ToolDesc*> tools;
    bool userDefined = false;
};

} // namespace vtl::gui
