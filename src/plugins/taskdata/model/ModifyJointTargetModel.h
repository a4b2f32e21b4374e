/*
 * Declares the object that QML binds to for editing a joint target. initData fills the ids, the
 * name and both editors, QML may change the name through its property, and modifyJointTarget takes
 * the axis values as arguments instead of reading them back from the editors.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::taskdata {

class RobExtJointEditorModel;

// The joint-target pane's model: name, robot axes and external axes of a
// MoveAbsJ's joint target; "Modify" writes them as one undo step.
class ModifyJointTargetModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/taskdata/model/RobExtJointEditorModel.h")
    Q_PROPERTY(QString targetName MEMBER m_targetName NOTIFY jointTargetNameChanged)
    Q_PROPERTY(uint manipId READ manipId NOTIFY manipIdChanged)
    Q_PROPERTY(uint targetId READ targetId NOTIFY targetIdChanged)
    Q_PROPERTY(uint taskId READ taskId NOTIFY taskIdChanged)
    Q_PROPERTY(plugin::taskdata::RobExtJointEditorModel* extJointEditorModel READ extJointEditorModel NOTIFY
                   extJointEditorModelChanged)
    Q_PROPERTY(plugin::taskdata::RobExtJointEditorModel* robJointEditorModel READ robJointEditorModel NOTIFY
                   robJointEditorModelChanged)

public:
    explicit ModifyJointTargetModel(QObject* parent = nullptr);
    ~ModifyJointTargetModel() override;

    QString targetName() const { return m_targetName; }
    // Sets the name without a signal, whereas a changed value written through the MEMBER property
    // emits jointTargetNameChanged.
    void setTargetName(const QString& name) { m_targetName = name; }
    uint manipId() const { return m_manipId; }
    uint targetId() const { return m_targetId; }
    uint taskId() const { return m_taskId; }
    // The editors are created once as children of this model, so Qt deletes them with it.
    RobExtJointEditorModel* extJointEditorModel() const { return m_extEditor; }
    RobExtJointEditorModel* robJointEditorModel() const { return m_robEditor; }

signals:
    void jointTargetNameChanged();
    void manipIdChanged();
    void targetIdChanged();
    void taskIdChanged();
    void extJointEditorModelChanged();
    void robJointEditorModelChanged();

public slots:
    // Expects the task id first and the instruction id second.
    void onOpenPane(QVariantList args);

public:
    Q_INVOKABLE void initData(uint taskId, uint instId);
    // Updates the manipulator id alone; the stored task id is set by initData. An unknown task
    // changes nothing.
    Q_INVOKABLE void setTask(uint taskId);
    // Entry 0 of either list is joint 1, and up to six entries are read.
    Q_INVOKABLE void modifyJointTarget(QList<double> robJoint, QList<double> extJoint);

private:
    uint m_targetId = 0;
    // 0 until initData succeeds, which makes modifyJointTarget return at once.
    uint m_instId = 0;
    uint m_taskId = 0;
    QString m_targetName;
    uint m_manipId = 0;
    RobExtJointEditorModel* m_extEditor;
    RobExtJointEditorModel* m_robEditor;
};

}  // namespace plugin::taskdata
