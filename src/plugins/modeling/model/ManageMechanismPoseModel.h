#pragma once

#include "qmlgui/model/NameManager.h"

#include <QAbstractListModel>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariantList>

namespace plugin::modeling {

// The stored poses of one mechanism for the pose pane: row 0 the home pose,
// then the common poses in element order, each with the nominal values of
// the active joints. User changes become pose commands; the rows follow only
// the broker's pose announcements, so undo and redo reach them the same way.
class ManageMechanismPoseModel : public QAbstractListModel, public vtl::gui::NameDuplicateChecker {
    Q_OBJECT
    Q_PROPERTY(int mechanismId READ getMechanismId WRITE setMechanismId NOTIFY mechanismIdChanged)
public:
    enum PoseType { Home = 0, Common = 1 };
    Q_ENUM(PoseType)
    enum PoseDataRole { NameRole = Qt::UserRole, TypeRole, JointValuesRole, ValueRole };
    Q_ENUM(PoseDataRole)

    struct PoseRow
    {
        PoseType type = Common;
        QString name;
        QList<double> jointValues;
    };

    explicit ManageMechanismPoseModel(QObject* parent = nullptr);
    ~ManageMechanismPoseModel() override;

    int getMechanismId() const { return mechanismId; }
    // Loads that mechanism's poses; 0 empties the list. A failure is shown
    // and leaves the list empty.
    void setMechanismId(int id);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Any row's name, the home pose's included, exactly.
    bool isNameDuplicate(const QString& name, uint32_t ctlId, uint32_t taskId) override;

    // Each pushes one undo step; a failure is shown and changes nothing.
    Q_INVOKABLE void onOpenPane(QVariantList args);
    Q_INVOKABLE void modifyHomePose(QList<double> newJointValues);
    Q_INVOKABLE void createCommonPose(QString name, QList<double> jointValues);
    Q_INVOKABLE void modifyCommonPose(int selectedIndex, QString poseName, QList<double> jointValues);
    Q_INVOKABLE void removeCommonPose(int selectedIndex);

signals:
    void mechanismIdChanged();

private:
    void loadPoses(int id);
    void disconnectBroker();
    // The common row at that index; std::out_of_range for any other row.
    const PoseRow& commonRow(int selectedIndex) const;
    void onPoseAdded(uint id, uint poseIndex, const QList<double>& positions, const QString& poseName);
    void onPoseModified(uint id, uint poseIndex, const QList<double>& positions, const QString& poseName);
    void onPoseRemoved(uint id, uint poseIndex);

    int mechanismId = 0;
    QList<PoseRow> poses;
    QList<QMetaObject::Connection> brokerConnections;
};

}  // namespace plugin::modeling
