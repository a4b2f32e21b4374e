/*
 * Undo commands that bring mechanisms and robots into the station and take them out again. The
 * mechanism commands hold one element and pass it to MechanismManager, one command being the
 * mirror image of the other. The robot commands share ManipulatorInStation, which keeps the
 * elements of the robot, its parts and its assemblies and on which add() and remove() must
 * alternate. A robot from the library starts outside, so add() comes first; one taken from the
 * station starts inside, so remove() does. What remove() notes about the wrist, the next add()
 * uses up.
 */
#include "plugins/modeling/command/MechanismCommands.h"

#include "plugins/modeling/MechanismManager.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "layout/Assembly.h"
#include "layout/AttachmentManager.h"
#include "layout/Attachment.h"
#include "layout/LayoutApi.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/MechanismElem.h"
#include "layout/Part.h"
#include "layout/Wrist.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "station/Library.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/Scene.h"

#include <QCoreApplication>

#include <stdexcept>
#include <unordered_set>

namespace plugin::modeling {

// The constructor just keeps the element; the redo that QUndoStack::push runs puts the mechanism
// into the station.
CreateMechanismCommand::CreateMechanismCommand(std::shared_ptr<sdf::Element> element) : element(std::move(element)) {}

CreateMechanismCommand::~CreateMechanismCommand() = default;

void CreateMechanismCommand::redo()
{
    MechanismManager::CreateMechanism(element);
}

void CreateMechanismCommand::undo()
{
    MechanismManager::DismantleMechanism(element);
}

// The command keeps the element and not the Mechanism object, so undo can build the mechanism from
// it again.
DismantleMechanismCommand::DismantleMechanismCommand(unsigned mechanismId)
    : element(sdf::GetAs<vtl::layout::Mechanism>(mechanismId, "a mechanism")->getElement())
{
}

DismantleMechanismCommand::~DismantleMechanismCommand() = default;

void DismantleMechanismCommand::redo()
{
    MechanismManager::DismantleMechanism(element);
}

void DismantleMechanismCommand::undo()
{
    MechanismManager::CreateMechanism(element);
}

namespace {

template <typename F>
void eachChild(const std::shared_ptr<sdf::Element>& element, const char* tag, F f)
{
    // The loop below runs over a copy, so `f` may detach or add children without disturbing the
    // iteration.
    std::vector<std::shared_ptr<sdf::Element>> children;
    for (const auto& child : element->children(tag))
        children.push_back(child);
    for (const auto& child : children)
        f(child);
}

// The parts and assemblies under an assembly, depth first.
void collectAssembly(const sdf::SdfObject& assembly, std::vector<std::shared_ptr<sdf::Element>>& parts,
                     std::vector<std::shared_ptr<sdf::Element>>& assemblies, std::unordered_set<unsigned>& seen)
{
    // An assembly met before is skipped with all its children, which also ends the recursion if
    // assemblies should contain each other.
    if (!seen.insert(assembly.getId()).second)
        return;
    assemblies.push_back(assembly.getElement());
    // The element lists its children by id, so each is looked up before its type can be told.
    for (const auto& child : assembly.getElement()->children("child")) {
        const sdf::SdfObject* object = sdf::SdfManager::Get(child->asUInt());
        if (object->isType(sdf::ObjectType::Part)) {
            if (seen.insert(object->getId()).second)
                parts.push_back(object->getElement());
        } else {
            collectAssembly(*object, parts, assemblies, seen);
        }
    }
}

}  // namespace

void CollectLinkGeometry(const vtl::layout::Mechanism& mechanism, std::vector<std::shared_ptr<sdf::Element>>& parts,
                         std::vector<std::shared_ptr<sdf::Element>>& assemblies)
{
    // One set serves all links, so geometry that is reached from two links, or both directly and
    // through an assembly, is collected once.
    std::unordered_set<unsigned> seen;
    for (const vtl::layout::Link* link : mechanism.links) {
        for (const sdf::SdfObject* child : link->getChildren()) {
            if (child->isType(sdf::ObjectType::Part)) {
                if (seen.insert(child->getId()).second)
                    parts.push_back(child->getElement());
            } else if (child->isType(sdf::ObjectType::Assembly)) {
                collectAssembly(*child, parts, assemblies, seen);
            }
        }
    }
}

ManipulatorInStation ManipulatorInStation::FromLibrary(const std::string& name, const std::filesystem::path& library,
                                                       const vtl::rob::PoseTemplate<double>& pose)
{
    // The document of a closed station lingers until the next one opens.
    if (!vtl::station::IsOpen())
        throw std::logic_error(name + " cannot be imported: no station is open");
    // `station` is the element read from the library here, not the open station.
    const std::shared_ptr<sdf::Element> station = vtl::ReadTemplateFromLib(library, "manipulator");
    ManipulatorInStation robot;
    robot.mechanism = vtl::layout::CreateMechanismElem(name, "manipulator", library, station, pose);
    // These elements are not detached here: add() takes each from its parent before it appends it
    // to the open station.
    eachChild(station, "assembly", [&](const auto& element) { robot.assemblies.push_back(element); });
    eachChild(station, "part", [&](const auto& element) { robot.parts.push_back(element); });
    return robot;
}

ManipulatorInStation ManipulatorInStation::Of(unsigned manipulatorId)
{
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId);
    if (!manipulator)
        throw std::invalid_argument("object " + std::to_string(manipulatorId) + " is no robot");
    ManipulatorInStation robot;
    robot.mechanism = manipulator->getElement();
    CollectLinkGeometry(*manipulator, robot.parts, robot.assemblies);
    return robot;
}

// The id is read from the element, so it can be asked for while the robot is out of the station.
unsigned ManipulatorInStation::id() const
{
    return mechanism->getId(true);
}

void ManipulatorInStation::add()
{
    const std::shared_ptr<sdf::Element> station = vtl::GetStationElem();
    if (!station)
        throw std::logic_error("no station is open");
    // These two lists record how far the work below has come: the elements appended to the station
    // and the ids of the layout objects created. The catch block takes back just what they hold.
    std::vector<std::shared_ptr<sdf::Element>> added;
    std::vector<unsigned> created;
    vtl::layout::Manipulator* manipulator = nullptr;
    try {
        // Assemblies and parts go in before the mechanism, so the geometry that its links name
        // exists when Manipulator::Create runs.
        for (const auto& element : assemblies) {
            element->removeFromParent();
            added.push_back(station->append(element));
            created.push_back(vtl::layout::Assembly::Create(element)->getId());
        }
        for (const auto& element : parts) {
            element->removeFromParent();
            added.push_back(station->append(element));
            created.push_back(vtl::layout::Part::Create(element)->getId());
        }
        mechanism->removeFromParent();
        added.push_back(station->append(mechanism));
        manipulator = vtl::layout::Manipulator::Create(mechanism);
    } catch (...) {
        // Clean-up runs from the newest object to the oldest. An id may already have gone along
        // with an object removed before it, hence the test. The elements leave the station
        // afterwards, and the exception goes on.
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            if (sdf::SdfManager::Exists(*it))
                vtl::layout::RemoveAsChild(*it);
        }
        for (const auto& element : added)
            element->removeFromParent();
        throw;
    }
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addMechanism(manipulator, true);
    // Scene and simulation have the robot before its controller is asked for, and the layout
    // signal comes last. remove() goes the other way: controller, simulation, scene, then layout.
    vtl::simulation::Simulation::inst()->addMechanism(manipulator);
    vtl::broker::SignalBroker::createController(manipulator);
    vtl::broker::SignalBroker::layoutObjectAdded(manipulator->getId(), 0);
    if (vtl::layout::Wrist* wrist = manipulator->getWrist()) {
        // An object that was deleted while the robot was out is passed over. On a first import the
        // list is empty.
        for (const auto& [source, pose] : onWrist) {
            if (sdf::SdfManager::Exists(source))
                vtl::layout::AttachmentManager::inst()->attach(source, wrist->getId(), pose);
        }
    }
    onWrist.clear();
}

void ManipulatorInStation::remove()
{
    const unsigned robotId = id();
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(robotId);
    if (!manipulator)
        throw std::logic_error("object " + std::to_string(robotId) + " is no robot");
    // The list describes one removal, so entries from an earlier one must not mix with those
    // gathered now.
    onWrist.clear();
    if (vtl::layout::Wrist* wrist = manipulator->getWrist()) {
        auto* attachments = vtl::layout::AttachmentManager::inst();
        if (attachments->isAttachedTo(wrist->getId())) {
            // Source ids and poses are noted before detachTarget ends the attachments; afterwards
            // they could no longer be read from there.
            for (const vtl::layout::Attachment* attachment : attachments->getAttachmentsByTarget(wrist->getId()))
                onWrist.emplace_back(attachment->getSourceId(), attachment->getPose());
            attachments->detachTarget(wrist->getId());
        }
    }
    // The controller is reached through the manipulator, so it has to go while that object still
    // exists.
    if (vtl::ControllerInterface* controller = manipulator->getController())
        vtl::broker::SignalBroker::removeController(controller->getId());
    vtl::simulation::Simulation::inst()->removeMechanism(robotId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(robotId);
    // The links keep naming their geometry in the elements, so that the robot
    // comes back with it.
    for (const auto& element : parts)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : assemblies)
        vtl::layout::RemoveAsChild(element->getId(true));
    // The robot's own object goes after its geometry. `robotId` was read at the start and serves
    // the signal below, when the object is gone.
    vtl::layout::Remove(robotId);
    if (auto* model = vtl::gui::StationDataModel::Get())
        emit model->hasTaskChanged();
    vtl::broker::SignalBroker::layoutObjectRemoved(robotId, 0);
}

// The library is read here, so an unreadable file throws before the command can reach an undo
// stack, and no redo reads the file again.
ImportManipulatorCommand::ImportManipulatorCommand(const std::string& name, const std::filesystem::path& library,
                                                   const vtl::rob::PoseTemplate<double>& pose)
    : robot(ManipulatorInStation::FromLibrary(name, library, pose))
{
    setText(QCoreApplication::translate("ImportManipulatorCommand", "Import Robot"));
}

// The robot's elements are gathered here, while it is still in the station and its links can be
// walked.
DeleteManipulatorCommand::DeleteManipulatorCommand(unsigned manipulatorId)
    : robot(ManipulatorInStation::Of(manipulatorId))
{
    setText(QCoreApplication::translate("DeleteManipulatorCommand", "Delete Robot"));
}

}  // namespace plugin::modeling
