/*
 * Turns the smart component of a library archive into station objects and takes them out again on
 * undo. The constructor does the reading, checking and renumbering on a template document, then
 * detaches the finished elements and keeps them. redo appends those same elements to the station
 * and builds objects, visual and simulation from them; undo removes them by id, so a later redo
 * brings back the same ids. The order inside the constructor matters: the structure checks read
 * the file's own ids and must precede the first new id, and references can be rewritten only once
 * the ids they point to are issued.
 */
#include "plugins/smart/command/ImportSmartComponentCommand.h"

#include "broker/SignalBroker.h"
#include "common/ZipManager.h"
#include "esys/PathText.h"
#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "rob/Pose.h"
#include "rob/Vec3.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Library.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <QQuaternion>
#include <QVector3D>

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace plugin::smart {

namespace {

using ElementPtr = std::shared_ptr<sdf::Element>;

// File ids to new ids; a reference to an id the file does not define is a
// broken archive.
class IdMap
{
public:
    // Once the element carries its new id, the file's id survives only as a key in the map. Ids
    // passed with record false may repeat within the file, and no reference can be resolved to
    // them.
    unsigned issue(const ElementPtr& element, bool record)
    {
        const unsigned old = element->getId();
        const unsigned id = sdf::SdfManager::GenerateNextId();
        element->setId(id);
        // emplace leaves an existing entry alone and reports false, so the recorded kinds share
        // one id space: a part and a tool that both use file id 7 stop the import.
        if (record && !ids.emplace(old, id).second)
            throw std::runtime_error("the library defines object " + std::to_string(old) + " twice");
        return id;
    }
    // Throws instead of passing an unknown id through, because a file id may by chance equal the
    // id of an unrelated object in the station.
    unsigned at(unsigned old) const
    {
        const auto found = ids.find(old);
        if (found == ids.end())
            throw std::out_of_range("the library refers to object " + std::to_string(old) +
                                    ", which it does not define");
        return found->second;
    }
    // The unsigned value at path becomes its new id.
    void rewrite(const ElementPtr& element, std::string_view path) const
    {
        // An absent value stays absent. A value that is present must be defined in the file, 0
        // included; a caller for which 0 means "none" has to test for it first.
        const auto entry = element->get(path);
        if (entry)
            entry->Set(at(entry->asUInt()));
    }

private:
    std::unordered_map<unsigned, unsigned> ids;
};

// "vtlib://<id>:<entry>": the file id and the entry; anything else is
// refused.
std::pair<unsigned, std::string> splitLibraryUri(const std::string& uri)
{
    const auto scheme = uri.find("://");
    const auto colon = uri.rfind(':');
    if (scheme == std::string::npos || colon == std::string::npos || colon < scheme + 3)
        throw std::runtime_error("malformed library uri '" + uri + "'");
    const std::string rest = uri.substr(scheme + 3);
    unsigned id = 0;
    // A parse failure of whatever kind is replaced by one error that shows the whole uri, not just
    // the piece that failed to parse.
    try {
        id = vtl::station::ParseLibraryObjectId(rest);
    } catch (const std::exception&) {
        throw std::invalid_argument("malformed library uri '" + uri + "'");
    }
    std::string entry = uri.substr(colon + 1);
    if (entry.empty())
        throw std::runtime_error("library uri without an entry: '" + uri + "'");
    return {id, std::move(entry)};
}

// The entry a colour uri names after its last ':'.
std::string entryAfterColon(const std::string& uri)
{
    const auto colon = uri.rfind(':');
    if (colon == std::string::npos || colon + 1 == uri.size())
        throw std::runtime_error("malformed colour uri '" + uri + "'");
    return uri.substr(colon + 1);
}

// A missing parent and a parent of 0 both mean a top component.
unsigned parentOf(const ElementPtr& element)
{
    return element->exists("parent") ? element->asUInt("parent") : 0;
}

// A component listing itself or one above it among its children sends every
// walk of the component tree (building, simulation, visuals, removal) round
// for ever. Checked on the file's own ids, before anything is made, with a
// stack of its own: a hostile file may nest deeply.
void refuseChildCycles(const ElementPtr& station)
{
    // walked from each component in file order, so the report is the same
    // on every run
    std::vector<unsigned> order;
    std::unordered_map<unsigned, ElementPtr> components;
    // Of two components with the same id the first is kept for the walk; the duplicate itself is
    // reported later, when ids are issued.
    for (const auto& component : station->children("smart_component"))
        if (components.emplace(component->getId(), component).second)
            order.push_back(component->getId());
    // Children that are not components, such as parts and tools, are passed over, since only
    // components are walked here.
    const auto childrenOf = [&](const ElementPtr& component) {
        std::vector<unsigned> ids;
        for (const auto& child : component->children("child"))
            if (components.contains(child->asUInt()))
                ids.push_back(child->asUInt());
        return ids;
    };
    // OnPath marks a component on the chain from the current root down to the one being walked;
    // Done marks one whose whole subtree was walked without a cycle. No mark means not reached
    // yet.
    enum class Mark { OnPath, Done };
    std::unordered_map<unsigned, Mark> marks;
    struct Frame {
        unsigned id;
        std::vector<unsigned> children;
        std::size_t next = 0;
    };
    for (const unsigned rootId : order) {
        if (marks.contains(rootId))
            continue;
        std::vector<Frame> path;
        marks[rootId] = Mark::OnPath;
        path.push_back({rootId, childrenOf(components.at(rootId))});
        // If 1 lists 2 and 2 lists 1, the walk marks 1 and 2 OnPath, then meets 1 again from 2 and
        // reports 2 as the component at fault.
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.children.size()) {
                marks[top.id] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The child is read and the position advanced before a new frame is pushed: push_back
            // may move the frames, after which top must not be used in this round.
            const unsigned child = top.children[top.next++];
            // A child already Done is skipped, as being shared is no cycle: when 1 lists 2 and 3
            // and both list 4, the second meeting with 4 passes.
            const auto mark = marks.find(child);
            if (mark == marks.end()) {
                marks[child] = Mark::OnPath;
                path.push_back({child, childrenOf(components.at(child))});
            } else if (mark->second == Mark::OnPath) {
                const ElementPtr& component = components.at(top.id);
                throw vtl::smartcomp::ComponentError(
                    component->get("name", ""), top.id,
                    child == top.id ? "it lists itself as its child"
                                    : "it lists the component '" + components.at(child)->get("name", "") + "' (" +
                                          std::to_string(child) + ") above it as its child");
            }
        }
    }
}

// The geometry is not copied out of the archive, so an entry that is absent is reported while
// importing and not when something first tries to load it.
void requireEntry(const std::filesystem::path& archive, const std::string& entry)
{
    if (!vtl::common::ZipManager::Exists(archive, entry))
        throw std::runtime_error("the library " + archive.string() + " has no entry '" + entry + "'");
}

} // namespace

ImportSmartComponentCommand::ImportSmartComponentCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    if (argList().size() < 4)
        throw std::invalid_argument("importing a smart component needs a name, a file, a position and an orientation");
    const std::string name = this->args(0).toString().toStdString();
    // Made absolute because the path is stored in the component's uri, where a relative one would
    // change its meaning with the working directory.
    const std::filesystem::path library =
        std::filesystem::absolute(vtl::ToPath(this->args(1).toString()));
    const auto position = this->args(2).value<QVector3D>();
    const auto orientation = this->args(3).value<QQuaternion>();
    if (!std::filesystem::is_regular_file(library))
        throw std::runtime_error("the library " + library.string() + " cannot be read");

    const ElementPtr station = vtl::ReadTemplateFromLib(library, "smart_component");
    // Every top component is counted before any id is issued.
    int tops = 0;
    for (const auto& element : station->children("smart_component"))
        tops += parentOf(element) == 0 ? 1 : 0;
    // None is refused as well as several: exactly one element has to become m_componentElement,
    // which takes the user's name and pose.
    if (tops != 1)
        throw std::runtime_error("the library " + library.string() + " holds " + std::to_string(tops) +
                                 " top components instead of one");
    // The cycle check knows nothing of the archive, so its message gets the library's path put in
    // front here.
    try {
        refuseChildCycles(station);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("the library " + library.string() + ": " + error.what());
    }

    // First pass: issue ids only. References may point forward, for instance from a part to an
    // assembly further down, so nothing is rewritten until the loops up to the components are
    // through.
    IdMap ids;
    for (const auto& part : station->children("part")) {
        ids.issue(part, true);
        m_partElements.push_back(part);
        // Bodies get fresh ids but are not recorded, so a reference that names a body's file id
        // fails in the second pass.
        for (const auto& body : part->children("body"))
            ids.issue(body, false);
    }
    for (const auto& assembly : station->children("assembly")) {
        ids.issue(assembly, true);
        m_assemblyElements.push_back(assembly);
    }
    for (const auto& tool : station->children("tool")) {
        ids.issue(tool, true);
        m_toolElements.push_back(tool);
        // Links are recorded because joints name them as parent and child, and both ends are
        // looked up in the map.
        for (const auto& link : tool->children("link"))
            ids.issue(link, true);
        for (const char* kind : {"joint", "tooldata", "dependency"})
            for (const auto& entry : tool->children(kind))
                ids.issue(entry, false);
    }
    for (const auto& component : station->children("smart_component")) {
        // Read while the parent still holds the file's value; the second pass gives the top
        // component the station logic as its parent, which is not 0.
        const bool top = parentOf(component) == 0;
        const unsigned id = ids.issue(component, true);
        if (top) {
            m_componentElement = component;
            m_componentId = id;
        } else {
            m_subComponentElements.push_back(component);
        }
    }

    // The scalar part of the quaternion goes first, followed by x, y and z.
    const vtl::rob::PoseTemplate<double> pose(
        vtl::rob::PosTemplate<double>(position.x(), position.y(), position.z()),
        vtl::rob::OrientTemplate<double>(orientation.scalar(), orientation.x(), orientation.y(), orientation.z()));
    m_componentElement->Set("name", name);
    m_componentElement->Set("pose", pose);
    m_componentElement->Set("uri", "file://" + library.string());

    // Second pass: every element already has its new id, while the references still hold file ids
    // and are translated through the map.
    for (const auto& part : m_partElements) {
        ids.rewrite(part, "parent");
        for (const auto& body : part->children("body")) {
            const auto uri = body->touch("geometry")->touch("uri");
            const auto [fileId, entry] = splitLibraryUri(uri->getStringFromValue());
            const std::string newId = std::to_string(ids.at(fileId));
            requireEntry(library, entry);
            uri->setValueFromString("vtlib://" + newId + ":" + entry);
            if (body->exists("visual/color_uri")) {
                const auto color = body->get("visual/color_uri");
                // Only the entry is taken from the colour uri; its id part is replaced by the one
                // the body's geometry uses.
                const std::string colorEntry = entryAfterColon(color->getStringFromValue());
                requireEntry(library, colorEntry);
                color->setValueFromString("vtlib://" + newId + ":" + colorEntry);
            }
        }
    }
    for (const auto& assembly : m_assemblyElements) {
        ids.rewrite(assembly, "parent");
        for (const auto& child : assembly->children("child"))
            child->Set(ids.at(child->asUInt()));
    }
    for (const auto& tool : m_toolElements) {
        ids.rewrite(tool, "parent");
        for (const auto& link : tool->children("link"))
            for (const auto& child : link->children("child"))
                child->Set(ids.at(child->asUInt()));
        for (const auto& joint : tool->children("joint")) {
            ids.rewrite(joint, "parent");
            ids.rewrite(joint, "child");
        }
    }
    for (const auto& component : station->children("smart_component")) {
        // The top component hangs under the station logic, whose id belongs to the running station
        // and is therefore not in the map.
        if (component == m_componentElement)
            component->Set("parent", vtl::smartcomp::StationLogic::inst()->getId());
        else
            ids.rewrite(component, "parent");
        for (const auto& child : component->children("child"))
            child->Set(ids.at(child->asUInt()));
        for (const auto& xy : component->children("xy")) {
            // The x of an "xy" value is an object id stored as a double, which holds any 32-bit id
            // exactly. The other coordinates are written back unchanged.
            auto value = xy->Get<vtl::rob::Vec3Template<double>>();
            value.x = double(ids.at(unsigned(value.x)));
            xy->Set(value);
        }
        // The role object is one of the component's own objects.
        if (const auto role = component->get("role_object"); role && role->asUInt() != 0)
            role->Set(ids.at(role->asUInt()));
        for (const auto& connection : component->children("connection")) {
            for (const char* end : {"source", "destination"}) {
                const auto key = connection->get(end);
                if (!key)
                    throw std::runtime_error("a connection of the library has no " + std::string(end));
                // Only the component id in each end is exchanged; both ends must exist and name an
                // object the file defines.
                vtl::smartcomp::Connection::SetComponentId(
                    key, ids.at(vtl::smartcomp::Connection::GetComponentId(key)));
            }
        }
    }
    // The elements leave the template document: redo puts them into the
    // station's.
    for (const auto& list : {&m_partElements, &m_assemblyElements, &m_toolElements, &m_subComponentElements})
        for (const auto& element : *list)
            element->removeFromParent();
    // Comes after the loops above, which still find the components through the template document.
    m_componentElement->removeFromParent();
    setText(QObject::tr("Import %1").arg(QString::fromStdString(name)));
}

ImportSmartComponentCommand::~ImportSmartComponentCommand() = default;

// Parts, assemblies and tools are made first, so that they exist when the component that refers to
// them is recovered. Each element joins the station's document before its object is created from
// it.
void ImportSmartComponentCommand::redo()
{
    const auto station = vtl::GetStationElem();
    for (const auto& element : m_partElements) {
        station->append(element);
        vtl::layout::Part::Create(element);
    }
    for (const auto& element : m_assemblyElements) {
        station->append(element);
        vtl::layout::Assembly::Create(element);
    }
    for (const auto& element : m_toolElements) {
        station->append(element);
        vtl::layout::Tool::Create(element);
    }
    auto* component = vtl::smartcomp::Recover(m_componentElement, m_subComponentElements, std::nullopt);
    const unsigned parentId = component->getObjParentId();
    vtl::broker::SignalBroker::smartComponentAdded(m_componentId, parentId);
    // There may be no scene; the component is then built without a visual.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->buildVisual(component);
    vtl::simulation::SmartComponent::Build(m_componentId);
}

void ImportSmartComponentCommand::undo()
{
    // The parent's id is read up front, because the closing signal needs it when the component is
    // already gone.
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_componentId);
    const unsigned parentId = component->getObjParentId();
    // Simulation and visual are taken down before the objects they were built from.
    vtl::simulation::RemoveSmartComponent(m_componentId);
    auto* scene = vtl::visual::Scene::Get();
    if (scene && component->hasVisual())
        scene->removeVisual(m_componentId);
    vtl::broker::SignalBroker::preRemoveSC(m_componentId, parentId);
    // The render thread builds the component's visual from its parts, tools
    // and sub-components: they go only while it runs no task, and a build
    // that comes after finds the component gone.
    std::unique_lock<std::recursive_mutex> drawing;
    // Without a scene the lock stays empty, and the test further down then skips the unlock.
    if (scene)
        drawing = std::unique_lock(scene->mutex());
    // The component itself goes last, after the parts, assemblies, sub-components and tools it is
    // made of.
    for (const auto& element : m_partElements)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : m_assemblyElements)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : m_subComponentElements)
        vtl::smartcomp::RemoveSubSmartComponent(element->getId(true));
    for (const auto& element : m_toolElements)
        vtl::layout::RemoveAsChild(element->getId(true));
    vtl::smartcomp::RemoveSmartComponent(m_componentId);
    // Released before the signal, so that its receivers do not run while this thread holds the
    // scene's mutex.
    if (drawing)
        drawing.unlock();
    vtl::broker::SignalBroker::postRemoveSC(m_componentId, parentId);
}

} // namespace plugin::smart
