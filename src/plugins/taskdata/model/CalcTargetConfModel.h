/*
 * Declares the object that QML binds to for choosing, calculating and viewing an operation's
 * configurations. It owns four sub-models, created once in the constructor, and passes them the
 * shared target list when an operation is opened. Call init before calculate, because calculate
 * works on the targets that init collected.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <vector>

namespace vtl::task {
class DataItem;
class Operation;
}  // namespace vtl::task

namespace plugin::taskdata {

// Forward declarations are enough here, but moc needs the full types of the property pointers; the
// Q_MOC_INCLUDE lines below supply them to the generated code.
class ConfDataConfigurationModel;
class OperationTreeModel;
class PositionerConfigurationModel;
class TrackConfigurationModel;

// The target-configuration pane's model: the operation's targets, the
// robot configuration choice and calculation, the tree of results and the
// values of the selected target.
class CalcTargetConfModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/taskdata/model/ConfDataConfigurationModel.h")
    Q_MOC_INCLUDE("plugins/taskdata/model/OperationTreeModel.h")
    Q_MOC_INCLUDE("plugins/taskdata/model/PositionerConfigurationModel.h")
    Q_MOC_INCLUDE("plugins/taskdata/model/TrackConfigurationModel.h")
    Q_PROPERTY(plugin::taskdata::OperationTreeModel* opTreeModel READ opTreeModel NOTIFY opTreeModelChanged)
    Q_PROPERTY(plugin::taskdata::ConfDataConfigurationModel* confDataConfigurationModel READ
                   confDataConfigurationModel NOTIFY onConfDataConfigurationModelChanged)
    Q_PROPERTY(plugin::taskdata::TrackConfigurationModel* trackConfig READ trackConfig CONSTANT)
    Q_PROPERTY(plugin::taskdata::PositionerConfigurationModel* positionerConfig READ positionerConfig CONSTANT)
    Q_PROPERTY(QString jointValueText READ jointValueText WRITE setJointValueText NOTIFY jointValueTextChanged)
    Q_PROPERTY(QString confDataText READ confDataText WRITE setConfDataText NOTIFY confDataTextChanged)
    Q_PROPERTY(QString targetName READ targetName NOTIFY targetNameChanged)

public:
    explicit CalcTargetConfModel(QObject* parent = nullptr);
    ~CalcTargetConfModel() override;

    OperationTreeModel* opTreeModel() const { return m_opTreeModel; }
    ConfDataConfigurationModel* confDataConfigurationModel() const { return m_confDataConfigurationModel; }
    TrackConfigurationModel* trackConfig() const { return m_trackConfig; }
    PositionerConfigurationModel* positionerConfig() const { return m_positionerConfig; }
    QString jointValueText() const { return m_jointValueText; }
    void setJointValueText(const QString& value);
    QString confDataText() const { return m_confDataText; }
    void setConfDataText(const QString& value);
    QString targetName() const { return m_targetName; }

    // "path_gen"'s work object, else the first target's move's, else 0.
    static unsigned workObjectOf(vtl::task::Operation* operation, const std::vector<vtl::task::DataItem*>& targets);
    // The operation's targets in path order, a circular move's circle point
    // before its target; action instructions have none.
    static std::vector<vtl::task::DataItem*> collectTargets(vtl::task::Operation* operation);
    const std::vector<vtl::task::DataItem*>& targets() const { return m_targets; }
    // 0 until a data item has been selected.
    uint currentTargetId() const { return m_currentTargetId; }

signals:
    void opTreeModelChanged();
    void onConfDataConfigurationModelChanged();
    void jointValueTextChanged();
    void confDataTextChanged();
    void targetNameChanged();

public slots:
    // Expects exactly one argument, the operation id, and passes it to init.
    void onOpenPane(QVariantList args);

public:
    // Replaces the target list and sets up the sub-models for the operation. Errors are logged,
    // not thrown to QML.
    Q_INVOKABLE void init(uint opId);
    // Discards the shown results first. External axis changes and the calculation are undone
    // together.
    Q_INVOKABLE void calculate();
    // Also the slot for a selection in the operation tree.
    Q_INVOKABLE void setCurrValueByTargetId(uint targetId);

private:
    // Clears the tree's statuses as well as the texts.
    void resetResults();
    // Resets only the three texts and keeps the current target id, which the refresh after a
    // calculation relies on.
    void resetTexts();
    void onConfigurationCalculated();

    // The four sub-models are QObject children of this model, so Qt deletes them with it.
    OperationTreeModel* m_opTreeModel = nullptr;
    ConfDataConfigurationModel* m_confDataConfigurationModel = nullptr;
    TrackConfigurationModel* m_trackConfig = nullptr;
    PositionerConfigurationModel* m_positionerConfig = nullptr;
    QString m_jointValueText;
    QString m_confDataText;
    QString m_targetName;
    // Pointers to items of the task, not owned here; the list changes only in init.
    std::vector<vtl::task::DataItem*> m_targets;
    uint m_currentTargetId = 0;
};

}  // namespace plugin::taskdata
