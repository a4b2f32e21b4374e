/*
 * Keeps a MuJoCo model in step with the list of collision sets and reports which objects touch. A
 * change alters the list on the GUI thread at once and takes a ticket; new sets have their visuals
 * read on the render thread, and a single worker then updates the description and compiles the
 * model or rewrites its contact masks. Tickets keep the worker's jobs in the order of the changes.
 * Checks hold a shared lock on the model, pose its free joints, let MuJoCo collide convex hulls
 * and confirm contacts of non-convex meshes on their triangles. A set that cannot be registered is
 * taken out of the list again by a task on the GUI thread.
 */
#include "collision/backend/mujoco/MujocoCollisionSystem.h"

#include "collision/backend/mujoco/MeshShape.h"
#include "collision/backend/mujoco/ModelText.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/TaskQueue.h"
#include "sdformat/Element.h"
#include "selection/ParallelFor.h"
#include "visual/MeshManager.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_set>

namespace vtl::collision {

namespace {

using common::format;

void errorLine(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

// MuJoCo's defaults print warnings to stdout and end the process on errors.
void installMujocoHandlers()
{
    // The handlers are global to the process, so one installation serves every system.
    static std::once_flag once;
    std::call_once(once, [] {
        mju_user_warning = [](const char* text) { errorLine(std::string("MuJoCo warning: ") + text); };
        // Throwing lets a failure on the worker end in drain's catch, where it is logged.
        mju_user_error = [](const char* text) { throw std::runtime_error(std::string("MuJoCo error: ") + text); };
    });
}

// What a set contributes to the filters, as the GUI thread saw it.
struct SetView {
    // Tells sets apart for good: places in the list shift when a set is erased, while a serial is
    // never given out twice.
    std::uint64_t serial = 0;
    bool active = true;
    // 0 when all 32 bits were taken; computeFilters then passes the set over.
    std::uint32_t bit = 0;
    std::array<std::vector<std::uint32_t>, 2> groups;
};

// One object id as read from the scene: the visuals that stand for it and
// the bodies of those that are registered under their own joints.
struct Registration {
    // For a mechanism 7 with links 8 and 9, objectId is 7 and standIns is {8, 9}; for a single
    // part both name the part itself.
    std::uint32_t objectId = 0;
    std::vector<std::uint32_t> standIns;
    std::vector<std::pair<std::uint32_t, BodyDescription>> objects;
};

using MeshReads = std::unordered_map<std::string, std::shared_ptr<const visual::Mesh>>;

// Reads an object's visual tree into body descriptions (render thread).
class Reader {
public:
    // Fills the caller's mesh map, so several objects of a set share one read of each mesh.
    Reader(const VisualSource& visuals, MeshReads& meshes) : visuals(visuals), meshes(meshes) {}

    // Throws for an unknown id or a kind without bodies, which makes registerSets fail the whole
    // set.
    Registration read(std::uint32_t objectId)
    {
        const VisualSource::Handle visual = visuals.find(objectId);
        if (!visual)
            throw std::runtime_error(format("This object does not exist. ({})", objectId));
        Registration result;
        result.objectId = objectId;
        switch (visuals.kind(visual)) {
        case VisualType::Manipulator:
        case VisualType::Tool:
        case VisualType::Device:
            // A mechanism is its links, each moving on its own.
            for (const auto child : visuals.children(visual))
                if (visuals.kind(child) == VisualType::Link) {
                    const std::uint32_t id = visuals.id(child);
                    result.standIns.push_back(id);
                    result.objects.emplace_back(id, body(child));
                }
            break;
        case VisualType::Link:
        case VisualType::Assembly:
        case VisualType::Part:
        case VisualType::Solid:
        case VisualType::Mesh:
            result.standIns.push_back(visuals.id(visual));
            result.objects.emplace_back(visuals.id(visual), body(visual));
            break;
        default:
            throw std::runtime_error("Failed to add visual " + visuals.name(visual) + " to collision detection.");
        }
        return result;
    }

private:
    // Calls itself down the tree. The returned pose is the identity; the caller sets it for
    // children, and a root keeps it because its joint places it.
    BodyDescription body(VisualSource::Handle visual)
    {
        BodyDescription result;
        result.visualName = visuals.name(visual);
        const VisualType kind = visuals.kind(visual);
        if (kind == VisualType::Solid || kind == VisualType::Mesh) {
            // The name is kept even when the mesh is null. No asset then exists under it, and the
            // model writer leaves the geom out.
            result.mesh = visuals.meshName(visual);
            if (!meshes.contains(result.mesh))
                if (auto mesh = visuals.mesh(visual))
                    meshes.emplace(result.mesh, std::move(mesh));
            return result;
        }
        // Parts hold shapes; links and assemblies hold parts and assemblies.
        // Anything else below them (point clouds, frames) has no volume.
        for (const auto child : visuals.children(visual)) {
            const VisualType childKind = visuals.kind(child);
            // A solid directly below an assembly is passed over, as is an assembly below a part.
            const bool take = kind == VisualType::Part
                                  ? (childKind == VisualType::Solid || childKind == VisualType::Mesh)
                                  : (childKind == VisualType::Assembly || childKind == VisualType::Part);
            if (!take)
                continue;
            BodyDescription part = body(child);
            part.pose = rob::PoseTemplate<double>(visuals.pose(child));
            result.children.push_back(std::move(part));
        }
        return result;
    }

    const VisualSource& visuals;
    MeshReads& meshes;
};

// A compiled model and what the checks need of it.
struct Bundle {
    // One registered object: where its seven position numbers start in qpos, and the visual whose
    // pose goes there.
    struct Joint {
        int qposadr = 0;
        std::uint32_t visualId = 0;
        std::string name;
    };

    mjModel* model = nullptr;
    // The per-cycle check's block; checks at given poses take pooled ones.
    mjData* data = nullptr;
    std::vector<Joint> joints;
    // This and the next two lists are indexed by MuJoCo's geom number. geomVisual names the
    // registered object, not the part within it.
    std::vector<std::uint32_t> geomVisual;
    // Shared with the worker's assets, so the triangles outlive a clearModel for as long as this
    // bundle does.
    std::vector<std::shared_ptr<const MeshShape>> geomShape;
    std::vector<char> geomConvex;

    std::mutex poolMutex;
    // Blocks not in use at the moment; a borrowed one is in no list until release.
    std::vector<mjData*> pool;

    Bundle() = default;
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;
    // Every borrowed block must be back by now. Checks ensure this by returning theirs before they
    // let go of the model lock, and the worker takes a bundle out only under the exclusive lock.
    ~Bundle()
    {
        for (mjData* block : pool)
            mj_deleteData(block);
        if (data)
            mj_deleteData(data);
        if (model)
            mj_deleteModel(model);
    }

    // Gives a pooled block, or a new one when all are in use. A pooled block still holds the state
    // of its last check, so the caller resets it.
    mjData* acquire()
    {
        {
            std::lock_guard lock(poolMutex);
            if (!pool.empty()) {
                mjData* block = pool.back();
                pool.pop_back();
                return block;
            }
        }
        // Made outside the lock, so that other checks need not wait for the allocation.
        return mj_makeData(model);
    }

    // Blocks are kept until the bundle goes, so the pool grows to the largest number of checks
    // that ran at once.
    void release(mjData* block)
    {
        std::lock_guard lock(poolMutex);
        pool.push_back(block);
    }
};

// "jnt_42" gives 42; a null name or another prefix gives 0.
std::uint32_t visualIdOfJoint(const char* name)
{
    std::uint32_t id = 0;
    if (name && std::strncmp(name, "jnt_", 4) == 0)
        std::from_chars(name + 4, name + std::strlen(name), id);
    return id;
}

// A free joint takes seven numbers: position in metres, then the quaternion with the scalar first.
// An x of 500 mm is written as 0.5.
void setJointPose(mjData* data, int qposadr, const rob::PoseTemplate<double>& pose)
{
    mjtNum* q = data->qpos + qposadr;
    q[0] = pose.pos.x * 0.001;
    q[1] = pose.pos.y * 0.001;
    q[2] = pose.pos.z * 0.001;
    q[3] = pose.orient.q1;
    q[4] = pose.orient.q2;
    q[5] = pose.orient.q3;
    q[6] = pose.orient.q4;
}

// The mesh index MuJoCo names in a compile error about one of our assets.
std::optional<std::size_t> refusedMesh(const std::string& error)
{
    // The trailing m is the prefix of the generated mesh names, so the digits after it are an
    // index into meshOrder: "Object name = m3" gives 3.
    static const std::string marker = "Object name = m";
    const auto at = error.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    const char* begin = error.data() + at + marker.size();
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(begin, error.data() + error.size(), index);
    // No digits follow, so the message names something other than one of these meshes.
    if (ec != std::errc() || end == begin)
        return std::nullopt;
    return index;
}

// Returns null on failure, with the reason in error. The caller owns the model.
mjModel* loadModel(const std::string& text, std::string& error)
{
    // The file system holds every file in fixed tables of about 2 MB.
    auto vfs = std::make_unique<mjVFS>();
    mj_defaultVFS(vfs.get());
    // Reserves a file of the text's size; its bytes are copied in below, before the load reads
    // them.
    if (mj_makeEmptyFileVFS(vfs.get(), "model.xml", int(text.size())) != 0) {
        error = "the model text does not fit MuJoCo's virtual file system";
        return nullptr;
    }
    const int file = mj_findFileVFS(vfs.get(), "model.xml");
    std::memcpy(vfs->filedata[file], text.data(), text.size());
    char buffer[2048] = "";
    mjModel* model = mj_loadXML("model.xml", vfs.get(), buffer, sizeof buffer);
    mj_deleteVFS(vfs.get());
    error = buffer;
    return model;
}

} // namespace

struct MujocoCollisionSystem::Private {
    std::unique_ptr<CollisionHost> host;
    // Cleared by the owner's destructor; GUI tasks do nothing without it.
    MujocoCollisionSystem* owner = nullptr;

    // GUI thread: per entry of collisionSets, its serial and group bit.
    std::vector<std::uint64_t> serials;
    // serials and bits run parallel to collisionSets; append, erase and clear change all three
    // together.
    std::vector<std::uint32_t> bits;
    std::uint32_t usedGroupBits = 0;
    std::uint64_t nextSerial = 0;
    // Weak, so that following a station does not keep it open.
    std::weak_ptr<sdf::Element> station;
    // Tells "no station followed yet" from "the followed one is gone", as the weak pointer is
    // empty in both cases.
    bool tracksStation = false;

    // Worker: the description the model is written from.
    std::map<std::uint32_t, BodyDescription> objects;
    // Object id as named in the sets, to the visuals registered for it.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> standIns;
    std::unordered_map<std::string, MeshAsset> meshes;
    std::unordered_map<std::uint32_t, ContactFilter> filters;
    // Bodies changed since the last successful compile.
    bool dirty = true;
    // From the latest WriteModel call; fillTables relies on it belonging to the text that
    // compiled.
    std::vector<std::string> meshOrder;

    // The model the checks use.
    mutable std::shared_mutex modelMutex;
    // Replaced only by the worker and under the exclusive lock; a check may use the pointer while
    // it holds the shared one.
    std::unique_ptr<Bundle> bundle;
    // Set when the bodies could not be compiled. An older bundle may still be there, but
    // requireModel refuses to check against it.
    std::atomic<bool> compileFailed{false};
    // The list's size for requireModel, which must not touch the GUI thread's list.
    std::atomic<std::size_t> setCount{0};
    std::atomic<int> checkCounter{0};
    std::atomic<int> compiles{0};
    std::atomic<std::uint64_t> confirmations{0};
    std::atomic<std::uint64_t> confirmNanos{0};

    // Changes reach the worker in the order the GUI thread made them, also
    // when some pass through the render thread first: each takes a ticket
    // and the worker runs them in ticket order.
    std::mutex ticketMutex;
    std::condition_variable ticketsDone;
    std::uint64_t issued = 0;
    std::uint64_t finished = 0;
    std::map<std::uint64_t, std::function<void()>> ready;
    common::TaskQueue worker{"CollisionModel"};

    // Each ticket must be delivered, even with an empty job: drain never steps over a gap, so a
    // lost one would stop all later changes and waitIdle.
    std::uint64_t issue()
    {
        std::lock_guard lock(ticketMutex);
        // Tickets start at 1, so a finished count of 0 means that none has run.
        return ++issued;
    }

    void deliver(const std::shared_ptr<Private>& self, std::uint64_t ticket, std::function<void()> job)
    {
        {
            std::lock_guard lock(ticketMutex);
            // Stored before the worker is woken, so that its drain can find the job.
            ready.emplace(ticket, std::move(job));
        }
        // The weak pointer keeps a queued task from holding the system's state alive.
        worker.addTask([weak = std::weak_ptr<Private>(self)] {
            if (auto p = weak.lock())
                p->drain();
        });
    }

    // Runs ready jobs as long as the next ticket is there. If ticket 2 arrives while ticket 1 is
    // still on the render thread, this returns at once; the delivery of 1 then runs both.
    void drain()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(ticketMutex);
                const auto next = ready.find(finished + 1);
                if (next == ready.end())
                    return;
                // Taken out under the lock but run without it, so other threads can take and
                // deliver tickets during a long compile.
                job = std::move(next->second);
                ready.erase(next);
            }
            try {
                job();
            } catch (const std::exception& error) {
                // A failed job is logged and its ticket still counts as finished, so the following
                // ones go on.
                AppLogger::inst().warn(format("Collision model: {}", error.what()));
            } catch (...) {
                AppLogger::inst().warn("Collision model: unknown error");
            }
            {
                std::lock_guard lock(ticketMutex);
                ++finished;
            }
            ticketsDone.notify_all();
        }
    }

    // Must not be called on a thread that still has to run a posted read, or that ticket never
    // arrives. A rollback waiting in the GUI thread's queue has no ticket yet and is not waited
    // for.
    void waitIdle()
    {
        std::unique_lock lock(ticketMutex);
        ticketsDone.wait(lock, [&] { return finished == issued; });
    }

    // ---- worker ----

    void merge(std::vector<Registration>& registrations, MeshReads& reads)
    {
        // Only meshes not known by name are prepared. A mesh marked unusable therefore stays so
        // until clearModel. The pointers refer into reads, which outlives this list.
        std::vector<std::pair<const std::string*, const visual::Mesh*>> fresh;
        for (const auto& [name, mesh] : reads)
            if (!meshes.contains(name))
                fresh.emplace_back(&name, mesh.get());
        // Sized in advance, so each parallel step writes only its own element and needs no lock;
        // the shared map is filled afterwards by one thread.
        std::vector<MeshAsset> prepared(fresh.size());
        // Simplification and the triangle trees take most of a compile's
        // time; meshes are independent of each other.
        selection::ParallelFor(fresh.size(), [&](std::size_t i) { prepared[i] = prepareMesh(*fresh[i].first, *fresh[i].second); });
        for (std::size_t i = 0; i < fresh.size(); ++i)
            meshes.emplace(*fresh[i].first, std::move(prepared[i]));
        // An object already registered, for instance through another set, keeps its first
        // description and causes no compile.
        for (auto& registration : registrations) {
            for (auto& [visualId, body] : registration.objects)
                if (objects.try_emplace(visualId, std::move(body)).second)
                    dirty = true;
            standIns[registration.objectId] = std::move(registration.standIns);
        }
    }

    // Runs in parallel for different meshes, so it touches no member. The order of the tests
    // matters: indices are checked before IsFlat and MeshShape work on the mesh, and the texts are
    // written only for a mesh that can be used.
    static MeshAsset prepareMesh(const std::string& name, const visual::Mesh& mesh)
    {
        std::vector<rob::PosTemplate<float>> points;
        std::vector<std::uint32_t> indices;
        const bool simplified = visual::MeshManager::simplifyMesh(mesh, points, indices);
        if (simplified)
            AppLogger::inst().trace(format("Mesh '{}' simplified for collision detection: {} -> {} triangles.", name,
                                           mesh.getTriangleCount(), indices.size() / 3));
        // The simplified triangles serve both for MuJoCo's hull and for the exact test, so the two
        // judge the same surface.
        const auto& use = simplified ? points : mesh.vertices;
        MeshAsset asset;
        asset.faces = simplified ? std::move(indices) : mesh.indices;
        // Cuts off an incomplete last triangle: 10 indices become 9.
        asset.faces.resize(asset.faces.size() / 3 * 3);
        asset.vertices.reserve(use.size() * 3);
        for (const auto& p : use) {
            asset.vertices.push_back(p.x);
            asset.vertices.push_back(p.y);
            asset.vertices.push_back(p.z);
        }
        // Valid indices run from 0 to count - 1.
        const std::size_t count = use.size();
        if (std::any_of(asset.faces.begin(), asset.faces.end(), [&](std::uint32_t i) { return i >= count; })) {
            asset.usable = false;
            AppLogger::inst().warn(
                format("Mesh '{}' has triangles outside its vertices and takes no part in collision detection.", name));
            return asset;
        }
        if (asset.faces.empty() || IsFlat(asset.vertices)) {
            // MuJoCo cannot build a hull of a flat mesh and refuses the model.
            asset.usable = false;
            AppLogger::inst().warn(format("Mesh '{}' is flat and takes no part in collision detection.", name));
            return asset;
        }
        asset.convex = IsConvex(asset.vertices, asset.faces);
        asset.shape = std::make_shared<MeshShape>(asset.vertices, asset.faces);
        WriteMeshText(asset);
        return asset;
    }

    // Drops what no listed set names any more. An object in two sets stays until the second is
    // gone, and sets that are switched off still count, so switching them on needs no compile.
    // Mesh assets stay for later use.
    void prune(const std::vector<SetView>& sets)
    {
        std::unordered_set<std::uint32_t> named;
        for (const auto& set : sets)
            for (const auto& group : set.groups)
                named.insert(group.begin(), group.end());
        std::unordered_set<std::uint32_t> keep;
        for (auto it = standIns.begin(); it != standIns.end();) {
            if (!named.contains(it->first)) {
                it = standIns.erase(it);
                continue;
            }
            keep.insert(it->second.begin(), it->second.end());
            ++it;
        }
        for (auto it = objects.begin(); it != objects.end();) {
            if (keep.contains(it->first)) {
                ++it;
                continue;
            }
            it = objects.erase(it);
            // Only a body really removed calls for a compile.
            dirty = true;
        }
    }

    // Group 0 gets the set's bit in contype, group 1 in conaffinity. MuJoCo pairs two geoms when
    // the contype of one shares a bit with the conaffinity of the other. With bit 4, an object of
    // the first group meets one of the second, but two of the same group do not meet.
    std::unordered_map<std::uint32_t, ContactFilter> computeFilters(const std::vector<SetView>& sets,
                                                                    const std::set<std::uint64_t>& skipped) const
    {
        std::unordered_map<std::uint32_t, ContactFilter> result;
        for (const auto& set : sets) {
            // Skipped serials are sets whose objects could not be read; they may still be in this
            // copy of the list.
            if (!set.active || set.bit == 0 || skipped.contains(set.serial))
                continue;
            for (int group = 0; group < 2; ++group)
                for (const std::uint32_t objectId : set.groups[std::size_t(group)]) {
                    // Nothing is registered for this object, so there is no visual to give the bit
                    // to.
                    const auto visuals = standIns.find(objectId);
                    if (visuals == standIns.end())
                        continue;
                    for (const std::uint32_t visualId : visuals->second) {
                        // Bits are added up, since an object may belong to several sets and to
                        // either group.
                        ContactFilter& filter = result[visualId];
                        (group == 0 ? filter.contype : filter.conaffinity) |= set.bit;
                    }
                }
        }
        return result;
    }

    // Brings the model up to the description: a compile when bodies changed
    // (or when asked), otherwise the new masks written in place.
    void update(const std::vector<SetView>& sets, bool forceCompile, const std::set<std::uint64_t>& skipped = {})
    {
        auto next = computeFilters(sets, skipped);
        // Compared before the old filters are overwritten, to spare the checks an exclusive lock
        // when nothing changed.
        const bool filtersChanged = next != filters;
        filters = std::move(next);
        if (dirty || forceCompile) {
            compile();
            return;
        }
        if (!filtersChanged)
            return;
        // Exclusive, because running checks read these masks.
        std::unique_lock lock(modelMutex);
        if (!bundle)
            return;
        // The compiled model holds only masks, so switching a set on or off costs one pass over
        // the geoms.
        for (std::size_t g = 0; g < bundle->geomVisual.size(); ++g) {
            const auto filter = filters.find(bundle->geomVisual[g]);
            const ContactFilter f = filter == filters.end() ? ContactFilter{} : filter->second;
            bundle->model->geom_contype[g] = static_cast<int>(f.contype);
            bundle->model->geom_conaffinity[g] = static_cast<int>(f.conaffinity);
        }
    }

    // Builds the new bundle beside the old one, so checks go on until the short swap. On failure
    // dirty keeps its value, and a change still open is compiled again by the next update.
    void compile()
    {
        std::string error;
        mjModel* model = nullptr;
        // A mesh MuJoCo refuses leaves the model and the rest compiles.
        for (std::size_t attempt = 0; attempt <= meshes.size(); ++attempt) {
            // Each round writes the text anew without the meshes refused so far. A round either
            // ends the loop or takes one more mesh out, so the number of meshes limits the rounds.
            const std::string text = WriteModel(objects, meshes, filters, meshOrder);
            model = loadModel(text, error);
            if (model)
                break;
            const auto refused = refusedMesh(error);
            // The error names none of the meshes, so leaving one out would not help.
            if (!refused || *refused >= meshOrder.size())
                break;
            const std::string& name = meshOrder[*refused];
            meshes[name].usable = false;
            AppLogger::inst().warn(format("Mesh '{}' cannot enter the collision model and takes no part in "
                                          "collision detection: {}",
                                          name, error.substr(0, error.find('\n'))));
        }
        if (!model) {
            errorLine("Compile failed: " + error);
            // From here on checks throw instead of answering from a model that lacks the latest
            // bodies.
            compileFailed = true;
            return;
        }
        auto made = std::make_unique<Bundle>();
        made->model = model;
        made->data = mj_makeData(model);
        // Done before the swap, because checks read the tables without any further lock.
        fillTables(*made);
        {
            std::unique_lock lock(modelMutex);
            // The old bundle moves into made and is freed at the end of the function, after the
            // lock is released.
            bundle.swap(made);
            compileFailed = false;
        }
        dirty = false;
        ++compiles;
    }

    void fillTables(Bundle& made) const
    {
        const mjModel* m = made.model;
        // Visual id by body number; set only for the root bodies, which carry the joints.
        std::vector<std::uint32_t> rootVisual(std::size_t(m->nbody), 0);
        for (int j = 0; j < m->njnt; ++j) {
            const char* name = mj_id2name(m, mjOBJ_JOINT, j);
            const std::uint32_t visualId = visualIdOfJoint(name);
            made.joints.push_back({m->jnt_qposadr[j], visualId, name ? name : ""});
            rootVisual[std::size_t(m->jnt_bodyid[j])] = visualId;
        }
        made.geomVisual.resize(std::size_t(m->ngeom));
        made.geomShape.resize(std::size_t(m->ngeom));
        // Geoms count as convex by default, so their contacts need no confirmation.
        made.geomConvex.resize(std::size_t(m->ngeom), 1);
        for (int g = 0; g < m->ngeom; ++g) {
            const int body = m->geom_bodyid[g];
            // A geom deep in an assembly is traced to its root body, so a contact names the
            // registered object.
            made.geomVisual[std::size_t(g)] = rootVisual[std::size_t(m->body_rootid[body])];
            const int mesh = m->geom_dataid[g];
            // The geom has no mesh from the list and keeps the default entries.
            if (mesh < 0 || std::size_t(mesh) >= meshOrder.size())
                continue;
            const MeshAsset& asset = meshes.at(meshOrder[std::size_t(mesh)]);
            made.geomShape[std::size_t(g)] = asset.shape;
            made.geomConvex[std::size_t(g)] = asset.convex;
        }
    }

    void clearModel()
    {
        objects.clear();
        standIns.clear();
        meshes.clear();
        filters.clear();
        dirty = true;
        // Takes the old bundle over, so that it is freed after the lock is released.
        std::unique_ptr<Bundle> old;
        {
            std::unique_lock lock(modelMutex);
            old.swap(bundle);
            compileFailed = false;
        }
    }

    // ---- checks (shared lock held) ----

    void requireModel() const
    {
        // An empty result would read as "no collision", so a check without a current model throws.
        // With no sets there is nothing to miss, and the callers return an empty list.
        if (setCount > 0 && (!bundle || compileFailed))
            throw std::runtime_error("No collision model covers the collision sets yet: the check did not run.");
    }

    // The joint positions must already be in data. Returns one entry per contact kept, so a pair
    // of objects can occur more than once.
    std::vector<CollisionPair> collectContacts(Bundle& b, mjData* data)
    {
        const mjModel* m = b.model;
        // Turns joint positions into body and geom poses, which both the collision step and
        // confirm read.
        mj_kinematics(m, data);
        mj_collision(m, data);
        if (data->warning[mjWARN_CONTACTFULL].number > 0) {
            AppLogger::inst().warn(format("The collision contact list is full ({} contacts): further contacts are "
                                          "not reported.",
                                          m->nconmax));
            // Set back so that the next check on this block reports only its own overflow.
            data->warning[mjWARN_CONTACTFULL].number = 0;
        }
        std::vector<CollisionPair> pairs;
        pairs.reserve(std::size_t(data->ncon));
        // Hulls can touch where the meshes do not: such contacts are kept
        // only when the triangles meet, asked once per geom pair.
        std::vector<std::pair<std::pair<int, int>, bool>> confirmed;
        for (int c = 0; c < data->ncon; ++c) {
            const mjContact& contact = data->contact[c];
            const auto g1 = std::size_t(contact.geom1), g2 = std::size_t(contact.geom2);
            // For two convex meshes the hull is the mesh, so the contact stands without the exact
            // test.
            if (!b.geomConvex[g1] || !b.geomConvex[g2]) {
                const std::pair key{contact.geom1, contact.geom2};
                auto known = std::find_if(confirmed.begin(), confirmed.end(),
                                          [&](const auto& entry) { return entry.first == key; });
                if (known == confirmed.end()) {
                    // The answer is kept for this check, as several contacts of one geom pair
                    // would repeat the same costly test.
                    confirmed.emplace_back(key, confirm(b, data, g1, g2));
                    known = confirmed.end() - 1;
                }
                if (!known->second)
                    continue;
            }
            pairs.emplace_back(b.geomVisual[g1], b.geomVisual[g2], contact.dist);
        }
        return pairs;
    }

    // May run in several checks at once; it only reads the bundle and adds to atomic counters.
    bool confirm(const Bundle& b, const mjData* data, std::size_t g1, std::size_t g2)
    {
        const auto& s1 = b.geomShape[g1];
        const auto& s2 = b.geomShape[g2];
        // Without triangles the hull contact cannot be disproved, so it is kept.
        if (!s1 || !s2)
            return true;
        const auto start = std::chrono::steady_clock::now();
        const int b1 = b.model->geom_bodyid[g1], b2 = b.model->geom_bodyid[g2];
        // Our triangles are in the body frame; MuJoCo's own mesh copies are
        // moved to their centroid, so the body pose is the one to use.
        const bool hit = MeshShape::Overlap(*s1, data->xpos + 3 * b1, data->xquat + 4 * b1, *s2,
                                            data->xpos + 3 * b2, data->xquat + 4 * b2);
        confirmNanos += std::uint64_t(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
        ++confirmations;
        return hit;
    }
};

MujocoCollisionSystem::MujocoCollisionSystem(std::unique_ptr<CollisionHost> host)
    : d(std::make_shared<Private>())
{
    // Comes before any model work, so no MuJoCo error meets the default handler.
    installMujocoHandlers();
    // A null host selects the one over the running application.
    d->host = host ? std::move(host) : CollisionHost::Application();
    d->owner = this;
    d->worker.run();
}

MujocoCollisionSystem::~MujocoCollisionSystem()
{
    // Tasks already posted may still find the shared state alive; a null owner tells rollbackSet
    // that the list is gone.
    d->owner = nullptr;
    d->worker.terminate();
}

void CollisionSystem::Init()
{
    SetInstance(new MujocoCollisionSystem());
}

namespace {

// Gives the lowest free bit and marks it used: with 1, 2 and 8 taken it returns 4. Returns 0 when
// all 32 are taken.
std::uint32_t allocateGroupBit(std::uint32_t& used)
{
    for (unsigned n = 0; n < 32; ++n)
        if (!(used & (1u << n))) {
            used |= 1u << n;
            return 1u << n;
        }
    return 0;
}

// Throws for an unknown id, so callers can use the index without a check. The first match wins.
std::size_t indexOf(const std::vector<CollisionSet>& sets, std::uint32_t id)
{
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (sets[i].id == id)
            return i;
    throw std::out_of_range(format("No collision set has the id {}.", id));
}

// Reads one "collisionset" element; throws on one that cannot be read.
CollisionSet readSet(const std::shared_ptr<sdf::Element>& element)
{
    CollisionSet set;
    set.id = element->getId(true);
    // Station objects never have id 0: the attribute is missing.
    if (set.id == 0)
        throw std::runtime_error("it has no id");
    set.name = element->asString("name");
    set.active = element->asBool("active");
    const std::string nearMiss = element->asString("nearmiss");
    const char* end = nearMiss.data() + nearMiss.size();
    const auto parsed = std::from_chars(nearMiss.data(), end, set.nearMiss);
    // The whole text must be a number: "2.5" passes, while "2.5mm" stops early and an empty text
    // has no digits; both are refused.
    if (parsed.ec != std::errc() || parsed.ptr != end)
        throw std::runtime_error("its near-miss distance '" + nearMiss + "' is not a number");
    const char* groups[] = {"groupa", "groupb"};
    for (std::size_t g = 0; g < 2; ++g)
        for (const auto& object : element->touch(groups[g])->children("object_id"))
            set.groups[g].push_back(object->asUInt());
    return set;
}

} // namespace

namespace {

// A listed set whose objects are still to be read. The serial finds it again should the read fail,
// and the name serves the log.
struct Pending {
    std::uint64_t serial;
    std::string name;
    std::vector<std::uint32_t> ids;
};

// The three lists must have the same length, as they are read with one index.
std::vector<SetView> viewOf(const std::vector<CollisionSet>& sets, const std::vector<std::uint64_t>& serials,
                            const std::vector<std::uint32_t>& bits)
{
    std::vector<SetView> views;
    views.reserve(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i)
        views.push_back({serials[i], sets[i].active, bits[i], sets[i].groups});
    return views;
}

} // namespace

// The GUI-thread side of every change: the list and the bits change here and
// now, the model work is handed on under a ticket.
class MujocoCollisionSystemAccess {
public:
    using Private = MujocoCollisionSystem::Private;

    static void followStation(MujocoCollisionSystem& system)
    {
        Private& d = *system.d;
        const auto now = d.host->station();
        // Without an open station the sets stay as they are.
        if (!now)
            return;
        // Sets belong to the station they were made in.
        if (d.tracksStation && d.station.lock() != now)
            system.clear();
        // Recorded after the clear, so the next call with the same station leaves the sets alone.
        d.station = now;
        d.tracksStation = true;
    }

    // The set is in the list before its objects are read. If that fails, registerSets or a later
    // rollback takes it out again.
    static Pending append(MujocoCollisionSystem& system, const CollisionSet& set)
    {
        Private& d = *system.d;
        system.collisionSets.push_back(set);
        // A set that gets no bit stays in the list and in the model, but takes part in no contact.
        const std::uint32_t bit = allocateGroupBit(d.usedGroupBits);
        if (bit == 0)
            AppLogger::inst().warn(
                format("碰撞组数量已达上限(32个), 碰撞组 '{}' 不参与碰撞检测.", set.name));
        d.serials.push_back(++d.nextSerial);
        d.bits.push_back(bit);
        d.setCount = system.collisionSets.size();
        // An object named in both groups appears twice here; merge keeps its first body.
        Pending pending{d.nextSerial, set.name, {}};
        for (const auto& group : set.groups)
            pending.ids.insert(pending.ids.end(), group.begin(), group.end());
        return pending;
    }

    static void erase(MujocoCollisionSystem& system, std::size_t index)
    {
        Private& d = *system.d;
        // Frees the bit for the next set; for a set without one, this changes nothing.
        d.usedGroupBits &= ~d.bits[index];
        system.collisionSets.erase(system.collisionSets.begin() + std::ptrdiff_t(index));
        d.serials.erase(d.serials.begin() + std::ptrdiff_t(index));
        d.bits.erase(d.bits.begin() + std::ptrdiff_t(index));
        d.setCount = system.collisionSets.size();
    }

    // A copy made on the GUI thread, so the worker sees the list as it was at this change and
    // never reads the live one.
    static std::vector<SetView> view(const MujocoCollisionSystem& system)
    {
        return viewOf(system.collisionSets, system.d->serials, system.d->bits);
    }

    // Hands a change that needs no visuals to the worker.
    static void handOn(MujocoCollisionSystem& system, std::function<void(Private&)> job)
    {
        // The ticket is taken here, which fixes the job's place among all changes.
        const auto& d = system.d;
        const std::uint64_t ticket = d->issue();
        d->deliver(d, ticket, [weak = std::weak_ptr<Private>(d), job = std::move(job)] {
            if (auto p = weak.lock())
                job(*p);
        });
    }

    // Sets whose objects are read on the render thread before the worker
    // registers them. A set with an object that cannot be registered is
    // reported and taken out of the list again; the others go on.
    static void registerSets(MujocoCollisionSystem& system, std::vector<Pending> pending, bool load)
    {
        const auto& d = system.d;
        // Taken before the task is posted, so changes made while the visuals are being read come
        // after this one.
        const std::uint64_t ticket = d->issue();
        auto sets = view(system);
        std::weak_ptr<Private> weak = d;
        auto task = [weak, ticket, pending, sets = std::move(sets), load]() mutable {
            auto p = weak.lock();
            // The system is gone; nobody is left to wait for the ticket.
            if (!p)
                return;
            auto registrations = std::make_shared<std::vector<Registration>>();
            auto reads = std::make_shared<MeshReads>();
            std::set<std::uint64_t> failed;
            for (const auto& set : pending) {
                try {
                    // Works on a copy, so a set that fails halfway leaves no meshes behind. The
                    // copy shares the mesh data.
                    MeshReads setReads = *reads;
                    Reader reader(p->host->visuals(), setReads);
                    std::vector<Registration> read;
                    for (const std::uint32_t id : set.ids)
                        read.push_back(reader.read(id));
                    registrations->insert(registrations->end(), std::make_move_iterator(read.begin()),
                                          std::make_move_iterator(read.end()));
                    *reads = std::move(setReads);
                } catch (const std::exception& error) {
                    // The set takes no part, but the remaining ones are still read and registered.
                    AppLogger::inst().warn(format("Collision set '{}' takes no part in collision detection: {}",
                                                  set.name, error.what()));
                    failed.insert(set.serial);
                } catch (...) {
                    AppLogger::inst().warn(
                        format("Collision set '{}' takes no part in collision detection.", set.name));
                    failed.insert(set.serial);
                }
            }
            // Delivered even when every set failed, since the ticket has to be used up.
            p->deliver(p, ticket, [weak, registrations, reads, failed, sets, load] {
                auto p = weak.lock();
                if (!p)
                    return;
                p->merge(*registrations, *reads);
                p->update(sets, load, failed);
                // The list belongs to the GUI thread, so the worker only asks for the removal.
                for (const std::uint64_t serial : failed)
                    p->host->postGui([weak, serial] { rollback(weak, serial); });
                if (load)
                    broker::SignalBroker::collisionLoaded();
            });
        };
        try {
            if (load)
                d->host->postAfterStationLoad(std::move(task));
            else
                d->host->postRender(std::move(task));
        } catch (...) {
            // Nothing reaches the model: the sets leave the list again.
            for (const auto& set : pending)
                for (std::size_t i = 0; i < d->serials.size(); ++i)
                    if (d->serials[i] == set.serial) {
                        // Leaves the inner loop at once, since the erase has shifted the lists.
                        erase(system, i);
                        break;
                    }
            // An empty job uses up the ticket, so that later changes are not held back.
            d->deliver(d, ticket, [] {});
            throw;
        }
    }

    // Runs in the GUI thread's event loop: nothing may escape.
    static void rollback(const std::weak_ptr<Private>& weak, std::uint64_t serial) noexcept
    {
        try {
            rollbackSet(weak, serial);
        } catch (const std::exception& error) {
            AppLogger::inst().warn(format("Collision set could not be taken back: {}", error.what()));
        }
    }

    static void rollbackSet(const std::weak_ptr<Private>& weak, std::uint64_t serial)
    {
        auto p = weak.lock();
        if (!p || !p->owner)
            return;
        MujocoCollisionSystem& system = *p->owner;
        // Found by serial, because the set may have been removed or the list cleared since the
        // task was posted; then nothing is left to do.
        const auto at = std::find(p->serials.begin(), p->serials.end(), serial);
        if (at == p->serials.end())
            return;
        erase(system, std::size_t(at - p->serials.begin()));
        // Objects that only this set named are dropped, and the filters are worked out again
        // without it.
        handOn(system, [sets = view(system)](Private& d) {
            d.prune(sets);
            d.update(sets, false);
        });
    }
};

void MujocoCollisionSystem::load()
{
    const auto station = d->host->station();
    if (!station)
        throw std::runtime_error("no station opened");
    // May clear the list, so it has to run before any set is appended.
    MujocoCollisionSystemAccess::followStation(*this);
    // All elements are read before the first is appended; one that cannot be read is logged and
    // left out.
    std::vector<CollisionSet> read;
    for (const auto& element : station->children("collisionset")) {
        try {
            read.push_back(readSet(element));
        } catch (const std::exception& error) {
            AppLogger::inst().warn(format("A collision set of the station cannot be read ({}): {}",
                                          element->getId(false), error.what()));
        }
    }
    std::vector<Pending> pending;
    for (const auto& set : read)
        pending.push_back(MujocoCollisionSystemAccess::append(*this, set));
    // One ticket covers all sets, so the station is loaded with one job on the worker.
    MujocoCollisionSystemAccess::registerSets(*this, std::move(pending), true);
}

void MujocoCollisionSystem::addCollisionSet(const CollisionSet& set)
{
    // Clears the sets of an earlier station first; otherwise the new one would be cleared along
    // with them.
    MujocoCollisionSystemAccess::followStation(*this);
    auto pending = MujocoCollisionSystemAccess::append(*this, set);
    MujocoCollisionSystemAccess::registerSets(*this, {std::move(pending)}, false);
}

CollisionSet MujocoCollisionSystem::getCollisionSet(std::uint32_t id)
{
    return collisionSets[indexOf(collisionSets, id)];
}

void MujocoCollisionSystem::removeCollisionSet(std::uint32_t id)
{
    MujocoCollisionSystemAccess::erase(*this, indexOf(collisionSets, id));
    // The copy is made after the erase, so prune no longer sees the removed set.
    MujocoCollisionSystemAccess::handOn(*this, [sets = MujocoCollisionSystemAccess::view(*this)](Private& p) {
        p.prune(sets);
        p.update(sets, false);
    });
}

void MujocoCollisionSystem::setCollisionSetActive(std::uint32_t id, bool active)
{
    CollisionSet& set = collisionSets[indexOf(collisionSets, id)];
    // Avoids a ticket when nothing changes.
    if (set.active == active)
        return;
    set.active = active;
    MujocoCollisionSystemAccess::handOn(*this, [sets = MujocoCollisionSystemAccess::view(*this)](Private& p) {
        p.update(sets, false);
    });
}

void MujocoCollisionSystem::setCollisionSetName(std::uint32_t id, const std::string& name)
{
    // Names do not reach the model, so there is no job for the worker.
    collisionSets[indexOf(collisionSets, id)].name = name;
}

void MujocoCollisionSystem::clear()
{
    // The serial counter goes on, so a rollback still waiting for an old set cannot hit a new one.
    d->serials.clear();
    d->bits.clear();
    d->usedGroupBits = 0;
    d->setCount = 0;
    MujocoCollisionSystemAccess::handOn(*this, [](Private& p) { p.clearModel(); });
    CollisionSystem::clear();
}

// Checks the current scene and announces the result: one signal per contact, or a single one with
// ids 0 when there is none. All signals of a check carry the same number.
std::vector<CollisionPair> MujocoCollisionSystem::detectCollisions()
{
    std::vector<CollisionPair> pairs;
    int number = 0;
    {
        // Held while posing and colliding, so the worker cannot swap the model underneath.
        std::shared_lock lock(d->modelMutex);
        d->requireModel();
        Bundle* b = d->bundle.get();
        if (!b)
            return {};
        for (const auto& joint : b->joints)
            setJointPose(b->data, joint.qposadr, d->host->worldPose(joint.visualId));
        pairs = d->collectContacts(*b, b->data);
        number = ++d->checkCounter;
    }
    // Sent after the lock is released, so a listener does not hold up the worker's next swap.
    if (pairs.empty())
        broker::SignalBroker::detectCollision(number, false, 0, 0);
    for (const auto& pair : pairs)
        broker::SignalBroker::detectCollision(number, true, pair.first, pair.second);
    return pairs;
}

// Checks at poses given by the caller, on a data block of its own, so several such checks can run
// at once. Sends no signals and takes no check number.
std::vector<CollisionPair> MujocoCollisionSystem::detectCollisionsWithPoses(IPoseProvider& poses)
{
    std::shared_lock lock(d->modelMutex);
    d->requireModel();
    Bundle* b = d->bundle.get();
    if (!b)
        return {};
    // Gives the block back on every way out, also when the provider throws. Declared after the
    // lock, it is destroyed first, while the bundle is still there.
    struct Block {
        Bundle& owner;
        mjData* data;
        ~Block() { owner.release(data); }
    } block{*b, b->acquire()};
    // A pooled block carries the results of an earlier check.
    mj_resetData(b->model, block.data);
    for (const auto& joint : b->joints)
        setJointPose(block.data, joint.qposadr, poses.getObjectPose(joint.visualId));
    return d->collectContacts(*b, block.data);
}

void MujocoCollisionSystem::waitIdle()
{
    d->waitIdle();
}

std::uint32_t MujocoCollisionSystem::groupBit(std::size_t index) const
{
    return d->bits.at(index);
}

int MujocoCollisionSystem::compileCount() const
{
    return d->compiles;
}

// Takes the model lock before the pool lock, the same order as a check at given poses.
std::size_t MujocoCollisionSystem::pooledDataBlocks() const
{
    std::shared_lock lock(d->modelMutex);
    if (!d->bundle)
        return 0;
    std::lock_guard pool(d->bundle->poolMutex);
    return d->bundle->pool.size();
}

std::vector<std::string> MujocoCollisionSystem::modelJoints() const
{
    std::shared_lock lock(d->modelMutex);
    std::vector<std::string> names;
    if (d->bundle)
        for (const auto& joint : d->bundle->joints)
            names.push_back(joint.name);
    // Sorted as text, so "jnt_10" comes before "jnt_9".
    std::sort(names.begin(), names.end());
    return names;
}

MujocoCollisionSystem::ConfirmStats MujocoCollisionSystem::confirmStats() const
{
    // Nanoseconds are summed as integers and turned into seconds here.
    return {d->confirmations.load(), double(d->confirmNanos.load()) * 1e-9};
}

const mjModel_* MujocoCollisionSystem::currentModel() const
{
    // The lock ends with this call, so the pointer holds only until the worker next replaces or
    // clears the model.
    std::shared_lock lock(d->modelMutex);
    return d->bundle ? d->bundle->model : nullptr;
}

} // namespace vtl::collision
