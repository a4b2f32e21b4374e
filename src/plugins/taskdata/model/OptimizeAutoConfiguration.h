#pragma once

#include "plugins/taskdata/model/ConfDataCalculator.h"

#include "collision/CollisionSystem.h"
#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/TargetConfigurationA.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>

#include <memory>
#include <vector>

namespace vtl::task {
class MoveInst;
}

namespace plugin::taskdata {

class OptimizeModel;

// One complete configuration path offered to the user: its key in the
// calculator's result map and its label.
class ConfigListItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int confIdx READ confIdx WRITE setConfIdx NOTIFY confIdxChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    ConfigListItem(int confIdx, QString value);
    int confIdx() const { return m_confIdx; }
    void setConfIdx(int value);
    QString value() const { return m_value; }
    void setValue(const QString& value);

signals:
    void confIdxChanged();
    void valueChanged();

private:
    int m_confIdx;
    QString m_value;
};

// Runs the configuration calculation over the optimisation model's targets,
// offers the complete paths and copies the chosen one into the model's
// records.
class OptimizeAutoConfiguration : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<plugin::taskdata::ConfigListItem> configList READ configList NOTIFY configListChanged)

public:
    explicit OptimizeAutoConfiguration(OptimizeModel* model);
    ~OptimizeAutoConfiguration() override;

    QQmlListProperty<ConfigListItem> configList();
    const QList<ConfigListItem*>& items() const { return m_configList; }
    int referenceCfx() const { return m_referenceCfx; }
    ConfDataCalculator& calculator() { return m_calculator; }

    void prepare(unsigned taskId);
    void updateConfigList();
    // An index without a result changes nothing.
    Q_INVOKABLE void setCurrentConf(unsigned int confIdx);

signals:
    void configListChanged();

private:
    void clearList();

    OptimizeModel* m_model;
    ConfDataCalculator m_calculator;
    int m_referenceCfx = 0;
    QList<ConfigListItem*> m_configList;
};

// One check of a turned path: a sequence of inverse-kinematics solutions
// through all targets that keeps the first target's cfx, avoids singular
// and colliding solutions and moves the joints least.
class OptimizeValidator {
public:
    OptimizeValidator(std::vector<vtl::task::MoveInst*> instructions, unsigned taskId);

    // One turned tool pose per instruction. On success the targets carry
    // the chosen configurations.
    bool validate(const std::vector<vtl::rob::PoseTemplate<double>>& poses);
    const std::vector<vtl::rob::RobTarget>& targets() const { return m_targets; }

    struct Candidates {
        std::vector<vtl::rob::RobJointA> joints;
        std::vector<vtl::rob::ConfData> confs;
    };
    // The chosen solution index per tested target, or empty when no
    // connected sequence exists.
    static std::vector<std::size_t> findSequence(const std::vector<Candidates>& candidates,
                                                 const vtl::rob::ConfData& initial);
    // Same cfx and axes 1, 4 and 6 within 180 degrees each.
    static bool canConnect(const vtl::rob::ConfData& ca, const vtl::rob::RobJointA& ja, const vtl::rob::ConfData& cb,
                           const vtl::rob::RobJointA& jb);
    static double jointDistance(const vtl::rob::RobJointA& a, const vtl::rob::RobJointA& b);

private:
    unsigned m_taskId;
    std::vector<vtl::task::MoveInst*> m_instructions;
    std::vector<vtl::rob::RobTarget> m_targets;
    std::vector<vtl::rob::RobTarget> m_checkTargets;
    std::vector<std::size_t> m_checkIndex;
};

// Poses the task's robot at candidate joints for a collision check without
// moving it.
class OptimizePoseProvider : public vtl::collision::IPoseProvider {
public:
    OptimizePoseProvider(unsigned taskId, const vtl::rob::RobJointA& joints, const vtl::rob::ExtJoint& axes);
    ~OptimizePoseProvider() override;

    vtl::rob::PoseTemplate<double> getObjectPose(std::uint32_t objectId) override;
    const vtl::rob::RobJointA& joints() const { return m_joints; }

private:
    vtl::rob::PoseTemplate<double> poseOf(unsigned nodeId, int depth);
    vtl::rob::PoseTemplate<double> linkPose(unsigned linkId, int depth);
    vtl::rob::PoseTemplate<double> wristPose();

    unsigned m_taskId;
    vtl::rob::RobJointA m_joints;
    vtl::rob::ExtJoint m_axes;
    vtl::ControllerInterface* m_controller = nullptr;
};

// True when the collision service finds a contact with the task's robot at
// these joints; false without a collision service.
bool collidesAt(unsigned taskId, const vtl::rob::RobJointA& joints, const vtl::rob::ExtJoint& axes);

}  // namespace plugin::taskdata
