#pragma once

#include "qmlgui/model/ToolDesc.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <vector>

namespace vtl::gui {

class ToolGroupDescModel;

// The registry behind the main window's menu bars: the built-in tool table
// and one list model per registered tool group, built from the table or from
// the group's stored list. Published to QML as "toolGroupDesc".
class ToolGroupDesc : public QObject
{
    Q_OBJECT
public:
    // Creates the instance once; it publishes itself on the engine held by
    // the application property "qmlengine", when there is one.
    static void Init();
    // Null before Init.
    static ToolGroupDesc* Get();
    static ToolGroupDesc* Instance;

    ToolGroupDesc();
    ~ToolGroupDesc() override;

    // A group's settings key, "Application/ToolGroupDesc/<id>".
    static QString GroupKey(const QString& group);
    // Whether a name can be a group id: not empty, no "/" or "\" (either
    // would reach the settings key of another group).
    static bool IsValidGroupId(const QString& group);

    // Registers the group, from its stored list when there is one, else from
    // the table; a registered id gets a new model. Invalid ids are refused.
    void initToolGroup(const QString& group, const QString& display, bool userDefined);
    // Null when no such group is registered. The registry keeps the model.
    Q_INVOKABLE vtl::gui::ToolGroupDescModel* getToolGroupDescModel(const QString& group) const;
    bool hasToolGroup(const QString& group) const;
    // The registered ids in ascending order, and their display titles.
    std::vector<QString> getToolDescGroups() const;
    QList<QString> getToolGroupDisplayList() const;
    // Empty for an unregistered id.
    QString getToolGroupDisplay(const QString& group) const;

    // A user's group: its name joins "Application/UserToolGroups" (twice if
    // given twice) and an empty group of that name is registered. Invalid
    // names are refused.
    void newUserToolGroup(const QString& name);
    // Drops the group and one occurrence of its name from the user groups;
    // removes its stored list.
    void deleteUserToolGroup(const QString& name);

    int getActionCount() const;
    // An empty tool for a row outside the table.
    const ToolDesc& getToolDesc(int row) const;
    // These ignore unregistered groups and table rows outside the table;
    // the model ignores rows out of its range.
    void addAction(const QString& group, int row);
    void removeAction(const QString& group, int row);
    void moveUpCommand(const QString& group, int row);
    void moveDownCommand(const QString& group, int row);

    // The table rows of a built-in group, in table order.
    QList<ToolDesc*> builtInTools(const QString& group);

private:
    ToolGroupDescModel* replaceModel(const QString& group, const QString& display, bool userDefined);
    void buildDefaultToolGroupDesc(const QString& group, const QString& display, bool userDefined);
    void loadToolGroupDescFromSettings(const QString& group, const QString& display, bool userDefined);

    // Never resized after the constructor: the models point into it.
    std::vector<ToolDesc> tools;
    QMap<QString, ToolGroupDescModel*> groups;
};

} // namespace vtl::gui
