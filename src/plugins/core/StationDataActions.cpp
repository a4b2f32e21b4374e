#include "plugins/core/StationDataActions.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "layout/LayoutApi.h"
#include "layout/PointCloud.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <QVariantList>

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace plugin::core {

namespace {

using Points = std::vector<vtl::rob::PosTemplate<float>>;

struct CloudState {
    std::string name;
    vtl::rob::PoseTemplate<double> pose;
    Points points;
};

vtl::layout::PointCloud* cloudOf(unsigned id)
{
    auto* cloud = sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id)
                      ? sdf::SdfManager::Get<vtl::layout::PointCloud>(id)
                      : nullptr;
    if (!cloud)
        throw std::invalid_argument("Object " + std::to_string(id) + " is not a point cloud");
    return cloud;
}

CloudState stateOf(unsigned id)
{
    const vtl::layout::PointCloud* cloud = cloudOf(id);
    return {cloud->getName(), cloud->getPose(), cloud->points()};
}

// Takes the cloud `id` out (its visual, its object and its data file), if it
// is there, then builds it again from `state`, if given, under the same id.
void setCloud(unsigned id, const std::optional<CloudState>& state)
{
    auto* scene = vtl::visual::Scene::Get();
    if (sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id)) {
        std::filesystem::path dataFile;
        try {
            dataFile = vtl::UriToFilePath(cloudOf(id)->getUri());
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().warn(std::string("point cloud file kept: ") + error.what());
        }
        if (scene)
            scene->removeVisual(id);
        vtl::layout::Remove(id);
        std::error_code ignored;
        if (!dataFile.empty() && std::filesystem::is_regular_file(dataFile, ignored))
            std::filesystem::remove(dataFile, ignored);
        vtl::broker::SignalBroker::layoutObjectRemoved(id, 0);
    }
    if (!state)
        return;
    auto* cloud = vtl::layout::PointCloud::Build(id, state->name, state->pose, state->points);
    if (scene)
        scene->addPointCloud(cloud);
    vtl::broker::SignalBroker::layoutObjectAdded(id, 0);
}

// Moves point clouds between states: each entry's cloud as it was (none
// when the command makes it) and as it will be (none when it goes).
class PointCloudCommand : public QUndoCommand {
public:
    struct Change {
        unsigned id;
        std::optional<CloudState> before;
        std::optional<CloudState> after;
    };

    PointCloudCommand(const QString& text, std::vector<Change> changes_) : changes(std::move(changes_))
    {
        setText(text);
    }

    void redo() override
    {
        for (const Change& change : changes)
            setCloud(change.id, change.after);
    }
    void undo() override
    {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            setCloud(change->id, change->before);
    }

private:
    std::vector<Change> changes;
};

// The cloud `id` without the points at `indexes`; no value when none of
// them names a point.
std::optional<PointCloudCommand::Change> withoutPoints(unsigned id, const std::set<unsigned long long>& indexes)
{
    CloudState before = stateOf(id);
    CloudState after = before;
    after.points.clear();
    for (std::size_t i = 0; i < before.points.size(); ++i)
        if (!indexes.count(i))
            after.points.push_back(before.points[i]);
    if (after.points.size() == before.points.size())
        return std::nullopt;
    // A cloud is never left without a point: it goes as a whole then.
    std::optional<CloudState> rest;
    if (!after.points.empty())
        rest = std::move(after);
    return PointCloudCommand::Change{id, std::move(before), std::move(rest)};
}

std::vector<unsigned> idsOf(const QVariant& list)
{
    std::vector<unsigned> ids;
    for (const QVariant& id : list.toList())
        ids.push_back(id.toUInt());
    return ids;
}

QString tr(const char* text) { return QCoreApplication::translate("StationDataActions", text); }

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
        CloudState state{arg(0).toString().toStdString(), arg(2).value<vtl::rob::Pose>(), points};
        push(new PointCloudCommand(tr("Create Point Cloud"), {{id, std::nullopt, std::move(state)}}));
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
            push(new PointCloudCommand(tr("Delete Cloud Points"), {std::move(*change)}));
        vtl::MethodAction::InjectReturn(receiver, change.has_value());
    });
    add("vtl.deletePointClouds", [arg, selection] {
        std::vector<unsigned> ids = idsOf(arg(0));
        if (ids.empty() && selection.selectedClouds)
            ids = selection.selectedClouds();
        std::vector<PointCloudCommand::Change> changes;
        for (const unsigned id : std::set<unsigned>(ids.begin(), ids.end()))
            changes.push_back({id, stateOf(id), std::nullopt});
        if (!changes.empty())
            push(new PointCloudCommand(tr("Delete Point Clouds"), std::move(changes)));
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
        push(new PointCloudCommand(tr("Delete Selected Points"), std::move(changes)));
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
        auto* command = new AttachmentCommand(tr("Add Attachment"), arg(0).toUInt(), name.toStdString(), uri);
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
        push(new AttachmentCommand(tr("Remove Attachment"), id, name, {}));
    });
}

} // namespace plugin::core
