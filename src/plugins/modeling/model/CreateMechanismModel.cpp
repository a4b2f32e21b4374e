/*
 * Holds a mechanism definition while its pane is open, as tables of links, joints, frames and
 * dependencies keyed by id and mirrored in the tree model. An existing mechanism is read from its
 * station element and then taken out of the station. Compiling builds a new element from the
 * tables; closing without compiling puts the old one back. Joint axes are kept in world
 * coordinates, frame poses relative to the base frame. Links have to exist before the joints and
 * frames that refer to them, and joints before their dependencies.
 */
#include "plugins/modeling/model/CreateMechanismModel.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/MechanismCommands.h"
#include "plugins/modeling/model/MechanismTreeModel.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeController.h"
#include "rob/ToolData.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/StationLogic.h"
#include "station/StationData.h"
#include "visual/Scene.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace plugin::modeling {

namespace {

using Pos = vtl::rob::PosTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;

// Returned by the check methods when they find nothing wrong; other results are translated
// reasons. It is itself left untranslated, so comparing with it does not depend on the language.
const QString kNone = QStringLiteral("none");
const QString kMechanismOk = QStringLiteral("OK");
const QString kMechanismNotOk = QStringLiteral("notOK");

// Keeps two decimals: 12.346 gives 12.35 and 0.004 gives 0.
double round2(double v)
{
    return std::round(v * 100) / 100;
}

Vec3 rounded(const Vec3& v)
{
    return Vec3(round2(v.x), round2(v.y), round2(v.z));
}

// Callers test the result for null and skip the drawing, so the tables can be edited without a
// scene.
vtl::visual::Scene* mechanismModelScene()
{
    return vtl::visual::Scene::Get();
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The lead joints in a fixed order, so that the written variables do not
// depend on hashing.
std::vector<unsigned> sortedLeads(const Dependency& dependency)
{
    std::vector<unsigned> leads(dependency.leadJointIds.begin(), dependency.leadJointIds.end());
    std::sort(leads.begin(), leads.end());
    return leads;
}

}  // namespace

namespace {

// Calls `word` for each maximal run of letters, digits and underscores and
// `other` for each character between them, in order.
template <typename Word, typename Other>
void scanFormula(const QString& formula, Word&& word, Other&& other)
{
    qsizetype i = 0;
    // Each pass consumes at least one character, either a separator or a run starting at i, so the
    // loop ends. J1+2*J_3 gives the words J1, 2 and J_3, with + and * going to the other callback.
    while (i < formula.size()) {
        if (!isIdentifierChar(formula[i])) {
            other(formula[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < formula.size() && isIdentifierChar(formula[end]))
            ++end;
        word(formula.mid(i, end - i));
        i = end;
    }
}

}  // namespace

// Replaces whole words, not parts of them: with j1 mapped to a1, J1+J10 becomes a1+J10. The keys
// must be lower case, because a word is lowered before the lookup; a word without an entry keeps
// its spelling.
QString SubstituteLeadJoints(const QString& formula, const QHash<QString, QString>& variables)
{
    QString result;
    result.reserve(formula.size());
    scanFormula(
        formula,
        [&](const QString& word) {
            const auto found = variables.find(word.toLower());
            result += found == variables.end() ? word : *found;
        },
        [&](QChar c) { result += c; });
    return result;
}

// Numbers and function names count as words too, so 2*sin(J1) yields 2, sin and j1. The result is
// in lower case, and joint names compared with it must be lowered as well.
QSet<QString> FormulaIdentifiers(const QString& formula)
{
    QSet<QString> words;
    scanFormula(formula, [&](const QString& word) { words.insert(word.toLower()); }, [](QChar) {});
    return words;
}

CreateMechanismModel::CreateMechanismModel(QObject* parent)
    : QObject(parent), mechanismTree(new MechanismTreeModel(this))
{
    linkColors = {QColor(0, 255, 255),   QColor(222, 184, 135), QColor(255, 0, 255), QColor(255, 215, 0),
                  QColor(255, 192, 203), QColor(250, 128, 114), QColor(255, 99, 71)};
    // The connection ends after its first signal, so a pane opened later cannot start the
    // definition again.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateMechanismModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreateMechanismModel::~CreateMechanismModel()
{
    // An exception that leaves a destructor ends the program, so a failed restore is reported here
    // instead.
    try {
        clearData();
    } catch (const std::exception& error) {
        ShowMessage(tr("Closing the mechanism definition failed: %1").arg(QString::fromUtf8(error.what())));
    }
    // A save waiting for the pane runs when the hold ends. Ended at once, it
    // would store the station before the robot put back has its kept
    // controller (made from the event loop), and the save would drop that
    // controller with the task, paths and program: ended after it instead.
    if (QObject* holder = savingHolder.data())
        QMetaObject::invokeMethod(
            holder, [holder] { holder->setProperty("holdSaved", false); }, Qt::QueuedConnection);
}

// Sets the flag on the title bar and remembers the object, so the destructor can release it. That
// release uses the title bar as context object, and Qt drops the queued call if the title bar is
// destroyed first.
void CreateMechanismModel::holdSaving(QObject* titleBar)
{
    savingHolder = titleBar;
    if (titleBar)
        titleBar->setProperty("holdSaved", true);
}

void CreateMechanismModel::onOpenPane(QVariantList args)
{
    try {
        // The first argument is the id of the mechanism to edit; an empty list or 0 starts a new
        // one.
        const unsigned id = args.isEmpty() ? 0 : args.front().toUInt();
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(id != 0 ? tr("Modify Mechanism") : tr("Create Mechanism"));
        initData(id);
        setBaseFrameVisible();
        // Set after initData has returned, because clearData reads it to decide whether the old
        // mechanism may be put back.
        canRestoreOld = true;
    } catch (const std::exception& error) {
        ShowMessage(tr("The mechanism definition cannot start: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateMechanismModel::initData(uint id)
{
    baseFramePreviewId = sdf::SdfManager::GenerateTransientId();
    framePreviewId = sdf::SdfManager::GenerateTransientId();
    if (auto* s = mechanismModelScene()) {
        s->createPreviewedJointVisual();
        s->createPreviewedFrameVisual(framePreviewId, false);
        s->createPreviewedFrameVisual(baseFramePreviewId, true);
        // Remembers that the preview visuals exist. Without a scene it stays false, and the
        // methods that show, hide or delete them skip those calls.
        previewsMade = true;
    }
    // Off while loadMechanism adds its rows in bulk, and on again once the tables are filled, for
    // the rows added by later edits.
    mechanismTree->setAutoExpand(false);
    if (id != 0) {
        try {
            mechanismId = id;
            // Has to precede loadMechanism: setBaseLinkId looks at this flag and then keeps the
            // old element's pose as base frame instead of taking that of the base link's first
            // object.
            isEditing = true;
            loadMechanism();
            // Comes after the load, so a mechanism that cannot be read completely is still in the
            // station when the exception arrives.
            dismantleOld();
        } catch (const std::exception& error) {
            // Nothing was taken apart: a new definition starts instead, under
            // an id of its own.
            ShowMessage(tr("The mechanism cannot be edited: %1").arg(QString::fromUtf8(error.what())));
            resetTables();
            startNew();
        }
    } else {
        startNew();
    }
    mechanismTree->setAutoExpand(true);
    emit mechanismNameChanged();
    emit mechanismTypeChanged();
    emit baseLinkIdChanged();
}

// Takes a fresh id and name and begins as a robot with the RRRRRR configuration. With
// oldMechanismElem empty, buildElement has nothing to carry over and clearData nothing to put
// back.
void CreateMechanismModel::startNew()
{
    mechanismId = sdf::SdfManager::GenerateNextId();
    isEditing = false;
    oldMechanismElem.reset();
    auto* names = vtl::gui::NameManager::Get();
    name = names ? names->nextLayoutObjName(QStringLiteral("MyMechanism")) : QStringLiteral("MyMechanism_1");
    type = kManipulator;
    kinematicConfig = KinematicConfig::RRRRRR;
    emit kinematicConfigChanged();
    mechanismTree->initTree(name, type, mechanismId);
}

// Clears what a failed load has left behind, so that startNew begins with empty tables. Active
// joints are counted from 1 and plain inactive ones from 100, which keeps the two kinds of index
// apart.
void CreateMechanismModel::resetTables()
{
    links.clear();
    joints.clear();
    frameDataMap.clear();
    dependencies.clear();
    baseLinkId = 0;
    nextActiveJointIndex = 1;
    nextInactiveJointIndex = 100;
    linksOK = jointsOK = framesOK = false;
    isEditing = false;
    oldMechanismElem.reset();
    mechanismTree->clearTree();
    emit allComponentsCreatedChanged();
}

// Station elements name joints by index while the tables use ids, so dependencies are translated
// here on loading. It returns the first match and throws when there is none, which makes the load
// fail rather than keep a dependency on a missing joint.
unsigned CreateMechanismModel::jointIdByIndex(unsigned index) const
{
    for (const auto& [id, joint] : joints)
        if (joint.index == index)
            return id;
    throw std::runtime_error("cannot find joint: " + std::to_string(index));
}

// Fills the tables through the same create methods that the panes use. The order is links, joints,
// base link, frames, dependencies, because those methods throw on a reference to something not yet
// in its table.
void CreateMechanismModel::loadMechanism()
{
    sdf::SdfObject* object = sdf::SdfManager::Get(mechanismId);
    if (!object)
        throw std::invalid_argument("no mechanism has the id " + std::to_string(mechanismId));
    if (object->isType(sdf::ObjectType::Manipulator))
        type = kManipulator;
    else if (object->isType(sdf::ObjectType::Device))
        type = kDevice;
    else if (object->isType(sdf::ObjectType::Tool))
        type = kTool;
    else
        throw std::invalid_argument(object->getName() + " is no robot, tool or device");
    // The shared pointer keeps the element alive after the object has left the station; restoring
    // and carryOver both need it.
    oldMechanismElem = object->getElement();
    const auto& elem = oldMechanismElem;
    name = QString::fromStdString(elem->asString("name"));
    baseFramePose = elem->asPose("pose");
    // A text other than the two compared below leaves the robot at None, as it does for tools and
    // devices.
    kinematicConfig = KinematicConfig::None;
    if (type == kManipulator) {
        const std::string config = elem->asString("kinematic_configuration");
        if (config == "RRRRRR")
            kinematicConfig = KinematicConfig::RRRRRR;
        else if (config == "RRRRRR_P")
            kinematicConfig = KinematicConfig::RRRRRR_P;
    }
    emit kinematicConfigChanged();
    mechanismTree->initTree(name, type, mechanismId);

    for (const auto& linkElem : elem->children("link")) {
        Link link;
        link.name = QString::fromStdString(linkElem->asString("name"));
        for (const auto& child : linkElem->children("child"))
            link.geometryIds.push_back(child->Get<unsigned>());
        // Ids from the element are reused, because joints and frames in the same element refer to
        // their links by them.
        createLink(linkElem->getId(true), link);
    }
    mechanismTree->setLinksStatus(QStringLiteral("OK"));

    const auto& rotation = baseFramePose.rotation();
    for (const auto& jointElem : elem->children("joint")) {
        Joint joint;
        joint.name = QString::fromStdString(jointElem->asString("name"));
        joint.parentLinkId = jointElem->asUInt("parent");
        joint.childLinkId = jointElem->asUInt("child");
        joint.isActive = jointElem->asBool("active");
        joint.index = jointElem->asUInt("index");
        joint.type = jointElem->asString("type");
        auto axis = jointElem->touch("axis");
        auto limit = axis->touch("limit");
        joint.minLimit = limit->asDouble("lower");
        joint.maxLimit = limit->asDouble("upper");
        // The element stores the axis relative to the base frame, the table in world coordinates.
        // With an unrotated base at (100, 0, 0), a stored point (0, 0, 50) becomes (100, 0, 50).
        // The direction is only rotated, since moving the base does not turn it. buildElement does
        // the reverse.
        joint.pos = baseFramePose * jointElem->asPose("pose").pos;
        joint.dir = rotation * axis->asVec3("xyz");
        joint.reversed = axis->asBool("reversed");
        joint.nominalZero = axis->asDouble("nominal_zero");
        createJoint(jointElem->getId(true), joint);
        // Keeps new inactive joints clear of loaded ones: with the counter at 100, a loaded index
        // 104 moves it to 105, while an active joint's index 3 leaves it alone.
        if (joint.index >= nextInactiveJointIndex)
            nextInactiveJointIndex = joint.index + 1;
    }
    // The base link is the one no joint moves: the first joint's parent, or,
    // for a mechanism without joints, the link that is no joint's child.
    unsigned base = 0;
    if (!joints.empty()) {
        base = joints.begin()->second.parentLinkId;
    } else {
        for (const auto& [id, link] : links)
            if (link.parentJointId == 0) {
                base = id;
                break;
            }
    }
    // Tested first because setBaseLinkId would answer an unknown id with a message and treat 0 as
    // a request to clear the base.
    if (base != 0 && links.count(base) != 0)
        setBaseLinkId(base);

    if (type == kManipulator) {
        if (auto wrist = elem->get("wrist")) {
            FrameData frame;
            frame.name = QString::fromStdString(wrist->asString("name"));
            frame.pose = wrist->asPose("pose");
            frame.parentLinkId = wrist->asUInt("parent");
            // A wrist on a missing link is left out. createFrame would throw on it, and the whole
            // mechanism could then not be edited.
            if (links.count(frame.parentLinkId) != 0)
                createFrame(wrist->getId(true), frame);
        }
    } else if (type == kDevice) {
        for (const auto& frameElem : elem->children("device_frame")) {
            FrameData frame;
            frame.name = QString::fromStdString(frameElem->asString("name"));
            frame.pose = frameElem->asPose("pose");
            frame.parentLinkId = frameElem->asUInt("parent_link");
            frame.mounting = frameElem->asBool("mounting");
            createFrame(frameElem->getId(true), frame);
        }
        // A device is complete without frames, so the flag is set even when the loop created none.
        setFramesOK(true);
    } else {
        for (const auto& tooldataElem : elem->children("tooldata")) {
            const vtl::rob::ToolData tooldata = tooldataElem->asToolData("value");
            FrameData frame;
            frame.name = QString::fromStdString(tooldataElem->asString("name"));
            frame.pose = tooldata.tframe;
            // The element holds no link for tool data, so the frame is attached to the base link.
            // This is why the base link is settled before the frames are read.
            frame.parentLinkId = baseLinkId;
            frame.load = tooldata.tload;
            createFrame(tooldataElem->getId(true), frame);
        }
    }

    for (const auto& dependencyElem : elem->children("dependency")) {
        Dependency dependency;
        dependency.jointId = jointIdByIndex(dependencyElem->asUInt("joint"));
        dependency.useFactor = dependencyElem->asBool("use_factor");
        if (dependency.useFactor) {
            dependency.factor = dependencyElem->asDouble("factor");
            dependency.leadJointIds.insert(jointIdByIndex(dependencyElem->asUInt("lead_joint")));
        } else {
            QHash<QString, QString> names;
            int k = 1;
            for (const auto& lead : dependencyElem->children("lead_joint")) {
                const unsigned leadId = jointIdByIndex(lead->Get<unsigned>());
                // A stored formula calls its leads a1, a2 and so on, in the order of the
                // lead_joint children. The map turns them back into joint names: with J2 as the
                // first lead, a1*2 becomes J2*2.
                names.insert(QStringLiteral("a%1").arg(k++), joints.at(leadId).name);
                dependency.leadJointIds.insert(leadId);
            }
            dependency.formula =
                SubstituteLeadJoints(QString::fromStdString(dependencyElem->asString("formula")), names);
        }
        createDependency(dependencyElem->getId(true), dependency);
    }
}

// A robot is taken out directly, a tool or device by a command that an undo can reverse.
// putInStation makes the same distinction, so that the way back matches the way out.
void CreateMechanismModel::dismantleOld()
{
    if (type == kManipulator) {
        // Not saved while it is out: the pane holds saving until the robot is
        // compiled or put back, so the document never lacks it.
        MechanismManager::DismantleMechanism(oldMechanismElem);
    } else {
        vtl::CommandManager::inst()->pushInternal(new DismantleMechanismCommand(mechanismId));
    }
}

void CreateMechanismModel::putInStation(const std::shared_ptr<sdf::Element>& element, bool manipulator)
{
    // The flag picks the direct path, used for a robot that dismantleOld took out directly. A
    // newly defined robot is passed with false and goes through the command, like tools and
    // devices.
    if (!manipulator) {
        vtl::CommandManager::inst()->pushInternal(new CreateMechanismCommand(element));
        return;
    }
    MechanismManager::CreateMechanism(element);
    // After the controller, which is made from the event loop: the saved
    // document then holds the robot with its kept controller.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { vtl::broker::SignalBroker::saveStation(); }, Qt::QueuedConnection);
}

// Can run more than once: it clears isEditing and previewsMade, so a second call neither restores
// the mechanism nor deletes the visuals again.
void CreateMechanismModel::clearData()
{
    // An undo of the dismantling while the pane was open has put the old
    // mechanism back already: building it twice would clash.
    if (canRestoreOld && isEditing && !isCompiled && oldMechanismElem && !sdf::SdfManager::Exists(mechanismId))
        putInStation(oldMechanismElem, oldMechanismElem->label() == "manipulator");
    isEditing = false;
    removePreviewedVisual();
    // Takes the link colours set by colorLink off the geometry again; objects without a visual are
    // passed over. It reads the links table, which has to be intact at this point.
    if (auto* s = mechanismModelScene()) {
        for (const auto& [id, link] : links)
            for (unsigned geometry : link.geometryIds)
                if (vtl::visual::Visual* visual = s->GetVisual(geometry))
                    s->resetColor(visual);
    }
    mechanismTree->clearTree();
    if (previewsMade) {
        if (auto* s = mechanismModelScene()) {
            s->removePreviewedJointVisual();
            s->removePreviewedFrameVisual(baseFramePreviewId);
            s->removePreviewedFrameVisual(framePreviewId);
        }
        previewsMade = false;
    }
}

void CreateMechanismModel::setMechanismName(const QString& text)
{
    name = text;
    mechanismTree->setMechanismRowName(text);
    emit mechanismNameChanged();
}

void CreateMechanismModel::setKinematicConfig(KinematicConfig config)
{
    if (config == kinematicConfig)
        return;
    kinematicConfig = config;
    emit kinematicConfigChanged();
}

// One of three flags, with linksOK and jointsOK, that share the signal
// allComponentsCreatedChanged.
void CreateMechanismModel::setFramesOK(bool ok)
{
    framesOK = ok;
    emit allComponentsCreatedChanged();
}

void CreateMechanismModel::clearFrames()
{
    frameDataMap.clear();
    mechanismTree->clearFrameRows();
    setFramesOK(false);
    if (type == kManipulator)
        emit wristSizeChanged();
}

void CreateMechanismModel::setMechanismType(int kind)
{
    // An unknown kind is refused before the type, the frames or the configuration change.
    if (kind != kManipulator && kind != kDevice && kind != kTool) {
        ShowMessage(tr("A mechanism is a robot, a tool or a device."));
        return;
    }
    type = kind;
    // The old type's frames do not fit the new one: a wrist, a device frame and tool data are
    // written differently. Clearing also sets framesOK to false, so the device branch has to set
    // it to true after this call.
    clearFrames();
    if (kind == kManipulator) {
        kinematicConfig = KinematicConfig::RRRRRR;
    } else if (kind == kDevice) {
        setFramesOK(true);
        kinematicConfig = KinematicConfig::None;
    } else {
        kinematicConfig = KinematicConfig::None;
    }
    emit kinematicConfigChanged();
    mechanismTree->setMechanismRowType(kind);
    emit mechanismTypeChanged();
    emit kinematicConfigChanged();
}

bool CreateMechanismModel::isNameDuplicate(const QString& text, uint32_t, uint32_t)
{
    // Links, joints and frames share one set of names, compared without regard to case. Formulas
    // match joint names in lower case, so J1 and j1 could not be told apart there.
    const QString lower = text.toLower();
    for (const auto& [id, link] : links)
        if (link.name.toLower() == lower)
            return true;
    for (const auto& [id, joint] : joints)
        if (joint.name.toLower() == lower)
            return true;
    for (const auto& [id, frame] : frameDataMap)
        if (frame.name.toLower() == lower)
            return true;
    return false;
}

// ---- links

QColor CreateMechanismModel::linkColor(unsigned linkId) const
{
    const auto found = links.find(linkId);
    // An unknown link gets an invalid colour.
    if (found == links.end())
        return {};
    // The colour follows the link's place in the table, not its id, and repeats after seven:
    // places 0 and 7 both get the first colour.
    const auto position = std::size_t(std::distance(links.begin(), found));
    return linkColors[position % linkColors.size()];
}

void CreateMechanismModel::colorLink(unsigned linkId)
{
    const auto found = links.find(linkId);
    if (found == links.end())
        return;
    const QColor colour = linkColor(linkId);
    if (auto* s = mechanismModelScene())
        for (unsigned id : found->second.geometryIds)
            s->setVisualColor(id, float(colour.redF()), float(colour.greenF()), float(colour.blueF()));
}

void CreateMechanismModel::createLink(uint linkId, const Link& link)
{
    // A pane passes 0 to get a new id; loadMechanism passes the stored one.
    if (linkId == 0)
        linkId = sdf::SdfManager::GenerateNextId();
    // emplace leaves an entry that already has this id unchanged, so the id has to be new to the
    // table.
    links.emplace(linkId, link);
    colorLink(linkId);
    mechanismTree->addLinkRow(links.at(linkId), linkId);
    // Follows the insertion because setBaseLinkId refuses an id that is not in the table.
    if (link.isBaseLink)
        setBaseLinkId(linkId, false);
    checkLinksState();
}

void CreateMechanismModel::modifyLink(uint linkId, const Link& link)
{
    auto found = links.find(linkId);
    if (found == links.end())
        throw std::out_of_range("no link of that id in the definition");
    // The base flag was taken off in the pane. The definition is then without a base link, and its
    // links stay notOK until one is chosen.
    if (linkId == baseLinkId && !link.isBaseLink)
        setBaseLinkId(0, false);
    // Stored before the base link is set: the base frame is read from the
    // link's first object, which the edit may have replaced.
    found->second = link;
    if (link.isBaseLink)
        setBaseLinkId(linkId);
    mechanismTree->updateLinkRow(link, linkId);
    checkLinksState();
    colorLink(linkId);
    setObjectSelected(linkId, kLink);
}

bool CreateMechanismModel::removeLinkItem(uint linkId)
{
    // A link in use by a joint is refused, so no joint is left with a missing parent or child. The
    // joint has to be removed first.
    for (const auto& [id, joint] : joints)
        if (joint.parentLinkId == linkId || joint.childLinkId == linkId)
            return false;
    const auto found = links.find(linkId);
    if (found == links.end())
        return false;
    if (linkId == baseLinkId) {
        baseLinkId = 0;
        emit baseLinkIdChanged();
    }
    if (auto* s = mechanismModelScene())
        for (unsigned id : found->second.geometryIds)
            if (vtl::visual::Visual* visual = s->GetVisual(id))
                s->resetColor(visual);
    mechanismTree->controller().removeItem(*mechanismTree, linkId);
    links.erase(found);
    clearSelectionMarks();
    checkLinksState();
    // Frames on the removed link go with it. Their ids are gathered first, because removeFrameItem
    // erases from the table that is being walked.
    std::vector<unsigned> frames;
    for (const auto& [id, frame] : frameDataMap)
        if (frame.parentLinkId == linkId)
            frames.push_back(id);
    for (unsigned id : frames)
        removeFrameItem(id);
    return true;
}

void CreateMechanismModel::setLinkVisualHighlighted(uint linkId)
{
    // An unknown id returns without touching the selection; setObjectSelected therefore clears the
    // old marks before it calls this.
    const auto found = links.find(linkId);
    if (found == links.end())
        return;
    if (auto* s = mechanismModelScene())
        s->setVisualsSelected(std::vector<std::uint32_t>(found->second.geometryIds.begin(),
                                                          found->second.geometryIds.end()));
}

void CreateMechanismModel::setBaseLinkId(unsigned id, bool updateTree)
{
    // Id 0 removes the base link and another id sets it, provided that the link exists. Afterwards
    // the base frame is chosen anew and the states are checked again, since both linksOK and
    // jointsOK depend on the base. With updateTree false the tree row is left to the caller.
    if (id != 0 && links.count(id) == 0) {
        ShowMessage(tr("The base link is not part of the mechanism."));
        return;
    }
    if (id != 0) {
        if (updateTree)
            mechanismTree->markBaseLinkRow(id);
        links.at(id).isBaseLink = true;
    } else if (baseLinkId != 0) {
        const auto current = links.find(baseLinkId);
        if (current != links.end()) {
            if (updateTree)
                mechanismTree->renameRow(baseLinkId, current->second.name);
            current->second.isBaseLink = false;
        }
    }
    baseLinkId = id;
    // An edited mechanism keeps the pose of its old element, whichever link is the base. For a new
    // one the pose comes from the base link's first object; if the link has no geometry or that
    // object is gone, the former pose stays.
    if (isEditing && oldMechanismElem) {
        baseFramePose = oldMechanismElem->asPose("pose");
    } else if (baseLinkId != 0) {
        const Link& base = links.at(baseLinkId);
        if (!base.geometryIds.isEmpty())
            if (sdf::SdfObject* object = sdf::SdfManager::Get(base.geometryIds.front()))
                baseFramePose = object->getElement()->asPose("pose");
    }
    baseFrameEditor.setPanePose(baseFramePose);
    checkLinksState();
    if (!joints.empty())
        checkJointsState();
    emit baseLinkIdChanged();
}

void CreateMechanismModel::checkLinksState()
{
    // Links are complete with at least two of them, a chosen base link and some geometry in each.
    linksOK = links.size() > 1 && baseLinkId != 0
           && std::none_of(links.begin(), links.end(), [](const auto& l) { return l.second.geometryIds.isEmpty(); });
    mechanismTree->setLinksStatus(linksOK ? kMechanismOk : kMechanismNotOk);
    emit allComponentsCreatedChanged();
}

// ---- joints

bool CreateMechanismModel::isOldJ3(const Joint& joint) const
{
    // Index 7 has this special meaning in the RRRRRR_P configuration alone. Such a joint keeps its
    // index and stays out of the numbering of plain inactive joints, so changing the configuration
    // changes the answer.
    return kinematicConfig == KinematicConfig::RRRRRR_P && joint.index == 7;
}

void CreateMechanismModel::requireLinks(const Joint& joint) const
{
    // Checked before anything changes, so a refused joint leaves no trace.
    if (links.count(joint.parentLinkId) == 0)
        throw std::invalid_argument(tr("The parent link of %1 is not part of the mechanism").arg(joint.name).toStdString());
    // The child may still be 0, meaning none is set, whereas the parent is required.
    if (joint.childLinkId != 0 && links.count(joint.childLinkId) == 0)
        throw std::invalid_argument(tr("The child link of %1 is not part of the mechanism").arg(joint.name).toStdString());
}

// Takes the joint by reference because a plain inactive joint with index 0 is given its number
// here, and the caller sees it. An index that is already set, as in a loaded joint, is kept.
void CreateMechanismModel::createJoint(unsigned jointId, Joint& joint)
{
    requireLinks(joint);
    if (jointId == 0)
        jointId = sdf::SdfManager::GenerateNextId();
    const bool oldJ3 = isOldJ3(joint);
    if (joint.isActive) {
        // The counter follows the joint just added: after active joint 2 the next index is 3.
        nextActiveJointIndex = joint.index + 1;
    } else if (!oldJ3 && joint.index == 0) {
        joint.index = nextInactiveJointIndex++;
    }
    joints.emplace(jointId, joint);
    mechanismTree->addJointRow(joints.at(jointId), jointId, oldJ3);
    checkJointsState();
    if (auto* s = mechanismModelScene())
        s->setPreviewedJointInvisible();
    clearSelectionMarks();
    // Records on the link which joint moves it. hasClosedLoop and checkMountingFrame climb towards
    // the base by this entry, so it must be kept in step with the joint's childLinkId.
    if (joint.childLinkId != 0)
        links.at(joint.childLinkId).parentJointId = jointId;
}

void CreateMechanismModel::modifyJoint(unsigned jointId, Joint& joint)
{
    auto found = joints.find(jointId);
    if (found == joints.end())
        throw std::out_of_range("no joint of that id in the definition");
    requireLinks(joint);
    // This refers to the table entry itself, so the old values have to be read before the entry is
    // overwritten further down.
    const Joint& stored = found->second;
    const bool storedPlainInactive = !stored.isActive && !isOldJ3(stored);
    // Changing the name of inactive joint 101 keeps 101, while turning active joint 3 into an
    // inactive one gives it the counter's next number, say 102. An active joint or the old J3
    // keeps the index handed in.
    if (!joint.isActive && !isOldJ3(joint)) {
        // A joint that stays a plain inactive one keeps its index, so no two
        // inactive joints ever share one.
        if (storedPlainInactive && stored.index != 0)
            joint.index = stored.index;
        else
            joint.index = nextInactiveJointIndex++;
    }
    // The old child is released before the new one is claimed. In the other order, a joint that
    // keeps its child would leave that link with parentJointId 0.
    if (stored.childLinkId != 0)
        if (auto link = links.find(stored.childLinkId); link != links.end())
            link->second.parentJointId = 0;
    found->second = joint;
    if (joint.childLinkId != 0)
        links.at(joint.childLinkId).parentJointId = jointId;
    mechanismTree->updateJointRow(joint, jointId, isOldJ3(joint));
    checkJointsState();
    clearSelectionMarks();
}

bool CreateMechanismModel::removeJointItem(uint jointId)
{
    // Offered only on a joint row; an empty table is a caller's mistake,
    // answered as a refusal rather than an exception into QML.
    if (joints.empty())
        return false;
    // The first joint's parent has to be the base link, so that joint stays while others exist and
    // can be removed as the last one.
    if (jointId == joints.begin()->first && joints.size() > 1)
        return false;
    const auto found = joints.find(jointId);
    if (found == joints.end())
        return false;
    // Sets the counter back to the freed number: once active joint 4 is removed, the next index is
    // 4 again.
    if (found->second.isActive)
        nextActiveJointIndex = found->second.index;
    if (found->second.childLinkId != 0)
        if (auto link = links.find(found->second.childLinkId); link != links.end())
            link->second.parentJointId = 0;
    joints.erase(found);
    mechanismTree->removeJointRow(jointId);
    checkJointsState();
    if (auto* s = mechanismModelScene())
        s->setPreviewedJointInvisible();
    // A dependency cannot stand without its dependent joint or one of its leads, so both cases are
    // collected here and removed after the loop has ended.
    std::vector<unsigned> gone;
    for (const auto& [id, dependency] : dependencies)
        if (dependency.jointId == jointId || dependency.leadJointIds.contains(jointId))
            gone.push_back(id);
    for (unsigned id : gone)
        removeDependencyItem(id);
    return true;
}

void CreateMechanismModel::checkJointsState()
{
    // The joints are complete when the first one in the table starts at the base link and at least
    // one is active. Changing the base can alter the result, which is why setBaseLinkId calls this
    // as well.
    jointsOK = !joints.empty() && joints.begin()->second.parentLinkId == baseLinkId
            && std::any_of(joints.begin(), joints.end(), [](const auto& j) { return j.second.isActive; });
    mechanismTree->setJointsStatus(jointsOK ? kMechanismOk : kMechanismNotOk);
    emit allComponentsCreatedChanged();
}

// ---- frames and dependencies

void CreateMechanismModel::createFrame(uint frameId, const FrameData& frame)
{
    // Tested before an id is taken or a row added, so a refused frame changes nothing.
    if (links.count(frame.parentLinkId) == 0)
        throw std::invalid_argument(tr("The link of %1 is not part of the mechanism").arg(frame.name).toStdString());
    if (frameId == 0)
        frameId = sdf::SdfManager::GenerateNextId();
    frameDataMap.emplace(frameId, frame);
    mechanismTree->addFrameRow(frameDataMap.at(frameId), frameId);
    setFramesOK(true);
    if (type == kManipulator)
        emit wristSizeChanged();
}

void CreateMechanismModel::modifyFrame(uint frameId, const FrameData& frame)
{
    auto found = frameDataMap.find(frameId);
    if (found == frameDataMap.end())
        throw std::out_of_range("no frame of that id in the definition");
    // The frame may have been moved to another link in the pane, so its link is tested again
    // before the stored record is replaced.
    if (links.count(frame.parentLinkId) == 0)
        throw std::invalid_argument(tr("The link of %1 is not part of the mechanism").arg(frame.name).toStdString());
    found->second = frame;
    mechanismTree->updateFrameRow(frame, frameId);
    clearSelectionMarks();
}

void CreateMechanismModel::removeFrameItem(uint frameId)
{
    // An id that is not in the table ends here, without signals or changes to the tree.
    if (frameDataMap.erase(frameId) == 0)
        return;
    mechanismTree->removeFrameRow(frameId);
    if (type == kManipulator)
        emit wristSizeChanged();
    // A robot or tool needs a frame and falls back to notOK when its last one is gone; a device
    // does not.
    if (type != kDevice && frameDataMap.empty()) {
        mechanismTree->setFramesStatus(kMechanismNotOk);
        setFramesOK(false);
    }
    if (auto* s = mechanismModelScene())
        s->setPreviewedFrameInvisible(framePreviewId);
}

void CreateMechanismModel::requireJoints(const Dependency& dependency) const
{
    // buildElement looks these joints up with at(), which would throw in the middle of compiling
    // if one were missing. Testing them here keeps the table free of such entries from the start.
    if (joints.count(dependency.jointId) == 0)
        throw std::invalid_argument("the dependent joint is not part of the mechanism");
    for (unsigned lead : dependency.leadJointIds)
        if (joints.count(lead) == 0)
            throw std::invalid_argument("a lead joint is not part of the mechanism");
}

void CreateMechanismModel::createDependency(uint dependencyId, const Dependency& dependency)
{
    requireJoints(dependency);
    if (dependencyId == 0)
        dependencyId = sdf::SdfManager::GenerateNextId();
    dependencies.emplace(dependencyId, dependency);
    mechanismTree->addDependencyRow(dependencies.at(dependencyId), dependencyId);
}

void CreateMechanismModel::modifyDependency(uint dependencyId, const Dependency& dependency)
{
    auto found = dependencies.find(dependencyId);
    if (found == dependencies.end())
        throw std::out_of_range("no dependency of that id in the definition");
    requireJoints(dependency);
    found->second = dependency;
    mechanismTree->updateDependencyRow(dependency, dependencyId);
}

void CreateMechanismModel::removeDependencyItem(uint dependencyId)
{
    // The tree row is removed only when the table held the id.
    if (dependencies.erase(dependencyId) != 0)
        mechanismTree->removeDependencyRow(dependencyId);
}

// ---- selection and previews

void CreateMechanismModel::clearSelectionMarks()
{
    if (auto* s = mechanismModelScene())
        s->clearSelections();
}

void CreateMechanismModel::removePreviewedVisual()
{
    if (auto* s = mechanismModelScene()) {
        // Hides the previews but keeps their visuals for the next use; clearData is what deletes
        // them.
        if (previewsMade) {
            s->setPreviewedJointInvisible();
            s->setPreviewedFrameInvisible(framePreviewId);
        }
        s->clearSelections();
    }
}

void CreateMechanismModel::onSelectionChanged(const QItemSelection& selected)
{
    const QModelIndexList indexes = selected.indexes();
    if (indexes.isEmpty()) {
        removePreviewedVisual();
        return;
    }
    // 256 is Qt::UserRole. That role holds the row's id and the next one its kind; the first
    // selected index decides. A row with id 0 has nothing to show and only clears the view.
    const unsigned id = indexes.front().data(256).toUInt();
    if (id == 0)
        removePreviewedVisual();
    else
        setObjectSelected(id, indexes.front().data(257).toInt());
}

void CreateMechanismModel::setObjectSelected(uint id, int kind)
{
    // Whatever was shown before is cleared first, so the marks of two rows do not mix. Link, frame
    // and joint ids that are not in the tables then leave the view empty.
    removePreviewedVisual();
    switch (kind) {
    case kAssembly:
    case kPart:
        if (auto* s = mechanismModelScene())
            s->setVisualSelected(id);
        break;
    case kLink:
        setLinkVisualHighlighted(id);
        break;
    case kFrame:
        if (auto found = frameDataMap.find(id); found != frameDataMap.end())
            showPreviewedFrame(found->second.pose);
        break;
    case kJoint:
        if (auto found = joints.find(id); found != joints.end()) {
            // A stored joint is already in world coordinates, so the base frame is not applied.
            // For a point (0, 0, 100) and direction (0, 0, 1) the line runs from (0, 0, -900) to
            // (0, 0, 1100).
            const Joint& joint = found->second;
            showPreviewedJoint(joint.pos - joint.dir * 1000.0, joint.pos + joint.dir * 1000.0);
        }
        break;
    default:
        break;
    }
}

void CreateMechanismModel::showPreviewedJoint(const Pos& start, const Pos& end)
{
    if (auto* s = mechanismModelScene(); s && previewsMade)
        s->setPreviewedJointVisible(start, end);
}

void CreateMechanismModel::showPreviewedAxis(const QVector3D& point, const QVector3D& direction)
{
    // Here the axis comes relative to the base frame. The point takes the whole pose and the
    // direction the rotation alone, as when a joint is loaded.
    const Pos p = baseFramePose * Pos(double(point.x()), double(point.y()), double(point.z()));
    const Vec3 d = baseFramePose.rotation() * Vec3(double(direction.x()), double(direction.y()), double(direction.z()));
    showPreviewedJoint(p - d * 1000.0, p + d * 1000.0);
}

void CreateMechanismModel::showPreviewedFrame(const Pose& pose)
{
    // The pose is relative to the base frame, as in the frame records, so it is multiplied into
    // world coordinates for the scene.
    if (auto* s = mechanismModelScene(); s && previewsMade)
        s->setPreviewedFrameVisible(framePreviewId, baseFramePose * pose);
}

void CreateMechanismModel::setBaseFrame(const QVector3D& bfPos, const QQuaternion& bfRot)
{
    // Joints stay where they are, because they are stored in world coordinates, while frames move
    // along with the base. The drawn base frame follows at the next call of setBaseFrameVisible.
    baseFramePose = Pose(Pos(double(bfPos.x()), double(bfPos.y()), double(bfPos.z())),
                         vtl::rob::OrientTemplate<double>(double(bfRot.scalar()), double(bfRot.x()),
                                                          double(bfRot.y()), double(bfRot.z())));
}

void CreateMechanismModel::setBaseFrameVisible()
{
    if (auto* s = mechanismModelScene(); s && previewsMade)
        s->setPreviewedFrameVisible(baseFramePreviewId, baseFramePose);
}

QVector3D CreateMechanismModel::getRelPosToBf(double x, double y, double z) const
{
    // The reverse of applying the base frame: with an unrotated base at (100, 0, 0), the world
    // point (150, 0, 0) gives (50, 0, 0).
    const Pos p = baseFramePose.inverseTransform(Pos(x, y, z));
    return QVector3D(float(p.x), float(p.y), float(p.z));
}

QString CreateMechanismModel::getLinkName(uint id) const
{
    // An unknown id throws, here and in the two methods below, so callers have to pass ids that
    // are still in the definition.
    const auto found = links.find(id);
    if (found == links.end())
        throw std::logic_error("links.find(id) != links.end()");
    return found->second.name;
}

QString CreateMechanismModel::getJointName(uint id) const
{
    const auto found = joints.find(id);
    if (found == joints.end())
        throw std::logic_error("joints.find(id) != joints.end()");
    return found->second.name;
}

QString CreateMechanismModel::getFrameName(uint id) const
{
    const auto found = frameDataMap.find(id);
    if (found == frameDataMap.end())
        throw std::logic_error("frameDataMap.find(id) != frameDataMap.end()");
    return found->second.name;
}

// ---- checks

QString CreateMechanismModel::checkLinkGeometry()
{
    // Stops at the first object that is deleted, belongs to a parent or component, or is attached.
    // Besides the returned text it sets canRestoreOld, so that clearData does not rebuild the old
    // mechanism on objects that are gone or in use elsewhere.
    for (const auto& [linkId, link] : links) {
        for (unsigned id : link.geometryIds) {
            if (!sdf::SdfManager::Exists(id)) {
                canRestoreOld = false;
                return tr("%1 contains deleted objects").arg(link.name);
            }
            sdf::SdfObject* object = sdf::SdfManager::Get(id);
            const QString objectName = QString::fromStdString(object->getName());
            const auto* logic = vtl::smartcomp::StationLogic::inst();
            if (object->getElement()->Get<unsigned>("parent", 0u) != 0
                || (logic && logic->isObjectUsedByComponent(id))) {
                canRestoreOld = false;
                return tr("%1 is already used by other components").arg(objectName);
            }
            if (vtl::layout::AttachmentManager::inst()->isInAttachment(id)) {
                canRestoreOld = false;
                return tr("%1 is in Attachment").arg(objectName);
            }
        }
    }
    // Reached when no object was refused. It also lifts a refusal recorded by an earlier run, once
    // the user has put the cause right.
    canRestoreOld = true;
    return kNone;
}

bool CreateMechanismModel::hasClosedLoop() const
{
    // Climbs from a joint's parent link to the joint that moves it, and onwards. Take joint 10
    // from link 1 to 2 and joint 11 from link 2 to 1: starting at 10, link 1 is moved by 11, whose
    // parent link 2 is moved by 10, so the loop is found. A link that no joint moves ends the
    // climb.
    for (const auto& [jointId, joint] : joints) {
        std::set<unsigned> passed;
        unsigned link = joint.parentLinkId;
        while (true) {
            const auto found = links.find(link);
            const unsigned parentJoint = found == links.end() ? 0 : found->second.parentJointId;
            if (parentJoint == 0)
                break;
            // The second condition catches a loop that the start joint hangs on without being part
            // of it; without it the climb would not end.
            if (parentJoint == jointId || !passed.insert(parentJoint).second)
                return true;
            const auto next = joints.find(parentJoint);
            if (next == joints.end())
                break;
            link = next->second.parentLinkId;
        }
    }
    return false;
}

QString CreateMechanismModel::checkMountingFrame(unsigned frameId) const
{
    // Climbs from the frame's link towards the base and refuses at the first inactive joint.
    // Reaching a link that no joint moves means that the way is clear.
    unsigned link = frameDataMap.at(frameId).parentLinkId;
    // Bounded by the number of joints: a loop is refused before this check.
    for (std::size_t steps = 0; link != 0 && steps <= joints.size(); ++steps) {
        const auto found = links.find(link);
        if (found == links.end() || found->second.parentJointId == 0)
            return kNone;
        const auto joint = joints.find(found->second.parentJointId);
        if (joint == joints.end())
            return kNone;
        if (!joint->second.isActive)
            return tr("The inactive joint is not allowed between the mounting frame and the base");
        link = joint->second.parentLinkId;
    }
    return kNone;
}

QString CreateMechanismModel::checkManipulator() const
{
    // The configuration is compared with the old element, so this refusal concerns edited robots;
    // a new definition has no old element.
    if (oldMechanismElem && oldMechanismElem->Get<std::string>("kinematic_configuration", "None") == "RRRRRR_P"
        && kinematicConfig != KinematicConfig::RRRRRR_P)
        return tr("Changing a robot from the RRRRRR_P configuration to other configurations is not allowed");
    long long n = 0;
    long long sum = 0;
    bool hasOldJ3 = false;
    for (const auto& [id, joint] : joints) {
        if (joint.isActive) {
            ++n;
            sum += joint.index;
        }
        // Asked of inactive joints too, not just of the active ones counted above.
        if (joint.type != "revolute")
            return tr("The type of %1 is not correct").arg(joint.name);
        if (joint.index == 7)
            hasOldJ3 = true;
    }
    // Active joints 1 to 6 add up to 21, which equals 6*7/2. With 1 to 5 and 7 the sum is 22, and
    // the robot is refused.
    if (n * (n + 1) / 2 != sum)
        return tr("The index of active joint is not consecutive");
    if (n != 6)
        return tr("The number of active joints is not correct");
    if (kinematicConfig == KinematicConfig::RRRRRR_P && !hasOldJ3)
        return tr("The Old J3 is not defined");
    for (const auto& [id, joint] : joints) {
        if (!joint.isActive)
            continue;
        // The axis is compared in the base frame, after rounding to two decimals: a component of
        // 0.004 counts as 0, while 0.006 becomes 0.01 and fails. The sign matters as well, so [0,
        // 0, -1] is refused for joint 1.
        const Vec3 d = rounded(baseFramePose.rotation().inverse() * joint.dir);
        Vec3 required;
        QString message;
        switch (joint.index) {
        case 1:
            required = Vec3(0, 0, 1);
            message = tr("The direction of the axis of %1 is not [0, 0, 1]");
            break;
        case 2:
        case 3:
        case 5:
        case 7:
            required = Vec3(0, 1, 0);
            message = tr("The direction of the axis of %1 is not [0, 1, 0]");
            break;
        case 4:
        case 6:
            required = Vec3(1, 0, 0);
            message = tr("The direction of the axis of %1 is not [1, 0, 0]");
            break;
        default:
            continue;
        }
        if (std::abs(d.x - required.x) > 1e-7 || std::abs(d.y - required.y) > 1e-7
            || std::abs(d.z - required.z) > 1e-7)
            return message.arg(joint.name);
    }
    return kNone;
}

QString CreateMechanismModel::checkForCompilation()
{
    // Runs the checks in turn and returns the first reason found. The geometry comes first for all
    // types, and the loop test has to precede checkMountingFrame, which relies on it.
    QString result = checkLinkGeometry();
    if (result != kNone)
        return result;
    if (hasClosedLoop())
        return tr("Joints have formed a closed loop");
    if (type == kDevice) {
        for (const auto& [id, frame] : frameDataMap) {
            // A frame without the mounting flag may lie behind an inactive joint.
            if (!frame.mounting)
                continue;
            result = checkMountingFrame(id);
            if (result != kNone)
                return result;
        }
    }
    if (type == kManipulator)
        return checkManipulator();
    return kNone;
}

QString CreateMechanismModel::checkForClosePane()
{
    // Nothing to restore unless an existing mechanism is being edited.
    if (!isEditing || isCompiled)
        return kNone;
    // Called for its effect on canRestoreOld as well as for its text: clearData reads the flag
    // when the pane goes.
    return checkLinkGeometry();
}

// ---- compiling

double CreateMechanismModel::initialJointValue(const Joint& joint) const
{
    // A range wholly above zero starts at its lower limit and one wholly below at its upper limit:
    // 10 to 50 gives 10, and -50 to -10 gives -10. Otherwise the start is 0, or 30 for joint 5 of
    // the two six-axis configurations.
    const bool sixAxes = kinematicConfig == KinematicConfig::RRRRRR || kinematicConfig == KinematicConfig::RRRRRR_P;
    const double start = joint.index == 5 && sixAxes ? 30.0 : 0.0;
    if (joint.minLimit > 0)
        return joint.minLimit;
    if (joint.maxLimit < 0)
        return joint.maxLimit;
    return start;
}

// Turns the tables into a station element under mechanismId, which for an edited mechanism is the
// id it had before. The tables are not changed, so a failed compilation can be repeated after a
// correction.
std::shared_ptr<sdf::Element> CreateMechanismModel::buildElement() const
{
    const char* elementType = type == kManipulator ? "manipulator" : type == kDevice ? "device" : "tool";
    auto element = vtl::GetStationElem()->appendObject(elementType, mechanismId, name.toStdString());
    // Taken out of the station at once and filled while detached. If something below throws, no
    // half-built mechanism remains in the station; putInStation receives the finished element.
    element->removeFromParent();
    element->Set("document_type", std::string("Station"));
    element->Set("pose", baseFramePose);

    for (const auto& [id, link] : links) {
        auto linkElem = element->appendObject("link", id, link.name.toStdString());
        linkElem->Set("pose", Pose());
        for (unsigned geometry : link.geometryIds)
            linkElem->append("child")->Set(geometry);
    }
    const auto inverse = baseFramePose.rotation().inverse();
    for (const auto& [id, joint] : joints) {
        auto jointElem = element->appendObject("joint", id, joint.name.toStdString());
        jointElem->Set("type", joint.type);
        jointElem->Set("index", joint.index);
        jointElem->Set("parent", joint.parentLinkId);
        jointElem->Set("child", joint.childLinkId);
        jointElem->Set("value", initialJointValue(joint));
        jointElem->Set("active", joint.isActive);
        // World coordinates go back to the base frame, the reverse of loadMechanism, with two
        // decimals. With an unrotated base at (100, 0, 0), the point (100, 0, 50.004) is written
        // as (0, 0, 50).
        const Vec3 p = rounded(baseFramePose.inverseTransform(joint.pos).toVec3());
        jointElem->Set("pose", Pose(Pos(p)));
        auto axis = jointElem->touch("axis");
        axis->Set("xyz", rounded(inverse * joint.dir));
        axis->Set("reversed", joint.reversed);
        axis->Set("nominal_zero", joint.nominalZero);
        auto limit = axis->touch("limit");
        limit->Set("lower", joint.minLimit);
        limit->Set("upper", joint.maxLimit);
    }
    // The home pose lists the active joints by index, with the same start values as the joint
    // elements. For an edited mechanism carryOver may replace them afterwards.
    auto home = element->touch("mechanism_poses/home_pose");
    for (const auto& [id, joint] : joints) {
        if (!joint.isActive)
            continue;
        auto state = home->append("joint_state");
        state->Set("joint_index", joint.index);
        state->Set("value", initialJointValue(joint));
    }

    if (type == kManipulator) {
        const char* config = kinematicConfig == KinematicConfig::RRRRRR     ? "RRRRRR"
                           : kinematicConfig == KinematicConfig::RRRRRR_P ? "RRRRRR_P"
                                                                            : "None";
        element->Set("kinematic_configuration", std::string(config));
        for (const auto& [id, frame] : frameDataMap) {
            auto wrist = element->touch("wrist");
            wrist->setId(id);
            wrist->Set("name", frame.name.toStdString());
            wrist->Set("parent", frame.parentLinkId);
            wrist->Set("pose", frame.pose);
        }
    } else if (type == kDevice) {
        for (const auto& [id, frame] : frameDataMap) {
            auto deviceFrame = element->appendObject("device_frame", id, frame.name.toStdString());
            deviceFrame->Set("parent_link", frame.parentLinkId);
            deviceFrame->Set("pose", frame.pose);
            deviceFrame->Set("mounting", frame.mounting);
        }
    } else {
        // The link of a tool frame is not written, which is why loading attaches the frame to the
        // base link.
        for (const auto& [id, frame] : frameDataMap) {
            auto tooldata = element->appendObject("tooldata", id, frame.name.toStdString());
            tooldata->Set("value", vtl::rob::ToolData(true, frame.pose, frame.load));
        }
    }

    for (const auto& [id, dependency] : dependencies) {
        auto dependencyElem = element->append("dependency");
        dependencyElem->setId(id);
        // Joints are written by index rather than id, the form that jointIdByIndex expects when
        // the element is loaded again.
        dependencyElem->Set("joint", joints.at(dependency.jointId).index);
        dependencyElem->Set("use_factor", dependency.useFactor);
        const std::vector<unsigned> leads = sortedLeads(dependency);
        if (dependency.useFactor) {
            // A factor relates the joint to a single lead, so one index is written, the same one
            // that loading reads back.
            if (!leads.empty())
                dependencyElem->Set("lead_joint", joints.at(leads.front()).index);
            dependencyElem->Set("factor", dependency.factor);
            continue;
        }
        QHash<QString, QString> variables;
        int k = 1;
        // The numbering of the variables and the order of the lead_joint children come from the
        // same loop and must stay together, since loading pairs them by position. With leads J2
        // and J3 in that order, J2+2*J3 is written as a1+2*a2.
        for (unsigned lead : leads) {
            const Joint& joint = joints.at(lead);
            dependencyElem->append("lead_joint")->Set(joint.index);
            variables.insert(joint.name.toLower(), QStringLiteral("a%1").arg(k++));
        }
        // The formula is lowered as a whole, function names included.
        dependencyElem->Set("formula", SubstituteLeadJoints(dependency.formula.toLower(), variables).toStdString());
    }
    // Has to come last: it replaces home values that must already be in the new element.
    if (oldMechanismElem)
        carryOver(*element);
    return element;
}

void CreateMechanismModel::carryOver(sdf::Element& element) const
{
    // What the records describe is written anew; everything else the old
    // element held (its library data, user files, ...) comes along.
    static const std::set<std::string> written{"name",  "document_type", "pose",       "link",       "joint",
                                               "mechanism_poses", "kinematic_configuration", "wrist",
                                               "device_frame",    "tooldata",                "dependency"};
    // A label can occur several times in the old element. Collected in a set it is handled once,
    // and the inner loop then copies all children that bear it.
    std::set<std::string> carried;
    for (const auto& child : oldMechanismElem->elements())
        if (!written.count(child->label()))
            carried.insert(child->label());
    for (const std::string& label : carried) {
        // Clears what the new element may already hold under this label, so nothing is doubled.
        // Cloning leaves the old element whole, in case it has to be put back after all.
        element.remove(label);
        for (const auto& child : oldMechanismElem->children(label))
            element.append(child->clone());
    }

    auto oldPoses = oldMechanismElem->get("mechanism_poses");
    if (!oldPoses)
        return;
    // Old home values, matched by joint index, replace the computed start values: a joint 5 that
    // was stored with 45 keeps 45 instead of 30. An active joint without an old value keeps the
    // computed one.
    std::map<unsigned, double> oldHome;
    if (auto home = oldPoses->get("home_pose"))
        for (const auto& state : home->children("joint_state"))
            oldHome[state->asUInt("joint_index")] = state->asDouble("value");
    std::set<unsigned> active;
    auto poses = element.touch("mechanism_poses");
    for (const auto& state : poses->touch("home_pose")->children("joint_state")) {
        const unsigned index = state->asUInt("joint_index");
        active.insert(index);
        if (auto found = oldHome.find(index); found != oldHome.end())
            state->Set("value", found->second);
    }
    // A common pose is kept only where every joint it moves is still there.
    for (const auto& pose : oldPoses->children("common_pose")) {
        // With active joints 1 to 5, a pose that also moves joint 6 is dropped, while one that
        // moves joints 1 and 3 is copied.
        bool complete = true;
        for (const auto& state : pose->children("joint_state"))
            complete = complete && active.count(state->asUInt("joint_index")) != 0;
        if (complete)
            poses->append(pose->clone());
    }
}

void CreateMechanismModel::compileMechanism()
{
    try {
        removePreviewedVisual();
        auto element = buildElement();
        // The old element decides, not the present type: a robot that was taken out directly is
        // replaced in the same way even if it is now defined as a tool.
        putInStation(element, isEditing && oldMechanismElem && oldMechanismElem->label() == "manipulator");
        // Set once the new element has been handed to the station. If an exception comes earlier,
        // the flag stays false and closing the pane can still put the old mechanism back.
        isCompiled = true;
        canRestoreOld = false;
    } catch (const std::exception& error) {
        ShowMessage(tr("The mechanism cannot be compiled: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace plugin::modeling

#include "moc_CreateMechanismModel.cpp"
