#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace plugin::modeling {

class CreateMechanismModel;

Q_MOC_INCLUDE("plugins/modeling/model/CreateMechanismModel.h")

// The dependency pane's copy of one coupling: the dependent joint follows a
// lead joint times a factor, or a formula over the lead joints' names.
class CreateDependencyModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint jointId READ getJointId WRITE setJointId NOTIFY jointIdChanged)
    Q_PROPERTY(uint leadJoint READ getLeadJoint WRITE setLeadJoint NOTIFY leadJointChanged)
    Q_PROPERTY(bool useFactor READ getUseFactor WRITE setUseFactor NOTIFY useFactorChanged)
    Q_PROPERTY(double factor READ getFactor WRITE setFactor NOTIFY factorChanged)
    Q_PROPERTY(QString formula READ getFormula WRITE setFormula NOTIFY formulaChanged)
    Q_PROPERTY(QList<QObject*> joints READ getJoints NOTIFY jointsChanged)
    Q_PROPERTY(uint dependencyId READ getDependencyId NOTIFY jointIdChanged)
public:
    explicit CreateDependencyModel(QObject* parent = nullptr);
    ~CreateDependencyModel() override;

    uint getJointId() const { return dependency.jointId; }
    void setJointId(uint id);
    uint getLeadJoint() const;
    void setLeadJoint(uint id);
    bool getUseFactor() const { return dependency.useFactor; }
    void setUseFactor(bool on);
    double getFactor() const { return dependency.factor; }
    void setFactor(double value);
    QString getFormula() const { return dependency.formula; }
    void setFormula(const QString& text);
    QList<QObject*> getJoints() const { return joints; }
    uint getDependencyId() const { return dependencyId; }
    const Dependency& record() const { return dependency; }

    Q_INVOKABLE virtual void initData(uint dependencyId, plugin::modeling::CreateMechanismModel* parentModel);
    Q_INVOKABLE void createDependency();
    Q_INVOKABLE void modifyDependency();
    Q_INVOKABLE void addLeadJoint(uint jointId);
    Q_INVOKABLE void removeLeadJoint(uint jointId);
    Q_INVOKABLE bool isJointUsedInOtherDependency(uint jointId) const;

    // In formula mode the lead joints are the joints whose names stand in the
    // formula as whole identifiers, compared as the compiled formula does.
    void takeLeadJointsFromFormula();

signals:
    void jointIdChanged();
    void useFactorChanged();
    void factorChanged();
    void formulaChanged();
    void jointsChanged();
    void leadJointChanged();

private:
    unsigned dependencyId = 0;
    Dependency dependency;
    // Null once the definition is gone, should the pane outlive it.
    QPointer<CreateMechanismModel> parentModel;
    QList<QObject*> joints;
};

}  // namespace plugin::modeling
