#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace vtl::layout {
class Joint;
}

namespace vtl::motion {
class MechanicalUnitGroup;
}

namespace plugin::taskdata {

// The mechanical-unit group of the task's motion, or null when the
// controller runs no motion for the task yet.
vtl::motion::MechanicalUnitGroup* MotionGroupOf(unsigned taskId);


// Six axes of one target beside the live joints of the station that drive
// them: the robot axes of a joint target, or the external axes of a target.
// The live values follow the joints; jogging moves them through the
// simulation. All values are nominal; 9e9 marks an axis without a joint.
class RobExtJointEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<double> jointValues MEMBER m_jointValues NOTIFY jointValuesChanged)
    Q_PROPERTY(QList<double> limits MEMBER m_limits NOTIFY limitsChanged)
    Q_PROPERTY(QList<double> stdRobJoint READ getStdRobJoint NOTIFY jointValuesChanged)
    Q_PROPERTY(QList<double> extJoint READ extJoint WRITE setExtJoint NOTIFY extJointChanged)
    Q_PROPERTY(QList<double> robJoint READ robJoint WRITE setRobJoint NOTIFY robJointChanged)
    Q_PROPERTY(bool isExtJoint MEMBER m_isExtJoint NOTIFY isExtJointChanged)

public:
    // (mechanism id, joint index, standard value).
    using Jogger = std::function<void(unsigned, unsigned, double)>;

    explicit RobExtJointEditorModel(QObject* parent = nullptr);
    ~RobExtJointEditorModel() override;

    // Rebuilds the axes from the station: the task's activated device units
    // (external mode) or its robot's active joints (robot mode), and the
    // target's stored values.
    void setupAxes(unsigned taskId, unsigned targetId, bool isExtJoint);

    Q_INVOKABLE void setJointValue(uint logicalJointIndex, double position);
    // `robJoint` in the joints' standard values. An axis without an active
    // joint keeps its stored value.
    Q_INVOKABLE QList<double> getStdRobJoint() const;

    const QList<double>& jointValues() const { return m_jointValues; }
    const QList<double>& limits() const { return m_limits; }
    const QList<double>& extJoint() const { return m_extJoint; }
    void setExtJoint(const QList<double>& values);
    const QList<double>& robJoint() const { return m_robJoint; }
    void setRobJoint(const QList<double>& values);
    bool isExtJoint() const { return m_isExtJoint; }
    bool isMapped(unsigned axis) const { return m_axes.contains(axis); }

    // Tests record the jogs instead of moving the simulation.
    void setJogger(Jogger jogger) { m_jogger = std::move(jogger); }

signals:
    void jointValuesChanged();
    void limitsChanged();
    void extJointChanged();
    void robJointChanged();
    void isExtJointChanged();

private:
    void onJointValueChanged(uint mechanismId);
    void reset();
    void map(unsigned axis, vtl::layout::Joint* joint, unsigned mechanismId);

    QHash<unsigned, std::pair<vtl::layout::Joint*, unsigned>> m_axes;
    QList<double> m_jointValues;
    QList<double> m_limits;
    QList<double> m_extJoint;
    QList<double> m_robJoint;
    // The robot axes as stored: an axis without an active joint goes back as
    // stored, since writing 0 would lose a value the pane never showed.
    QList<double> m_storedRobJoint;
    bool m_isExtJoint = true;
    Jogger m_jogger;
    QMetaObject::Connection m_jointConnection;
};

}  // namespace plugin::taskdata
