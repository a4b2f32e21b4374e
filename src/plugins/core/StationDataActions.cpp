#include "plugins/core/StationDataActions.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/LayoutApi.h"
#include "layout/PointCloud.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <QVariantList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace plugin::core {

namespace {

using Points = std::vector<vtl::rob::PosTemplate<float>>;

vtl::layout::PointCloud* cloudOf(unsigned id)
{
    auto* cloud = sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id)
                      ? sdf::SdfManager::Get<vtl::layout::PointCloud>(id)
                      : nullptr;
    if (!cloud)
        throw std::invalid_argument("Object " + std::to_string(id) + " is not a point cloud");
    return cloud;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("the point cloud file " + file.string() + " cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& data)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush())
        throw std::runtime_error("the point cloud file " + file.string() + " cannot be written");
}

// The cloud's data file when it is the station's own, a file in the
// station folder; empty for a file elsewhere or none, which is left alone.
std::filesystem::path ownDataFile(const vtl::layout::PointCloud& cloud)
{
    try {
        const std::filesystem::path file = vtl::station::requireInStationFolder(vtl::UriToFilePath(cloud.getUri()));
        std::error_code ignored;
        return std::filesystem::is_regular_file(file, ignored) ? file : std::filesystem::path();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("point cloud file kept: ") + error.what());
        return {};
    }
}

// A point cloud out of the station, with all it had: its element (name,
// pose, object parent, file attachments), its data file and the element of
// its attachment to another object, if any.
struct RemovedCloud {
    unsigned parentId = 0;
    std::shared_ptr<sdf::Element> element;
    std::shared_ptr<sdf::Element> elementParent;
    std::filesystem::path dataFile;
    std::string data;
    std::shared_ptr<sdf::Element> attachment;
    std::shared_ptr<sdf::Element> attachmentParent;
};

// Takes the cloud `id` out of the station (its attachment, visual, object
// and data file), keeping what puts it back.
RemovedCloud takeOut(unsigned id)
{
    vtl::layout::PointCloud* cloud = cloudOf(id);
    RemovedCloud removed;
    removed.parentId = cloud->isObjParentSet() ? cloud->getObjParentId() : 0;
    removed.element = cloud->getElement();
    removed.elementParent = removed.element->parent();
    removed.dataFile = ownDataFile(*cloud);
    if (!removed.dataFile.empty())
        removed.data = readFile(removed.dataFile);
    auto* attachments = vtl::layout::AttachmentManager::inst();
    if (attachments->isAttached(id)) {
        vtl::layout::Attachment* attachment = attachments->getAttachmentBySource(id);
        removed.attachment = attachment->getElement();
        removed.attachmentParent = removed.attachment->parent();
        vtl::broker::SignalBroker::deleteAttachment(id, attachment->getTargetId(), removed.parentId,
                                                    removed.element->asPose("pose"));
        removed.attachment->removeFromParent();
        attachments->discard(attachment);
    }
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
    vtl::layout::Remove(id);
    std::error_code ignored;
    if (!removed.dataFile.empty())
        std::filesystem::remove(removed.dataFile, ignored);
    vtl::broker::SignalBroker::layoutObjectRemoved(id, removed.parentId);
    return removed;
}

// Puts a cloud that takeOut took back as it was, under its own id.
void putBack(const RemovedCloud& removed)
{
    if (!removed.dataFile.empty())
        writeFile(removed.dataFile, removed.data);
    removed.elementParent->append(removed.element);
    vtl::layout::PointCloud* cloud = vtl::layout::PointCloud::Create(removed.element);
    const unsigned id = cloud->getId();
    if (removed.parentId != 0)
        sdf::SdfManager::Get<sdf::SdfContainer>(removed.parentId)->addObjChildWithSdf(id);
    const vtl::layout::Attachment* attachment = nullptr;
    if (removed.attachment) {
        removed.attachmentParent->append(removed.attachment);
        attachment = vtl::layout::Attachment::Create(removed.attachment);
    }
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPointCloud(cloud);
    vtl::broker::SignalBroker::layoutObjectAdded(id, removed.parentId);
    if (attachment)
        vtl::broker::SignalBroker::addAttachment(id, attachment->getTargetId(), attachment->getPose());
}

// Gives the cloud `id` these points in place: its element, id, attachments
// and parent stay as they are.
void replacePoints(unsigned id, const Points& points)
{
    vtl::layout::PointCloud* cloud = cloudOf(id);
    auto* scene = vtl::visual::Scene::Get();
    if (!scene) {
        cloud->setPoints(points);
        return;
    }
    {
        // The visual reads the cloud's points on the render thread.
        const std::lock_guard lock(scene->mutex());
        cloud->setPoints(points);
    }
    scene->removeVisual(id);
    scene->addPointCloud(cloud);
    auto* attachments = vtl::layout::AttachmentManager::inst();
    if (attachments->isAttached(id)) {
        const vtl::layout::Attachment* attachment = attachments->getAttachmentBySource(id);
        scene->addAttachment(id, attachment->getTargetId(), attachment->getPose());
    }
}

// Creates, removes or reshapes point clouds, each change undone in the
// reverse order. A cloud that goes is kept whole, so that it comes back with
// its id, parent, attachments and file.
class PointCloudCommand : public QUndoCommand {
public:
    enum class Kind { Create, Remove, ReplacePoints };
    struct Change {
        Kind kind;
        unsigned id;
        // ReplacePoints: the points before and after; Create: the new
        // cloud's points in `after`.
        Points before;
        Points after;
        std::string name;
        vtl::rob::PoseTemplate<double> pose;
        std::optional<RemovedCloud> away;
    };

    PointCloudCommand(const QString& text, std::vector<Change> changes_) : changes(std::move(changes_))
    {
        setText(text);
    }

    // A change that fails takes back the ones before it: the station is
    // left as it was and the failure is the action's error.
    void redo() override
    {
        std::size_t done = 0;
        try {
            for (; done < changes.size(); ++done)
                apply(changes[done], true);
        } catch (...) {
            while (done > 0)
                apply(changes[--done], false);
            throw;
        }
    }

    void undo() override
    {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            apply(*change, false);
    }

private:
    static void apply(Change& change, bool forward)
    {
        const bool adds = (change.kind == Kind::Create) == forward;
        if (change.kind == Kind::ReplacePoints)
            replacePoints(change.id, forward ? change.after : change.before);
        else if (!adds)
            change.away = takeOut(change.id);
        else if (change.away)
            putBack(*std::exchange(change.away, std::nullopt));
        else
            create(change);
    }

    static void create(const Change& change)
    {
        auto* cloud = vtl::layout::PointCloud::Build(change.id, change.name, change.pose, change.after);
        if (auto* scene = vtl::visual::Scene::Get())
            scene->addPointCloud(cloud);
        vtl::broker::SignalBroker::layoutObjectAdded(change.id, 0);
    }

    std::vector<Change> changes;
};

using Kind = PointCloudCommand::Kind;

// The cloud `id` without the points at `indexes`; no value when none of
// them names a point.
std::optional<PointCloudCommand::Change> withoutPoints(unsigned id, const std::set<unsigned long long>& indexes)
{
    const Points& before = cloudOf(id)->points();
    Points after;
    after.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!indexes.count(i))
            after.push_back(before[i]);
    if (after.size() == before.size())
        return std::nullopt;
    // A cloud is never left without a point: it goes as a whole then.
    if (after.empty())
        return PointCloudCommand::Change{Kind::Remove, id, {}, {}, {}, {}, {}};
    return PointCloudCommand::Change{Kind::ReplacePoints, id, before, std::move(after), {}, {}, {}};
}

std::vector<unsigned> idsOf(const QVariant& list)
{
    std::vector<unsigned> ids;
    for (const QVariant& id : list.toList())
        ids.push_back(id.toUInt());
    return ids;
}

QString stationDataTr(const char* text) { return QCoreApplication::translate("StationDataActions", text); }

class AttachmentCommand : public QUndoCommand {
public:
    // `uri` empty: the attachment goes.
    AttachmentCommand(const QString& text, unsigned id_, std::string name_, std::string uri)
        : id(id_), name(std::move(name_)), after(std::move(uri))
    {
        setText(text);
        const sdf::SdfObject* object = objectOf(id);
        for (const auto& [fileName, fileUri] : object->attachments())
            if (fileName == name)
                before = fileUri;
    }

    bool changes() const { return before != after; }

    void redo() override { set(after); }
    void undo() override { set(before); }

    static sdf::SdfObject* objectOf(unsigned id)
    {
        sdf::SdfObject* object = sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get(id) : nullptr;
        if (!object)
            throw std::invalid_argument("Object " + std::to_string(id) + " does not exist");
        return object;
    }

private:
    void set(const std::string& uri)
    {
        sdf::SdfObject* object = objectOf(id);
        if (object->hasAttachment(name))
            object->removeAttachment(name);
        if (!uri.empty())
            object->addAttachment(name, uri);
    }

    unsigned id;
    std::string name;
    std::string before;
    std::string after;
};

void push(QUndoCommand* command) { vtl::CommandManager::inst()->pushInternal(command); }

} // namespace

void RegisterStationDataActions(QObject* receiver, QBindable<bool> stationOpen, StationDataSelection selection)
{
    auto* actions = vtl::ActionManager::inst();
    const auto arg = [receiver](int n) { return vtl::MethodAction::GetArgs(receiver, n); };
    const auto add = [&](const char* name, std::function<void()> slot) {
        actions->registerSlot(QString::fromLatin1(name), receiver, std::move(slot), stationOpen.makeBinding());
    };

    add("vtl.createPointCloud", [receiver, arg] {
        const Points points = arg(1).value<Points>();
        if (points.empty())
            throw std::invalid_argument("a point cloud needs at least one point");
        const unsigned id = sdf::SdfManager::GenerateNextId();
        push(new PointCloudCommand(stationDataTr("Create Point Cloud"), {{Kind::Create, id, {}, points,
                                                               arg(0).toString().toStdString(),
                                                               arg(2).value<vtl::rob::Pose>(), {}}}));
        vtl::MethodAction::InjectReturn(receiver, id);
    });
    add("vtl.getCountOfCloudPoints", [receiver, arg] {
        vtl::MethodAction::InjectReturn(receiver,
                                        QVariant::fromValue<qulonglong>(cloudOf(arg(0).toUInt())->points().size()));
    });
    add("vtl.deleteCloudPoints", [receiver, arg] {
        std::set<unsigned long long> indexes;
        for (const QVariant& index : arg(1).toList())
            indexes.insert(index.toULongLong());
        auto change = withoutPoints(arg(0).toUInt(), indexes);
        if (change)
            push(new PointCloudCommand(stationDataTr("Delete Cloud Points"), {std::move(*change)}));
        vtl::MethodAction::InjectReturn(receiver, change.has_value());
    });
    add("vtl.deletePointClouds", [arg, selection] {
        std::vector<unsigned> ids = idsOf(arg(0));
        if (ids.empty() && selection.selectedClouds)
            ids = selection.selectedClouds();
        std::vector<PointCloudCommand::Change> changes;
        for (const unsigned id : std::set<unsigned>(ids.begin(), ids.end())) {
            cloudOf(id);
            changes.push_back({Kind::Remove, id, {}, {}, {}, {}, {}});
        }
        if (!changes.empty())
            push(new PointCloudCommand(stationDataTr("Delete Point Clouds"), std::move(changes)));
    });
    add("vtl.deleteSelectedPoints", [arg, selection] {
        std::vector<PointCloudCommand::Change> changes;
        const std::vector<unsigned> ids = idsOf(arg(0));
        for (const unsigned id : std::set<unsigned>(ids.begin(), ids.end())) {
            const std::vector<unsigned> selected = selection.selectedPoints ? selection.selectedPoints(id)
                                                                            : std::vector<unsigned>();
            if (auto change = withoutPoints(id, {selected.begin(), selected.end()}))
                changes.push_back(std::move(*change));
        }
        if (changes.empty())
            return;
        push(new PointCloudCommand(stationDataTr("Delete Selected Points"), std::move(changes)));
        for (const unsigned id : ids)
            if (selection.clearPoints)
                selection.clearPoints(id);
    });
    add("vtl.addAttachment", [arg] {
        const QString name = arg(1).toString();
        const std::filesystem::path file = arg(2).value<std::filesystem::path>();
        if (name.isEmpty())
            throw std::invalid_argument("an attachment needs a name");
        if (file.empty())
            throw std::invalid_argument("an attachment needs a file");
        const std::string uri = "file://" + std::filesystem::absolute(file).lexically_normal().string();
        auto* command = new AttachmentCommand(stationDataTr("Add Attachment"), arg(0).toUInt(), name.toStdString(), uri);
        if (command->changes())
            push(command);
        else
            delete command;
    });
    add("vtl.removeAttachment", [arg] {
        const unsigned id = arg(0).toUInt();
        const std::string name = arg(1).toString().toStdString();
        if (!AttachmentCommand::objectOf(id)->hasAttachment(name))
            throw std::invalid_argument("Object " + std::to_string(id) + " has no attachment " + name);
        push(new AttachmentCommand(stationDataTr("Remove Attachment"), id, name, {}));
    });
}

} // namespace plugin::core
