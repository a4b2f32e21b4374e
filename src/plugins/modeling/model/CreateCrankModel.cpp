/*
 * Defines a four-bar crank and writes it into the parent mechanism definition. Each of four links
 * and four joints has a slot, filled by copying an existing entry (setLink, setJoint) or under a
 * fresh id (createLink, createJoint); setCurrentLinkType and setCurrentJointType load a slot back
 * for editing. create() lets FourBar::FromPoints turn the slots' joint positions into formulas for
 * the dependent joints, then replaces the parent's links, joints, frames and dependencies. init()
 * has to supply that parent first.
 */
#include "plugins/modeling/model/CreateCrankModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/model/CreateMechanismModel.h"
#include "plugins/modeling/model/GeometrySelectionModel.h"
#include "plugins/modeling/model/MechanismTreeModel.h"

#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/TreeController.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plugin::modeling {

namespace {

using Pos = vtl::rob::PosTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;
using CrankPose = vtl::rob::PoseTemplate<double>;

// Shorter lengths make no linkage: their directions are noise.
constexpr double kMinLength = 1e-6;

// Six significant digits, as printf's %g writes them, whatever the locale.
QString crankNumber(double x)
{
    // The exponent form can appear: 100 gives "100", but 1234567 gives "1.23457e+06", so the
    // formula texts may contain it.
    return QString::number(x, 'g', 6);
}

double crankLength(const Vec3& v)
{
    return std::sqrt(v.dot(v));
}

// The unsigned angle between two unit vectors; rounding never carries the
// cosine outside [-1, 1].
double crankAngle(const Vec3& u, const Vec3& v)
{
    // Without the clamp a dot product of 1.0000000000000002 for parallel vectors would make acos
    // return NaN, which would then be printed into the formulas.
    return std::acos(std::clamp(u.dot(v), -1.0, 1.0));
}

Vec3 crankVector(const QVector3D& v)
{
    return Vec3(double(v.x()), double(v.y()), double(v.z()));
}

QVector3D crankQVector(const vtl::rob::XYZTemplate<double>& v)
{
    return QVector3D(float(v.x), float(v.y), float(v.z));
}

}  // namespace

// Treats the points as a closed loop with sides a = p0p1 (input), b = p1p2 (coupler), c = p2p3
// (output) and d = p3p0 (fixed), and measures the angles from the direction p0 to p3. The input
// value is added to theta2, so 0 stands for the pose the points describe. For (0,0), (0,1), (2,1),
// (2,0): a = c = 1, b = d = 2, theta2 = theta4 = 1.5708 and theta3 = 0.
FourBar FourBar::FromPoints(const Pos& p0, const Pos& p1, const Pos& p2, const Pos& p3, const QString& inputName,
                            const QString& outputName)
{
    FourBar bar;
    bar.a = crankLength(p1 - p0);
    bar.b = crankLength(p2 - p1);
    bar.c = crankLength(p3 - p2);
    bar.d = crankLength(p0 - p3);
    // Checked before the divisions below, which would otherwise produce infinite or NaN
    // directions.
    if (bar.a < kMinLength || bar.b < kMinLength || bar.c < kMinLength || bar.d < kMinLength)
        throw std::invalid_argument(
            CreateCrankModel::tr("Two neighbouring joint axes of the crank pass through the same point").toStdString());
    const Vec3 u = (p3 - p0) / bar.d;
    bar.theta2 = crankAngle((p1 - p0) / bar.a, u);
    bar.theta4 = crankAngle((p2 - p3) / bar.c, u);
    bar.theta3 = crankAngle((p2 - p1) / bar.b, u);
    // These come from writing the coupler vector as fixed side plus output minus input and
    // squaring its length b, which leaves theta2 and theta4 as the only angles. For the points
    // (0,0), (0,1), (2,1), (2,0): k1 = 2, k2 = 4, k3 = 4 - 1 - 1 - 4 = -2 and k4 = 4.
    const double k1 = 2 * bar.a * bar.c;
    const double k2 = 2 * bar.c * bar.d;
    const double k3 = bar.b * bar.b - bar.a * bar.a - bar.c * bar.c - bar.d * bar.d;
    const double k4 = 2 * bar.a * bar.d;

    // A bare sum without brackets, so every place that inserts it supplies its own. k3 may be
    // negative and therefore opens its bracket, where no operator stands before the sign.
    const QString t2 = QStringLiteral("%1 + %2").arg(inputName, crankNumber(bar.theta2));
    const QString s = QStringLiteral("(%1 * sin(%2))").arg(crankNumber(k1), t2);
    const QString a = QStringLiteral("(%1 * cos(%2) - %3)").arg(crankNumber(k1), t2, crankNumber(k2));
    const QString c = QStringLiteral("(%1 + %2 * cos(%3))").arg(crankNumber(k3), crankNumber(k4), t2);
    // The output's absolute angle, the root of A·cos θ4 + S·sin θ4 + C = 0
    // on the minus branch.
    const QString absolute4 = "2 * atan((" + s + " - sqrt(" + s + "*" + s + " + " + a + "*" + a + " - " + c + "*" +
                              c + ")) / (" + a + " - " + c + "))";
    // Subtracting the initial angle makes the result relative. With k1 = 2, k2 = 4, k3 = -2, k4 =
    // 4 and input 0: s = 2, a = -4, c = -2, the root is sqrt(4 + 16 - 4) = 4, so 2 * atan((2 - 4)
    // / (-4 + 2)) = 1.5708, and minus theta4 that is 0.
    bar.outputFormula = absolute4 + QStringLiteral(" - %1").arg(crankNumber(bar.theta4));
    // The coupler reads the output angle from the same expression rather than
    // from the output joint, whose value may not be updated yet when the
    // coupler is evaluated: the input joint is its only lead.
    Q_UNUSED(outputName);
    const QString t4 = "(" + absolute4 + ")";
    // y and x are the coupler vector from p1 to p2, across and along the fixed side. atan2 keeps
    // its quadrant, which a plain quotient would lose.
    const QString y = QStringLiteral("(%1 * sin(%2) - %3 * sin(%4))").arg(crankNumber(bar.c), t4, crankNumber(bar.a), t2);
    const QString x =
        QStringLiteral("(%1 * cos(%2) + %3  - %4 * cos(%5))").arg(crankNumber(bar.c), t4, crankNumber(bar.d), crankNumber(bar.a), t2);
    const QString t3 = QStringLiteral("atan2(%1, %2)").arg(y, x);
    // The coupler joint sits on the input link, so its value is the change of theta3 - theta2, not
    // of theta3 alone. In the same example y = 0 and x = 2, so input 0 gives 0 - 1.5708 - 0 +
    // 1.5708 = 0.
    bar.couplerFormula = QStringLiteral("(%1) - (%2) - %3 + %4").arg(t3, t2, crankNumber(bar.theta3), crankNumber(bar.theta2));
    return bar;
}

CreateCrankModel::CreateCrankModel(QObject* parent) : QObject(parent), geometryList(new GeometrySelectionModel(this))
{
}

CreateCrankModel::~CreateCrankModel()
{
    // The entries are made in init() with a plain new and no parent argument, unlike geometryList,
    // so they have to be deleted here.
    qDeleteAll(links);
    qDeleteAll(joints);
}

void CreateCrankModel::setCrankType(CrankType type)
{
    if (type == crankType)
        return;
    crankType = type;
    emit crankTypeChanged();
}

void CreateCrankModel::setSelectedId(int id)
{
    if (id == selectedId)
        return;
    selectedId = id;
    emit selectedIdChanged();
}

bool CreateCrankModel::useExistingLink() const
{
    return currentLinkType == LinkType::None || linkSlots[std::size_t(currentLinkType)].existing;
}

bool CreateCrankModel::useExistingJoint() const
{
    return currentJointType == JointType::None || jointSlots[std::size_t(currentJointType)].existing;
}

void CreateCrankModel::setJointPos(const QVector3D& p)
{
    if (p == jointPos)
        return;
    jointPos = p;
    emit jointAxisChanged();
}

void CreateCrankModel::setJointDir(const QVector3D& d)
{
    if (d == jointDir)
        return;
    jointDir = d;
    emit jointAxisChanged();
}

void CreateCrankModel::init(CreateMechanismModel* parent)
{
    if (!parent) {
        ShowMessage(tr("The crank pane was opened without its mechanism definition."));
        return;
    }
    parentModel = parent;
    if (links.isEmpty()) {
        for (const auto& [id, link] : parent->links)
            links.push_back(new vtl::gui::IdNameModel(id, link.name.toStdString()));
        emit linksChanged();
    }
    if (joints.isEmpty()) {
        for (const auto& [id, joint] : parent->joints)
            joints.push_back(new vtl::gui::IdNameModel(id, joint.name.toStdString()));
        emit jointsChanged();
    }
    emit selectedIdChanged();
}

QString CreateCrankModel::getLinkSelectionWarning(int linkId) const
{
    if (!parentModel)
        return {};
    static const std::array<std::pair<LinkType, const char*>, 4> order{{
        {LinkType::Fixed, QT_TR_NOOP("%1 already assigned as fixed link")},
        {LinkType::Input, QT_TR_NOOP("%1 already assigned as input link")},
        {LinkType::Output, QT_TR_NOOP("%1 already assigned as output link")},
        {LinkType::Coupler, QT_TR_NOOP("%1 already assigned as coupler link")},
    }};
    // The slot being edited is skipped, so picking its own link again gives no warning, and the
    // first match in table order wins. QT_TR_NOOP only marks the texts; tr() translates on return,
    // because the static table is built once and would otherwise keep the first language.
    for (const auto& [type, text] : order)
        if (currentLinkType != type && linkSlots[std::size_t(type)].id == unsigned(linkId))
            return tr(text).arg(parentModel->getLinkName(unsigned(linkId)));
    return {};
}

QString CreateCrankModel::getJointSelectionWarning(int jointId) const
{
    if (!parentModel)
        return {};
    static const std::array<std::pair<JointType, const char*>, 4> order{{
        {JointType::FixedInput, QT_TR_NOOP("%1 already assigned as fixed input joint")},
        {JointType::InputCoupler, QT_TR_NOOP("%1 already assigned as input coupler joint")},
        {JointType::CouplerOutput, QT_TR_NOOP("%1 already assigned as coupler output joint")},
        {JointType::OutputFixed, QT_TR_NOOP("%1 already assigned as output fixed joint")},
    }};
    for (const auto& [type, text] : order)
        if (currentJointType != type && jointSlots[std::size_t(type)].id == unsigned(jointId))
            return tr(text).arg(parentModel->getJointName(unsigned(jointId)));
    return {};
}

QString CreateCrankModel::getGeometrySelectionWarning(int geometryId) const
{
    const sdf::SdfObject* object = sdf::SdfManager::Get(unsigned(geometryId));
    const QString name = object ? QString::fromStdString(object->getName()) : QString::number(geometryId);
    static const std::array<std::pair<LinkType, const char*>, 4> order{{
        {LinkType::Fixed, QT_TR_NOOP("%1 already used by fixed link")},
        {LinkType::Input, QT_TR_NOOP("%1 already used by input link")},
        {LinkType::Output, QT_TR_NOOP("%1 already used by output link")},
        {LinkType::Coupler, QT_TR_NOOP("%1 already used by coupler link")},
    }};
    for (const auto& [type, text] : order)
        if (currentLinkType != type && linkSlots[std::size_t(type)].link.geometryIds.contains(unsigned(geometryId)))
            return tr(text).arg(name);
    if (parentModel)
        for (const auto& [id, link] : parentModel->links)
            if (link.geometryIds.contains(unsigned(geometryId)))
                return tr("%1 already used by %2").arg(name, link.name);
    return {};
}

void CreateCrankModel::setCurrentLinkType(LinkType linkType)
{
    if (linkType == LinkType::None)
        return;
    currentLinkType = linkType;
    const LinkSlot& slot = linkSlots[std::size_t(linkType)];
    setSelectedId(int(slot.id));
    // Emptied first so the previous slot's geometry does not mix in. createLink() copies the list
    // into a slot; changes not stored that way are dropped here.
    geometryList->clear();
    for (unsigned id : slot.link.geometryIds)
        geometryList->addGeometry(id);
    emit useExistingLinkChanged();
}

void CreateCrankModel::setLink(LinkType type)
{
    if (type == LinkType::None || !parentModel)
        return;
    LinkSlot& slot = linkSlots[std::size_t(type)];
    // setCurrentLinkType() selects the slot's own id, so a slot filled by createLink() stays as it
    // is instead of being sought among the parent's links under its new id.
    if (selectedId == 0 || unsigned(selectedId) == slot.id)
        return;
    const auto found = parentModel->links.find(unsigned(selectedId));
    if (found == parentModel->links.end())
        return;
    slot.id = unsigned(selectedId);
    // A copy, which create() relies on: it clears the parent's links before reading the slots.
    slot.link = found->second;
    slot.existing = true;
}

void CreateCrankModel::createLink(LinkType type)
{
    if (type == LinkType::None)
        return;
    LinkSlot& slot = linkSlots[std::size_t(type)];
    slot.id = sdf::SdfManager::GenerateNextId();
    slot.existing = false;
    slot.link.parentJointId = 0;
    slot.link.isBaseLink = false;
    // Taken from the list loaded for the current link type, whatever type is passed, so
    // setCurrentLinkType(type) has to come first.
    slot.link.geometryIds = geometryList->ids();
    setSelectedId(0);
}

void CreateCrankModel::setCurrentJointType(JointType jointType)
{
    if (jointType == JointType::None || !parentModel)
        return;
    currentJointType = jointType;
    const JointSlot& slot = jointSlots[std::size_t(jointType)];
    setSelectedId(int(slot.id));
    const CrankPose& base = parentModel->baseFramePose;
    // Slots hold joints in the frame that baseFramePose maps into, while jointPos and jointDir are
    // relative to the base. With an unrotated base at (100, 0, 0) a stored (110, 0, 0) becomes
    // (10, 0, 0). The direction is only rotated, as shifting a frame does not turn an axis;
    // createJoint() does the reverse.
    jointPos = crankQVector(base.inverseTransform(slot.joint.pos));
    jointDir = crankQVector(base.rotation().inverse() * slot.joint.dir);
    emit jointAxisChanged();
    if (slot.id != 0)
        setPreviewedJointVisible(jointPos, jointDir);
    else
        setPreviewedJointInvisible();
    emit useExistingJointChanged();
}

void CreateCrankModel::previewExistingJoint(int jointId)
{
    if (!parentModel)
        return;
    const auto found = parentModel->joints.find(unsigned(jointId));
    if (found == parentModel->joints.end())
        return;
    const Joint& joint = found->second;
    // Passes stored coordinates, where setCurrentJointType() previews base-relative ones through
    // showPreviewedAxis(). With a unit direction the line runs 1000 to each side of the joint.
    parentModel->showPreviewedJoint(joint.pos - joint.dir * 1000.0, joint.pos + joint.dir * 1000.0);
}

void CreateCrankModel::setPreviewedJointVisible(const QVector3D& position, const QVector3D& direction)
{
    if (parentModel)
        parentModel->showPreviewedAxis(position, direction);
}

void CreateCrankModel::setPreviewedJointInvisible()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->setPreviewedJointInvisible();
}

void CreateCrankModel::setJoint(JointType type)
{
    if (type == JointType::None || !parentModel)
        return;
    JointSlot& slot = jointSlots[std::size_t(type)];
    if (selectedId == 0 || unsigned(selectedId) == slot.id)
        return;
    const auto found = parentModel->joints.find(unsigned(selectedId));
    if (found == parentModel->joints.end())
        return;
    slot.id = unsigned(selectedId);
    slot.joint = found->second;
    slot.existing = true;
}

void CreateCrankModel::createJoint(JointType type, const QVector3D& position, const QVector3D& direction)
{
    if (type == JointType::None || !parentModel)
        return;
    JointSlot& slot = jointSlots[std::size_t(type)];
    slot.id = sdf::SdfManager::GenerateNextId();
    slot.existing = false;
    const CrankPose& base = parentModel->baseFramePose;
    slot.joint.pos = base * Pos(crankVector(position));
    slot.joint.dir = base.rotation() * crankVector(direction);
}

bool CreateCrankModel::create()
{
    if (!parentModel)
        return false;
    CreateMechanismModel& model = *parentModel;
    // These become joint names below, and inputName is also the variable in both formulas, so the
    // joint and the formula text must share the same string.
    const QString inputName = QStringLiteral("InputJoint");
    const QString outputName = QStringLiteral("OutputJoint");
    FourBar bar;
    try {
        // Worked out first: a refused linkage leaves the definition as it was.
        bar = FourBar::FromPoints(jointSlot(JointType::FixedInput).joint.pos,
                                  jointSlot(JointType::InputCoupler).joint.pos,
                                  jointSlot(JointType::CouplerOutput).joint.pos,
                                  jointSlot(JointType::OutputFixed).joint.pos, inputName, outputName);
    } catch (const std::exception& error) {
        ShowMessage(tr("The crank cannot be created: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    try {
        MechanismTreeModel* tree = model.tree();
        for (const auto& [id, dependency] : model.dependencies)
            tree->removeDependencyRow(id);
        model.dependencies.clear();
        for (const auto& [id, frame] : model.frameDataMap)
            tree->removeFrameRow(id);
        model.frameDataMap.clear();
        for (const auto& [id, joint] : model.joints)
            tree->removeJointRow(id);
        model.joints.clear();
        for (const auto& [id, link] : model.links)
            tree->controller().removeItem(*tree, id);
        model.links.clear();
        model.baseLinkId = 0;

        // Works on a copy and keeps the slot's geometry; name and parent joint come from the
        // crank, so a link taken over from the definition is renamed too.
        const auto slotLink = [&](LinkType type, const char* name, unsigned parentJoint) {
            Link link = linkSlot(type).link;
            link.name = QString::fromLatin1(name);
            link.parentJointId = parentJoint;
            link.isBaseLink = false;
            return link;
        };
        const unsigned fixedId = linkSlot(LinkType::Fixed).id;
        const unsigned inputId = linkSlot(LinkType::Input).id;
        const unsigned couplerId = linkSlot(LinkType::Coupler).id;
        const unsigned outputId = linkSlot(LinkType::Output).id;
        model.createLink(inputId, slotLink(LinkType::Input, "InputLink", jointSlot(JointType::FixedInput).id));
        model.createLink(couplerId, slotLink(LinkType::Coupler, "CouplerLink", jointSlot(JointType::InputCoupler).id));
        model.createLink(outputId, slotLink(LinkType::Output, "OutputLink", jointSlot(JointType::CouplerOutput).id));
        model.baseLinkId = fixedId;
        Link fixed = slotLink(LinkType::Fixed, "FixedLink", 0);
        fixed.isBaseLink = true;
        model.createLink(fixedId, fixed);

        // Three of the four joints are created this way: CouplerOutput closes the loop, and the
        // two formulas take its place in moving the output and coupler links. Position and
        // direction stay as the slot has them.
        const auto slotJoint = [&](JointType type, const QString& name, unsigned parent, unsigned child, bool active,
                                   unsigned index) {
            Joint joint = jointSlot(type).joint;
            joint.name = name;
            joint.parentLinkId = parent;
            joint.childLinkId = child;
            joint.isActive = active;
            joint.index = index;
            return joint;
        };
        const unsigned inputJoint = jointSlot(JointType::FixedInput).id;
        const unsigned couplerJoint = jointSlot(JointType::InputCoupler).id;
        const unsigned outputJoint = jointSlot(JointType::OutputFixed).id;
        Joint input = slotJoint(JointType::FixedInput, inputName, fixedId, inputId, true, 1);
        model.createJoint(inputJoint, input);
        // The counter runs on through both passive joints: from 7 the coupler gets 7, the output
        // 8, and 9 is left.
        Joint coupler = slotJoint(JointType::InputCoupler, QStringLiteral("InputCouplerJoint"), inputId, couplerId,
                                  false, model.nextInactiveJointIndex++);
        model.createJoint(couplerJoint, coupler);
        Joint output = slotJoint(JointType::OutputFixed, outputName, fixedId, outputId, false,
                                 model.nextInactiveJointIndex++);
        model.createJoint(outputJoint, output);

        Dependency outputDependency;
        outputDependency.jointId = outputJoint;
        outputDependency.useFactor = false;
        // Both formulas use the input joint alone, so it is the one lead; the coupler's copy below
        // inherits this list and useFactor.
        outputDependency.leadJointIds = {inputJoint};
        outputDependency.formula = bar.outputFormula;
        model.createDependency(0, outputDependency);
        Dependency couplerDependency = outputDependency;
        couplerDependency.jointId = couplerJoint;
        couplerDependency.formula = bar.couplerFormula;
        model.createDependency(0, couplerDependency);
    } catch (const std::exception& error) {
        ShowMessage(tr("The crank cannot be created: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    return true;
}

}  // namespace plugin::modeling

#include "moc_CreateCrankModel.cpp"
