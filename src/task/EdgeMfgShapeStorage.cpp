// The stored form of edge paths: one "mfg" element per path, and one binary
// BRep file per edge in the station's data folder.
#include "task/EdgeMfgShape.h"

#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"
#include "task/Operation.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "geometry/Mesh.h"
#include "geometry/OccGuard.h"
#include "geometry/UntrustedRead.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/ShapeFileCheck.h"
#include "station/Uri.h"

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vtl::task {

using vtl::geometry::MfgVector;
using vtl::geometry::MfgVectors;
using ElementPtr = std::shared_ptr<sdf::Element>;

namespace {

constexpr std::string_view EdgeUriPrefix = "station://data/";

std::string edgeUri(unsigned number)
{
    return std::string(EdgeUriPrefix) + "mfgedge_edge_" + std::to_string(number) + ".brep";
}

// Edge URIs come from documents: the station resolves every form it knows
// (each kept inside its base folder, an unknown scheme refused), and only
// files inside the station's folder are followed.
std::filesystem::path edgeFilePath(const std::string& uri)
{
    return station::requireInStationFolder(UriToFilePath(uri));
}

// Gives a real edge or throws with the file's path in the message; a null edge is never returned.
TopoDS_Edge readEdgeFile(const std::string& uri)
{
    const std::filesystem::path path = station::requireReadableFile(edgeFilePath(uri), uri);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open edge file " + path.string());
    // This check gets the stream before the OpenCASCADE reader does, so that a file it refuses is
    // not parsed at all.
    station::requireSoundShapeFile(in, "cannot read edge file " + path.string() + ": the file is damaged",
                                   "so the edge was not loaded");
    TopoDS_Shape shape;
    std::string fault;
    try {
        // Reading can fail in two ways: by an exception, which is thrown again with the path
        // added, or by a text in fault, which is logged in detail and reported as a damaged file.
        fault = geometry::detail::occGuard([&] { return geometry::readUntrustedShape(shape, in); });
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot read edge file " + path.string() + ": " + error.what());
    }
    if (!fault.empty()) {
        AppLogger::inst().error("edge file " + path.string() + ": reading it was stopped by " + fault);
        throw std::runtime_error("cannot read edge file " + path.string() +
                                 ": the file is damaged: OpenCASCADE failed while reading it, "
                                 "so the edge was not loaded");
    }
    // Only bad() is tested, which stands for a failed read; merely reaching the end of the file
    // does not set it.
    if (in.bad())
        throw std::runtime_error("cannot read edge file " + path.string());
    if (shape.IsNull())
        throw std::runtime_error("edge file " + path.string() + " holds no shape");
    // Tested before the cast, since TopoDS::Edge raises an OpenCASCADE error for another kind of
    // shape, and that would not name the file.
    if (shape.ShapeType() != TopAbs_EDGE)
        throw std::runtime_error("edge file " + path.string() + " holds no edge");
    return TopoDS::Edge(shape);
}

// The edge files written by one save, removed again when the save fails.
class WrittenEdgeFiles
{
public:
    WrittenEdgeFiles() = default;
    // A copy would own the same paths, and its destructor could remove files that the original has
    // been told to keep.
    WrittenEdgeFiles(const WrittenEdgeFiles&) = delete;
    WrittenEdgeFiles& operator=(const WrittenEdgeFiles&) = delete;
    // Runs while a failed save unwinds, so it uses the remove that reports through an error code;
    // an exception leaving here would end the program.
    ~WrittenEdgeFiles()
    {
        if (kept)
            return;
        for (const std::filesystem::path& path : paths) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }

    // Writes the edge under a number that no file of the data folder uses
    // yet: numbers restart with every run, and an older edge must stay.
    std::string write(const TopoDS_Edge& edge)
    {
        std::string uri;
        std::filesystem::path path;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // taken. The set covers numbers already handed out in this save.
        do {
            uri = edgeUri(sdf::SdfManager::GenerateTransientId());
            path = edgeFilePath(uri);
        } while (paths.contains(path) || std::filesystem::exists(std::filesystem::symlink_status(path)));

        std::filesystem::create_directories(path.parent_path());
        // Meshed first, so that the file carries the polygon for drawing.
        vtl::geometry::GenerateMesh(edge, 0, 0);
        // Noted before the write, so the destructor also clears up after a write that fails;
        // removing a file that is not there does no harm.
        paths.insert(path);
        common::writeFileAtomically(path, [&](std::ostream& out) {
            // The two flags store the triangulation and leave out normals.
            geometry::detail::occGuard([&] {
                BinTools::Write(edge, out, Standard_True, Standard_False, BinTools_FormatVersion_VERSION_4,
                                Message_ProgressRange());
            });
        });
        return uri;
    }

    // To be called only once the document refers to all the files; until then they are removed
    // with this object.
    void keep() { kept = true; }

private:
    std::set<std::filesystem::path> paths;
    bool kept = false;
};

void writeBoundary(sdf::Element& boundary, double distance, const EdgeMfgShape::BoundaryTilts& tilts)
{
    boundary.set("distance", distance)->set("twist", tilts.twist)->set("tilt", tilts.tilt);
}

} // namespace

// --- writing ---

void ProcessOperation::saveMfgList(std::shared_ptr<sdf::Element> parent,
                                   const std::vector<std::shared_ptr<EdgeMfgShape>>& paths)
{
    if (paths.empty())
        return;
    if (!parent)
        throw std::logic_error("no element to store edge paths in");
    // The whole list is checked before the first file is written, so a null path leaves neither
    // files nor elements behind.
    for (const auto& path : paths) {
        if (!path)
            throw std::logic_error("empty edge path in the list to store");
    }

    // Files first: a failing write leaves the document untouched.
    WrittenEdgeFiles files;
    // uris[i][c] belongs to chain c of path i. The loop that fills the elements relies on both
    // loops walking the paths and chains in the same order.
    std::vector<std::vector<std::string>> uris;
    for (const auto& path : paths) {
        auto& pathUris = uris.emplace_back();
        for (const MfgVectors& chain : path->getMfgVectors())
            pathUris.push_back(files.write(chain.getEdge()));
    }

    std::vector<ElementPtr> appended;
    try {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const EdgeMfgShape& path = *paths[i];
            const auto mfg = parent->append("mfg");
            // Noted right after it is appended and before any value is set, so that a half-filled
            // element is also taken out again on failure.
            appended.push_back(mfg);
            mfg->set("anchor", path.getAnchorId())->set("pose", path.getPose())->set("closed", path.isClosed());
            if (path.hasFeatureShape())
                path.getFeatureShape()->Save(mfg);
            const auto& chains = path.getMfgVectors();
            for (std::size_t c = 0; c < chains.size(); ++c) {
                const auto edge = mfg->append("mfgedge");
                edge->touch("geometry")->set("file_type", std::string("brep"))->set("uri", uris[i][c]);
                for (const MfgVector& v : chains[c].vectors) {
                    // originDir is stored beside the two angles, not combined with them; Create
                    // hands all three back to the MfgVector constructor.
                    edge->append("vector")
                        ->set("t", v.param)
                        ->set("ijk", vtl::rob::Vec3Template<double>(v.originDir.x, v.originDir.y, v.originDir.z))
                        ->set("twist", v.twistAngle)
                        ->set("tilt", v.tiltAngle);
                }
            }
            writeBoundary(*mfg->touch("pathstart"), path.getStartDis(), path.getStartTilts());
            writeBoundary(*mfg->touch("pathend"), path.getEndDis(), path.getEndTilts());
        }
    } catch (...) {
        // Takes out only what this call appended; elements that were in the parent before stay.
        // The edge files go when the exception leaves the function and files is destroyed.
        for (const auto& mfg : appended)
            parent->remove(mfg);
        throw;
    }
    // The last step on purpose: by now every element is complete, and nothing after this line can
    // fail and leave files without a reference.
    files.keep();
}

// --- reading ---

std::shared_ptr<EdgeMfgShape> EdgeMfgShape::Create(std::shared_ptr<sdf::Element> mfg)
{
    if (!mfg)
        throw std::logic_error("no mfg element to read an edge path from");
    const unsigned anchor = mfg->asUInt("anchor");
    const auto pose = mfg->asPose("pose");

    std::vector<MfgVectors> chains;
    // The order of the elements is the order of travel, and an edge's position becomes its
    // edgeIndex. One unreadable edge file makes the whole path fail to load.
    for (const auto& edge : mfg->children("mfgedge")) {
        MfgVectors chain;
        chain.setEdge(readEdgeFile(edge->asString("geometry/uri")));
        for (const auto& v : edge->children("vector")) {
            const vtl::rob::DirTemplate<double> direction(v->asVec3("ijk"));
            // The constructor takes twist before tilt, while setStartTilts and setEndTilts below
            // take tilt first. All are plain doubles, so the compiler would not notice a swap.
            chain.vectors.emplace_back(v->asDouble("t"), direction, v->asDouble("twist"), v->asDouble("tilt"));
        }
        chains.push_back(std::move(chain));
    }

    auto path = std::make_shared<EdgeMfgShape>(std::move(chains), anchor);
    path->setPose(pose);
    path->setFeatureShape(FeatureShapeBuilder::Load(mfg));
    // An element without "closed" is read as an open path.
    if (mfg->exists("closed") && mfg->asBool("closed"))
        path->setClosed(true);

    const auto start = mfg->touch("pathstart");
    const double startDistance = start->asDouble("distance");
    const double startTwist = start->asDouble("twist");
    const double startTilt = start->asDouble("tilt");
    const auto end = mfg->touch("pathend");
    const double endDistance = end->asDouble("distance");
    const double endTwist = end->asDouble("twist");
    const double endTilt = end->asDouble("tilt");
    // A path without edges has no point to place its distances at.
    if (!path->mfgVectors.empty())
        path->setStartDis(startDistance);
    path->setStartTilts(startTilt, startTwist);
    if (!path->mfgVectors.empty())
        path->setEndDis(endDistance);
    path->setEndTilts(endTilt, endTwist);
    return path;
}

} // namespace vtl::task
