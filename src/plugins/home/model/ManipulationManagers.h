#pragma once

#include "qmlgui/model/TreeItemType.h"
#include "rob/Pose.h"
#include "rob/Vec3.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vtl::visual {
class DragHandle;
}

namespace plugin::home {

// What the manipulation pane shows: its mode, the kind and name of the moved
// object, and whether a step value is being edited.
class UIManager : public QObject {
    Q_OBJECT
public:
    enum class UIMode { Default = 0, Manipulator = 1, MoveC = 2 };
    Q_ENUM(UIMode)
    enum class UIElement { MoveData = 0, SelectTarget = 1, PoseEditor = 2 };
    Q_ENUM(UIElement)

    explicit UIManager(QObject* parent = nullptr);

    void setUiMode(UIMode mode);
    void setObjectType(vtl::gui::TreeItemType type);
    void setObjectTypeName(const QString& name);
    void setObjectDisplay(const QString& text);
    void setStepEditing(bool editing);

    UIMode uiMode() const { return m_mode; }
    vtl::gui::TreeItemType objectType() const { return m_type; }
    const QString& objectTypeName() const { return m_typeName; }
    const QString& objectDisplay() const { return m_display; }
    bool isStepEditing() const { return m_stepEditing; }
    bool isManipulatorObject() const { return m_type == vtl::gui::TreeItemType::Manipulator; }

    static bool IsElementVisible(UIElement elem, UIMode mode);
    // "Manipulate <type> - <name>" as the action dialog's title.
    void updateTitle() const;

signals:
    void uiModeChanged(UIMode mode);
    void objectTypeChanged();
    void isStepEditingChanged();
    void objectDisplayChanged();

private:
    UIMode m_mode = UIMode::Default;
    vtl::gui::TreeItemType m_type = vtl::gui::TreeItemType(0);
    QString m_typeName;
    QString m_display;
    bool m_stepEditing = false;
};

// Whether the manipulated object is a plain object, a circular move's
// target or a robot.
class ObjectStateManager : public QObject {
    Q_OBJECT
public:
    enum class ObjectState { Normal = 0, MoveC = 1, Manipulator = 2 };
    Q_ENUM(ObjectState)

    explicit ObjectStateManager(QObject* parent = nullptr);

    void setObjectState(ObjectState state);
    ObjectState objectState() const { return m_state; }
    bool isManipulatorState() const { return m_state == ObjectState::Manipulator; }

signals:
    void objectStateChanged(ObjectState state);

private:
    ObjectState m_state = ObjectState::Normal;
};

// The scene's drag handle. Every call only queues work for the render thread;
// without a 3D view (no scene) the calls do nothing.
class HandleManager : public QObject {
    Q_OBJECT
public:
    HandleManager();

    void attachHandle(const vtl::rob::PoseTemplate<float>& pose);
    void detachHandle();
    void showHandle();
    void hideHandle();
    void resetHandle();
    void setHandlePose(const vtl::rob::PoseTemplate<double>& pose);
    bool isShown() const { return m_shown; }

private:
    vtl::visual::DragHandle* handle() const;

    bool m_shown = false;
};

// Axis poses, degree conversion and the angle of a rotation drag.
class TransformAssistant : public QObject {
    Q_OBJECT
public:
    enum class AxisKind { X = 0, Y = 1, Z = 2, RX = 3, RY = 4, RZ = 5 };
    Q_ENUM(AxisKind)

    using Vec3f = vtl::rob::Vec3Template<float>;
    // Where the view ray through (x, y) meets the plane {p : dot(normal, p) = d};
    // false when it does not.
    using PlaneHit = std::function<bool(float x, float y, const Vec3f& normal, float d, Vec3f& point)>;

    explicit TransformAssistant(QObject* parent = nullptr);

    static vtl::rob::PoseTemplate<double> translationAxis(AxisKind kind);
    static vtl::rob::PoseTemplate<double> rotationPose(AxisKind kind, double angle);
    static vtl::rob::PoseTemplate<double> translationPose(const Vec3f& v);
    static double degreeToRadian(double degrees) { return 3.141592653589793 * degrees / 180; }
    // The handle's X, Y or Z axis for the drag modes 4, 5 and 6; zero otherwise.
    static Vec3f rotationAxis(int mode, const vtl::rob::PoseTemplate<float>& handlePose);

    void setHandlePosition(const vtl::rob::PoseTemplate<float>& pose);
    void beginDrag(float x, float y, int mode, const vtl::rob::PoseTemplate<float>& handlePose);
    // The signed angle since the press, in radians. A press on the handle
    // centre has no direction yet: moves give no value until one has a
    // length, and that one becomes the start direction.
    std::optional<float> rotationAngle(float x, float y);
    std::pair<float, float> pressPosition() const { return {m_pressX, m_pressY}; }
    bool hasStartDirection() const { return m_hasStart; }
    const Vec3f& startDirection() const { return m_start; }

    // The 3D view's camera by default; tests give their own.
    void setPlaneHit(PlaneHit hit) { m_planeHit = std::move(hit); }

private:
    std::optional<Vec3f> directionAt(float x, float y) const;

    float m_pressX = 0;
    float m_pressY = 0;
    float m_d = 0;
    Vec3f m_centre{0, 0, 0};
    Vec3f m_axis{0, 0, 0};
    Vec3f m_start{0, 0, 0};
    bool m_hasStart = false;
    PlaneHit m_planeHit;
};

} // namespace plugin::home
