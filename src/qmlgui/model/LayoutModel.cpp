/*
 * Mirrors the open station as a tree of rows and answers QML's questions about the objects behind
 * them. loadStation builds the whole tree; after that, broker signals add, move, remove, hide or
 * attach single rows. Both ways meet in the same add methods, which find the parent row by object
 * id, so a parent must be added before its children. Objects are looked up by id on each call
 * rather than kept, and most work runs inside a guard that names the task and supplies a fallback
 * answer. Drawing is left to the replaceable scene.
 */
#include "qmlgui/model/LayoutModel.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/Init.h"
#include "qmlgui/model/LayoutScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/Body.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Frame.h"
#include "layout/Layout.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/PointCloud.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"
#include "station/Uri.h"
#include "task/WObjDataItem.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vtl::gui {

LayoutModel* gLayoutModel = nullptr;

namespace {

AppLogger& logger()
{
    return AppLogger::inst();
}

constexpr const char* kLayoutTreeWho = "Layout tree";

// The fallback also fixes the return type: 0u makes the result unsigned, false makes it bool. It
// should be the answer that does least harm, since callers cannot tell it from a real one.
template <typename Result, typename Body>
Result layoutGuarded(const char* what, Result fallback, Body&& body)
{
    return Guarded(kLayoutTreeWho, what, fallback, std::forward<Body>(body));
}

template <typename Body>
void layoutGuarded(const char* what, Body&& body)
{
    Guarded(kLayoutTreeWho, what, std::forward<Body>(body));
}

// Callers take null to mean that no object of type T has this id, and test for it before use.
template <typename T = sdf::SdfObject>
T* layoutLookup(unsigned id)
{
    return LookupObject<T>(id);
}

// The object must not be null. Zero means no parent, which itemOfParent turns into the top level
// and getObjectFullName into the end of the chain.
unsigned parentIdOf(const sdf::SdfObject* object)
{
    return object->isObjParentSet() ? object->getObjParentId() : 0;
}

// Zero when the station has no logic (or none is open).
unsigned layoutStationLogicId()
{
    return layoutGuarded("finding the station logic", 0u, [] { return smartcomp::StationLogic::inst()->getId(); });
}

QString layoutText(const std::string& value)
{
    return QString::fromStdString(value);
}

// Other kinds get a plain false from the anchor questions, without a walk through the registry.
bool searchesAnchors(TreeItemType type)
{
    return type == TreeItemType::Assembly || type == TreeItemType::Part || type == TreeItemType::Body;
}

// The anchor is the object or lies below it.
bool anchoredTo(unsigned anchorId, unsigned objectId)
{
    // With body 12 inside part 7, anchor 12 counts for object 7, but anchor 7 does not count for
    // object 12. The equal case needs no lookup.
    if (anchorId == objectId)
        return true;
    const sdf::SdfObject* anchor = layoutLookup(anchorId);
    return anchor && anchor->isDescendantOf(objectId);
}

// Whether some registered object of exactly this kind has an anchor for
// which `anchorOf` gives an id at or below the object.
template <typename T, typename AnchorOf>
bool anyAnchoredTo(sdf::ObjectType kind, unsigned objectId, AnchorOf&& anchorOf)
{
    // Each visited object overwrites found, so the walk has to end at the first hit; the callback
    // returns false for that. An anchor id of 0 stands for no anchor and never matches.
    bool found = false;
    sdf::SdfManager::ForEach(kind, [&](unsigned, sdf::SdfObject* object) {
        const auto* typed = object->isType(kind) ? dynamic_cast<const T*>(object) : nullptr;
        const unsigned anchor = typed ? anchorOf(typed) : 0;
        found = anchor != 0 && anchoredTo(anchor, objectId);
        return !found;
    });
    return found;
}

} // namespace

LayoutModel::LayoutModel() : TreeModel(nullptr), scene(std::make_unique<LayoutScene>())
{
    checkStateIsVisibility = true;
    qmlRegisterType<LayoutModel>("vantrel.model", 1, 0, "LayoutModel");
    // Without an engine the model still works; it is just not published to QML under this name.
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("layoutModel"), this);

    using Broker = broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(this, &LayoutModel::notifyMoveItemToParent, this, &LayoutModel::moveItemToParent);
    // Poses cannot be queued: the ids are taken on the emitting thread and the
    // work is handed to this model's thread.
    const auto onModelThread = [this](auto work) {
        // On the model's own thread the row is there when the emit returns; from another thread it
        // follows later. A queued call is dropped if the model is destroyed first, because the
        // model is its context.
        if (QThread::currentThread() == thread())
            work();
        else
            QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
    };
    connect(
        broker, &Broker::addAttachment, this,
        [this, onModelThread](uint source, uint target, const rob::Pose&) {
            onModelThread([this, source, target] { addAttachment(source, target); });
        },
        Qt::DirectConnection);
    connect(
        broker, &Broker::deleteAttachment, this,
        [this, onModelThread](uint source, uint target, uint srcParent, const rob::Pose&) {
            onModelThread([this, source, target, srcParent] { deleteAttachment(source, target, srcParent); });
        },
        Qt::DirectConnection);
    // These handlers take ids and flags only, so the default connection does: direct on the
    // model's thread, queued from any other.
    connect(broker, &Broker::layoutObjectAdded, this, &LayoutModel::onLayoutObjectAdded);
    connect(broker, &Broker::layoutObjectRemoved, this, [this](uint objectId, uint) { removeLayoutObject(objectId); });
    connect(broker, &Broker::layoutObjectMoved, this, &LayoutModel::shouldMoveItem);
    connect(broker, &Broker::stationLoaded, this, &LayoutModel::loadStation);
    connect(broker, &Broker::visibilityChanged, this, &LayoutModel::updateItemVisibility);
}

LayoutModel::~LayoutModel()
{
    // Another instance may be the registered one; destroying this one must not clear that pointer.
    if (gLayoutModel == this)
        gLayoutModel = nullptr;
}

void LayoutModel::setScene(std::unique_ptr<LayoutScene> replacement)
{
    // Null brings back a default scene, so the methods that use the scene need no null test.
    scene = replacement ? std::move(replacement) : std::make_unique<LayoutScene>();
}

// The id given here is what findById later matches, so each object needs its row before anything
// refers to it.
TreeItem* LayoutModel::appendObject(TreeItem* parent, unsigned id, const std::string& name, TreeItemType type)
{
    return appendItem(parent, layoutText(name), type, id);
}

// Gives a row to append to in every case: the root for parent 0, the parent's row if there is one,
// else the root with a warning. The text in what serves that warning only.
TreeItem* LayoutModel::itemOfParent(unsigned parentId, unsigned objectId, const char* what)
{
    if (parentId == 0)
        return rootItem();
    if (TreeItem* parent = storage().findById(parentId))
        return parent;
    // The layout announces parents first; should one be missing, the object
    // is still shown, at the top level.
    logger().warn("Layout tree: the parent " + std::to_string(parentId) + " of " + what + " " +
                  std::to_string(objectId) + " has no row; it goes to the top level");
    return rootItem();
}

// Works in three passes: rows first, then hidden flags, then attachments. The last two find their
// rows by id, so running them earlier would skip the flags and log the attachments as not shown.
void LayoutModel::loadStation()
{
    layoutGuarded("loading the station", [this] {
        // Rows of a station closed but not yet cleared would meet their ids again.
        clearModel();
        const layout::Layout* layout = layout::Layout::inst();
        appendObject(rootItem(), layout->id(), layout->name(), TreeItemType::Station);
        // One object that cannot be shown must not hide the rest.
        const auto each = [](const auto& objects, const char* what, auto add) {
            for (const auto* object : objects)
                layoutGuarded(what, [&] { add(object); });
        };
        each(layout->frames(), "adding a frame", [this](auto* frame) { addFrame(frame); });
        each(layout->manipulators(), "adding a robot", [this](auto* robot) { addManipulator(robot); });
        each(layout->pointclouds(), "adding a point cloud", [this](auto* cloud) { addPointCloud(cloud); });
        // Only standalone objects start here. A part inside an assembly is reached by addAssembly,
        // so adding it from this list too would give it two rows. The same holds for the parts,
        // tools and devices below.
        each(layout->assemblies(), "adding an assembly", [this](auto* assembly) {
            if (assembly->isStandalone())
                addAssembly(assembly);
        });
        each(layout->parts(), "adding a part", [this](auto* part) {
            if (part->isStandalone())
                addPart(part);
        });
        each(layout->tools(), "adding a tool", [this](auto* tool) {
            if (tool->isStandalone())
                addTool(tool);
        });
        each(layout->devices(), "adding a device", [this](auto* device) {
            if (device->isStandalone())
                addDevice(device);
        });
        // A station without logic gives id 0, which finds no object, so the logic is asked for its
        // children only when it is there. Children other than smart components are passed over.
        if (layoutLookup(layoutStationLogicId())) {
            for (const sdf::SdfObject* child : smartcomp::StationLogic::inst()->getChildren())
                if (const auto* component = dynamic_cast<const smartcomp::SmartComponent*>(child))
                    layoutGuarded("adding a smart component", [&] { addSmartComponent(component); });
        }
        // The list holds the ids of hidden objects; an id without a row is skipped.
        for (const unsigned hidden : layout->visibilities())
            if (TreeItem* item = storage().findById(hidden))
                controller().setItemData(*this, item, false, VisibilityRole);
        // Both ends need their rows by now, as the reference takes its label from the source row
        // and hangs below the target row.
        for (const layout::Attachment* attachment : layout->attachments())
            addAttachment(attachment->getSourceId(), attachment->getTargetId());
    });
}

void LayoutModel::updateItemVisibility(uint id, bool visible)
{
    if (TreeItem* item = storage().findById(id))
        controller().setItemData(*this, item, visible, VisibilityRole);
}

// Serves robots, tools and devices alike: it needs only a links range whose elements have an id
// and a name.
template <typename Mechanism>
void LayoutModel::addMechanismLinks(TreeItem* item, const Mechanism* mechanism)
{
    for (const layout::Link* link : mechanism->links)
        appendObject(item, link->getId(), link->getName(), TreeItemType::Link);
}

void LayoutModel::addManipulator(const layout::Manipulator* manipulator)
{
    // A robot goes to the top level without asking for a parent.
    TreeItem* item = appendObject(rootItem(), manipulator->getId(), manipulator->getName(), TreeItemType::Manipulator);
    addMechanismLinks(item, manipulator);
    // Finds the row by id, so it must come after appendObject.
    updateItemDocumentType(manipulator->getId());
}

void LayoutModel::addTool(const layout::Tool* tool)
{
    TreeItem* parent = itemOfParent(parentIdOf(tool), tool->getId(), "tool");
    TreeItem* item = appendObject(parent, tool->getId(), tool->getName(), TreeItemType::Tool);
    addMechanismLinks(item, tool);
    for (const layout::ToolFrame* frame : tool->getToolFrames())
        appendObject(item, frame->getId(), frame->getName(), TreeItemType::ToolFrame);
    updateItemDocumentType(tool->getId());
}

void LayoutModel::addDevice(const layout::Device* device)
{
    TreeItem* parent = itemOfParent(parentIdOf(device), device->getId(), "device");
    TreeItem* item = appendObject(parent, device->getId(), device->getName(), TreeItemType::Device);
    addMechanismLinks(item, device);
    // A device frame hangs below the row that getVisParentId names, which need not be the device
    // itself. The device and link rows therefore come first; a frame whose row is missing goes to
    // the top level with a warning.
    for (const layout::DeviceFrame* frame : device->getDeviceFrames())
        appendObject(itemOfParent(frame->getVisParentId(), frame->getId(), "device frame"), frame->getId(),
                     frame->getName(), TreeItemType::DeviceFrame);
    updateItemDocumentType(device->getId());
}

void LayoutModel::addAssembly(const layout::Assembly* assembly)
{
    TreeItem* parent = itemOfParent(parentIdOf(assembly), assembly->getId(), "assembly");
    // The assembly's own row comes before its children, because addPart and the recursive call
    // look up their parent row by id.
    appendObject(parent, assembly->getId(), assembly->getName(), TreeItemType::Assembly);
    for (const sdf::SdfObject* child : assembly->getChildren()) {
        // A null child is skipped silently, while a child of another kind is logged and gets no
        // row.
        if (const auto* part = dynamic_cast<const layout::Part*>(child))
            addPart(part);
        else if (const auto* inner = dynamic_cast<const layout::Assembly*>(child))
            addAssembly(inner);
        else if (child)
            logger().warn("Layout tree: assembly " + std::to_string(assembly->getId()) + " holds object " +
                          std::to_string(child->getId()) + ", which is neither a part nor an assembly");
    }
}

void LayoutModel::addPart(const layout::Part* part)
{
    TreeItem* parent = itemOfParent(parentIdOf(part), part->getId(), "part");
    TreeItem* item = appendObject(parent, part->getId(), part->getName(), TreeItemType::Part);
    // Bodies take the part's row directly, without a lookup of their own parent.
    for (const layout::Body* body : part->getBodies())
        appendObject(item, body->getId(), body->getName(), TreeItemType::Body);
}

void LayoutModel::addFrame(const layout::Frame* frame)
{
    appendObject(rootItem(), frame->getId(), frame->getName(), TreeItemType::Frame);
}

void LayoutModel::addPointCloud(const layout::PointCloud* cloud)
{
    TreeItem* parent = itemOfParent(parentIdOf(cloud), cloud->getId(), "point cloud");
    appendObject(parent, cloud->getId(), cloud->getName(), TreeItemType::PointCloud);
}

void LayoutModel::addSmartComponent(const smartcomp::SmartComponent* component)
{
    const unsigned parentId = parentIdOf(component);
    // The station logic has no row of its own, so its direct children go to the top level without
    // the missing-parent warning. If there is neither a logic nor a parent, both ids are 0 and the
    // result is the same.
    TreeItem* parent = parentId == layoutStationLogicId() ? rootItem() : itemOfParent(parentId, component->getId(), "smart component");
    appendObject(parent, component->getId(), component->getName(), TreeItemType::SmartComponent);
    updateItemDocumentType(component->getId());
    // A built-in component keeps what it is made of to itself.
    if (!component->isUser())
        return;
    // Each child finds this component's row through its own parent id, so the row was appended
    // above. Inner components recurse, and children of other kinds get no row.
    for (const sdf::SdfObject* child : component->getChildren()) {
        if (const auto* part = dynamic_cast<const layout::Part*>(child))
            addPart(part);
        else if (const auto* assembly = dynamic_cast<const layout::Assembly*>(child))
            addAssembly(assembly);
        else if (const auto* tool = dynamic_cast<const layout::Tool*>(child))
            addTool(tool);
        else if (const auto* device = dynamic_cast<const layout::Device*>(child))
            addDevice(device);
        else if (const auto* inner = dynamic_cast<const smartcomp::SmartComponent*>(child))
            addSmartComponent(inner);
    }
}

void LayoutModel::updateItemDocumentType(uint id)
{
    // An object that is not from a library gets an empty string, which overwrites an earlier
    // "library" status.
    if (TreeItem* item = storage().findById(id))
        controller().setItemData(*this, item,
                                 isConnectedToLibrary(id) ? QStringLiteral("library") : QString(), StatusRole);
}

void LayoutModel::onLayoutObjectAdded(uint objectId, uint parentId)
{
    layoutGuarded("adding an object", [&] {
        // The object may be gone by the time a queued signal arrives. A null pointer fails every
        // cast below, so nothing is added.
        const sdf::SdfObject* object = layoutLookup(objectId);
        if (const auto* frame = dynamic_cast<const layout::Frame*>(object))
            addFrame(frame);
        else if (const auto* part = dynamic_cast<const layout::Part*>(object))
            addPart(part);
        else if (const auto* assembly = dynamic_cast<const layout::Assembly*>(object))
            addAssembly(assembly);
        else if (const auto* device = dynamic_cast<const layout::Device*>(object))
            addDevice(device);
        else if (const auto* tool = dynamic_cast<const layout::Tool*>(object))
            addTool(tool);
        else if (const auto* manipulator = dynamic_cast<const layout::Manipulator*>(object))
            addManipulator(manipulator);
        else if (const auto* component = dynamic_cast<const smartcomp::SmartComponent*>(object))
            addSmartComponent(component);
        else if (const auto* cloud = dynamic_cast<const layout::PointCloud*>(object))
            addPointCloud(cloud);
        else if (const auto* body = dynamic_cast<const layout::Body*>(object)) {
            // Only a body uses the parentId of the signal; the other kinds find their place
            // themselves. A body whose parent has no row is left out instead of going to the top
            // level.
            if (TreeItem* parent = storage().findById(parentId))
                appendObject(parent, body->getId(), body->getName(), TreeItemType::Body);
        }
    });
}

void LayoutModel::removeLayoutObject(uint objectId)
{
    controller().removeItem(*this, objectId);
}

void LayoutModel::shouldMoveItem(uint objectId, uint, uint newParentId)
{
    // The station logic counts as the top level here too: if its id is 5, a move to parent 5
    // becomes a move to 0. Other parents pass unchanged.
    moveItemToParent(objectId, newParentId != 0 && newParentId == layoutStationLogicId() ? 0 : newParentId);
}

void LayoutModel::moveItemToParent(uint itemId, uint parentId)
{
    controller().moveItem(*this, itemId, parentId);
}

TreeItem* LayoutModel::attachmentTarget(uint& target)
{
    // An attachment to a wrist is shown below its robot. The reference parameter changes with it:
    // wrist 21 of robot 20 comes back as 20, and the caller's messages then name 20. A wrist
    // without a robot keeps its id.
    if (const auto* wrist = layoutLookup<layout::Wrist>(target); wrist && wrist->getManipulator())
        target = wrist->getManipulator()->getId();
    return storage().findById(target);
}

void LayoutModel::addAttachment(uint source, uint target)
{
    layoutGuarded("showing an attachment", [&] {
        TreeItem* targetItem = attachmentTarget(target);
        const TreeItem* sourceItem = storage().findById(source);
        // Data items (a work object on a robot, say) are rows of the station data tree.
        if (!sourceItem && StationDataModel::Get())
            sourceItem = StationDataModel::Get()->storage().findById(source);
        if (!targetItem || !sourceItem) {
            logger().warn("Layout tree: the attachment of " + std::to_string(source) + " to " +
                          std::to_string(target) + " is not shown: " + (targetItem ? "source" : "target") +
                          " has no row");
            return;
        }
        const QString reference = QLatin1Char('<') + sourceItem->getText() + QLatin1Char('>');
        // The reference row has no object id, since the source id belongs to the source's own row.
        // It is stored under SourceIdRole instead, where deleteAttachment looks for it. A source
        // called Gripper is shown as <Gripper>.
        TreeItem* item = appendItem(targetItem, reference, TreeItemType::AttachmentReference, std::nullopt);
        controller().setItemData(*this, item, source, SourceIdRole);
    });
}

void LayoutModel::deleteAttachment(uint source, uint target, uint)
{
    layoutGuarded("removing an attachment", [&] {
        // Uses the same wrist-to-robot step as addAttachment, so the search starts at the row
        // where the reference was put.
        TreeItem* targetItem = attachmentTarget(target);
        if (!targetItem)
            return;
        for (int row = 0; row < targetItem->childCount(); ++row) {
            const TreeItem* child = targetItem->child(row);
            // Both tests are needed: the target's links and bodies are child rows too, and several
            // sources may be attached to one target.
            if (child->getItemType() != int(TreeItemType::AttachmentReference) ||
                child->data(SourceIdRole).toUInt() != source)
                continue;
            // The view must hear of the removal before and after it happens; first and last row
            // are both inclusive, so row, row means one row. Returning straight after removes one
            // reference per call and avoids going on with shifted row numbers.
            beginRemoveRows(indexFromItem(targetItem), row, row);
            targetItem->removeChild(row);
            endRemoveRows();
            return;
        }
    });
}

void LayoutModel::importGeometries(std::vector<uint> ids)
{
    for (const uint id : ids) {
        // The guard is inside the loop, so an id that fails does not stop the ones after it. Ids
        // that are neither part nor assembly are ignored.
        layoutGuarded("importing geometry", [&] {
            if (const auto* part = layoutLookup<layout::Part>(id)) {
                // The tree comes first: if adding the row fails, the scene is not asked to draw
                // the part.
                addPart(part);
                scene->addPart(id);
            } else if (const auto* assembly = layoutLookup<layout::Assembly>(id)) {
                addAssembly(assembly);
                scene->addAssembly(id);
            }
        });
    }
}

// Like the questions that follow, this answers false for an unknown id as well as for a failure,
// so false does not prove that the object exists.
bool LayoutModel::isStandaloneMechanism(uint id)
{
    return layoutGuarded("asking for a standalone mechanism", false, [&] {
        const auto* mechanism = layoutLookup<layout::Mechanism>(id);
        return mechanism && mechanism->isStandalone();
    });
}

bool LayoutModel::isSmartComponentTopLevel(uint scId)
{
    return layoutGuarded("asking for a top-level component", false, [&] {
        const auto* component = layoutLookup(scId);
        return component && component->isTopLevel();
    });
}

bool LayoutModel::hasChildSmartComponent(uint parentScId, uint childScId)
{
    return layoutGuarded("asking for a child component", false, [&] {
        const auto* aggregation = layoutLookup<smartcomp::Aggregation>(parentScId);
        const auto* child = layoutLookup(childScId);
        // The child must lie below the parent and be a smart component itself; a part inside the
        // component gives false.
        return aggregation && child && aggregation->hasDescendant(childScId) &&
               child->asType(sdf::ObjectType::SmartComponent);
    });
}

bool LayoutModel::scHasChild(uint scId, uint childId)
{
    return layoutGuarded("asking for a component's child", false, [&] {
        // Accepts any container, not only smart components, and any kind of child.
        const auto* container = layoutLookup<sdf::SdfContainer>(scId);
        return container && container->hasDescendant(childId);
    });
}

bool LayoutModel::isUserComponent(uint scId)
{
    return layoutGuarded("asking for a user component", false, [&] {
        const auto* component = layoutLookup<smartcomp::SmartComponent>(scId);
        return component && component->isUser();
    });
}

bool LayoutModel::isConnectedToLibrary(uint id)
{
    return layoutGuarded("asking for a library object", false, [&] { return sdf::SdfObject::IsConnectedToLibrary(id); });
}

bool LayoutModel::isAnyParentConnectedToLibrary(uint id)
{
    return layoutGuarded("asking for a library ancestor", false, [&] {
        return sdf::SdfObject::AnyOfAncestor(
            id, [](const sdf::SdfObject* object) { return object->isConnectedToLibrary(); }, false);
    });
}

bool LayoutModel::isAnyChildConnectedToLibrary(uint id)
{
    return layoutGuarded("asking for a library descendant", false, [&] {
        return sdf::SdfObject::AnyOfDescendant(
            id, [](const sdf::SdfObject* object) { return object->isConnectedToLibrary(); }, true);
    });
}

bool LayoutModel::libModelExists(uint id)
{
    const sdf::SdfObject* object = layoutGuarded("finding a library object", static_cast<sdf::SdfObject*>(nullptr),
                                           [&] { return layoutLookup(id); });
    // A missing object is only logged; the user event below is kept for a library file that cannot
    // be found.
    if (!object) {
        logger().warn("Layout tree: no object " + std::to_string(id) + " to look for its library file");
        return false;
    }
    const std::string uri = object->getElement()->Get<std::string>("uri", std::string());
    // A URI that names no file is reported as it stands.
    std::string shown = uri;
    try {
        const std::filesystem::path file = UriToFilePath(uri);
        std::error_code error;
        // The error_code form returns false when the file system cannot answer, instead of
        // throwing into the handler below, which is meant for bad URIs.
        if (std::filesystem::exists(file, error))
            return true;
        shown = file.generic_string();
    } catch (const std::exception& error) {
        logger().warn("Layout tree: the library URI \"" + uri + "\" names no file: " + error.what());
    }
    // Reached in two ways: the URI gave a path but no file is there, and shown holds that path; or
    // the URI could not be turned into a path, and shown still holds the URI.
    broker::SignalBroker::reportEvent("20002", shown, "", "");
    return false;
}

bool LayoutModel::containsJoint(uint id)
{
    return layoutGuarded("asking for joints", false, [&] {
        const auto* mechanism = layoutLookup<layout::Mechanism>(id);
        return mechanism && mechanism->numOfJoints() != 0;
    });
}

bool LayoutModel::isDetectable(uint id)
{
    return layoutGuarded("asking whether an object is detectable", false, [&] {
        const auto* object = layoutLookup(id);
        // An object that does not say counts as detectable, while an unknown id does not.
        return object && object->getElement()->Get<bool>("detectable", true);
    });
}

QString LayoutModel::getObjectName(uint id) const
{
    // Id 1 is answered before any lookup, so it always reads "Station".
    if (id == 1)
        return QStringLiteral("Station");
    return layoutGuarded("naming an object", QString(), [&] {
        const auto* object = layoutLookup(id);
        return object ? layoutText(object->getName()) : QString();
    });
}

QString LayoutModel::getObjectFullName(uint id) const
{
    return layoutGuarded("naming an object in full", QString(), [&] {
        const sdf::SdfObject* object = layoutLookup(id);
        if (!object)
            return QString();
        QString name = layoutText(object->getName());
        // A chain longer than the registry would be a loop.
        for (int depth = 0; depth < 10000; ++depth) {
            // Walks up one parent per round and puts each name in front: body Face in part Bracket
            // in assembly Cell becomes "Cell - Bracket - Face". At the top, parentIdOf gives 0,
            // the lookup finds nothing and the loop ends.
            object = layoutLookup(parentIdOf(object));
            if (!object)
                break;
            name = layoutText(object->getName()) + QStringLiteral(" - ") + name;
        }
        return name;
    });
}

bool LayoutModel::isPoseIdentity(uint id, TreeItemType type)
{
    // The station is answered here without asking the physics world for a pose. For other kinds, a
    // pose that cannot be read counts as not identity.
    if (type == TreeItemType::Station)
        return true;
    return layoutGuarded("reading a world pose", false, [&] { return physics::GetWorldPose(id).isIdentity(); });
}

bool LayoutModel::hasAnchoredWobj(uint objId, TreeItemType type)
{
    if (!searchesAnchors(type))
        return false;
    return layoutGuarded("looking for anchored work objects", false, [&] {
        // A work object without an anchor yields 0, which anyAnchoredTo never matches, so its
        // parent part is read only when there is an anchor.
        return anyAnchoredTo<task::WObjDataItem>(sdf::ObjectType::WObjDataItem, objId, [](const task::WObjDataItem* wobj) {
            return wobj->hasAnchor() ? wobj->getParentPartId() : 0u;
        });
    });
}

bool LayoutModel::hasAnchoredFrame(uint objId, TreeItemType type)
{
    if (!searchesAnchors(type))
        return false;
    return layoutGuarded("looking for anchored frames", false, [&] {
        // Same search as for work objects, but a frame names its anchor through getVisParentId.
        return anyAnchoredTo<layout::Frame>(sdf::ObjectType::Frame, objId, [](const layout::Frame* frame) {
            return frame->hasAnchor() ? frame->getVisParentId() : 0u;
        });
    });
}

void LayoutModel::setPointCloudUnselectedVisible(uint id, bool visible)
{
    layoutGuarded("showing a point cloud's points", [&] { scene->setPointCloudUnselectedVisible(id, visible); });
}

bool LayoutModel::isPcdPartiallySelected(uint id)
{
    const MouseHandler* handler = MouseHandler::Get();
    // True while the mouse handler holds a result for this cloud; without a handler the answer is
    // false. The cast is there because getPointCloudResults cannot be called on a const handler.
    return handler && const_cast<MouseHandler*>(handler)->getPointCloudResults().count(id) != 0;
}

void LayoutModel::addRobotShowingWorkEnvelope(uint robotId)
{
    // Only records the id, and a repeated call changes nothing because the ids form a set.
    robotsShowingWorkEnvelope.insert(robotId);
}

void LayoutModel::removeRobotShowingWorkEnvelope(uint robotId)
{
    // The scene is asked only if the robot was recorded, so a second call does nothing. The id
    // leaves the set first, so the robot no longer counts as showing its envelope even if the
    // scene call fails.
    if (!robotsShowingWorkEnvelope.remove(robotId))
        return;
    layoutGuarded("removing a work envelope", [&] { scene->removeWorkEnvelopeVisual(robotId); });
}

bool LayoutModel::isRobotShowingWorkEnvelope(uint robotId) const
{
    return robotsShowingWorkEnvelope.contains(robotId);
}

} // namespace vtl::gui

#include "moc_LayoutModel.cpp"
