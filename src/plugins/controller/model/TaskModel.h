/*
 * Holds the state a QML pane reads for one task, filled by onOpenPane from the pane's arguments or
 * by init from two ids. The change signals tell bindings to read a property again, and the setters
 * hand Assign just the model's own field and signal.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVariantList>

namespace vtl::gui {
class IdNameModel;
}

namespace plugin::controller {

// The task configuration pane: a task's name and the mechanical unit group
// its motion uses, both shown read only.
class TaskModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(uint controllerId READ getControllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> mechanicalUnitGroupList READ mechanicalUnitGroupList NOTIFY
                   mechanicalUnitGroupListChanged)
    Q_PROPERTY(int useMechanicalUnitGroup READ getUseMechanicalUnitGroup WRITE setUseMechanicalUnitGroup NOTIFY
                   useMechanicalUnitGroupChanged)

public:
    explicit TaskModel(QObject* parent = nullptr);
    ~TaskModel() override;

    QString getName() const { return name; }
    void setName(const QString& value);
    uint getControllerId() const { return controllerId; }
    void setControllerId(uint value);
    QQmlListProperty<vtl::gui::IdNameModel> mechanicalUnitGroupList();
    int getUseMechanicalUnitGroup() const { return useMechanicalUnitGroup; }
    void setUseMechanicalUnitGroup(int value);
    // The model keeps ownership of the entries, and the pointers die at the next init.
    const QList<vtl::gui::IdNameModel*>& groups() const { return groupList; }

    // The controller id serves here only to look up the groups and is not stored; onOpenPane
    // stores it beforehand.
    Q_INVOKABLE void init(uint controllerId, uint taskId);

signals:
    void nameChanged();
    void controllerIdChanged();
    void mechanicalUnitGroupListChanged();
    void useMechanicalUnitGroupChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    QString name;
    uint controllerId = 0;
    QList<vtl::gui::IdNameModel*> groupList;
    // 0 when there is no motion task or it has no group.
    int useMechanicalUnitGroup = 0;
};

} // namespace plugin::controller
