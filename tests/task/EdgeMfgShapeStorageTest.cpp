/*
 * Writes edge paths into process elements of a temporary station and reads them back. The curve of
 * each edge goes to a .brep file in the station's data folder, while the vectors, trims, tilts and
 * the closed flag stay in the document, which refers to the file by uri. The fixture makes its own
 * folder the current station, so each uri in a test resolves there. Most tests save a path, alter
 * the element or the files behind it, and then compare what is read with what was written or check
 * which error is raised. Failed writes must leave both the document and the folder unchanged.
 */
#include "EdgePathTestSupport.h"
#include "OperationTestSupport.h"

#include "task/FeatureShape.h"

#include "common/AtomicFile.h"
#include "station/Uri.h"
#include "support/Deadline.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace edgepathtest {
namespace {

namespace fs = std::filesystem;
using tasktest::ElementPtr;
using vtl::task::EdgeOperationParams;
using vtl::task::FaceContouringParams;
using vtl::task::ProcessOperation;
using Writers = vtl::task::ProcessOperationWriters;
using PathList = std::vector<std::shared_ptr<EdgeMfgShape>>;

// Reads in binary mode so that bytes compare unchanged on each platform. A file that cannot be
// opened gives an empty string, not an error.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are there for the next
// reader.
void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A station folder of its own with a data folder, made the current one for
// the test.
class EdgePathStorage : public ::testing::Test, public tasktest::OperationFixture
{
protected:
    // The old station folder is taken in the initialiser list, before the body replaces it, so
    // that the destructor can put it back.
    EdgePathStorage()
        : previousFolder(vtl::station::GetCurrentStationFolder())
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "edgepathsXXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters inside pattern's own buffer, so
        // folder can be taken from pattern only after this call.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        fs::create_directories(folder / "data");
        vtl::station::SetCurrentStationFolder(folder);
    }
    ~EdgePathStorage() override
    {
        // The old folder is restored before the temporary one is deleted, so the current station
        // does not name a deleted folder. The error_code overload keeps remove_all from throwing
        // out of a destructor.
        vtl::station::SetCurrentStationFolder(previousFolder);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The process element of a new edge operation element holding the paths.
    ElementPtr save(const PathList& paths)
    {
        // Each call makes a further operation under the same task and adds its files to the same
        // data folder, so file counts add up over the calls within one test.
        EdgeOperationParams params;
        params.mfgShapes = paths;
        const auto operation = bare();
        Writers::process(operation, &params);
        return operation->get("process_edgeoperation");
    }

    ElementPtr bare() { return operationElement(task->getElement(), "Process"); }

    // Lists the direct entries of the data folder, subfolders included but not their contents. The
    // set makes comparisons independent of directory order. Throws when the folder does not exist.
    std::set<std::string> dataFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "data"))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    fs::path previousFolder;
};

// Throws nothing of its own and keeps duplicates, so a caller can compare the list's size with
// that of a set to see whether two edges share a file.
std::vector<std::string> edgeUris(const ElementPtr& mfg)
{
    std::vector<std::string> uris;
    for (const auto& edge : mfg->children("mfgedge"))
        uris.push_back(edge->asString("geometry/uri"));
    return uris;
}

// Three sides with angles on their vectors, the middle side without vectors,
// trimmed at both ends with boundary tilts of its own, placed on an anchor.
std::shared_ptr<EdgeMfgShape> threeSides()
{
    // Dropping the last side of the square leaves an open path. With no vectors on the middle
    // side, neither corner has a pair of vectors that would have to agree.
    auto chains = squareChains();
    chains.pop_back();
    chains[0].vectors = {up(0, 0.1, -0.2), up(2.5, 0.3, 0.4), up(10)};
    chains[1].vectors.clear();
    chains[2].vectors = {up(0), MfgVector(5, Dir(0, 1, 1), 0.25, -0.125), up(10, 0.1)};
    auto path = std::make_shared<EdgeMfgShape>(chains, 7);
    path->setPose(vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(1, 2, 3),
                                                 vtl::rob::OrientTemplate<double>(0.5, 0.5, 0.5, 0.5)));
    path->setStartDis(2);
    path->setEndDis(3);
    // The tilts come after both trims because setting a trim distance takes the boundary tilts
    // from the vector there and would overwrite them. START_EV_INDEX and END_EV_INDEX address
    // those boundary tilts, not a stored vector.
    path->tiltEV({0, EdgeMfgShape::START_EV_INDEX}, 0.3);
    path->twistEV({0, EdgeMfgShape::END_EV_INDEX}, -0.2);
    path->setFeatureShape(std::make_shared<vtl::task::Circle>(12.5));
    return path;
}

// A failed ASSERT leaves this helper but not the calling test. Params and boundary tilts must
// match exactly; lengths, directions and angles may differ by rounding because they are worked out
// again after reading.
void expectSamePath(const EdgeMfgShape& read, const EdgeMfgShape& written)
{
    EXPECT_EQ(read.getAnchorId(), written.getAnchorId());
    EXPECT_EQ(read.getPose().pos.x, written.getPose().pos.x);
    EXPECT_EQ(read.getPose().orient.q1, written.getPose().orient.q1);
    EXPECT_EQ(read.isClosed(), written.isClosed());
    EXPECT_NEAR(read.getStartDis(), written.getStartDis(), 1e-12);
    EXPECT_NEAR(read.getEndDis(), written.getEndDis(), 1e-12);
    EXPECT_EQ(read.getStartTilts(), written.getStartTilts());
    EXPECT_EQ(read.getEndTilts(), written.getEndTilts());
    ASSERT_EQ(read.getMfgVectors().size(), written.getMfgVectors().size());
    for (std::size_t c = 0; c < read.getMfgVectors().size(); ++c) {
        SCOPED_TRACE(c);
        const auto& r = read.getMfgVectors()[c];
        const auto& w = written.getMfgVectors()[c];
        EXPECT_EQ(r.isEdgeReversed(), w.isEdgeReversed());
        EXPECT_NEAR(r.getEdgeLength(), w.getEdgeLength(), 1e-9);
        // Compares a position on the curve, which shows that the right edge was loaded in the
        // right place. A chain without vectors is sampled at parameter 0.
        expectPos(read.getPos({int(c), r.vectors.empty() ? 0.0 : r.vectors.front().param}),
                  written.getPos({int(c), w.vectors.empty() ? 0.0 : w.vectors.front().param}));
        ASSERT_EQ(r.vectors.size(), w.vectors.size());
        for (std::size_t k = 0; k < r.vectors.size(); ++k) {
            EXPECT_EQ(r.vectors[k].param, w.vectors[k].param);
            expectDir(r.vectors[k].originDir, w.vectors[k].originDir, 1e-12);
            // Joint vectors are averaged again on reading.
            EXPECT_NEAR(r.vectors[k].tiltAngle, w.vectors[k].tiltAngle, 1e-12);
            EXPECT_NEAR(r.vectors[k].twistAngle, w.vectors[k].twistAngle, 1e-12);
        }
    }
}

TEST_F(EdgePathStorage, ThreeEdgesGoToThreeFilesAndReadBackEqual)
{
    const auto written = threeSides();
    const auto process = save({written});
    ASSERT_NE(process, nullptr);
    const auto mfg = process->get("mfg");
    ASSERT_NE(mfg, nullptr);

    const auto uris = edgeUris(mfg);
    ASSERT_EQ(uris.size(), 3u);
    // Three different names: no two edges of the path share a file.
    EXPECT_EQ(std::set<std::string>(uris.begin(), uris.end()).size(), 3u);
    std::set<std::string> names;
    for (const auto& uri : uris) {
        EXPECT_TRUE(std::regex_match(uri, std::regex(R"(station://data/mfgedge_edge_[0-9]+\.brep)"))) << uri;
        names.insert(uri.substr(std::string("station://data/").size()));
    }
    EXPECT_EQ(dataFiles(), names); // no temporary file left behind
    const auto edges = mfg->children("mfgedge");
    auto middle = std::next(edges.begin());
    // The middle side has no vectors, so the geometry must be its sole child.
    EXPECT_EQ(tasktest::childLabels(*middle), std::vector<std::string>{"geometry"});
    EXPECT_EQ((*middle)->asString("geometry/file_type"), "brep");
    EXPECT_FALSE(mfg->asBool("closed"));

    const EdgeOperationParams read(process);
    ASSERT_EQ(read.mfgShapes.size(), 1u);
    expectSamePath(*read.mfgShapes[0], *written);
    ASSERT_TRUE(read.mfgShapes[0]->hasFeatureShape());
    EXPECT_EQ(read.mfgShapes[0]->getFeatureShape()->type(), vtl::task::FeatureShapeType::Circle);
    // The stored boundary tilts win over those of the vector at the start.
    EdgeMfgShape retrimmed = *read.mfgShapes[0];
    // Setting even the same distance again takes the tilts from the vector there, so the 0.3 that
    // threeSides added by hand is lost. The inequality shows that the reader kept the stored tilts
    // and did not go through this step last.
    retrimmed.setStartDis(retrimmed.getStartDis());
    EXPECT_NE(retrimmed.getStartTilts(), read.mfgShapes[0]->getStartTilts());
}

TEST_F(EdgePathStorage, ClosedFlagsReadBackOnlyForLoops)
{
    auto loop = std::make_shared<EdgeMfgShape>(closedSquare());
    // Puts the seam in the middle of a side, so the comparison below also covers a closed path
    // that does not begin at its first chain.
    loop->setStartDis(15);
    const auto process = save({loop, threeSides()});
    const auto mfgs = process->children("mfg");
    const std::vector<ElementPtr> elements(mfgs.begin(), mfgs.end());
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(elements[0]->asBool("closed"));

    const auto read = EdgeMfgShape::Create(elements[0]);
    EXPECT_TRUE(read->isClosed());
    expectSamePath(*read, *loop);

    // Open ends stay open whatever the flag says; no flag reads as open.
    elements[1]->set("closed", true);
    EXPECT_FALSE(EdgeMfgShape::Create(elements[1])->isClosed());
    elements[1]->remove("closed");
    EXPECT_FALSE(EdgeMfgShape::Create(elements[1])->isClosed());
    // Reading does not write the missing flag back, unlike a missing pathstart, which is created
    // with zeros.
    EXPECT_FALSE(elements[1]->exists("closed"));
}

TEST_F(EdgePathStorage, ListsAppendAfterExistingPathsAndReadInOrder)
{
    FaceContouringParams params;
    params.faces = {{3, 1}};
    params.mfgShapes = {threeSides(), std::make_shared<EdgeMfgShape>(closedSquare())};
    const auto operation = bare();
    // The process element exists with one path before the writer runs, so the writer has to append
    // to it. Reading then gives 1 + 2 = 3 paths, the older one first.
    const auto process = operation->touch("process_facecontouring");
    process->append("mfg"); // an older path without edges
    Writers::process(operation, &params);

    const FaceContouringParams read(process);
    ASSERT_EQ(read.mfgShapes.size(), 3u);
    EXPECT_TRUE(read.mfgShapes[0]->getMfgVectors().empty());
    EXPECT_EQ(read.mfgShapes[1]->getMfgVectors().size(), 3u);
    EXPECT_EQ(read.mfgShapes[2]->getMfgVectors().size(), 4u);
    EXPECT_TRUE(read.mfgShapes[2]->isClosed());
    // Three sides and four sides make seven files; the older path has no edges and so no file.
    EXPECT_EQ(dataFiles().size(), 7u);

    // An empty list writes no path and no file.
    const auto before = dataFiles();
    // This goes to a new operation in the same folder, so the unchanged file list shows that
    // nothing was added.
    EXPECT_FALSE(save({})->exists("mfg"));
    EXPECT_EQ(dataFiles(), before);
}

TEST_F(EdgePathStorage, FileNumbersInUseAreNotTakenAgain)
{
    // Numbers count down; the next one is already taken by an older file.
    const unsigned next = sdf::SdfManager::GenerateTransientId() - 1;
    const std::string taken = "mfgedge_edge_" + std::to_string(next) + ".brep";
    writeAll(folder / "data" / taken, "an edge saved in an earlier run");

    const auto process = save({std::make_shared<EdgeMfgShape>(chain(line(P0, P1), {up(0)}), 0)});
    const auto uris = edgeUris(process->get("mfg"));
    ASSERT_EQ(uris.size(), 1u);
    // The writer must move on to another number and leave the older file's bytes alone, which
    // gives two files in the end.
    EXPECT_NE(uris[0], "station://data/" + taken);
    EXPECT_EQ(readAll(folder / "data" / taken), "an edge saved in an earlier run");
    EXPECT_EQ(dataFiles().size(), 2u);
}

TEST_F(EdgePathStorage, MissingBoundariesReadAsZeros)
{
    const auto mfg = save({threeSides()})->get("mfg");
    // Removes distance and tilts together. Reading yields zeros for both and puts the element back
    // into the document with a distance of 0.
    mfg->remove("pathstart");
    const auto read = EdgeMfgShape::Create(mfg);
    EXPECT_EQ(read->getStartDis(), 0.0);
    EXPECT_EQ(read->getStartTilts(), EdgeMfgShape::BoundaryTilts{});
    ASSERT_TRUE(mfg->exists("pathstart"));
    EXPECT_EQ(mfg->asDouble("pathstart/distance"), 0.0);
}

TEST_F(EdgePathStorage, BadEdgeFilesAndUrisAreErrors)
{
    const auto mfg = save({std::make_shared<EdgeMfgShape>(chain(line(P0, P1), {up(0)}), 0)})->get("mfg");
    // This is the attribute inside the document, so each Set below changes what the next Create
    // reads without saving again.
    const auto uri = mfg->get("mfgedge/geometry/uri");
    const fs::path goodFile = folder / "data" / fs::path(uri->asString()).filename();
    const std::string good = readAll(goodFile);
    ASSERT_GT(good.size(), 40u);

    writeAll(folder / "data" / "garbage.brep", "not a shape at all");
    writeAll(folder / "data" / "half.brep", good.substr(0, good.size() / 2));
    {
        // A well-formed shape file that holds a vertex, to show that the kind of shape is checked
        // as well. The inner block closes the stream, so the file is complete before it is read.
        std::ofstream out(folder / "data" / "vertex.brep", std::ios::binary);
        BinTools::Write(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex(), out, Standard_True, Standard_False,
                        BinTools_FormatVersion_VERSION_4, Message_ProgressRange());
    }
    // Holds a good edge directly in the station folder. It is readable by a uri that stays inside
    // the folder, whatever its extension.
    writeAll(folder / "station.sdf", good);
    fs::create_directories(folder / "data" / "sub");
    fs::copy_file(goodFile, folder / "data" / "sub" / "edge.brep");

    // Covers a missing file, one that is no shape, one cut in half, a shape that is no edge, names
    // that lead out of the station folder or to no file in it, and an empty uri. All raise the
    // same kind of error.
    for (const std::string bad : {
             "station://data/missing.brep",
             "station://data/garbage.brep",
             "station://data/half.brep",
             "station://data/vertex.brep",
             "station://../station.sdf",
             "station://data/../../station.sdf",
             "station://data//etc/hostname",
             "file:///etc/hostname",
             "",
         }) {
        SCOPED_TRACE(bad);
        uri->Set(bad);
        EXPECT_THROW(EdgeMfgShape::Create(mfg), std::runtime_error);
        // Reading the whole operation must pass the error on and not drop the path silently.
        EXPECT_THROW(EdgeOperationParams{mfg->parent()}, std::runtime_error);
    }
    // One that asks for gigabytes is refused, saying why, before OpenCASCADE reads it.
    fs::copy_file(fs::path(KORVELLE_TEST_DATA_DIR) / "../fuzz/findings/shape_read/huge-polygon-count.brep",
                  folder / "data" / "huge.brep");
    uri->Set(std::string("station://data/huge.brep"));
    try {
        EdgeMfgShape::Create(mfg);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // The node count in the file is held against the bytes that remain: 1718777171 nodes
        // cannot fit into 165 bytes. The full text is compared because it is what tells the user
        // which file failed and why.
        EXPECT_EQ(error.what(), "cannot read edge file " + (folder / "data" / "huge.brep").string() +
                                    ": the file is damaged: it asks for 1718777171 polygon nodes but holds only 165 "
                                    "more bytes, so the edge was not loaded");
    }
    // A scheme the station does not know.
    uri->Set(std::string("ftp://data/edge.brep"));
    // std::logic_error and std::runtime_error do not derive from each other, so an unknown scheme
    // can be told apart from a bad file.
    EXPECT_THROW(EdgeMfgShape::Create(mfg), std::logic_error);
    // Every name the station resolves inside its folder is read, wherever the
    // file lies there and however the name is spelt.
    fs::create_directories(folder / "system");
    fs::copy_file(goodFile, folder / "system" / "edge.brep");
    for (const std::string& inside : std::vector<std::string>{
             "station://data/sub/edge.brep",
             "station://station.sdf",
             "station://data/../station.sdf",
             "system://edge.brep",
             "file://" + (folder / "data" / "sub" / "edge.brep").string(),
             (folder / "data" / "sub" / "edge.brep").string(),
         }) {
        SCOPED_TRACE(inside);
        uri->Set(inside);
        // Stays null if Create throws, and the check below then avoids dereferencing it while the
        // loop goes on to the next name.
        std::shared_ptr<EdgeMfgShape> read;
        EXPECT_NO_THROW(read = EdgeMfgShape::Create(mfg));
        if (read)
            EXPECT_EQ(read->getMfgVectors().size(), 1u);
    }

    mfg->get("mfgedge")->remove("geometry");
    EXPECT_THROW(EdgeMfgShape::Create(mfg), std::runtime_error); // no uri at all
    EXPECT_THROW(EdgeMfgShape::Create(nullptr), std::logic_error);
}

// An edge file whose curve is trimmed at NaN made the reader spin for ever
// when the station's paths were read; it is refused at once.
TEST_F(EdgePathStorage, AnEdgeFileThatWouldStallTheReaderIsRefused)
{
    const auto mfg = save({std::make_shared<EdgeMfgShape>(chain(line(P0, P1), {up(0)}), 0)})->get("mfg");
    const fs::path findings = fs::path(KORVELLE_TEST_DATA_DIR).parent_path() / "fuzz" / "findings";
    fs::copy_file(findings / "shape_read" / "nan-trim-parameter.brep", folder / "data" / "damaged.brep");
    mfg->get("mfgedge/geometry/uri")->Set(std::string("station://data/damaged.brep"));
    // Created before the read and alive until the end of the test, so the 30 seconds cover the
    // whole call.
    const korvelle::test::Deadline deadline(std::chrono::seconds(30), "reading an edge whose curve is trimmed at NaN");
    try {
        EdgeMfgShape::Create(mfg);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "cannot read edge file " + (folder / "data" / "damaged.brep").string() +
                                    ": the file is damaged: OpenCASCADE failed while reading it, so the edge was "
                                    "not loaded");
    }
}

TEST_F(EdgePathStorage, ZeroVectorDirectionIsAnError)
{
    const auto mfg = save({std::make_shared<EdgeMfgShape>(chain(line(P0, P1), {up(0)}), 0)})->get("mfg");
    mfg->get("mfgedge/vector")->set("ijk", vtl::rob::Vec3Template<double>(0, 0, 0));
    // Three zeros have no direction to normalise to. std::overflow_error derives from
    // std::runtime_error, so a handler for the latter catches this as well.
    EXPECT_THROW(EdgeMfgShape::Create(mfg), std::overflow_error);
}

TEST_F(EdgePathStorage, FailedWritesLeaveDocumentAndFolderAsTheyWere)
{
    const PathList paths{threeSides()};
    // Tries the same failing write in two ways: through the writer on an existing element, whose
    // children must stay as they were, and through Build, which must leave no new operation
    // behind.
    const auto checkRefused = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto operation = bare();
        const auto labels = tasktest::childLabels(operation);
        EdgeOperationParams params;
        params.mfgShapes = paths;
        EXPECT_THROW(Writers::process(operation, &params), std::runtime_error);
        EXPECT_EQ(tasktest::childLabels(operation), labels);

        // Taken just before Build, so the equal count and the unknown id afterwards show that the
        // new element was taken out again or never put in.
        const auto count = task->getElement()->count();
        const unsigned id = next();
        EXPECT_THROW(ProcessOperation::Build(id, task->getId(), "P", 0, 0, &params, {}, {}, {}),
                     std::runtime_error);
        EXPECT_FALSE(sdf::Contains(id));
        EXPECT_EQ(task->getElement()->count(), count);
    };

    // The data folder cannot be made: a file stands in its place.
    fs::remove_all(folder / "data");
    // A plain file of that name keeps the directory from being created. It has to be removed again
    // before the later steps.
    writeAll(folder / "data", "");
    checkRefused("data is a file");
    fs::remove(folder / "data");

    // No station to write into.
    vtl::station::SetCurrentStationFolder({});
    checkRefused("no station folder");
    // The folder must be current again here, otherwise the next refusal could come from the absent
    // station and not from the null path.
    vtl::station::SetCurrentStationFolder(folder);

    // A path that is not there is refused before anything is written.
    fs::create_directories(folder / "data");
    EdgeOperationParams withHole;
    // The good path comes first. Were the null found only when its turn came, the files of the
    // first path would already exist; the empty folder shows that the list is checked up front.
    withHole.mfgShapes = {threeSides(), nullptr};
    const auto operation = bare();
    const auto labels = tasktest::childLabels(operation);
    EXPECT_THROW(Writers::process(operation, &withHole), std::logic_error);
    EXPECT_EQ(tasktest::childLabels(operation), labels);
    EXPECT_TRUE(dataFiles().empty());
}

TEST_F(EdgePathStorage, ABuiltOperationReadsItsPathsBack)
{
    EdgeOperationParams params;
    params.generateFeatureOperation = true;
    params.mfgShapes = {threeSides()};
    ProcessOperation* made = ProcessOperation::Build(next(), task->getId(), "P", 0, 0, &params, {}, {}, {});
    // Reads from the element that Build made, not from params, so the path has gone through the
    // document and the files.
    const EdgeOperationParams read(made->getElement()->get("process_edgeoperation"));
    EXPECT_TRUE(read.generateFeatureOperation);
    ASSERT_EQ(read.mfgShapes.size(), 1u);
    expectSamePath(*read.mfgShapes[0], *params.mfgShapes[0]);
}

} // namespace
} // namespace edgepathtest
