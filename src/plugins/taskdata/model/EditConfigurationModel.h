#pragma once

#include "rob/ConfData.h"
#include "rob/TargetConfigurationA.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace vtl::layout {
class Manipulator;
}
namespace vtl::rob {
struct RobTarget;
struct ToolData;
struct WObjData;
}  // namespace vtl::rob
namespace vtl::task {
class DataItem;
class MoveInst;
}  // namespace vtl::task

namespace plugin::taskdata {

class InstructionNavigatorModel;

// One row of the configuration list: an inverse-kinematics solution, or the
// stored configuration that is none.
class ConfigString : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    ConfigString(bool valid, QString value) : m_valid(valid), m_value(std::move(value)) {}

    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString value() const { return m_value; }
    void setValue(const QString& value);

signals:
    void validChanged();
    void valueChanged();

private:
    bool m_valid = false;
    QString m_value;
};

// The configuration pane's model: every robot configuration of one move's
// target (or a circular move's circle point), the robot shown in the chosen
// one, and the choice written as one undo step.
class EditConfigurationModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/taskdata/model/InstructionNavigatorModel.h")
    Q_PROPERTY(QList<QObject*> configList READ configList NOTIFY configListChanged)
    Q_PROPERTY(QString currValueText READ currValueText WRITE setCurrValueText NOTIFY currValueTextChanged)
    Q_PROPERTY(bool turns READ turns WRITE setTurns NOTIFY turnsChanged)
    Q_PROPERTY(int currIndex READ currIndex WRITE setCurrIndex NOTIFY currIndexChanged)
    Q_PROPERTY(plugin::taskdata::InstructionNavigatorModel* instNavModel READ instNavModel NOTIFY instNavModelChanged)
    Q_PROPERTY(int instType READ instType NOTIFY instTypeChanged)
    Q_PROPERTY(bool isMoveC READ isMoveC NOTIFY instTypeChanged)
    Q_PROPERTY(QStringList targetNameList READ targetNameList NOTIFY instTypeChanged)

public:
    explicit EditConfigurationModel(QObject* parent = nullptr);
    ~EditConfigurationModel() override;

    QList<QObject*> configList() const;
    const QList<ConfigString*>& entries() const { return m_configList; }
    QString currValueText() const { return m_currValueText; }
    void setCurrValueText(const QString& text);
    bool turns() const { return m_turns; }
    void setTurns(bool turns);
    int currIndex() const { return m_currIndex; }
    void setCurrIndex(int index);
    InstructionNavigatorModel* instNavModel() const { return m_instNavModel; }
    // The station tree's kind of the instruction; MoveL without one.
    int instType() const;
    bool isMoveC() const { return m_circleId != 0; }
    QStringList targetNameList() const { return m_targetNameList; }
    const vtl::rob::ConfData& targetConf() const { return m_targetConf; }
    const vtl::rob::ConfData& cirTargetConf() const { return m_cirTargetConf; }
    // Replaces the robot's own nominal conversion (robots without a model in tests).
    void setNominalConversion(std::function<void(vtl::rob::RobJointA&)> conversion)
    {
        m_nominalConversion = std::move(conversion);
    }

signals:
    void currValueTextChanged();
    void configListChanged();
    void turnsChanged();
    void currIndexChanged();
    void instNavModelChanged();
    void instTypeChanged();

public slots:
    void onOpenPane(QVariantList args);

public:
    Q_INVOKABLE uint getTargetItemId() const;
    Q_INVOKABLE vtl::rob::ConfData getCurrConfData() const;
    Q_INVOKABLE void init(uint instId);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void setRobJoint();
    Q_INVOKABLE void updateCurrValueText();
    Q_INVOKABLE void setEditingTarget(bool isEditCirTarget);
    Q_INVOKABLE void setTargetConf();

private:
    void fillTargetNameList();
    void clearConfigList();
    void listConfigurations(unsigned taskId, const vtl::rob::RobTarget& target, const vtl::rob::WObjData& wobj,
                            const vtl::rob::ToolData& tool);
    vtl::rob::ConfData& editedConf() { return m_isEditCirTarget ? m_cirTargetConf : m_targetConf; }
    bool validIndex() const { return m_currIndex >= 0 && std::size_t(m_currIndex) < m_configs.confs.size(); }

    QString m_currValueText;
    QList<ConfigString*> m_configList;
    int m_currIndex = -1;
    // Ids, looked up on every use: an undo may delete the move and its
    // targets while the pane stays open.
    vtl::task::MoveInst* instruction() const;
    vtl::task::DataItem* targetItem() const;
    vtl::task::DataItem* circleItem() const;
    unsigned m_instructionId = 0;
    unsigned m_targetId = 0;
    unsigned m_circleId = 0;
    bool m_turns = false;
    vtl::rob::TargetConfigurationA m_configs;
    InstructionNavigatorModel* m_instNavModel = nullptr;
    QStringList m_targetNameList;
    bool m_isEditCirTarget = false;
    vtl::rob::ConfData m_targetConf;
    vtl::rob::ConfData m_cirTargetConf;
    std::function<void(vtl::rob::RobJointA&)> m_nominalConversion;
};

}  // namespace plugin::taskdata
