/*
 * Declares the object that QML binds to for editing external axes. Properties expose two axis
 * editors, a navigator and the list of points, while the invokable methods start a load or write
 * the result. Its state is ids plus the axis values read at load; the private setInstruction
 * receives the navigator's announcements and triggers load.
 */
#pragma once

#include "rob/ExtJoint.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QVariantList>

namespace vtl::gui {
class IdNameModel;
}
namespace vtl::task {
class Path;
}

namespace plugin::taskdata {

// Declared only; the Q_MOC_INCLUDE lines below give moc the full types for the pointer properties.
class InstructionNavigatorModel;
class RobExtJointEditorModel;

// The external-axis pane's model: the external axes of a move's target, and
// of a circular move's circle point, stepping through the moves; "Apply"
// writes both as one undo step.
class ModifyExtJointModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/taskdata/model/InstructionNavigatorModel.h")
    Q_MOC_INCLUDE("plugins/taskdata/model/RobExtJointEditorModel.h")
    Q_MOC_INCLUDE("qmlgui/model/IdNameModel.h")
    Q_PROPERTY(int instType READ instType NOTIFY instTypeChanged)
    Q_PROPERTY(bool isMoveC READ isMoveC NOTIFY instTypeChanged)
    Q_PROPERTY(plugin::taskdata::RobExtJointEditorModel* extJointEditorModel READ extJointEditorModel NOTIFY
                   extJointEditorModelChanged)
    Q_PROPERTY(plugin::taskdata::RobExtJointEditorModel* cirExtJointEditorModel READ cirExtJointEditorModel NOTIFY
                   cirExtJointEditorModelChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> targets READ targets NOTIFY targetsChanged)
    Q_PROPERTY(plugin::taskdata::InstructionNavigatorModel* instNavModel READ instNavModel NOTIFY instNavModelChanged)

public:
    explicit ModifyExtJointModel(QObject* parent = nullptr);
    ~ModifyExtJointModel() override;

    int instType() const { return m_instType; }
    // Derived from the circle id, so it also turns false when load finds the move gone.
    bool isMoveC() const { return m_circleId != 0; }
    // False once the move is gone (an undo): "Apply" has nothing to write.
    bool hasTarget() const;
    // The editor objects are set in the constructor and stay the same; a load changes their
    // contents.
    RobExtJointEditorModel* extJointEditorModel() const { return m_extEditor; }
    RobExtJointEditorModel* cirExtJointEditorModel() const { return m_cirEditor; }
    QQmlListProperty<vtl::gui::IdNameModel> targets();
    // The pointers are valid until the next load that refills or empties the list.
    const QList<vtl::gui::IdNameModel*>& targetList() const { return m_targets; }
    InstructionNavigatorModel* instNavModel() const { return m_instNavModel; }

signals:
    void instTypeChanged();
    void extJointEditorModelChanged();
    void cirExtJointEditorModelChanged();
    void targetsChanged();
    void instNavModelChanged();

public slots:
    // Expects exactly one argument, the instruction id.
    void onOpenPane(QVariantList args);

public:
    Q_INVOKABLE void initData(uint instId);
    Q_INVOKABLE void setExtJoint();

private:
    void setInstruction(uint instId);
    void load();

    uint m_instId = 0;
    // Starts as the type for no move and is set again by every load that finds a target.
    int m_instType;
    uint m_targetId = 0;
    // The value read at load, handed to the command next to the edited one.
    vtl::rob::ExtJoint m_targetValue;
    RobExtJointEditorModel* m_extEditor;
    uint m_circleId = 0;
    vtl::rob::ExtJoint m_circleValue;
    RobExtJointEditorModel* m_cirEditor;
    InstructionNavigatorModel* m_instNavModel;
    // Owned by this model and deleted by hand, as the entries have no parent.
    QList<vtl::gui::IdNameModel*> m_targets;
};

}  // namespace plugin::taskdata
