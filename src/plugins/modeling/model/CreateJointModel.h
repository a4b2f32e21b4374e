#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVector3D>

#include <utility>

namespace plugin::modeling {

class CreateMechanismModel;

Q_MOC_INCLUDE("plugins/modeling/model/CreateMechanismModel.h")

// The joint pane's copy of one joint of a mechanism definition. Its axis
// point and direction are shown relative to the mechanism's base frame; the
// copy is converted back to world coordinates when it is handed back. Jogging
// moves the child link's geometry about the axis before the joint exists and
// puts it back exactly.
class CreateJointModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint jointId READ getJointId NOTIFY jointIdChanged)
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(uint parentLinkId READ getParentLinkId WRITE setParentLinkId NOTIFY parentLinkIdChanged)
    Q_PROPERTY(uint childLinkId READ getChildLinkId WRITE setChildLinkId NOTIFY childLinkIdChanged)
    Q_PROPERTY(bool isActive READ getIsActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(uint index READ getIndex WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(JointType jointType READ getJointType WRITE setJointType NOTIFY jointTypeChanged)
    Q_PROPERTY(QVector3D pos READ getPos WRITE setPos NOTIFY posChanged)
    Q_PROPERTY(QVector3D dir READ getDir WRITE setDir NOTIFY dirChanged)
    Q_PROPERTY(double minLimit READ getMinLimit WRITE setMinLimit NOTIFY minLimitChanged)
    Q_PROPERTY(double maxLimit READ getMaxLimit WRITE setMaxLimit NOTIFY maxLimitChanged)
    Q_PROPERTY(bool reversed READ getReversed WRITE setReversed NOTIFY reversedChanged)
    Q_PROPERTY(double nominalZero READ getNominalZero WRITE setNominalZero NOTIFY nominalZeroChanged)
    Q_PROPERTY(QList<QObject*> links READ getLinks NOTIFY linksChanged)
    Q_PROPERTY(bool isParentLinkEnabled MEMBER isParentLinkEnabled NOTIFY isParentLinkEnabledChanged)
    // Read by the pane: whether the definition is a robot and its configuration.
    Q_PROPERTY(bool isManipulator READ isManipulator NOTIFY jointIdChanged)
    Q_PROPERTY(bool oldJ3Possible READ oldJ3Possible NOTIFY jointIdChanged)
public:
    enum class JointType { Revolute = 0, Prismatic = 1 };
    Q_ENUM(JointType)

    using Pose = vtl::rob::PoseTemplate<double>;

    explicit CreateJointModel(QObject* parent = nullptr);
    ~CreateJointModel() override;

    uint getJointId() const { return jointId; }
    QString getName() const { return joint.name; }
    void setName(const QString& text);
    uint getParentLinkId() const { return joint.parentLinkId; }
    void setParentLinkId(uint id);
    uint getChildLinkId() const { return joint.childLinkId; }
    void setChildLinkId(uint id);
    bool getIsActive() const { return joint.isActive; }
    void setIsActive(bool on);
    uint getIndex() const { return joint.index; }
    void setIndex(uint index);
    JointType getJointType() const;
    void setJointType(JointType type);
    QVector3D getPos() const;
    void setPos(const QVector3D& p);
    QVector3D getDir() const;
    void setDir(const QVector3D& d);
    double getMinLimit() const { return joint.minLimit; }
    void setMinLimit(double value);
    double getMaxLimit() const { return joint.maxLimit; }
    void setMaxLimit(double value);
    bool getReversed() const { return joint.reversed; }
    void setReversed(bool on);
    double getNominalZero() const { return joint.nominalZero; }
    void setNominalZero(double value);
    QList<QObject*> getLinks() const { return links; }
    bool isManipulator() const;
    bool oldJ3Possible() const;

    Q_INVOKABLE void initData(uint jointId, plugin::modeling::CreateMechanismModel* parentModel);
    Q_INVOKABLE bool isIndexUsed(uint index) const;
    Q_INVOKABLE uint getLinkParentJoint(uint linkId) const;
    Q_INVOKABLE void getChildLinkPose(uint childLinkId);
    Q_INVOKABLE void jogPreviewedJoint(double value, plugin::modeling::CreateJointModel::JointType jointType);
    Q_INVOKABLE void resetChildLinkPose();
    Q_INVOKABLE void createJoint();
    Q_INVOKABLE void modifyJoint();
    Q_INVOKABLE void setPreviewedJointVisible(const QVector3D& position, const QVector3D& direction);
    Q_INVOKABLE void setPreJointInvisible();
    // The limits as the pane shows them, [lower, upper], and the shown limits
    // stored back in the standard configuration.
    Q_INVOKABLE QVariantList shownLimits() const;
    Q_INVOKABLE void storeLimits(double lower, double upper);
    // The name of a joint of the definition, for the pane's warnings.
    Q_INVOKABLE QString jointName(uint jointId) const;

    // Shown limits from stored ones and back: nominal values, mirrored when
    // the joint is reversed.
    static std::pair<double, double> ShownLimits(double minLimit, double maxLimit, double nominalZero, bool reversed);
    static std::pair<double, double> StoredLimits(double lower, double upper, double nominalZero, bool reversed);

signals:
    void jointIdChanged();
    void nameChanged();
    void parentLinkIdChanged();
    void childLinkIdChanged();
    void isActiveChanged();
    void indexChanged();
    void jointTypeChanged();
    void posChanged();
    void dirChanged();
    void minLimitChanged();
    void maxLimitChanged();
    void reversedChanged();
    void nominalZeroChanged();
    void linksChanged();
    void isParentLinkEnabledChanged();

private:
    // The copy in world coordinates, with the index the definition settles.
    Joint worldJoint() const;

    unsigned jointId = 0;
    Joint joint;
    // Null once the definition is gone, should the pane outlive it.
    QPointer<CreateMechanismModel> parentModel;
    QList<QObject*> links;
    bool isParentLinkEnabled = true;
    QHash<unsigned, Pose> snapshot;
};

}  // namespace plugin::modeling
