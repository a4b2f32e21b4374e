/*
 * Declares the Qt objects that stand between a QML form for one mechanical unit and the C++ side.
 * The unit model exposes names, switches, ids and list positions as properties, each writable one
 * paired with a setter and a notify signal. It hands out two nested models by pointer, one for the
 * joint table and one for the pose, and these report their own changes. Joint rows are objects of
 * their own, reachable from QML through the table's roles or as an object list, and from C++
 * through a const list of pointers.
 */
#pragma once

#include "motion/MechanicalUnit.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "rob/Pose.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>


namespace plugin::controller {

// One row of a unit's joint table; limits nominal.
class JointModel : public QObject {
    Q_OBJECT
public:
    // Takes a single pair of limits where the next overload takes a soft and a mechanical pair.
    // The argument count alone picks between them, four or six.
    JointModel(int jointIndex, int logicalAxis, double lower, double upper);
    JointModel(int jointIndex, int logicalAxis, double softLower, double softUpper, double mechLower,
               double mechUpper);

    // Plain public members, not Q_PROPERTYs, so QML can't read or bind to them by name and a write
    // here emits nothing. A change that views should see has to go through the table model.
    int jointIndex = 0;
    int logicalAxis = 0;
    double softLower = 0;
    double softUpper = 0;
    double mechLower = 0;
    double mechUpper = 0;
};

// The joint configs a QML list of JointModel objects gives (a list reference,
// a variant list or an object list); other elements are skipped.
std::vector<vtl::motion::JointConfig> JointConfigsFromList(const QVariant& list);

// The joints of a unit under edit, one row per joint.
class JointTableModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<plugin::controller::JointModel> jointList READ jointList NOTIFY jointListChanged)
public:
    // Qt::UserRole is 256, so the roles run from 257 (JointIndexRole) to 262 (MechUpperRole),
    // clear of Qt's built-in ones. A new role needs a place in roleNames() too before a QML
    // delegate can use it by name.
    enum Roles {
        JointIndexRole = Qt::UserRole + 1,
        LogicalAxisRole,
        SoftLowerRole,
        SoftUpperRole,
        MechLowerRole,
        MechUpperRole
    };

    explicit JointTableModel(QObject* parent = nullptr);
    ~JointTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    QQmlListProperty<JointModel> jointList();
    // Gives the list itself, not a copy: a reference kept by the caller sees later appends and
    // clears. The list is const but the joints are not, so a field written through it bypasses the
    // model's signals.
    const QList<JointModel*>& rows() const { return joints; }

    // The setters name a joint by its jointIndex, not by its table row. The two need not agree,
    // since prepend puts a joint ahead of the rows already there.
    Q_INVOKABLE void setJointLogicalAxis(int jointIndex, int logicalAxis);
    Q_INVOKABLE void setJointSoftUpper(int jointIndex, double value);
    Q_INVOKABLE void setJointSoftLower(int jointIndex, double value);
    // The axis is unsigned here but a signed int in JointModel. Compared directly, a negative
    // field turns into a large unsigned number, -1 into 4294967295.
    Q_INVOKABLE bool hasDuplicateLogicalAxis(int jointIndex, uint logicalAxis) const;

    void clear();
    void append(JointModel* joint);
    void prepend(JointModel* joint);

signals:
    void jointListChanged();

private:
    int rowOf(int jointIndex) const;

    // Raw pointers, one per row in display order. Clearing or removing from the QList does not
    // delete the objects, so their lifetime has to be settled apart from the list.
    QList<JointModel*> joints;
};

// The pane that creates an external-axis unit or modifies a unit.
class MechanicalUnitModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString manipulatorName READ getManipulatorName WRITE setManipulatorName NOTIFY manipulatorNameChanged)
    Q_PROPERTY(bool useManipulator READ getUseManipulator WRITE setUseManipulator NOTIFY useManipulatorChanged)
    Q_PROPERTY(bool useExternalAxis READ getUseExternalAxis WRITE setUseExternalAxis NOTIFY useExternalAxisChanged)
    Q_PROPERTY(int currentExtAxisIndex READ getCurrentExtAxisIndex WRITE setCurrentExtAxisIndex NOTIFY
                   currentExtAxisIndexChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> extAxisList READ extAxisList NOTIFY extAxisListChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> mountingFrameList READ mountingFrameList NOTIFY
                   mountingFrameListChanged)
    Q_PROPERTY(int currentMountingFrameIndex READ getCurrentMountingFrameIndex WRITE setCurrentMountingFrameIndex
                   NOTIFY currentMountingFrameIndexChanged)
    Q_PROPERTY(plugin::controller::JointTableModel* jointTableModel READ getJointTableModel CONSTANT)
    Q_PROPERTY(bool isMuActivated READ getIsMuActivated WRITE setIsMuActivated NOTIFY isMuActivatedChanged)
    Q_PROPERTY(bool isCreateMode READ getIsCreateMode WRITE setIsCreateMode NOTIFY isCreateModeChanged)
    Q_PROPERTY(uint controllerId READ getControllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* poseModel READ getPoseModel CONSTANT)
    Q_PROPERTY(uint mechanicalUnitId READ getMechanicalUnitId WRITE setMechanicalUnitId NOTIFY
                   mechanicalUnitIdChanged)
public:
    explicit MechanicalUnitModel(QObject* parent = nullptr);
    ~MechanicalUnitModel() override;

    QString getName() const { return name; }
    void setName(const QString& value);
    QString getManipulatorName() const { return manipulatorName; }
    void setManipulatorName(const QString& value);
    bool getUseManipulator() const { return useManipulator; }
    void setUseManipulator(bool value);
    bool getUseExternalAxis() const { return useExternalAxis; }
    void setUseExternalAxis(bool value);
    int getCurrentExtAxisIndex() const { return currentExtAxisIndex; }
    void setCurrentExtAxisIndex(int value);
    QQmlListProperty<vtl::gui::IdNameModel> extAxisList();
    QQmlListProperty<vtl::gui::IdNameModel> mountingFrameList();
    int getCurrentMountingFrameIndex() const { return currentMountingFrameIndex; }
    void setCurrentMountingFrameIndex(int value);
    // The property is CONSTANT: QML may read the pointer once and never ask again. The table
    // therefore has to stay the same object for the model's lifetime, with new contents put into
    // it rather than a new table put in its place.
    JointTableModel* getJointTableModel() const { return jointTable; }
    bool getIsMuActivated() const { return isMuActivated; }
    void setIsMuActivated(bool value);
    bool getIsCreateMode() const { return isCreateMode; }
    void setIsCreateMode(bool value);
    uint getControllerId() const { return controllerId; }
    void setControllerId(uint value);
    uint getMechanicalUnitId() const { return mechanicalUnitId; }
    void setMechanicalUnitId(uint value);

    Q_INVOKABLE void init();
    Q_INVOKABLE void updateMountingFrameList(int index);
    // Both arguments are list positions, not object ids, unlike the private checks below, which
    // take ids.
    Q_INVOKABLE void updateJointList(int extAxisIndex, int frameIndex);

    void onUpdateExternalAxisBaseFrames(uint id, const vtl::rob::PoseTemplate<double>& pose);

    // Exposes the extAxes list under another name, by reference. The entries are the same objects
    // that the list holds.
    const QList<vtl::gui::IdNameModel*>& devices() const { return extAxes; }
    const QList<vtl::gui::IdNameModel*>& frames() const { return mountingFrames; }

signals:
    void nameChanged();
    void manipulatorNameChanged();
    void useManipulatorChanged();
    void useExternalAxisChanged();
    void extAxisListChanged();
    void mountingFrameListChanged();
    void currentExtAxisIndexChanged();
    void currentMountingFrameIndexChanged();
    void isMuActivatedChanged();
    void isCreateModeChanged();
    void controllerIdChanged();
    void mechanicalUnitIdChanged();

private slots:
    // Private to C++ callers, but as a slot it can still be invoked by name through the
    // meta-object.
    void onOpenPane(QVariantList args);
    // Private here, yet the poseModel property can read it, because the code moc generates for
    // properties is a member of this class.
    vtl::gui::PoseEditorModel* getPoseModel() const { return poseModel; }

private:
    bool deviceFrameInUse(uint frameId);
    bool isDeviceInUseWithoutMountingFrame(uint deviceId);
    void loadUnit();

    QString name;
    QString manipulatorName;
    bool useManipulator = false;
    bool useExternalAxis = false;
    // A position in extAxes, not an id. The initial 0 names the first entry only once there is
    // one; while the list is empty it names nothing, so check the size before indexing.
    int currentExtAxisIndex = 0;
    QList<vtl::gui::IdNameModel*> extAxes;
    QList<vtl::gui::IdNameModel*> mountingFrames;
    int currentMountingFrameIndex = 0;
    // Has no initial value here, so the constructor must set it before anything calls the getter.
    // The same holds for poseModel below.
    JointTableModel* jointTable;
    bool isMuActivated = false;
    bool isCreateMode = false;
    uint controllerId = 0;
    vtl::gui::PoseEditorModel* poseModel;
    uint mechanicalUnitId = 0;
};

} // namespace plugin::controller
