/*
 * Turns a tool or device template of a library file into elements that can be put into the station
 * and taken out again repeatedly. Prepare loads the template and splits it into one mechanism
 * element, its parts and its assemblies, and setPrepared stores them in the command. redo appends
 * the stored elements to the station and builds layout objects from them, then informs scene,
 * simulation and broker. undo withdraws the objects but keeps the elements, which the next redo
 * uses again.
 */
#include "plugins/home/command/ImportMechanismCommand.h"

#include "sdk/SdkMetaTypes.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/PathText.h"
#include "layout/Assembly.h"
#include "layout/Device.h"
#include "layout/LayoutApi.h"
#include "layout/MechanismElem.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "sdformat/Element.h"
#include "simulation/Simulation.h"
#include "station/Library.h"
#include "station/StationData.h"
#include "visual/Scene.h"

#include <QQuaternion>
#include <QVector3D>

#include <exception>
#include <stdexcept>

namespace plugin::home {

namespace {

std::filesystem::path libraryPath(const QVariant& value)
{
    return vtl::ToPath(value.toString());
}

} // namespace

vtl::rob::Pose ImportMechanismCommand::PlacementOf(const QVariantList& args)
{
    // Checked before anything is indexed, since the branches below read args[2] and callers rely
    // on the first two entries being there.
    if (args.size() < 3)
        throw std::invalid_argument("an import needs a name, a library file and a placement");
    // The count alone picks the form: three arguments must hold a pose in args[2], while four or
    // more are read as a position and a quaternion.
    if (args.size() == 3) {
        if (!args[2].canConvert<vtl::rob::Pose>())
            throw std::invalid_argument("the third argument of an import is no pose");
        return args[2].value<vtl::rob::Pose>();
    }
    const QVector3D p = args[2].value<QVector3D>();
    const QQuaternion q = args[3].value<QQuaternion>();
    // The quaternion goes in scalar first, then x, y, z. Both Qt types hold floats, so the values
    // are only widened to double here.
    return vtl::rob::Pose(vtl::rob::PosTemplate<double>(p.x(), p.y(), p.z()),
                          vtl::rob::OrientTemplate<double>(q.scalar(), q.x(), q.y(), q.z()));
}

// The unnamed int only tells this overload apart from the public one. It leaves the elements
// empty, so a subclass must call setPrepared before mechanismId, redo or undo, which all
// dereference m_mechanism.
ImportMechanismCommand::ImportMechanismCommand(QObject* sender, std::string kind, int)
    : vtl::ActionCommand(sender), m_kind(std::move(kind))
{
    // Tests the member, because the parameter has been moved from by now. redo relies on this
    // check when it treats everything but "device" as a tool.
    if (m_kind != "tool" && m_kind != "device")
        throw std::logic_error("a library import makes a tool or a device, not a " + m_kind);
}

ImportMechanismCommand::ImportMechanismCommand(QObject* sender, const std::string& kind)
    : ImportMechanismCommand(sender, kind, 0)
{
    const QVariantList& arguments = argList();
    // Comes first because its size check also covers the reads of arguments[0] and arguments[1] on
    // the next line.
    const vtl::rob::Pose pose = PlacementOf(arguments);
    // The kind is passed twice, as the mechanism's kind and as the template entry, so a tool
    // import reads the entry "tool". The two can differ: a subclass may read another entry for the
    // same kind.
    setPrepared(Prepare(arguments[0].toString().toStdString(), m_kind, m_kind, libraryPath(arguments[1]), pose));
}

ImportMechanismCommand::~ImportMechanismCommand() = default;

ImportMechanismCommand::Prepared ImportMechanismCommand::Prepare(const std::string& name, const std::string& kind,
                                                                const std::string& entry,
                                                                const std::filesystem::path& library,
                                                                const vtl::rob::Pose& pose)
{
    std::shared_ptr<sdf::Element> station;
    try {
        station = vtl::ReadTemplateFromLib(library, entry);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("Reading " + entry + ".sdf of " + library.string() + ": " + error.what());
        // The reason reaches the user: a library from elsewhere is refused in words.
        throw std::runtime_error(std::string("Read sdf data failed: ") + error.what());
    }
    Prepared prepared;
    prepared.mechanism = vtl::layout::CreateMechanismElem(name, kind, library, station, pose);
    // The lists share ownership of the elements, so these outlive the local template document they
    // were read from.
    for (const auto& part : station->children("part"))
        prepared.parts.push_back(part);
    for (const auto& assembly : station->children("assembly"))
        prepared.assemblies.push_back(assembly);
    return prepared;
}

void ImportMechanismCommand::setPrepared(Prepared prepared)
{
    m_mechanism = std::move(prepared.mechanism);
    m_parts = std::move(prepared.parts);
    m_assemblies = std::move(prepared.assemblies);
}

unsigned ImportMechanismCommand::mechanismId() const
{
    return m_mechanism->getId(true);
}

void ImportMechanismCommand::redo()
{
    const std::shared_ptr<sdf::Element> station = vtl::GetStationElem();
    // Elements are detached from whatever parent they have before the appends below, so the first
    // run and a redo after undo start from the same state.
    for (const auto& element : m_parts)
        element->removeFromParent();
    for (const auto& element : m_assemblies)
        element->removeFromParent();
    m_mechanism->removeFromParent();
    station->append(m_mechanism);
    for (const auto& element : m_parts) {
        station->append(element);
        vtl::layout::Part::Create(element);
    }
    for (const auto& element : m_assemblies) {
        station->append(element);
        vtl::layout::Assembly::Create(element);
    }
    // The mechanism object is built last, when the objects of its parts and assemblies exist
    // already.
    vtl::layout::Mechanism* mechanism = nullptr;
    if (m_kind == "device")
        mechanism = vtl::layout::Device::Create(m_mechanism);
    else
        mechanism = vtl::layout::Tool::Create(m_mechanism);
    // Without a scene only the drawing is skipped; layout, simulation and signal go on as usual.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addMechanism(mechanism, true);
    vtl::simulation::Simulation::inst()->addMechanism(mechanism);
    // Sent at the end, so a listener finds the mechanism in layout and simulation already.
    vtl::broker::SignalBroker::layoutObjectAdded(mechanism->getId(), mechanism->getObjParentId());
}

void ImportMechanismCommand::undo()
{
    // Id and parent are read before anything is taken out, because the closing signal still needs
    // both.
    const unsigned id = m_mechanism->getId(true);
    const unsigned parent = m_mechanism->asUInt("parent");
    vtl::simulation::Simulation::inst()->removeMechanism(id);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
    // Simulation and scene have let go of the mechanism by now. Its parts and assemblies leave the
    // layout next, and the mechanism itself follows them.
    for (const auto& element : m_parts)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : m_assemblies)
        vtl::layout::RemoveAsChild(element->getId(true));
    vtl::layout::Remove(id);
    vtl::broker::SignalBroker::layoutObjectRemoved(id, parent);
}

} // namespace plugin::home
