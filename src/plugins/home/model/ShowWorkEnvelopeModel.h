#pragma once

#include "rob/Dir.h"
#include "rob/Pos.h"
#include "rob/Pose.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

namespace vtl::gui {
class IdNameModel;
}
namespace vtl::layout {
class Joint;
class Manipulator;
} // namespace vtl::layout
namespace vtl::rob {
class TPCircle;
}

namespace plugin::home {

// The work envelope pane: the outline that the wrist centre (or a held
// object's frame) reaches in the plane of axes 2 and 3, drawn in the 3D view
// as a 2D outline and, swept over axis 1, as a 3D volume.
class ShowWorkEnvelopeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> heldObjDatas READ heldObjDatas NOTIFY heldObjDatasChanged)
public:
    explicit ShowWorkEnvelopeModel(QObject* parent = nullptr);
    ~ShowWorkEnvelopeModel() override;

    QQmlListProperty<vtl::gui::IdNameModel> heldObjDatas();

    Q_INVOKABLE void init(uint manipulatorId);
    Q_INVOKABLE void show();
    Q_INVOKABLE void setShowRobotWristWorkspace(bool showRobotWristWorkspace);
    Q_INVOKABLE void setTooldata(uint tooldataId);
    Q_INVOKABLE void setShowOutline(bool showOutline);
    Q_INVOKABLE void setShowVolume(bool showVolume);

    // What the outline is made of: the zero poses and unit axes of joints 2
    // and 3, the reference pose and the joint ranges in radians.
    struct Geometry {
        vtl::rob::PoseTemplate<double> zero2, zero3, reference;
        vtl::rob::Vec3Template<double> axis2, axis3;
        double l2 = 0, u2 = 0, l3 = 0, u3 = 0;
    };
    struct Outline {
        std::vector<vtl::rob::PosTemplate<double>> points;
        std::vector<vtl::rob::DirTemplate<double>> directions;
    };
    // Joint 3's range brought to the turn around zero; a range of a full
    // turn or more becomes [-π, π].
    static std::pair<double, double> NormalizedRange(double lower, double upper);
    // Appends n + 1 points of the arc (n = length / 20, at least 1).
    static void AddArc(const vtl::rob::TPCircle& arc, Outline& outline);
    static bool IsValidArcPoints(const vtl::rob::Vec3Template<double>& a, const vtl::rob::Vec3Template<double>& b,
                                 const vtl::rob::Vec3Template<double>& c);
    static Outline ComputeOutline(const Geometry& geometry);
    // The wrist centre pushed along x by the distance to the held object's
    // frame (`held`, relative to the wrist at `wrist`).
    static vtl::rob::PoseTemplate<double> HeldReference(const vtl::rob::PoseTemplate<double>& wristCentre,
                                                        const vtl::rob::PoseTemplate<double>& wrist,
                                                        const vtl::rob::PoseTemplate<double>& held);

    const Outline& outline() const { return m_outline; }
    const vtl::rob::PoseTemplate<double>& referencePose() const { return m_referencePose; }

signals:
    void heldObjDatasChanged();

public slots:
    void onOpenPane(const QVariantList& args);

private:
    void updateReference();
    void updateVisibility();

    vtl::layout::Manipulator* m_manipulator = nullptr;
    vtl::layout::Joint* m_joint1 = nullptr;
    vtl::layout::Joint* m_joint2 = nullptr;
    vtl::layout::Joint* m_joint3 = nullptr;
    vtl::layout::Joint* m_joint5 = nullptr;
    vtl::rob::PoseTemplate<double> m_referencePose;
    QList<vtl::gui::IdNameModel*> m_heldObjects;
    bool m_wristWorkspace = true;
    uint m_tooldataId = 0;
    bool m_showOutline = true;
    bool m_showVolume = false;
    Outline m_outline;
};

} // namespace plugin::home
