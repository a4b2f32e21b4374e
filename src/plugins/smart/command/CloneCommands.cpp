/*
 * Copies parts and assemblies of the station as commands that can be undone. build(), run by the
 * constructors, checks the ids, clones the elements, gives them new ids and names and lists the
 * files to copy, but writes none of them. redo() copies the files, appends the elements to the
 * station and creates the layout objects and visuals; undo() takes these out and deletes the
 * copied files. Ids and elements are kept from build(), so a redo after an undo brings back the
 * same copy. The by-source commands add a world pose and record the copy in a Source component.
 */
#include "plugins/smart/command/CloneCommands.h"

#include "plugins/smart/component/Source.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace plugin::smart {

namespace {

using Pose = vtl::rob::PoseTemplate<double>;
using ElementPtr = std::shared_ptr<sdf::Element>;

std::string idText(unsigned id)
{
    return std::to_string(id);
}

// The source's world pose in the parent's frame (the world for parent 0).
Pose poseInParent(unsigned sourceId, unsigned parentId)
{
    const Pose world = vtl::physics::GetWorldPose(sourceId);
    if (parentId == 0)
        return world;
    // With no rotation, a parent at x = 100 and a source at x = 130 give x = 30. The copy
    // therefore starts exactly where its source stands, whichever parent it gets.
    return vtl::physics::GetWorldPose(parentId).inverse() * world;
}

void requireKnown(unsigned id, const char* what)
{
    if (!sdf::SdfManager::ExistsAs(id))
        throw std::out_of_range(std::string(what) + " " + idText(id) + " is not in the station");
}

// The uri with the text after its last '/' replaced by the file name; the
// pair of files goes to the list. The source file must exist, the copy file
// lie in the station's folder.
std::string copyUri(const std::string& uri, const std::string& fileName, FilePairs& pairs)
{
    const auto slash = uri.rfind('/');
    if (slash == std::string::npos)
        throw std::runtime_error("geometry uri without a folder: '" + uri + "'");
    const auto source = vtl::UriToFilePath(uri);
    if (!std::filesystem::is_regular_file(source))
        throw std::runtime_error("geometry file " + source.string() + " does not exist");
    const std::string copied = uri.substr(0, slash + 1) + fileName;
    // The check is made while the command is being built, so a target outside the station's folder
    // fails before any file is written.
    const auto copy = vtl::station::requireInStationFolder(vtl::UriToFilePath(copied));
    pairs.emplace_back(source, copy);
    return copied;
}

// New ids for the bodies of a part copy, and files of their own for the STL
// meshes and colours kept in the station's folder.
// A part copied on its own looks for its colour under a "visual" that it
// gets when missing; the parts an assembly copy takes along are left as
// they are.
void copyBodies(const ElementPtr& part, FilePairs& pairs, bool ownVisual)
{
    for (const auto& body : part->children("body")) {
        const unsigned bodyId = sdf::SdfManager::GenerateNextId();
        // The new id is set before the file type is looked at, so bodies without an STL mesh get
        // one too. The id also names the copied files, which keeps copies of the same body apart.
        body->setId(bodyId);
        const auto geometry = body->touch("geometry");
        if (geometry->get("file_type", "") != "stl")
            continue;
        const auto uriElement = geometry->touch("uri");
        const std::string uri = uriElement->getStringFromValue();
        // Only station files go with the objects that use them; library and
        // outside files stay where they are, shared, and are never written
        // outside the station's folder.
        if (uri.rfind("station://", 0) != 0) {
            // What passes here keeps its uri: "vtlib" uris and those with any other scheme. A bare
            // path such as "meshes/a.stl" has neither and is refused.
            if (uri.rfind("vtlib", 0) != 0 && uri.find("://") == std::string::npos)
                throw std::runtime_error("geometry uri without a scheme: '" + uri + "'");
            continue;
        }
        uriElement->setValueFromString(copyUri(uri, "Body_" + idText(bodyId) + ".stl", pairs));
        if (ownVisual)
            body->touch("visual");
        // A missing colour uri reads as empty and is skipped. Otherwise the colour file takes the
        // same body id as the mesh, so body 57 has Body_57.stl and Body_57.xml.
        if (body->get("visual/color_uri", "") != "") {
            const auto color = body->get("visual/color_uri");
            color->setValueFromString(
                copyUri(color->getStringFromValue(), "Body_" + idText(bodyId) + ".xml", pairs));
        }
    }
}

void copyFiles(const FilePairs& pairs)
{
    // The sources are first copied to temporary files, and the commits start only after the last
    // copy has worked. A missing or unreadable source thus throws before any copy appears under
    // its final name.
    std::vector<vtl::common::AtomicFile> pending;
    pending.reserve(pairs.size());
    for (const auto& [source, copy] : pairs) {
        pending.emplace_back(copy);
        // Overwriting is allowed because the temporary file may already exist, and copy_file would
        // otherwise throw.
        std::filesystem::copy_file(source, pending.back().tempPath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (auto& file : pending)
        file.commit();
}

void removeFiles(const FilePairs& pairs)
{
    for (const auto& pair : pairs) {
        // The error code keeps remove from throwing on a file system error, so one locked file
        // gives a warning and the rest are still deleted. A file that is already gone counts as no
        // error.
        std::error_code error;
        std::filesystem::remove(pair.second, error);
        if (error)
            vtl::AppLogger::inst().warn("Cannot remove " + pair.second.string() + ": " + error.message());
    }
}

Source* sourceComponentOf(unsigned id)
{
    // The check is for the Source type, not just for a known id, so the id of another component,
    // such as a Counter, is refused as well.
    if (!sdf::SdfManager::ExistsAs<Source>(id))
        throw std::out_of_range("object " + idText(id) + " is no Source component");
    return sdf::SdfManager::Get<Source>(id);
}

unsigned unsignedArg(const vtl::MethodAction& action, int index, const char* what)
{
    if (action.argList().size() <= index)
        throw std::invalid_argument(std::string("missing argument: ") + what);
    // A value that cannot be converted clears ok: the string "12" gives 12, while "abc" throws.
    // Without the check it would pass as id 0, which as a parent means the world.
    bool ok = false;
    const unsigned value = action.args(index).toUInt(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("invalid argument: ") + what);
    return value;
}

} // namespace

std::string CopyNamer::next(const std::string& base)
{
    unsigned index = 1;
    // Without a name manager, the highest index in use is found by going through the names of the
    // station's objects.
    if (auto* names = vtl::gui::NameManager::Get()) {
        index = names->getNextLayoutObjIndex(QString::fromStdString(base));
    } else {
        unsigned highest = 0;
        sdf::SdfManager::ForEach([&](unsigned, sdf::SdfObject* object) {
            vtl::gui::NameManager::updateMaxIndex(QString::fromStdString(base), object->getName(), highest);
            return true;
        });
        index = highest + 1;
    }
    const auto found = issued.find(base);
    // Names given out earlier by this namer are not in the station until redo(), so a new search
    // can find the same index again. If it yields 4 twice for "Assembly", the first call returns
    // "Assembly_4" and the second takes max(4, 4 + 1), which gives "Assembly_5".
    if (found != issued.end())
        index = std::max(index, found->second + 1);
    issued[base] = index;
    return base + "_" + idText(index);
}

ClonePartCommand::ClonePartCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    // Both arguments are required; a parent id of 0 puts the copy directly in the world.
    m_sourceId = unsignedArg(*this, 0, "part id");
    m_parentId = unsignedArg(*this, 1, "parent id");
    build();
}

ClonePartCommand::ClonePartCommand(unsigned sourceId, unsigned parentId) : m_sourceId(sourceId), m_parentId(parentId)
{
    build();
}

ClonePartCommand::~ClonePartCommand() = default;

void ClonePartCommand::build()
{
    requireKnown(m_sourceId, "part");
    if (m_parentId != 0)
        requireKnown(m_parentId, "parent");
    auto* source = sdf::SdfManager::Get(m_sourceId);
    if (!source->isType(sdf::ObjectType::Part))
        throw std::invalid_argument("object " + idText(m_sourceId) + " is no part");
    const Pose pose = poseInParent(m_sourceId, m_parentId);
    // The id is drawn once, here and not in redo(), so commands later in the undo history that
    // name the copy still find it after an undo and a redo.
    m_copyId = sdf::SdfManager::GenerateNextId();
    m_copyElement = source->getElement()->clone();
    m_copyElement->setId(m_copyId);
    // A namer made for this one call is enough, because a part copy needs a single new name.
    m_copyElement->Set("name", CopyNamer().next(source->getName()));
    m_copyElement->Set("pose", pose);
    m_copyElement->Set("parent", m_parentId);
    copyBodies(m_copyElement, m_filePairs, true);
    setText(QObject::tr("Copy %1").arg(QString::fromStdString(source->getName())));
}

void ClonePartCommand::redo()
{
    // The element already names the copied files, so they have to be in place before the part is
    // created from it.
    copyFiles(m_filePairs);
    vtl::GetStationElem()->append(m_copyElement);
    vtl::layout::Part* part = nullptr;
    try {
        part = vtl::layout::CreatePart(m_copyElement);
    } catch (...) {
        // A failed creation leaves neither the element nor the files behind, and the exception
        // goes on to the caller. The broker is told of the new object only when creation has
        // worked.
        m_copyElement->removeFromParent();
        removeFiles(m_filePairs);
        throw;
    }
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPart(part);
    vtl::broker::SignalBroker::layoutObjectAdded(m_copyId, m_parentId);
}

void ClonePartCommand::undo()
{
    vtl::layout::Remove(m_copyId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(m_copyId);
    removeFiles(m_filePairs);
    vtl::broker::SignalBroker::layoutObjectRemoved(m_copyId, m_parentId);
}

CloneAssemblyCommand::CloneAssemblyCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_sourceId = unsignedArg(*this, 0, "assembly id");
    // The id is checked before the next line asks the object for its parent. build() checks it
    // again, as the other constructor goes straight there.
    requireKnown(m_sourceId, "assembly");
    m_parentId = sdf::SdfManager::Get(m_sourceId)->getObjParentId();
    build();
}

CloneAssemblyCommand::CloneAssemblyCommand(unsigned sourceId, unsigned parentId)
    : m_sourceId(sourceId), m_parentId(parentId)
{
    build();
}

CloneAssemblyCommand::~CloneAssemblyCommand() = default;

void CloneAssemblyCommand::build()
{
    requireKnown(m_sourceId, "assembly");
    if (m_parentId != 0)
        requireKnown(m_parentId, "parent");
    auto* source = sdf::SdfManager::Get(m_sourceId);
    if (!source->isType(sdf::ObjectType::Assembly))
        throw std::invalid_argument("object " + idText(m_sourceId) + " is no assembly");
    const Pose pose = poseInParent(m_sourceId, m_parentId);
    m_copyElement = source->getElement()->clone();
    m_copyId = sdf::SdfManager::GenerateNextId();
    m_copyElement->setId(m_copyId);
    // The outer copy is named after the fixed word "Assembly", whatever its source is called. The
    // same namer serves the inner copies, so names given within one command do not clash.
    m_copyElement->Set("name", m_names.next("Assembly"));
    m_copyElement->Set("pose", pose);
    m_copyElement->Set("parent", m_parentId);
    // The children come last because they take their parent id from the holder, which must have
    // its new id by then.
    copyChildren(m_sourceId, m_copyElement);
    setText(QObject::tr("Copy %1").arg(QString::fromStdString(source->getName())));
}

void CloneAssemblyCommand::copyChildren(unsigned sourceId, const ElementPtr& holder)
{
    auto* source = sdf::SdfManager::Get<sdf::SdfContainer>(sourceId);
    // The loop reads the children of the source object, not the references in the holder, since
    // copyInner rewrites those as it goes.
    for (const unsigned childId : source->getObjChildren()) {
        requireKnown(childId, "object");
        sdf::SdfObject* child = sdf::SdfManager::Get(childId);
        if (child->isType(sdf::ObjectType::Part)) {
            m_partElements.push_back(copyInner(childId, holder));
            copyBodies(m_partElements.back(), m_filePairs, false);
        } else if (child->isType(sdf::ObjectType::Assembly)) {
            // An assembly comes before the assemblies it holds.
            m_assemblyElements.push_back(copyInner(childId, holder));
            copyChildren(childId, m_assemblyElements.back());
        } else {
            // One child of another kind stops the whole copy. This happens inside the constructor,
            // so the station has not been touched yet.
            throw std::invalid_argument("assembly " + idText(sourceId) + " holds object " + idText(childId) +
                                        ", which is neither a part nor an assembly");
        }
    }
}

CloneAssemblyCommand::ElementPtr CloneAssemblyCommand::copyInner(unsigned childId, const ElementPtr& holder)
{
    sdf::SdfObject* child = sdf::SdfManager::Get(childId);
    auto copy = child->getElement()->clone();
    const unsigned id = sdf::SdfManager::GenerateNextId();
    copy->setId(id);
    copy->Set("name", m_names.next(child->getName()));
    copy->Set("parent", holder->getId(true));
    // The cloned holder still lists the source's children. If it lists 12 and 15 and the copy of
    // 12 has id 40, the list becomes 40 and 15; without this the copy would refer to the source's
    // own child.
    for (const auto& reference : holder->children("child")) {
        if (reference->asUInt() == childId) {
            reference->Set(id);
            break;
        }
    }
    return copy;
}

void CloneAssemblyCommand::redo()
{
    copyFiles(m_filePairs);
    const auto station = vtl::GetStationElem();
    // Holds the ids of the inner objects created so far, so that a failure takes back those and no
    // others.
    std::vector<unsigned> made;
    try {
        station->append(m_copyElement);
        // Assemblies are created before parts, and outer ones before those they hold, so an inner
        // object's parent assembly is created first. The copy's outermost assembly is the
        // exception: its element is appended first, but its object is created last, once
        // everything inside it exists.
        for (const auto& element : m_assemblyElements) {
            station->append(element);
            vtl::layout::Assembly::Create(element);
            made.push_back(element->getId(true));
        }
        for (const auto& element : m_partElements) {
            station->append(element);
            vtl::layout::Part::Create(element);
            made.push_back(element->getId(true));
        }
        auto* assembly = vtl::layout::CreateAssembly(m_copyElement);
        if (auto* scene = vtl::visual::Scene::Get())
            scene->addAssembly(assembly);
    } catch (...) {
        // Going backwards removes the parts before the assemblies and an inner assembly before the
        // one around it. The elements are then taken out of the station in any case, including
        // those whose object was never created.
        for (auto id = made.rbegin(); id != made.rend(); ++id)
            vtl::layout::RemoveAsChild(*id);
        for (const auto& element : m_partElements)
            element->removeFromParent();
        for (const auto& element : m_assemblyElements)
            element->removeFromParent();
        m_copyElement->removeFromParent();
        removeFiles(m_filePairs);
        throw;
    }
    vtl::broker::SignalBroker::layoutObjectAdded(m_copyId, m_parentId);
}

void CloneAssemblyCommand::undo()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(m_copyId);
    // Parts go before the assemblies, and the outermost assembly goes last. The files are deleted
    // only after the layout objects that use them are gone.
    for (const auto& element : m_partElements)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : m_assemblyElements)
        vtl::layout::RemoveAsChild(element->getId(true));
    vtl::layout::Remove(m_copyId);
    removeFiles(m_filePairs);
    vtl::broker::SignalBroker::layoutObjectRemoved(m_copyId, m_parentId);
}

namespace {

Pose sourceWorldPose(unsigned parentId, const Pose& relative)
{
    return vtl::physics::GetWorldPose(parentId) * relative;
}

} // namespace

// The base constructor prepares the copy, and the look-up of the component throws if the id is no
// Source, so a wrong id fails before redo(). The component's present copy id is remembered for
// undo(). The given pose is relative to the parent and is turned into a world pose here once, so a
// parent that moves later does not change where redo() puts the copy.
ClonePartBySourceCommand::ClonePartBySourceCommand(unsigned sourceId, unsigned componentId, unsigned parentId,
                                                   const Pose& pose)
    : ClonePartCommand(sourceId, parentId), m_componentId(componentId),
      m_previousCopy(sourceComponentOf(componentId)->copyId()), m_worldPose(sourceWorldPose(parentId, pose))
{
}

void ClonePartBySourceCommand::redo()
{
    // The copy has to exist before it can be given a world pose. That pose replaces the one taken
    // from the source when the command was built.
    ClonePartCommand::redo();
    sourceComponentOf(m_componentId)->setCopy(copyId());
    vtl::physics::SetWorldPose(copyId(), m_worldPose);
}

void ClonePartBySourceCommand::undo()
{
    ClonePartCommand::undo();
    // The component goes back to the copy it named before, so it does not keep the id of the
    // object just removed.
    sourceComponentOf(m_componentId)->setCopy(m_previousCopy);
}

CloneAssemblyBySourceCommand::CloneAssemblyBySourceCommand(unsigned sourceId, unsigned componentId,
                                                           unsigned parentId, const Pose& pose)
    : CloneAssemblyCommand(sourceId, parentId), m_componentId(componentId),
      m_previousCopy(sourceComponentOf(componentId)->copyId()), m_worldPose(sourceWorldPose(parentId, pose))
{
}

void CloneAssemblyBySourceCommand::redo()
{
    // The whole assembly is created first; the world pose is then set on its outermost object
    // alone, by the copy's id.
    CloneAssemblyCommand::redo();
    sourceComponentOf(m_componentId)->setCopy(copyId());
    vtl::physics::SetWorldPose(copyId(), m_worldPose);
}

void CloneAssemblyBySourceCommand::undo()
{
    // The copy is removed first and the component's earlier copy id restored after it, in the same
    // order as for a part.
    CloneAssemblyCommand::undo();
    sourceComponentOf(m_componentId)->setCopy(m_previousCopy);
}

} // namespace plugin::smart
