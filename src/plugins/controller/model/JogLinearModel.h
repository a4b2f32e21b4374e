#pragma once

#include "rob/ConfData.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVariantList>

#include <string>

namespace vtl::gui {
class IdNameModel;
}
namespace vtl::layout {
class Manipulator;
}

namespace plugin::controller {

// The failure texts of an unreachable linear jog: the robot's joints for a
// held tool, the requested pose for a held work object.
std::string JointsFailureText(const vtl::rob::RobJointA& joints);
std::string PoseFailureText(const vtl::rob::PoseTemplate<double>& pose);

// The linear jog pane: moves a frame the robot holds (a held tool's TCP or a
// held work object) to typed Cartesian values or along the drag handle. The
// controller solves each request; the outcome comes back through the broker.
class JogLinearModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double jogX READ getJogX WRITE setJogX NOTIFY jogXChanged)
    Q_PROPERTY(double jogY READ getJogY WRITE setJogY NOTIFY jogYChanged)
    Q_PROPERTY(double jogZ READ getJogZ WRITE setJogZ NOTIFY jogZChanged)
    Q_PROPERTY(double jogRX READ getJogRX WRITE setJogRX NOTIFY jogRXChanged)
    Q_PROPERTY(double jogRY READ getJogRY WRITE setJogRY NOTIFY jogRYChanged)
    Q_PROPERTY(double jogRZ READ getJogRZ WRITE setJogRZ NOTIFY jogRZChanged)
    Q_PROPERTY(double jogStep READ getJogStep WRITE setJogStep NOTIFY jogStepChanged)
    Q_PROPERTY(QString confString READ confString NOTIFY confStringChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> robholdObjects READ robholdObjectList NOTIFY robholdObjectsChanged)
    Q_PROPERTY(uint referenceObjId READ getReferenceObjId WRITE setReferenceObjId NOTIFY referenceObjIdChanged)

public:
    using Pose = vtl::rob::PoseTemplate<double>;
    using Posef = vtl::rob::PoseTemplate<float>;
    using Vec3f = vtl::rob::Vec3Template<float>;

    enum class AxisKind { X = 0, Y = 1, Z = 2, RX = 3, RY = 4, RZ = 5 };
    Q_ENUM(AxisKind)

    explicit JogLinearModel(QObject* parent = nullptr);
    ~JogLinearModel() override;

    double getJogX() const { return jogX; }
    void setJogX(double value);
    double getJogY() const { return jogY; }
    void setJogY(double value);
    double getJogZ() const { return jogZ; }
    void setJogZ(double value);
    double getJogRX() const { return jogRX; }
    void setJogRX(double value);
    double getJogRY() const { return jogRY; }
    void setJogRY(double value);
    double getJogRZ() const { return jogRZ; }
    void setJogRZ(double value);
    double getJogStep() const { return jogStep; }
    void setJogStep(double value);
    QString confString() const;
    QQmlListProperty<vtl::gui::IdNameModel> robholdObjectList();
    const QList<vtl::gui::IdNameModel*>& robholdObjects() const { return references; }
    uint getReferenceObjId() const { return referenceObjId; }
    void setReferenceObjId(uint id);
    bool isCopiedVisualShown() const { return copiedVisualShown; }
    // Where the drag handle was last put, in world coordinates.
    const Pose& getHandlePose() const { return handlePose; }

    Q_INVOKABLE void translateToNewPose(AxisKind axis, double value);
    Q_INVOKABLE void rotateAroundAxis(AxisKind axis, double value);

signals:
    void jogXChanged();
    void jogYChanged();
    void jogZChanged();
    void jogRXChanged();
    void jogRYChanged();
    void jogRZChanged();
    void jogStepChanged();
    void confStringChanged();
    void robholdObjectsChanged();
    void referenceObjIdChanged();

public slots:
    void onOpenPane(QVariantList args);
    void onHandlePressed(float x, float y);
    void onHandleMoving(float x, float y);
    void onHandleReleased();
    void onJogLinearSucceeded(const vtl::rob::PoseTemplate<double>& wristPoseTF);
    void onJogLinearFailed(int eventId, const vtl::rob::PoseTemplate<double>& wristPoseTF);

private:
    bool ready() const;
    bool referenceIsTool() const;
    bool referenceIsTool0() const;
    // The reference frame relative to the wrist; `resolved` reads a work
    // object through its anchor.
    Pose frameOffset(bool resolved = false) const;
    const Pose& taskFrame() const;
    Pose referenceWorldPose() const;
    void showPose(const Pose& pose);
    void refreshConf();
    void switchReference();
    void placeHandle(const Pose& pose);
    void requestPose(const Pose& pose);
    void jogTo(const Pose& pose);
    bool pointOnRotationPlane(float x, float y, Vec3f& direction) const;
    void dropCopiedVisual();

    double jogX = 0;
    double jogY = 0;
    double jogZ = 0;
    double jogRX = 0;
    double jogRY = 0;
    double jogRZ = 0;
    double jogStep = 10.0;
    uint manipulatorId = 0;
    vtl::layout::Manipulator* manipulator = nullptr;
    vtl::rob::ConfData confData;
    float pressX = 0;
    float pressY = 0;
    int dragMode = 0;
    bool dragging = false;
    Pose referencePose;
    // Kept in double: typed requests start from it.
    Pose handlePose;
    vtl::rob::RobJointA robJointAtPress;
    QList<vtl::gui::IdNameModel*> references;
    uint referenceObjId = 0;
    Vec3f rotationCentre;
    Vec3f rotationAxis;
    Vec3f startDirection;
    bool copiedVisualShown = false;
    bool handleAttached = false;
    // Typed requests sent and not yet answered: a joint change announced
    // meanwhile may still show the robot before the request, and following it
    // would make the next typed value undo this one's other coordinates.
    int typedJogsInFlight = 0;
};

} // namespace plugin::controller
