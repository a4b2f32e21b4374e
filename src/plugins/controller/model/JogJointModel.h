#pragma once

#include "rob/ConfData.h"
#include "rob/RobJointA.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVariantList>

namespace vtl::gui {
class IdNameModel;
}
namespace vtl::layout {
class Joint;
class Mechanism;
}

namespace plugin::controller {

// The joint jog pane: the jogged mechanism, the TCP of the chosen tool with
// the arm configuration, the slider step and the robot's external axes.
class JogJointModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint mechanismId READ getMechanismId NOTIFY mechanismIdChanged)
    Q_PROPERTY(uint tooldataId READ getTooldataId WRITE setTooldataId NOTIFY tooldataChanged)
    Q_PROPERTY(uint taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(double tcpX READ getTcpX WRITE setTcpX NOTIFY tcpXChanged)
    Q_PROPERTY(double tcpY READ getTcpY WRITE setTcpY NOTIFY tcpYChanged)
    Q_PROPERTY(double tcpZ READ getTcpZ WRITE setTcpZ NOTIFY tcpZChanged)
    Q_PROPERTY(double jogStep READ getJogStep WRITE setJogStep NOTIFY jogStepChanged)
    Q_PROPERTY(QString confString READ confString NOTIFY confStringChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> extAxisList READ extAxisList NOTIFY extAxisListChanged)
    Q_PROPERTY(bool isManip READ getIsManip WRITE setIsManip NOTIFY isManipChanged)

public:
    explicit JogJointModel(QObject* parent = nullptr);
    ~JogJointModel() override;

    uint getMechanismId() const { return mechanismId; }
    uint getTooldataId() const { return tooldataId; }
    void setTooldataId(uint value);
    uint getTaskId() const { return taskId; }
    void setTaskId(uint value);
    double getTcpX() const { return tcpX; }
    void setTcpX(double value);
    double getTcpY() const { return tcpY; }
    void setTcpY(double value);
    double getTcpZ() const { return tcpZ; }
    void setTcpZ(double value);
    double getJogStep() const { return jogStep; }
    void setJogStep(double value);
    QString confString() const;
    QQmlListProperty<vtl::gui::IdNameModel> extAxisList();
    bool getIsManip() const { return isManip; }
    void setIsManip(bool value);
    // Whether the TCP can be shown: a robot with a tool data item chosen.
    bool hasTcp() const;

    Q_INVOKABLE bool isManipulator() const;
    Q_INVOKABLE void updateTcpPose(uint ignored = 0);

signals:
    void mechanismIdChanged();
    void tooldataChanged();
    void taskIdChanged();
    void tcpXChanged();
    void tcpYChanged();
    void tcpZChanged();
    void jogStepChanged();
    void confStringChanged();
    void extAxisListChanged();
    void isManipChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    void rebuildExtAxisList();
    // Looked up on every use: the mechanism may be deleted while the pane lives.
    vtl::layout::Mechanism* mechanism() const;

    uint mechanismId = 0;
    uint tooldataId = 0;
    uint taskId = 0;
    double tcpX = 0;
    double tcpY = 0;
    double tcpZ = 0;
    double jogStep = 1.0;
    vtl::rob::ConfData confData;
    QList<vtl::gui::IdNameModel*> extAxes;
    bool isManip = false;
};

// The joint values of one mechanism for a slider group: nominal values and
// limits, the ranges that coupled joints leave, and the jogs themselves. A
// drag jogs at once; a release records one undo step from the press. The
// joint numbers the invokables take are slider numbers: n stands for the
// mechanism's n-th active joint, whatever index that joint carries.
class JogJointSliderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<double> values READ getValues NOTIFY valuesChanged)
    Q_PROPERTY(QList<double> limits READ getLimits NOTIFY limitsChanged)
    Q_PROPERTY(QList<double> variableLimits READ getVariableLimits NOTIFY variableLimitsChanged)

public:
    explicit JogJointSliderModel(QObject* parent = nullptr);

    QList<double> getValues() const { return values; }
    QList<double> getLimits() const { return limits; }
    QList<double> getVariableLimits() const { return variableLimits; }

    Q_INVOKABLE void initData(uint mechanismId);
    Q_INVOKABLE void setJointValueWithCmd(uint jointIndex, double value);
    Q_INVOKABLE bool setJointValue(uint jointIndex, double value);
    Q_INVOKABLE void setJointValues(QList<double> newValues);
    Q_INVOKABLE void initJogging(double pos);
    Q_INVOKABLE void setTcpLockStatus(bool lockTcp, uint manipId);

signals:
    void valuesChanged();
    void limitsChanged();
    void variableLimitsChanged();

private:
    void refreshValues();
    // The active joint that slider `jointIndex` (1-based, in the order of
    // `values`) stands for; throws when the mechanism is gone or has fewer.
    vtl::layout::Joint& activeJoint(uint jointIndex) const;
    bool moveKeepingTcp(uint jointIndex, double value);
    // Looked up on every use: the mechanism may be deleted while the sliders live.
    vtl::layout::Mechanism* mechanism() const;

    uint mechanismId = 0;
    QList<double> values;
    QList<double> limits;
    QList<double> variableLimits;
    double jogStart = 0;
    bool lockTcp = false;
    uint manipId = 0;
    vtl::rob::RobJointA robJointAtStart;
    QMetaObject::Connection subscription;
};

} // namespace plugin::controller
