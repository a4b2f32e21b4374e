/*
 * Checks how CAD models become station elements, from a shape in a document to the part, body and
 * geometry file records an importer leaves behind. Most tests build a small document in memory,
 * write it to a temporary folder and read it back with importStep or importGeometries; a few hand
 * the document straight to a loader instead. The results are read from the loader: its top
 * element, the lists of assemblies and parts, the colours per body and the shapes per geometry
 * file. Further tests cover the environment variable that names the STEP defaults folder, and the
 * broker events sent during an import. Loaders need an open station, which the fixture creates
 * first and closes last.
 */
#include "CadFixtures.h"

#include "geometry/CADLoader.h"
#include "geometry/GeometryImport.h"
#include "geometry/STEPLoader.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AtomicFile.h"
#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace vtl::geometry;

// The build's resource archive, before any test reads the STEP defaults from it.
const bool resourcesGiven = ::setenv("KORVELLE_RESOURCES", KORVELLE_BIN_DIR "/resource.zip", 0) == 0;
using fixtures::CadDocument;
using Pose = vtl::rob::PoseTemplate<double>;
using ElementPtr = std::shared_ptr<sdf::Element>;

// Reads an XCAF document built in memory, as a reader subclass would.
class DocumentLoader : public CADLoader
{
public:
    // Takes the station element during construction, so a station must already be open. The 1.0
    // and 20.0 match the values the tests pass to importStep, which keeps results from both routes
    // comparable.
    DocumentLoader(const CadDocument& doc, bool singleBody, unsigned asmIndex, unsigned partIndex)
        : CADLoader("station://data/", vtl::GetStationElem(), singleBody, 1.0, 20.0, "brep", asmIndex, partIndex)
        , doc(doc)
    {
    }

    // The path is not opened: only its stem is used, as the model name, so "colours.step" gives
    // "colours" and no such file has to exist. The base class then walks the document and fills
    // the element lists, or throws CADReadError for a model it cannot use.
    void loadFile(const fs::path& path, const Pose& pose) override
    {
        modelName = path.stem().string();
        setDocument(doc.document);
        processFreeShapes(pose);
    }

private:
    // Held by reference, so the document has to outlive the loader; the tests declare it first in
    // the same scope.
    const CadDocument& doc;
};

// Copies the body children into a vector so that tests can count and index them. Their order is
// kept, which the colour and name checks depend on.
std::vector<ElementPtr> bodiesOf(const ElementPtr& part)
{
    std::vector<ElementPtr> bodies;
    for (const auto& body : part->children("body"))
        bodies.push_back(body);
    return bodies;
}

// An assembly refers to its members by id rather than holding them as child elements. To get from
// an id to the element, look it up among the loader's assemblyEls and partEls, as describeTree
// does.
std::vector<unsigned> childIds(const ElementPtr& element)
{
    std::vector<unsigned> ids;
    for (const auto& child : element->children("child"))
        ids.push_back(child->asUInt());
    return ids;
}

// Gives each test its own temporary folder with an open station in it, so files and element ids of
// one test do not mix with those of another.
class CadImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, which is why the pattern is a modifiable
        // string and is read again afterwards as the real folder name.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "geometry-cad-XXXXXX").string();
        // A fatal failure here keeps the test body from running, so no test writes its files
        // relative to an empty path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The station has to exist before its element can be fetched, and before any loader is
        // constructed.
        vtl::station::Create(dir / "Cell.x");
        station = vtl::GetStationElem();
    }

    void TearDown() override
    {
        // Closed before its folder is deleted, since the station was created inside that folder.
        vtl::station::Close();
        std::error_code ec;
        // The overload with an error code reports a failed removal through ec instead of throwing
        // out of the teardown.
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    // Tests compare its child count before and after an import to show that the new elements stay
    // detached.
    ElementPtr station;
    // Has three different non-zero coordinates, so a dropped pose or swapped axes would show up in
    // the comparison.
    const Pose pose{vtl::rob::PosTemplate<double>(100, 200, 300), vtl::rob::OrientTemplate<double>(0, 0, 0, 1)};
};

// A single free part needs no assembly around it: it becomes the top element itself and is not
// listed in partEls. The element takes the file's stem as its name, while the product name
// "Bracket" survives on the body.
TEST_F(CadImportTest, OneNamedPartBecomesTheTopElement)
{
    CadDocument doc;
    doc.add(fixtures::box(10), "Bracket");
    doc.writeStep(dir / "fixture.step");
    const std::size_t stationChildren = station->count();

    const auto loader = importStep(dir / "fixture.step", pose, 1.0, 20.0, false, 1, 1);
    const ElementPtr top = loader->topLevelEl;
    ASSERT_TRUE(top);
    EXPECT_EQ(top->label(), "part");
    EXPECT_EQ(top->asString("name"), "fixture");
    EXPECT_TRUE(top->asPose("pose").isApprox(pose));
    EXPECT_FALSE(top->parent()); // detached
    EXPECT_TRUE(loader->assemblyEls.empty());
    EXPECT_TRUE(loader->partEls.empty());

    const auto bodies = bodiesOf(top);
    ASSERT_EQ(bodies.size(), 1u);
    const ElementPtr body = bodies.front();
    // The body's own id, not the part's, goes into the names of both its files, so two bodies get
    // different files unless they share a shape.
    const unsigned id = body->getId(true);
    EXPECT_NE(id, top->getId(true));
    EXPECT_EQ(body->asString("name"), "Bracket");
    EXPECT_EQ(body->asString("geometry/file_type"), "brep");
    EXPECT_EQ(body->asString("geometry/uri"), "station://data/Body_" + std::to_string(id) + ".brep");
    EXPECT_EQ(body->asString("visual/color_uri"), "station://data/Body_" + std::to_string(id) + ".xml");
    EXPECT_EQ(body->asString("visual/material/name"), "Body");
    // The document sets no colour, so this is the default for a solid.
    EXPECT_EQ(loader->colorInfos.at(body).bodyColor, "#30DFF3");

    // shapeFiles maps a source shape to the geometry files made from it. One part with one solid
    // gives one entry holding one file.
    ASSERT_EQ(loader->shapeFiles.size(), 1u);
    const auto& files = loader->shapeFiles.begin()->second;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().uri, body->asString("geometry/uri"));
    // The shape carries its triangulation to the geometry file.
    TopLoc_Location location;
    EXPECT_FALSE(BRep_Tool::Triangulation(TopoDS::Face(TopExp_Explorer(files.front().shape, TopAbs_FACE).Current()),
                                          location)
                     .IsNull());
    // Nothing reached the station.
    EXPECT_EQ(station->count(), stationChildren);
}

// With more than one free part there is no single element to return, so an assembly named after
// the file is generated to hold them. Unlike the single part, both parts keep their product names
// and appear in partEls.
TEST_F(CadImportTest, TwoFreePartsGetAGeneratedTopAssembly)
{
    CadDocument doc;
    doc.add(fixtures::box(10), "Left");
    doc.add(fixtures::box(5, 50, 0, 0), "Right");
    doc.writeStep(dir / "pair.stp");

    const auto loader = importStep(dir / "pair.stp", pose, 1.0, 20.0, false, 3, 1);
    const ElementPtr top = loader->topLevelEl;
    ASSERT_TRUE(top);
    EXPECT_EQ(top->label(), "assembly");
    EXPECT_EQ(top->asString("name"), "pair");
    // The generated assembly uses up index 3, leaving 4 as the next one. The part index stays at 1
    // because both parts have names of their own.
    EXPECT_EQ(loader->getAsmIndex(), 4u);
    EXPECT_EQ(loader->getPartIndex(), 1u);
    ASSERT_EQ(loader->partEls.size(), 2u);
    EXPECT_TRUE(loader->assemblyEls.empty());
    std::vector<unsigned> partIds;
    std::set<std::string> names;
    for (const auto& part : loader->partEls) {
        EXPECT_EQ(part->asUInt("parent"), top->getId(true));
        partIds.push_back(part->getId(true));
        names.insert(part->asString("name"));
    }
    // The child ids follow the order of partEls, so the vectors are compared directly; the names
    // are compared as a set.
    EXPECT_EQ(childIds(top), partIds);
    EXPECT_EQ(names, (std::set<std::string>{"Left", "Right"}));
}

// Two placements of one product must give two parts with separate ids and poses, but their bodies
// must point to the same geometry file, so the shape is stored once.
TEST_F(CadImportTest, RepeatedProductSharesItsGeometryFiles)
{
    CadDocument doc;
    const TDF_Label assembly = doc.shapes->NewShape();
    CadDocument::setName(assembly, "Rack");
    const TDF_Label pin = doc.add(fixtures::box(2), "Pin");
    doc.shapes->AddComponent(assembly, pin, fixtures::translation(10, 0, 0).Transformation());
    doc.shapes->AddComponent(assembly, pin, fixtures::translation(0, 20, 0).Transformation());
    // Adding a component changes only the labels; this rebuilds the assembly's compound from them,
    // and without it the written shape would lack the pins.
    doc.shapes->UpdateAssemblies();
    doc.writeStep(dir / "rack.step");

    const auto loader = importStep(dir / "rack.step", Pose(), 1.0, 20.0, false, 1, 1);
    const ElementPtr top = loader->topLevelEl;
    ASSERT_TRUE(top);
    EXPECT_EQ(top->label(), "assembly");
    ASSERT_EQ(loader->partEls.size(), 2u);
    const ElementPtr first = loader->partEls[0];
    const ElementPtr second = loader->partEls[1];
    EXPECT_NE(first->getId(true), second->getId(true));
    EXPECT_EQ(first->asString("name"), "Pin");
    // Each part's pose is the placement of its component, 10 along x for the first and 20 along y
    // for the second, in the order they were added.
    EXPECT_NEAR(first->asPose("pose").pos.x, 10.0, 1e-9);
    EXPECT_NEAR(second->asPose("pose").pos.y, 20.0, 1e-9);
    EXPECT_EQ(childIds(top), (std::vector<unsigned>{first->getId(true), second->getId(true)}));

    const auto firstBodies = bodiesOf(first);
    const auto secondBodies = bodiesOf(second);
    ASSERT_EQ(firstBodies.size(), 1u);
    ASSERT_EQ(secondBodies.size(), 1u);
    EXPECT_NE(firstBodies[0]->getId(true), secondBodies[0]->getId(true));
    EXPECT_EQ(firstBodies[0]->asString("geometry/uri"), secondBodies[0]->asString("geometry/uri"));
    // Two parts but one source shape, hence one entry with one file.
    ASSERT_EQ(loader->shapeFiles.size(), 1u);
    EXPECT_EQ(loader->shapeFiles.begin()->second.size(), 1u);
}

// The loaded tree as text, depth first along the child ids: kind, name,
// position, and per body its name, colour and which geometry file (numbered
// by first appearance) it names.
std::string describeTree(const CADLoader& loader)
{
    // Children are known by id only, so both lists are indexed first. The top element is in
    // neither list, and the walk is started on it directly.
    std::map<unsigned, ElementPtr> byId;
    for (const auto& list : {loader.assemblyEls, loader.partEls}) {
        for (const auto& element : list)
            byId[element->getId(true)] = element;
    }
    std::map<std::string, int> files;
    std::string text;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const ElementPtr&, int)> visit = [&](const ElementPtr& element, int depth) {
        const auto at = element->asPose("pose").pos;
        // Positions are rounded to whole numbers so that small floating-point differences from the
        // trip through a file do not change the text.
        text += std::string(2 * depth, ' ') + element->label() + " " + element->asString("name") + " ("
                + std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)) + ","
                + std::to_string(std::lround(at.z)) + ")";
        for (const auto& body : bodiesOf(element)) {
            // emplace leaves an existing entry alone, so a repeated URI keeps its number. The
            // first URI gets 0 + 1 = 1, the next new one 1 + 1 = 2.
            const auto file = files.emplace(body->asString("geometry/uri"), static_cast<int>(files.size()) + 1).first;
            text += " [" + body->asString("name") + " " + loader.colorInfos.at(body).bodyColor + " file"
                    + std::to_string(file->second) + "]";
        }
        text += "\n";
        for (unsigned id : childIds(element)) {
            // at throws for an id without an element, so a dangling child id fails the test
            // instead of being left out of the text.
            const ElementPtr& child = byId.at(id);
            // The link is stored on both sides, as a child id in the parent and a parent id in the
            // child; this checks that the two agree.
            EXPECT_EQ(child->asUInt("parent"), element->getId(true));
            visit(child, depth + 1);
        }
    };
    visit(loader.topLevelEl, 0);
    return text;
}

TEST_F(CadImportTest, InstancedSubAssembliesKeepTheirStructure)
{
    // A cell of two placed copies of one station and a loose pin placed as
    // the stations place their first pin; each station holds two pins and a plate.
    CadDocument doc;
    // Coloured once on the product, so each placed pin in the result is expected to be red.
    const TDF_Label pin = doc.add(fixtures::box(2), "Pin");
    doc.color(pin, fixtures::rgb(1, 0, 0));
    const TDF_Label plate = doc.add(fixtures::box(8), "Plate");
    // Hides the fixture's member of the same name: here it is a label in the document, not the
    // open station's element.
    const TDF_Label station = doc.shapes->NewShape();
    CadDocument::setName(station, "Station");
    doc.shapes->AddComponent(station, pin, fixtures::translation(1, 0, 0).Transformation());
    doc.shapes->AddComponent(station, pin, fixtures::translation(0, 1, 0).Transformation());
    doc.shapes->AddComponent(station, plate, fixtures::translation(0, 0, 1).Transformation());
    const TDF_Label cell = doc.shapes->NewShape();
    CadDocument::setName(cell, "Cell");
    doc.shapes->AddComponent(cell, station, fixtures::translation(100, 0, 0).Transformation());
    doc.shapes->AddComponent(cell, station, fixtures::translation(0, 100, 0).Transformation());
    // The same product at the same local position as the first pin of each station. The three must
    // still become three parts under three different parents, so product and placement alone
    // cannot identify a part.
    doc.shapes->AddComponent(cell, pin, fixtures::translation(1, 0, 0).Transformation());
    doc.shapes->UpdateAssemblies();
    doc.writeStep(dir / "cell.step");

    const auto loader = importStep(dir / "cell.step", Pose(), 1.0, 20.0, false, 1, 1);
    ASSERT_TRUE(loader->topLevelEl);
    // Positions are relative to the parent: a pin at (1,0,0) inside the station at (100,0,0) is
    // still listed as (1,0,0). The file numbers show that all five pins share one file and both
    // plates another.
    EXPECT_EQ(describeTree(*loader), "assembly cell (0,0,0)\n"
                                     "  assembly Station (100,0,0)\n"
                                     "    part Pin (1,0,0) [Pin #FF0000 file1]\n"
                                     "    part Pin (0,1,0) [Pin #FF0000 file1]\n"
                                     "    part Plate (0,0,1) [Plate #30DFF3 file2]\n"
                                     "  assembly Station (0,100,0)\n"
                                     "    part Pin (1,0,0) [Pin #FF0000 file1]\n"
                                     "    part Pin (0,1,0) [Pin #FF0000 file1]\n"
                                     "    part Plate (0,0,1) [Plate #30DFF3 file2]\n"
                                     "  part Pin (1,0,0) [Pin #FF0000 file1]\n");
    // Counts the two placed stations; the top assembly is kept out of the list.
    EXPECT_EQ(loader->assemblyEls.size(), 2u);
    // Two stations with three parts each, plus the loose pin: 2 * 3 + 1 = 7.
    EXPECT_EQ(loader->partEls.size(), 7u);
    // inner elements before the ones that hold them
    EXPECT_EQ(loader->partEls.front()->asUInt("parent"), loader->assemblyEls.front()->getId(true));
    // One entry per distinct product shape, pin and plate, however often each is placed.
    ASSERT_EQ(loader->shapeFiles.size(), 2u);
    for (const auto& [shape, files] : loader->shapeFiles)
        EXPECT_EQ(files.size(), 1u);
}

// A compound of three solids, two red and one blue, given as sub-shapes of the part.
struct TripleFixture
{
    CadDocument doc;
    TopoDS_Compound compound;
    TopoDS_Shape blue;

    // Builds three unit cubes at x = 0, 5 and 10, with gaps between them so that a face can be
    // assigned to its solid by position alone.
    TripleFixture()
    {
        BRep_Builder builder;
        builder.MakeCompound(compound);
        builder.Add(compound, fixtures::box(1, 0, 0, 0));
        builder.Add(compound, fixtures::box(1, 5, 0, 0));
        blue = fixtures::box(1, 10, 0, 0);
        builder.Add(compound, blue);
        const TDF_Label part = doc.add(compound, "Triple");
        int i = 0;
        // The iterator returns the solids in the order they were added, so indices 0 and 1 are
        // coloured red and index 2 blue. The sub-shapes come from the compound itself, because
        // AddSubShape accepts only shapes found within the part.
        for (TopoDS_Iterator it(compound); it.More(); it.Next(), ++i)
            doc.color(doc.shapes->AddSubShape(part, it.Value()), i < 2 ? fixtures::rgb(1, 0, 0) : fixtures::rgb(0, 0, 1));
    }
};

// Imports the same file twice, once with a body per solid and once with singleBody set. The
// colours must survive both ways: as body colours in the first case, as a body colour plus
// exceptions per face in the second.
TEST_F(CadImportTest, CompoundOfThreeSolidsAsOneOrThreeBodies)
{
    TripleFixture fixture;
    fixture.doc.writeStep(dir / "triple.step");

    const auto many = importStep(dir / "triple.step", Pose(), 1.0, 20.0, false, 1, 1);
    const auto manyBodies = bodiesOf(many->topLevelEl);
    ASSERT_EQ(manyBodies.size(), 3u);
    std::vector<std::string> colors;
    std::set<std::string> uris;
    for (const auto& body : manyBodies) {
        colors.push_back(many->colorInfos.at(body).bodyColor);
        uris.insert(body->asString("geometry/uri"));
    }
    EXPECT_EQ(colors, (std::vector<std::string>{"#FF0000", "#FF0000", "#0000FF"}));
    EXPECT_EQ(uris.size(), 3u);
    // The three files belong to one entry, since they all come from the same part shape.
    EXPECT_EQ(many->shapeFiles.begin()->second.size(), 3u);

    const auto one = importStep(dir / "triple.step", Pose(), 1.0, 20.0, true, 1, 1);
    const auto oneBodies = bodiesOf(one->topLevelEl);
    ASSERT_EQ(oneBodies.size(), 1u);
    const auto& info = one->colorInfos.at(oneBodies.front());
    // The body takes the red of two of its solids, and only faces that differ from it are listed
    // separately.
    EXPECT_EQ(info.bodyColor, "#FF0000");
    // The blue solid's six faces, numbered as in the body's face map.
    const TopoDS_Shape& shape = one->shapeFiles.begin()->second.front().shape;
    EXPECT_EQ(shape.ShapeType(), TopAbs_COMPOUND);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    // Three cubes of six faces each make 18. The 12 red ones are covered by the body colour, which
    // leaves 6 in faceColors.
    EXPECT_EQ(faces.Extent(), 18);
    ASSERT_EQ(info.faceColors.size(), 6u);
    for (const auto& [index, color] : info.faceColors) {
        EXPECT_EQ(color, "#0000FF");
        // Faces of the third solid lie at x >= 10.
        Bnd_Box bounds;
        // The stored index is used unchanged as a key of this one-based map, so the importer and
        // any reader of the colours have to number faces in the same way.
        BRepBndLib::Add(faces.FindKey(static_cast<int>(index)), bounds);
        // The limit is 9 and not 10 because the bounding box is widened slightly by the shape's
        // tolerance. The second solid ends at x = 6, so 9 still separates the two.
        EXPECT_GT(bounds.CornerMin().X(), 9.0);
    }
}

// Covers where a body's colour comes from: its own sub-shape first, then the part, then a default
// that differs between shells and solids.
TEST_F(CadImportTest, ColourPrecedenceAndDefaults)
{
    CadDocument doc;
    // A shell without colour, a solid without colour, and a compound whose
    // red sub-shape beats the part's blue.
    const TopoDS_Shape shell = TopExp_Explorer(fixtures::box(1), TopAbs_SHELL).Current();
    doc.add(shell, "Skin");
    doc.add(fixtures::box(1, 5, 0, 0), "Block");
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, fixtures::box(1, 10, 0, 0));
    builder.Add(compound, fixtures::box(1, 15, 0, 0));
    const TDF_Label painted = doc.add(compound, "Painted");
    doc.color(painted, fixtures::rgb(0, 0, 1));
    TopoDS_Iterator it(compound);
    // Only the first solid is painted. The second has no colour of its own and falls back to the
    // part's blue, which gives red then blue below.
    doc.color(doc.shapes->AddSubShape(painted, it.Value()), fixtures::rgb(1, 0, 0));

    // Uses the in-memory document, so the checks concern the colour rules alone and not what a
    // STEP file preserves.
    DocumentLoader loader(doc, false, 1, 1);
    loader.loadFile("colours.step", Pose());
    std::map<std::string, std::vector<std::string>> colors;
    for (const auto& part : loader.partEls) {
        for (const auto& body : bodiesOf(part))
            colors[part->asString("name")].push_back(loader.colorInfos.at(body).bodyColor);
    }
    EXPECT_EQ(colors["Skin"], (std::vector<std::string>{"#76AD97"}));
    EXPECT_EQ(colors["Block"], (std::vector<std::string>{"#30DFF3"}));
    EXPECT_EQ(colors["Painted"], (std::vector<std::string>{"#FF0000", "#0000FF"}));
    // A hash sign and six hex digits make seven characters.
    for (const auto& [body, info] : loader.colorInfos)
        EXPECT_EQ(info.bodyColor.size(), 7u);
}

// A name is generated when the document has none or when it holds characters outside ASCII. The
// four parts cover an empty name, a non-ASCII one, and compounds with two solids and with one.
TEST_F(CadImportTest, GeneratedAndKeptNames)
{
    CadDocument doc;
    doc.add(fixtures::box(1), "");
    doc.add(fixtures::box(1, 5, 0, 0), "Träger");
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, fixtures::box(1, 10, 0, 0));
    builder.Add(compound, fixtures::box(1, 15, 0, 0));
    doc.add(compound, "Pair");
    TopoDS_Compound other;
    builder.MakeCompound(other);
    builder.Add(other, fixtures::box(1, 20, 0, 0));
    doc.add(other, "Single");

    DocumentLoader loader(doc, false, 1, 7);
    loader.loadFile("names.step", Pose());
    // Numbering starts at 7 and advances only for the two generated names, Part_7 and Part_8,
    // which leaves 9. "Pair" and "Single" use no number.
    EXPECT_EQ(loader.getPartIndex(), 9u);
    ASSERT_EQ(loader.partEls.size(), 4u);
    std::vector<std::string> partNames;
    std::vector<std::vector<std::string>> bodyNames;
    for (const auto& part : loader.partEls) {
        partNames.push_back(part->asString("name"));
        bodyNames.emplace_back();
        for (const auto& body : bodiesOf(part))
            bodyNames.back().push_back(body->asString("name"));
    }
    EXPECT_EQ(partNames, (std::vector<std::string>{"Part_7", "Part_8", "Pair", "Single"}));
    // A body built from the part's own shape reads the part's name (generated
    // names are not passed on); unnamed bodies are numbered per part.
    EXPECT_EQ(bodyNames[0], (std::vector<std::string>{"Body_1"}));
    EXPECT_EQ(bodyNames[1], (std::vector<std::string>{"Body_1"}));
    EXPECT_EQ(bodyNames[2], (std::vector<std::string>{"Body_1", "Body_2"}));
    // Even with a single solid, the body is made from a sub-shape and not from the part's own
    // shape, so it gets a numbered name instead of "Single".
    EXPECT_EQ(bodyNames[3], (std::vector<std::string>{"Body_1"}));

    // A name outside ASCII read back from a STEP file is generated too.
    doc.writeStep(dir / "names.step");
    const auto fromFile = importStep(dir / "names.step", Pose(), 1.0, 20.0, false, 1, 7);
    std::set<std::string> fileNames;
    for (const auto& part : fromFile->partEls)
        fileNames.insert(part->asString("name"));
    // The set is printed on failure, because the name actually read back is what one needs to see.
    EXPECT_TRUE(fileNames.contains("Part_7")) << ::testing::PrintToString(fileNames);
    EXPECT_FALSE(fileNames.contains("Träger"));
}

// Covers models that can be read but give no usable part. The general message is in what(), the
// specific cause in detail.
TEST_F(CadImportTest, UnusableModelsFailWithTheirDetail)
{
    {
        CadDocument doc;
        // A lone point is a free shape but yields no part, so nothing is left to become the top
        // element and the import fails.
        doc.add(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape(), "Point");
        DocumentLoader loader(doc, false, 1, 1);
        try {
            loader.loadFile("point.step", Pose());
            // Reached only if loadFile returns normally; FAIL then ends the test.
            FAIL() << "no error";
        } catch (const CADReadError& e) {
            EXPECT_STREQ(e.what(), "STEP read error");
            EXPECT_EQ(e.detail, "No free shape found in the model");
        }
    }
    {
        CadDocument doc;
        doc.add(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape(), "A");
        doc.add(BRepBuilderAPI_MakeVertex(gp_Pnt(4, 5, 6)).Shape(), "B");
        DocumentLoader loader(doc, false, 1, 1);
        // With two free shapes the top assembly is generated anyway, so the same kind of content
        // gives an empty assembly instead of an error.
        loader.loadFile("points.step", Pose());
        EXPECT_EQ(loader.topLevelEl->label(), "assembly");
        EXPECT_TRUE(childIds(loader.topLevelEl).empty());
    }
    {
        CadDocument doc;
        // Reversed changes only the orientation flag, not the geometry, so the refusal can come
        // from that flag alone.
        doc.add(fixtures::box(1).Reversed(), "Flipped");
        DocumentLoader loader(doc, false, 1, 1);
        try {
            loader.loadFile("flipped.step", Pose());
            FAIL() << "no error";
        } catch (const CADReadError& e) {
            EXPECT_EQ(e.detail, "Part orient not forward");
        }
    }
    // Unreadable files name their path; an OpenCASCADE failure never escapes.
    const fs::path missing = dir / "C:\\models\\x.step";
    // On this platform backslashes and the colon are ordinary file name characters, so the path
    // has to come back in the detail exactly as given.
    try {
        importStep(missing, Pose(), 1.0, 20.0, false, 1, 1);
        FAIL() << "no error";
    } catch (const CADReadError& e) {
        EXPECT_EQ(e.detail, missing.string());
    }
}

// OpenCASCADE's reader recurses per parenthesis on the importing thread:
// a deep file is refused before it reaches the reader, naming the file.
// Parentheses inside strings and comments are text.
TEST_F(CadImportTest, DeeplyNestedStepFileIsRefusedBeforeTheReader)
{
    // Writes a minimal STEP file whose only entity holds the given value. That entity is on the
    // eighth line of the text, which the expected message relies on. The temporary stream closes
    // at the end of its statement, so the file is complete when its path is returned.
    const auto stepFile = [&](const std::string& name, const std::string& value) {
        const fs::path file = dir / name;
        std::ofstream(file) << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                               "FILE_NAME('x','',(''),(''),'','','');\nFILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\n"
                               "ENDSEC;\nDATA;\n#1=CARTESIAN_POINT(''," << value
                            << ");\nENDSEC;\nEND-ISO-10303-21;\n";
        return file;
    };
    const std::size_t depth = 100000;
    const fs::path deep = stepFile("deep.step", std::string(depth, '(') + "1.0" + std::string(depth, ')'));
    try {
        importStep(deep, Pose(), 1.0, 20.0, false, 1, 1);
        FAIL() << "no error";
    } catch (const CADReadError& e) {
        // rfind with position 0 tests for a prefix: the detail must begin with the path, followed
        // by the reason.
        EXPECT_EQ(e.detail.rfind(deep.string() + ": ", 0), 0u) << e.detail;
        EXPECT_NE(e.detail.find("deeper than 1000 levels (line 8)"), std::string::npos) << e.detail;
    }
    // 5000 is above the limit of 1000, so counting the parentheses of either the string or the
    // comment would cause a refusal.
    const std::string text(5000, '(');
    // Inside a STEP string a doubled apostrophe stands for one apostrophe and does not end the
    // string, so the parenthesis after it is still text.
    const fs::path quoted = stepFile("quoted.step", "'" + text + "''(' /* " + text + " */ (0.0,0.0,0.0)");
    try {
        // The import may succeed or fail for another reason; the test only rules out a refusal for
        // depth.
        importStep(quoted, Pose(), 1.0, 20.0, false, 1, 1);
    } catch (const CADReadError& e) {
        EXPECT_EQ(e.detail.find("deeper than"), std::string::npos) << e.detail;
    }
}

// Restores an environment variable when the test ends.
class SavedVariable
{
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the object; the tests
    // pass string literals. Create it before changing the variable, or the changed value is what
    // gets restored.
    explicit SavedVariable(const char* name) : name(name)
    {
        // getenv returns null for an unset variable, and the optional stays empty then, so unset
        // and set-but-empty are restored differently.
        if (const char* value = std::getenv(name))
            saved = value;
    }
    // Runs also when a failed ASSERT leaves the test early, so a changed HOME does not reach later
    // tests in the same process.
    ~SavedVariable()
    {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

// A file that cannot be opened gives an empty string, so the searches below then fail as ordinary
// expectations.
std::string textOf(const fs::path& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(CadImportTest, StepDefaults_InstalledIntoTheUserConfigFolderAtStartUpOnly)
{
    ASSERT_TRUE(resourcesGiven);
    SavedVariable home("HOME");
    SavedVariable defaults("CSF_STEPDefaults");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::unsetenv("CSF_STEPDefaults");

    // An import never sets the variable: that belongs to start-up, before
    // any thread reads the environment.
    CadDocument doc;
    doc.add(fixtures::box(10), "Bracket");
    doc.writeStep(dir / "fixture.step");
    importStep(dir / "fixture.step", pose, 1.0, 20.0, false, 1, 1);
    EXPECT_EQ(std::getenv("CSF_STEPDefaults"), nullptr);

    const fs::path folder = dir / "home" / ".config" / "Stavrin";
    // One call does three things checked here: it returns the folder, copies the STEP file into it
    // and points the variable at it.
    EXPECT_EQ(InstallStepDefaults(), folder);
    ASSERT_NE(std::getenv("CSF_STEPDefaults"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("CSF_STEPDefaults")), folder);
    EXPECT_NE(textOf(folder / "STEP").find("read.step.product.mode"), std::string::npos);

    // The user's edits survive the next start; a deleted file comes back.
    vtl::common::writeFileAtomically(folder / "STEP", "read.step.product.mode : 0\n");
    // The file is copied only if it is absent, so the shortened content written above must come
    // back unchanged.
    EXPECT_EQ(InstallStepDefaults(), folder);
    EXPECT_EQ(textOf(folder / "STEP"), "read.step.product.mode : 0\n");
    fs::remove(folder / "STEP");
    InstallStepDefaults();
    EXPECT_NE(textOf(folder / "STEP").find("read.step.product.mode"), std::string::npos);
}

// A start whose archive lacks the defaults still names the folder: the
// reader looks there, finds no file and keeps its own defaults.
TEST_F(CadImportTest, StepDefaults_TheFolderIsNamedAlsoWhenNoFileCouldBeCopied)
{
    SavedVariable home("HOME");
    SavedVariable defaults("CSF_STEPDefaults");
    SavedVariable resources("KORVELLE_RESOURCES");
    ::setenv("HOME", (dir / "bare-home").c_str(), 1);
    ::setenv("KORVELLE_RESOURCES", (dir / "no-such-resources.zip").c_str(), 1);
    ::unsetenv("CSF_STEPDefaults");

    const fs::path folder = dir / "bare-home" / ".config" / "Stavrin";
    // The missing archive is not an error for the caller: the folder is still returned and the
    // variable still set, only the file is absent.
    EXPECT_EQ(InstallStepDefaults(), folder);
    EXPECT_FALSE(fs::exists(folder / "STEP"));
    ASSERT_NE(std::getenv("CSF_STEPDefaults"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("CSF_STEPDefaults")), folder);
}

// A home under which the folder cannot be made stops the start with the
// file system's own error, and names no folder.
TEST_F(CadImportTest, StepDefaults_AFolderThatCannotBeMadeThrowsTheFileSystemError)
{
    SavedVariable home("HOME");
    SavedVariable defaults("CSF_STEPDefaults");
    // HOME points to a regular file, so no .config folder can be created below it.
    const fs::path notAFolder = dir / "home-is-a-file";
    vtl::common::writeFileAtomically(notAFolder, "x");
    ::setenv("HOME", notAFolder.c_str(), 1);
    ::unsetenv("CSF_STEPDefaults");

    EXPECT_THROW(InstallStepDefaults(), fs::filesystem_error);
    // The variable must still be unset after the throw, so it may be set only once the folder
    // exists.
    EXPECT_EQ(std::getenv("CSF_STEPDefaults"), nullptr);
}

// Every broker event of one import, as text.
class EventLog
{
public:
    // Subscribes to the process-wide broker. Direct connections run the lambdas at once on the
    // emitting thread, so no event loop is needed, but nothing locks the vector: read it only
    // after the importing thread has been joined. Each living log receives the events of any
    // import, including one meant for another log.
    EventLog()
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        using B = vtl::broker::SignalBrokerPrivate;
        QObject::connect(broker, &B::loadFireStarted, &context, [this](uint i) { events.push_back("start " + std::to_string(i)); }, Qt::DirectConnection);
        QObject::connect(broker, &B::loadFireSucceeded, &context, [this](uint i) { events.push_back("ok " + std::to_string(i)); }, Qt::DirectConnection);
        QObject::connect(broker, &B::loadFireFailed, &context, [this](uint i) { events.push_back("failed " + std::to_string(i)); }, Qt::DirectConnection);
        QObject::connect(broker, &B::reportEvent, &context,
                         [this](std::string id, std::string s1, std::string s2, std::string s3) {
                             events.push_back("event " + id + " " + s1 + "|" + s2 + "|" + s3);
                         },
                         Qt::DirectConnection);
        QObject::connect(broker, &B::loadFireFinished, &context,
                         [this](CadLoaderListPtr list) {
                             events.push_back("finished " + std::to_string(list->size()));
                             // Keeps the list alive after the signal, so that tests can inspect
                             // the loaders once the import has returned.
                             loaders = std::move(list);
                         },
                         Qt::DirectConnection);
    }

    std::vector<std::string> events;
    CadLoaderListPtr loaders;

private:
    // Owns the connections. As the last member it is destroyed first, which disconnects the
    // lambdas before the vector and list they write to are gone.
    QObject context;
};

// Runs a mixed batch in one call and checks the exact order of events. A bad file is reported and
// skipped without ending the batch, and the upper-case extensions .STEP and .IGS are recognised.
TEST_F(CadImportTest, ImportReportsEachFile)
{
    CadDocument pair;
    pair.add(fixtures::box(10), "Left");
    pair.add(fixtures::box(5, 50, 0, 0), "Right");
    pair.writeStep(dir / "b.STEP");
    CadDocument single;
    single.add(fixtures::box(10), "Plate");
    single.writeIges(dir / "c.IGS");
    std::ofstream(dir / "a.step") << "not a STEP file\n";
    // The IGES reader takes this in and finds no shape in it.
    std::ofstream(dir / "d.xyz") << "not an IGES file\n";
    const std::size_t stationChildren = station->count();

    // On a worker thread, as the import pane runs it; the events arrive there.
    EventLog log;
    std::thread worker([&] {
        // Files, poses and ids are matched by position. The numbering starts at 3 for assemblies
        // and 5 for parts, and is carried from file to file.
        vtl::geometry::importGeometries({dir / "a.step", dir / "m.stl", dir / "b.STEP", dir / "c.IGS", dir / "d.xyz"},
                                        {Pose(), Pose(), Pose(), pose, Pose()}, {10, 11, 12, 13, 14}, false, 3, 5,
                                        1.0, 20.0);
    });
    worker.join();
    // Id 11 is missing because the .stl file is passed over without any event. The final count
    // covers only the loaders that succeeded, two of the five files given.
    const std::vector<std::string> expected{
        "start 10", "event 10009 " + (dir / "a.step").string() + "||", "failed 10",
        "start 12", "ok 12",
        "start 13", "ok 13",
        "start 14", "event 10009 No free shape found in the model||", "failed 14",
        "finished 2"};
    EXPECT_EQ(log.events, expected);
    ASSERT_TRUE(log.loaders);
    ASSERT_EQ(log.loaders->size(), 2u);
    // The failed first file did not advance the numbering; the IGES file continues it.
    EXPECT_EQ((*log.loaders)[0]->getAsmIndex(), 4u);
    EXPECT_EQ((*log.loaders)[0]->topLevelEl->asString("name"), "b");
    // The list holds successes only, so index 1 is the fourth file given. Its pose is the one
    // passed at that same fourth position.
    EXPECT_EQ((*log.loaders)[1]->topLevelEl->asString("name"), "c");
    EXPECT_TRUE((*log.loaders)[1]->topLevelEl->asPose("pose").isApprox(pose));
    EXPECT_EQ(station->count(), stationChildren);

    EventLog empty;
    // An empty batch still reports its end, so whoever waits for the finish is not left waiting.
    // The earlier log hears this event too, which is why its checks come first.
    vtl::geometry::importGeometries({}, {}, {}, false, 1, 1, 1.0, 20.0);
    EXPECT_EQ(empty.events, (std::vector<std::string>{"finished 0"}));
}

// One-byte damage to valid files that makes OpenCASCADE's translators follow
// a null handle (a direction, a face's loops). Each import is refused with the
// file and the reason, and the next one on the same thread still reads: the
// reader's handlers and mutexes were left in order.
TEST_F(CadImportTest, FilesThatMakeTheReaderFaultAreRefusedAndTheNextImportWorks)
{
    // The damaged files sit in a fuzz folder beside the test data folder, the intact one inside
    // the test data. All three are checked for existence first, because a missing file would also
    // be refused, but for a different reason.
    const fs::path findings = fs::path(KORVELLE_TEST_DATA_DIR).parent_path() / "fuzz" / "findings";
    const fs::path step = findings / "step_read" / "null-direction.step";
    const fs::path iges = findings / "iges_read" / "null-face.igs";
    const fs::path good = fs::path(KORVELLE_TEST_DATA_DIR) / "geometry" / "block.step";
    ASSERT_TRUE(fs::exists(step) && fs::exists(iges) && fs::exists(good));
    const auto refused = [](const fs::path& file) {
        return "event 10009 " + file.string() +
               ": the file is damaged or not supported: OpenCASCADE failed while reading it, so nothing was "
               "imported||";
    };
    const std::vector<std::string> expected{"start 1", refused(step), "failed 1", "start 2", refused(iges),
                                            "failed 2", "start 3", "ok 3", "finished 1"};
    // Two faulting files come before the good one in a single batch, so the last import shows
    // whether the thread can still read after two faults.
    const auto importAll = [&] {
        vtl::geometry::importGeometries({step, iges, good}, {Pose(), Pose(), Pose()}, {1, 2, 3}, false, 1, 1, 1.0,
                                        20.0);
    };
    {
        // The inner scope ends this log before the next one is made, so each run is compared on
        // its own.
        EventLog log;
        std::thread worker(importAll);
        worker.join();
        EXPECT_EQ(log.events, expected);
    }
    // Again, on this thread.
    EventLog log;
    importAll();
    EXPECT_EQ(log.events, expected);
    ASSERT_TRUE(log.loaders && log.loaders->size() == 1u);
    EXPECT_EQ((*log.loaders)[0]->topLevelEl->asString("name"), "block");

    // Several imports at once, faulting and not: each thread's fault stays its
    // own, and the readers' shared state survives.
    std::atomic<int> refusals{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> workers;
    // Four threads with ten rounds each. The thread number is captured by value, since the loop
    // variable keeps changing while the threads run.
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // Only threads 0 and 2 read the damaged file, and only in even rounds, so faulting
                // and clean reads overlap.
                if (t % 2 == 0 && round % 2 == 0) {
                    try {
                        importStep(step, Pose(), 1.0, 20.0, false, 1, 1);
                    } catch (const CADReadError& e) {
                        // The comparison adds 1 or 0, so a refusal with another message or for
                        // another file leaves the total short.
                        refusals += e.detail.rfind(step.string() + ": the file is damaged", 0) == 0;
                    }
                }
                // Each round reads the good file, also right after a fault on the same thread.
                reads += importStep(good, Pose(), 1.0, 20.0, false, 1, 1)->topLevelEl != nullptr;
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    // Two threads with five even rounds each make 10 refusals; four threads with ten rounds each
    // make 40 reads.
    EXPECT_EQ(refusals, 10);
    EXPECT_EQ(reads, 40);
}

} // namespace
