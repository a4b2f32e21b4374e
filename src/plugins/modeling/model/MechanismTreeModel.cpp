/*
 * Builds and edits the tree of a mechanism being defined: one mechanism row with groups for links,
 * joints, frames and dependencies. initTree creates the groups and keeps pointers to them, so it
 * has to run before rows are added; clearTree drops them again. Links, joints, frames and
 * dependencies carry ids, by which later calls find their rows. Beneath them, references to links
 * and joints have no id and copy the text of the row they name, so that row has to exist first.
 */
#include "plugins/modeling/model/MechanismTreeModel.h"

#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace plugin::modeling {

namespace {

using MechanismTreeItem = vtl::gui::TreeItem;
using MechanismItemType = vtl::gui::TreeItemType;

const QString kTreeOk = QStringLiteral("OK");
const QString kTreeNotOk = QStringLiteral("notOK");

// Plain ints because append takes the type as an int and casts it back to the enum.
constexpr int kLinkType = int(MechanismItemType::Link);
constexpr int kPartType = int(MechanismItemType::Part);
constexpr int kAssemblyType = int(MechanismItemType::Assembly);
constexpr int kLinksType = int(MechanismItemType::Links);
constexpr int kJointsType = int(MechanismItemType::Joints);
constexpr int kFramesType = int(MechanismItemType::Frames);
constexpr int kJointType = int(MechanismItemType::Joint);
constexpr int kDependenciesType = int(MechanismItemType::Dependencies);
constexpr int kDependencyType = int(MechanismItemType::Dependency);
constexpr int kFrameType = int(MechanismItemType::Frame);

QString linkRowText(const Link& link)
{
    return link.isBaseLink ? link.name + QStringLiteral(" (BaseLink)") : link.name;
}

}  // namespace

MechanismTreeModel::MechanismTreeModel(QObject* parent) : vtl::gui::TreeModel(parent) {}

MechanismTreeModel::~MechanismTreeModel() = default;

// Cuts at the last parenthesis, so only the final suffix goes: "Arm (left) (BaseLink)" gives "Arm
// (left)", and "J1 (Active joint 1)" gives "J1".
QString MechanismTreeModel::PlainName(const QString& text)
{
    const qsizetype cut = text.lastIndexOf(QLatin1Char('('));
    return (cut < 0 ? text : text.left(cut)).trimmed();
}

MechanismTreeItem* MechanismTreeModel::append(MechanismTreeItem* parent, const QString& text, int type, std::optional<unsigned> id)
{
    return appendItem(parent, text, static_cast<MechanismItemType>(type), id);
}

// Most callers use the result without a null test, so the id must belong to a row in the tree.
MechanismTreeItem* MechanismTreeModel::row(unsigned id) const
{
    return storage().getItem(id);
}

// A null item is ignored, which makes the group status setters harmless before initTree and after
// clearTree.
void MechanismTreeModel::setStatus(MechanismTreeItem* item, const QString& status)
{
    if (item)
        controller().setItemStatus(item, status);
}

void MechanismTreeModel::expand(MechanismTreeItem* item)
{
    if (item)
        emit expandTreeNode(indexFromItem(item));
}

// The kind is checked before the first append, so an unknown one throws with the tree untouched.
// Only a device starts with its frames group marked OK; links and joints start as not OK for every
// kind, dependencies as OK.
void MechanismTreeModel::initTree(const QString& name, int kind, unsigned mechanismId)
{
    QString framesTitle;
    QString framesStatus = kTreeNotOk;
    switch (kind) {
    case int(MechanismItemType::Manipulator):
        framesTitle = tr("Wrist Frame");
        break;
    case int(MechanismItemType::Device):
        framesTitle = tr("Device Frames");
        framesStatus = kTreeOk;
        break;
    case int(MechanismItemType::Tool):
        framesTitle = tr("Tooldata");
        break;
    default:
        throw std::logic_error("a mechanism is a manipulator, a device or a tool, not kind " + std::to_string(kind));
    }
    mechanism = append(rootItem(), name, kind, mechanismId);
    links = append(mechanism, tr("Links"), kLinksType, std::nullopt);
    setStatus(links, kTreeNotOk);
    joints = append(mechanism, tr("Joints"), kJointsType, std::nullopt);
    setStatus(joints, kTreeNotOk);
    frames = append(mechanism, framesTitle, kFramesType, std::nullopt);
    setStatus(frames, framesStatus);
    dependencies = append(mechanism, tr("Dependencies"), kDependenciesType, std::nullopt);
    setStatus(dependencies, kTreeOk);
    expand(links);
}

void MechanismTreeModel::clearTree()
{
    clearModel();
    // The group pointers must not outlive the cleared rows; null also turns the guarded setters
    // into no-ops.
    mechanism = links = joints = frames = dependencies = nullptr;
}

void MechanismTreeModel::setMechanismRowName(const QString& name)
{
    if (mechanism)
        controller().setItemName(*this, mechanism->getId(), name);
}

// Changes the kind and the title of the frames group; frame rows already in the group are kept.
void MechanismTreeModel::setMechanismRowType(int kind)
{
    if (!mechanism)
        return;
    controller().setItemType(*this, mechanism->getId(), static_cast<MechanismItemType>(kind));
    if (kind == int(MechanismItemType::Manipulator)) {
        frames->setText(tr("Wrist Frame"));
    } else if (kind == int(MechanismItemType::Device)) {
        frames->setText(tr("Device Frames"));
        setStatus(frames, kTreeOk);
    } else if (kind == int(MechanismItemType::Tool)) {
        frames->setText(tr("Tooldata"));
    }
}

void MechanismTreeModel::fillLink(MechanismTreeItem* item, const Link& link)
{
    // Each id must name an existing object. Whatever is not a part is shown as an assembly, and
    // the row takes the object's own id.
    for (unsigned id : link.geometryIds) {
        const sdf::SdfObject* object = sdf::SdfManager::Get(id);
        const int type = object->isType(sdf::ObjectType::Part) ? kPartType : kAssemblyType;
        append(item, QString::fromStdString(object->getName()), type, id);
    }
    if (autoExpand && item->childCount() > 0)
        expand(item->child(0));
}

void MechanismTreeModel::addLinkRow(const Link& link, unsigned linkId)
{
    fillLink(append(links, linkRowText(link), kLinkType, linkId), link);
}

void MechanismTreeModel::updateLinkRow(const Link& link, unsigned linkId)
{
    // The position is read before the removal, and the old row must be gone before its id is used
    // again. The third link, position 2, thus comes back as the third.
    const int position = row(linkId)->row();
    controller().removeItem(*this, linkId);
    fillLink(insertItem(links, linkRowText(link), MechanismItemType::Link, unsigned(position), linkId), link);
}

// Adds the suffix to whatever the row shows, so it is meant for a row that does not carry it yet.
void MechanismTreeModel::markBaseLinkRow(unsigned linkId)
{
    MechanismTreeItem* item = row(linkId);
    controller().setItemName(*this, linkId, item->getText() + QStringLiteral(" (BaseLink)"));
}

void MechanismTreeModel::renameRow(unsigned id, const QString& text)
{
    controller().setItemName(*this, id, text);
}

void MechanismTreeModel::setLinksStatus(const QString& status)
{
    setStatus(links, status);
}

// The old suffix is replaced: "L1 (BaseLink)" becomes "L1 (Parent link)". The reference gets no id
// because the link's own row holds it.
void MechanismTreeModel::appendLinkReference(MechanismTreeItem* parent, unsigned linkId, const QString& suffix)
{
    const MechanismTreeItem* link = row(linkId);
    MechanismTreeItem* reference = append(parent, PlainName(link->getText()) + suffix, link->getItemType(), std::nullopt);
    if (autoExpand && suffix == QStringLiteral(" (Child link)"))
        expand(reference);
}

// Gives "J2 (Active joint 2)" for an active joint, "J3(Old J3)" for the old J3 and the bare name
// otherwise. It only appends references, so the row must have no children on entry.
void MechanismTreeModel::fillJoint(MechanismTreeItem* item, const Joint& joint, bool oldJ3)
{
    QString text = joint.name;
    if (joint.isActive)
        text += QStringLiteral(" (Active joint %1)").arg(joint.index);
    else if (oldJ3)
        text += QStringLiteral("(Old J3)");
    item->setText(text);
    appendLinkReference(item, joint.parentLinkId, QStringLiteral(" (Parent link)"));
    // A child link id of 0 means that none is chosen yet.
    if (joint.childLinkId != 0)
        appendLinkReference(item, joint.childLinkId, QStringLiteral(" (Child link)"));
}

void MechanismTreeModel::addJointRow(const Joint& joint, unsigned jointId, bool oldJ3)
{
    fillJoint(append(joints, joint.name, kJointType, jointId), joint, oldJ3);
}

void MechanismTreeModel::updateJointRow(const Joint& joint, unsigned jointId, bool oldJ3)
{
    // The joint row itself stays, with its id and position; only its references are rebuilt,
    // unlike updateLinkRow, which replaces the row.
    removeChildRows(row(jointId));
    fillJoint(row(jointId), joint, oldJ3);
}

void MechanismTreeModel::setJointsStatus(const QString& status)
{
    setStatus(joints, status);
}

void MechanismTreeModel::removeJointRow(unsigned jointId)
{
    removeRow(jointId);
}

void MechanismTreeModel::addFrameRow(const FrameData& frame, unsigned frameId)
{
    MechanismTreeItem* item = append(frames, frame.name, kFrameType, frameId);
    const MechanismTreeItem* link = row(frame.parentLinkId);
    // The link's text is taken whole here, so a base link keeps its " (BaseLink)" suffix.
    MechanismTreeItem* reference = append(item, link->getText(), link->getItemType(), std::nullopt);
    setStatus(frames, kTreeOk);
    if (autoExpand)
        expand(reference);
}

void MechanismTreeModel::updateFrameRow(const FrameData& frame, unsigned frameId)
{
    MechanismTreeItem* item = row(frameId);
    // The old link reference goes first, otherwise a frame moved to another link would show both.
    removeChildRows(item);
    const MechanismTreeItem* link = row(frame.parentLinkId);
    MechanismTreeItem* reference = append(item, link->getText(), link->getItemType(), std::nullopt);
    item->setText(frame.name);
    if (autoExpand)
        expand(reference);
}

void MechanismTreeModel::removeFrameRow(unsigned frameId)
{
    // The group's status is left as it was; setFramesStatus changes it.
    removeRow(frameId);
}

void MechanismTreeModel::setFramesStatus(const QString& status)
{
    setStatus(frames, status);
}

void MechanismTreeModel::clearFrameRows()
{
    while (frames->childCount() > 0) {
        // The id is read afresh on each pass, as removeRow deletes the row and shortens the group
        // until it is empty.
        const unsigned id = frames->child(frames->childCount() - 1)->getId();
        removeRow(id);
    }
    setStatus(frames, kTreeNotOk);
}

void MechanismTreeModel::fillDependency(MechanismTreeItem* item, const Dependency& dependency)
{
    // The row is named after the driven joint, without its suffix. Joint rows must therefore exist
    // before the dependency is shown.
    item->setText(PlainName(row(dependency.jointId)->getText()));
    // A QSet has no defined order, so the lead joints may appear in any sequence.
    for (unsigned lead : dependency.leadJointIds) {
        const MechanismTreeItem* joint = row(lead);
        append(item, PlainName(joint->getText()) + QStringLiteral("(Lead Joint)"), joint->getItemType(),
               std::nullopt);
    }
    setStatus(dependencies, kTreeOk);
    if (autoExpand)
        expand(item);
}

void MechanismTreeModel::addDependencyRow(const Dependency& dependency, unsigned dependencyId)
{
    // Starts with an empty text, which fillDependency sets from the joint.
    fillDependency(append(dependencies, QString(), kDependencyType, dependencyId), dependency);
}

void MechanismTreeModel::updateDependencyRow(const Dependency& dependency, unsigned dependencyId)
{
    removeChildRows(row(dependencyId));
    fillDependency(row(dependencyId), dependency);
}

void MechanismTreeModel::removeDependencyRow(unsigned dependencyId)
{
    removeRow(dependencyId);
}

void MechanismTreeModel::removeChildRows(MechanismTreeItem* item)
{
    const int count = item->childCount();
    // Without this return an empty item would announce the invalid range 0 to -1.
    if (count == 0)
        return;
    beginRemoveRows(indexFromItem(item), 0, count - 1);
    // The controller's pass over the descendants runs while they are still attached. They are then
    // removed from the last to the first, so the positions still to come stay valid.
    controller().eraseChildrenRecursively(item);
    for (int position = count - 1; position >= 0; --position)
        item->removeChild(position);
    endRemoveRows();
}

void MechanismTreeModel::removeRow(unsigned id)
{
    MechanismTreeItem* item = row(id);
    // Children go first, in a begin/end pair of their own that is closed before this row's pair
    // opens.
    removeChildRows(item);
    MechanismTreeItem* group = item->parentItem();
    const int position = item->row();
    beginRemoveRows(indexFromItem(group), position, position);
    // Unregistered before it leaves its parent, so that the id no longer leads to a removed row.
    storage().unregisterItem(id);
    group->removeChild(position);
    endRemoveRows();
}

}  // namespace plugin::modeling

#include "moc_MechanismTreeModel.cpp"
