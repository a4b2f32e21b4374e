/*
 * Offers QML bindable properties and three callable methods around one calculator that the model
 * holds by value. The owning pane supplies targets through setTargets, after which the choices,
 * the calculation and the selection work on them. Setting a choice does not yet change the
 * reference: refConf follows at the next updateCfx.
 */
#pragma once

#include "plugins/taskdata/model/ConfDataCalculator.h"

#include "qmlgui/model/TTableModel.h"

#include <QObject>

namespace plugin::taskdata {

// The "Robot Configuration" section of the target-configuration pane: the
// reference configuration as three choices, the calculation, the table of
// complete paths and the chosen path, written as one undo step.
class ConfDataConfigurationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBaseFront READ isBaseFront WRITE setIsBaseFront NOTIFY isBaseFrontChanged)
    Q_PROPERTY(bool isArmUp READ isArmUp WRITE setIsArmUp NOTIFY isArmUpChanged)
    Q_PROPERTY(bool isWristPositive READ isWristPositive WRITE setIsWristPositive NOTIFY isWristPositiveChanged)
    Q_PROPERTY(bool isEditConfigurationEnabled READ isEditConfigurationEnabled WRITE setIsEditConfigurationEnabled
                   NOTIFY isEditConfigurationEnabledChanged)
    Q_PROPERTY(bool calculationEnabled READ calculationEnabled NOTIFY calculationEnabledChanged)
    Q_PROPERTY(uint firstTargetConfIdx READ firstTargetConfIdx WRITE setFirstTargetConfIdx NOTIFY
                   firstTargetConfIdxChanged)
    Q_PROPERTY(vtl::gui::TTableModel* configTableModel READ configTableModel NOTIFY configTableModelChanged)

public:
    explicit ConfDataConfigurationModel(QObject* parent = nullptr);
    ~ConfDataConfigurationModel() override;

    bool isBaseFront() const { return m_isBaseFront; }
    void setIsBaseFront(bool value);
    bool isArmUp() const { return m_isArmUp; }
    void setIsArmUp(bool value);
    bool isWristPositive() const { return m_isWristPositive; }
    void setIsWristPositive(bool value);
    bool isEditConfigurationEnabled() const { return m_isEditConfigurationEnabled; }
    void setIsEditConfigurationEnabled(bool value);
    // Derived from the target list, which changes only in setTargets; that is where its signal is
    // emitted.
    bool calculationEnabled() const { return !m_targets.empty(); }
    uint firstTargetConfIdx() const { return m_firstTargetConfIdx; }
    // Stores the index and signals it. Moving the robot and writing the path takes setCurrentConf.
    void setFirstTargetConfIdx(uint value);
    vtl::gui::TTableModel* configTableModel() const { return m_configTableModel; }

    // The reference configuration; updateCfx takes its cfx from the choices.
    vtl::rob::ConfData refConf() const { return m_refConf; }

    // Call after the choices have been set; it also empties the table.
    Q_INVOKABLE void updateCfx();
    Q_INVOKABLE void calculate();
    Q_INVOKABLE void setCurrentConf(uint confIdx);

    // For the owning pane model, not for QML.
    void setTargets(const std::vector<vtl::task::DataItem*>& targets, uint taskId, uint opId);
    TargetConfResults currentFeasibleConfs();
    ConfDataCalculator& calculator() { return m_calculator; }

signals:
    void isBaseFrontChanged();
    void isArmUpChanged();
    void isWristPositiveChanged();
    void refCfxChanged();
    void isEditConfigurationEnabledChanged();
    void calculationEnabledChanged();
    void firstTargetConfIdxChanged();
    void configTableModelChanged();

private:
    void initFromFirstTarget();
    void setChoicesFrom(int cfx);
    // Needs a robot target at the front of the target list.
    void jumpToFirstTargetCandidate(const vtl::rob::TargetConfigurationA& solutions);
    void fillConfigTable();
    // The unguarded body of setCurrentConf, so calculate can run it inside its own guard and log a
    // failure under its own name.
    void setCurrentConfNow(uint confIdx);
    template <typename Work>
    void guarded(const char* what, Work work);

    ConfDataCalculator m_calculator;
    // A child of this object, which deletes it through Qt's parent ownership.
    vtl::gui::TTableModel* m_configTableModel = nullptr;
    // All three true stand for cfx 0.
    bool m_isBaseFront = true;
    bool m_isArmUp = true;
    bool m_isWristPositive = true;
    bool m_isEditConfigurationEnabled = false;
    vtl::rob::ConfData m_refConf;
    // Borrowed pointers: the model never deletes them, so the items must outlive their use here.
    std::vector<vtl::task::DataItem*> m_targets;
    uint m_opId = 0;
    // Serves both as a key of the calculator's path map and as an index into the first target's
    // solutions.
    uint m_firstTargetConfIdx = 0;
};

}  // namespace plugin::taskdata
