/*
 * Declares the state behind three QML panes that deal with a controller's mechanical units. Each
 * model takes its opening arguments through a private onOpenPane slot, keeps ids and lists in
 * plain fields, and exposes them as properties whose notify signals tell QML to read again. The
 * lists hold raw pointers and reach QML as QQmlListProperty, while entries() gives C++ code the
 * same list. Ids start at 0 until a pane is opened or a setter runs.
 */
#pragma once

#include "qmlgui/model/IdNameModel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVariantList>

namespace vtl::motion {
// A forward declaration is enough here because the header only passes this type around by pointer;
// code that uses its members needs the full definition.
class MechanicalUnitGroup;
}

namespace plugin::controller {

// The group pane: a copy of a group's name and external-axis units that the
// pane edits; "Apply" hands it to one undo command.
class MechanicalUnitGroupModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(uint ctrId READ getCtrId WRITE setCtrId NOTIFY ctrIdChanged)
    Q_PROPERTY(vtl::gui::IdNameModel* robot READ getRobot WRITE setRobot NOTIFY robotChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameActivatedModel> extaxList READ extaxList NOTIFY extaxListChanged)
    Q_PROPERTY(int selectedMechanicalUnitId READ getSelectedMechanicalUnitId WRITE setSelectedMechanicalUnitId NOTIFY
                   selectedMechanicalUnitIdChanged)
public:
    explicit MechanicalUnitGroupModel(QObject* parent = nullptr);
    ~MechanicalUnitGroupModel() override;

    QString getName() const { return name; }
    void setName(const QString& value);
    uint getCtrId() const { return ctrId; }
    void setCtrId(uint value);
    vtl::gui::IdNameModel* getRobot() const { return robot; }
    void setRobot(vtl::gui::IdNameModel* value);
    // QML reads this again only after extaxListChanged, so any change to the units has to be
    // followed by that signal.
    QQmlListProperty<vtl::gui::IdNameActivatedModel> extaxList();
    int getSelectedMechanicalUnitId() const { return selectedMechanicalUnitId; }
    void setSelectedMechanicalUnitId(int value);
    // Hands out the member list itself, not a copy: do not keep the reference beyond the model's
    // life or change the list while looping over it.
    const QList<vtl::gui::IdNameActivatedModel*>& entries() const { return units; }

    Q_INVOKABLE void init(uint cid, uint mugid);
    Q_INVOKABLE void deleteExtaxUnit(uint euId);
    Q_INVOKABLE void modify(const QString& newName);
    Q_INVOKABLE bool isMechanicalUnitInUse(uint muId) const;
    Q_INVOKABLE bool isManipulatorMover(uint muId) const;
    // Going by its parameter, this takes a position where deleteExtaxUnit takes an id. Both are
    // uint, so the compiler will not notice a mix-up.
    Q_INVOKABLE void setExtaxUnitStatus(uint index, bool activated);
    Q_INVOKABLE QString getLogicAxisConflictMessage(uint index);

signals:
    void nameChanged();
    void ctrIdChanged();
    void robotChanged();
    void extaxListChanged();
    void selectedMechanicalUnitIdChanged();

private slots:
    // The arguments arrive untyped, so their order and number are an agreement with the sender of
    // the signal that the compiler cannot check.
    void onOpenPane(QVariantList args);

private:
    vtl::motion::MechanicalUnitGroup* group() const;
    void refresh();

    QString name;
    uint ctrId = 0;
    // Null until a robot is set; QML bindings that reach through it must cope with null.
    vtl::gui::IdNameModel* robot = nullptr;
    QList<vtl::gui::IdNameActivatedModel*> units;
    // Signed, unlike the other ids here: comparing it with a uint turns -1 into 4294967295.
    int selectedMechanicalUnitId = 0;
    // Not a property, so QML can neither read it nor bind to it.
    uint groupId = 0;
    bool refreshOnChange = true;
    // Dropping this handle does not end the connection; it has to be passed to disconnect().
    QMetaObject::Connection groupChanged;
};

// The add pane: the controller's units that a group may take.
class AddMechanicalUnitModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint controllerId READ getControllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(uint mugId READ getMugId WRITE setMugId NOTIFY mugIdChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> mechanicalUnitList READ mechanicalUnitList NOTIFY
                   mechanicalUnitListChanged)
public:
    explicit AddMechanicalUnitModel(QObject* parent = nullptr);
    ~AddMechanicalUnitModel() override;

    uint getControllerId() const { return controllerId; }
    void setControllerId(uint value);
    uint getMugId() const { return mugId; }
    void setMugId(uint value);
    QQmlListProperty<vtl::gui::IdNameModel> mechanicalUnitList();
    const QList<vtl::gui::IdNameModel*>& entries() const { return units; }

signals:
    void controllerIdChanged();
    void mugIdChanged();
    void mechanicalUnitListChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    uint controllerId = 0;
    uint mugId = 0;
    QList<vtl::gui::IdNameModel*> units;
    // Two separate handles: disconnecting one leaves the other connection running.
    QMetaObject::Connection removed;
    QMetaObject::Connection added;
};

// The pane that makes a device's mounting frame an external-axis unit of the
// first group of the chosen task's controller.
class SetAsExternalAxisUnitModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint deviceId READ getDeviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(uint taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(uint controllerId READ getControllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> frameList READ frameList NOTIFY frameListChanged)
    Q_PROPERTY(int currentFrameIndex READ getCurrentFrameIndex WRITE setCurrentFrameIndex NOTIFY
                   currentFrameIndexChanged)
public:
    explicit SetAsExternalAxisUnitModel(QObject* parent = nullptr);
    ~SetAsExternalAxisUnitModel() override;

    uint getDeviceId() const { return deviceId; }
    void setDeviceId(uint value);
    uint getTaskId() const { return taskId; }
    uint getControllerId() const { return controllerId; }
    void setControllerId(uint value);
    QString getName() const { return name; }
    void setName(const QString& value);
    QQmlListProperty<vtl::gui::IdNameModel> frameList();
    int getCurrentFrameIndex() const { return currentFrameIndex; }
    void setCurrentFrameIndex(int value);
    const QList<vtl::gui::IdNameModel*>& entries() const { return frames; }

    // Both the property's WRITE function and callable from QML by name, so an assignment and a
    // call run the same code.
    Q_INVOKABLE void setTaskId(uint id);
    // Takes no arguments and returns nothing: its input must already be in the model, and a caller
    // gets no result to test.
    Q_INVOKABLE void create();

signals:
    void deviceIdChanged();
    void taskIdChanged();
    void controllerIdChanged();
    void nameChanged();
    void frameListChanged();
    void currentFrameIndexChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    void refreshName();

    uint deviceId = 0;
    uint taskId = 0;
    uint controllerId = 0;
    QString name;
    QString deviceName;
    QList<vtl::gui::IdNameModel*> frames;
    // 0 is also the first valid position, so the index alone cannot tell an empty list from its
    // first entry.
    int currentFrameIndex = 0;
};

} // namespace plugin::controller
