/*
 * Checks how a body gets its shape: a brep file in the station folder or an entry of a library
 * archive is read when the shape is first needed, kept in memory, and its faces and edges are then
 * reached by number. The helpers write a box file, append part and body elements to the station
 * document and create the part from them; a body reads its file later, so a file may still be
 * missing when its body is made. Failing reads must end in a standard exception that names the
 * cause and leave the shape null. Refusals, the library check and the read guard are held outside
 * the single body, so tests that install them also take them out. Colour files, material names and
 * removal from a part are checked on the same fixture.
 */
#include "LayoutTestSupport.h"

#include "layout/Body.h"
#include "layout/Part.h"
#include "layout/ShapeReadGuard.h"

#include "geometry/UntrustedRead.h"
#include "support/Deadline.h"

#include "common/ZipManager.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <pugixml.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace layouttest {
namespace {

using vtl::layout::Body;
using vtl::layout::Part;

class BodyTest : public StationTest
{
protected:
    // A box written in the binary shape format to the station's data folder.
    std::filesystem::path writeBox(const std::string& name)
    {
        const std::filesystem::path file = folder / "data" / name;
        std::ofstream out(file, std::ios::binary);
        // A box has 6 faces with 4 edges each; the face and edge counts expected in the tests rest
        // on that.
        BinTools::Write(BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape(), out);
        return file;
    }

    // A part named Part_<partId> with one body per (id, file type, uri).
    Part* part(unsigned partId, std::vector<std::tuple<unsigned, std::string, std::string>> bodies)
    {
        // Elements first, object last: type and uri are set on the body elements before
        // Part::Create builds the bodies from them.
        auto element = station->appendObject("part", partId, "Part_" + std::to_string(partId));
        for (const auto& [id, type, uri] : bodies) {
            auto body = element->appendObject("body", id, "Body_" + std::to_string(id));
            body->Set("geometry/file_type", type);
            body->Set("geometry/uri", uri);
        }
        // getBodies() later gives the bodies in the order of the tuples, which the tests use when
        // they take front() and back() or index the list.
        return own(Part::Create(element));
    }

    // A library archive Parts.vtlib holding Box.brep, named by a part (the
    // library object) with that id.
    void boxLibrary(unsigned libraryId)
    {
        const auto box = writeBox("Box.brep");
        const auto archive = dir / "Parts.vtlib";
        {
            auto handle = vtl::common::ZipManager::CreateZip(archive);
            vtl::common::ZipManager::CopyFileToZip(box, handle);
            // The archive is closed before a part names it, so that whoever reads it later finds a
            // finished file.
            vtl::common::ZipManager::CloseZip(handle);
        }
        auto library = station->appendObject("part", libraryId, "Library");
        library->Set("uri", "file://" + archive.string());
        own(Part::Create(library));
    }

    // Shorthand for a part with a single body. Creating it reads no shape file, so the uri may
    // name a missing or damaged one.
    Body* body(unsigned partId, unsigned bodyId, const std::string& type, const std::string& uri)
    {
        // One tuple goes in, so the list has one body and front() is valid.
        return part(partId, {{bodyId, type, uri}})->getBodies().front();
    }
};

// Follows one body from unread to loaded to replaced, and checks that the face numbers agree in
// both directions: face to index and index to face.
TEST_F(BodyTest, BrepBody_LoadsOnceAndNumbersItsFaces)
{
    const auto file = writeBox("Box.brep");
    Body* box = body(301, 302, "brep", "station://data/Box.brep");
    EXPECT_TRUE(box->getShape().IsNull()) << "nothing is read before the shape is needed";

    // Asking for the face map loads the shape, while getShape() just hands out what is there.
    // Without this call first, the explorer below would walk a null shape and find no faces.
    ASSERT_EQ(box->getFaceMap().Extent(), 6);
    int faces = 0;
    for (TopExp_Explorer it(box->getShape(), TopAbs_FACE); it.More(); it.Next(), ++faces) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        const int index = box->getFaceIndex(face);
        // Face numbers run from 1, and 0 means not found. The ASSERT stops the test before a 0 is
        // used as an index below.
        ASSERT_GE(index, 1);
        // IsSame compares the underlying shape and its location but not the orientation. For the
        // same reason the reversed face must give the same index.
        EXPECT_TRUE(box->getFace(index).IsSame(face));
        EXPECT_EQ(box->getFaceIndex(TopoDS::Face(face.Reversed())), index);
        // The static lookup goes by body id and must use the same numbering as the body itself.
        EXPECT_TRUE(Body::GetBodyFace(302, static_cast<unsigned>(index)).IsSame(face));
    }
    EXPECT_EQ(faces, 6);

    // A face of another box is none of this body's.
    const TopoDS_Shape other = BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape();
    // The map compares identity, not geometry. A separately built box shares no underlying shape
    // with this one, so its face gives 0 rather than an error.
    EXPECT_EQ(box->getFaceIndex(TopoDS::Face(TopExp_Explorer(other, TopAbs_FACE).Current())), 0);

    // Loaded once: the file is not read again.
    std::filesystem::remove(file);
    // With the file gone a second read would throw, as it does for a missing file, so passing here
    // shows that the loaded shape was kept.
    box->ensureShapeLoaded();
    EXPECT_EQ(box->getFaceMap().Extent(), 6);

    // A new shape brings its own face numbers.
    box->setShape(BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape());
    // A cylinder has two caps and one side, so 3 faces. A 6 here would mean that the face map of
    // the box had outlived its shape.
    EXPECT_EQ(box->getFaceMap().Extent(), 3);
}

// A body refused when its station opened is never read, whatever asks for
// its shape; its element stays as it was, and a body beside it loads.
TEST_F(BodyTest, ARefusedBody_IsNotReadAndKeepsItsElement)
{
    // Both files hold intact boxes, so the recorded refusal is the one thing that can keep body
    // 306 from loading.
    writeBox("Refused.brep");
    writeBox("Good.brep");
    Part* both = part(305, {{306, "brep", "station://data/Refused.brep"}, {307, "brep", "station://data/Good.brep"}});
    Body* refused = both->getBodies().front();
    Body* good = both->getBodies().back();
    // Taken before the refusal is set, to show later that neither the refusal nor the failed load
    // leaves a trace in the document that gets saved.
    const std::string before = refused->getElement()->toXMLString();
    // The refusal is recorded for the element, and the body looks it up when its shape is needed.
    // The reason given here comes back word for word at the end of the exception text.
    Body::SetRefusal(refused->getElement(), "loading it took more than 20 s of processor time");

    EXPECT_EQ(refused->getRefusal(), "loading it took more than 20 s of processor time");
    EXPECT_EQ(good->getRefusal(), "");
    try {
        refused->ensureShapeLoaded();
        FAIL() << "a refused body was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "body Body_306 was not loaded: loading it took more than 20 s of processor time");
    }
    // The face map needs the shape, so it meets the refusal too; getShape() does not load and
    // therefore answers with a null shape instead of throwing.
    EXPECT_THROW(refused->getFaceMap(), std::runtime_error);
    EXPECT_TRUE(refused->getShape().IsNull());
    EXPECT_EQ(refused->getElement()->toXMLString(), before);
    // The refusal belongs to body 306 alone: body 307 in the same part reads its own file.
    EXPECT_EQ(good->getFaceMap().Extent(), 6);

    // A new opening starts with none.
    Body::ClearRefusals();
    EXPECT_EQ(refused->getRefusal(), "");
    // The same Body object now loads, so the refused attempts left no failed state behind in it.
    EXPECT_EQ(refused->getFaceMap().Extent(), 6);
}

// Edges are numbered within their face, from 1, so an edge is named by body, face and edge number
// together with its direction.
TEST_F(BodyTest, GetBodyEdge_ReversedIsTheSameEdgeTheOtherWay)
{
    writeBox("Box.brep");
    // The returned pointer is not needed: the static calls below find the body by its id 312 and
    // load it on first use.
    body(311, 312, "brep", "station://data/Box.brep");
    TopTools_IndexedMapOfShape edges;
    // Builds the edge map of face 1 the way the numbering is expected to run, so that edge e of
    // the body can be compared with entry e here.
    TopExp::MapShapes(Body::GetBodyFace(312, 1), TopAbs_EDGE, edges);
    ASSERT_EQ(edges.Extent(), 4);
    for (unsigned e = 1; e <= 4; ++e) {
        SCOPED_TRACE(e);
        const TopoDS_Edge forward = Body::GetBodyEdge(312, 1, e, false);
        const TopoDS_Edge reversed = Body::GetBodyEdge(312, 1, e, true);
        // IsSame ignores the orientation, so forward and reversed both count as the same edge. The
        // next check is the one that tells the two directions apart.
        EXPECT_TRUE(forward.IsSame(edges(static_cast<int>(e))));
        EXPECT_TRUE(forward.IsSame(reversed));
        EXPECT_EQ(reversed.Orientation(), TopAbs::Reverse(forward.Orientation()));
    }
    // The body's own shape is not changed by handing out a reversed edge.
    EXPECT_EQ(Body::GetBodyEdge(312, 1, 1, false).Orientation(), edges(1).Orientation());
}

// The box has faces 1 to 6 with edges 1 to 4 each, so 0, 7 and 5 are the nearest numbers outside
// those ranges. Kernel exceptions have to arrive as std::runtime_error with the kernel's type and
// text in the message.
TEST_F(BodyTest, NumbersOutOfRange_AreTheKernelsOutOfRangeAsStandardErrors)
{
    writeBox("Box.brep");
    Body* box = body(321, 322, "brep", "station://data/Box.brep");
    // An stl body gets no shape from its file, so its face map stays empty and even face 1 is out
    // of range. No Mesh.stl has to exist for that.
    Body* mesh = body(323, 324, "stl", "station://data/Mesh.stl");
    const struct
    {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"face 0", [&] { box->getFace(0); }},
        {"face 7", [&] { box->getFace(7); }},
        {"body face 7", [] { Body::GetBodyFace(322, 7); }},
        {"edge 0", [] { Body::GetBodyEdge(322, 1, 0, false); }},
        {"edge 5", [] { Body::GetBodyEdge(322, 1, 5, true); }},
        {"edge of face 0", [] { Body::GetBodyEdge(322, 0, 1, false); }},
        {"face of a body without shape", [&] { mesh->getFace(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Standard_Failure&) {
            ADD_FAILURE() << "an OpenCASCADE exception crossed the library boundary";
        } catch (const std::runtime_error& error) {
            // One text fits all the cases, because each bad number ends in the same lookup by
            // index in an indexed map.
            EXPECT_STREQ(error.what(), "Standard_OutOfRange: NCollection_IndexedMap::FindKey");
        } catch (const std::exception& error) {
            ADD_FAILURE() << "another error: " << error.what();
        }
    }
    // These two fail before any kernel call, in the search for the body: id 4010 is not
    // registered, and 321 is registered but as the part that holds body 322. Both error types are
    // logic errors, not the runtime errors expected in the loop above.
    EXPECT_THROW(Body::GetBodyFace(4010, 1), std::out_of_range) << "an unregistered body";
    EXPECT_THROW(Body::GetBodyFace(321, 1), std::logic_error) << "a part is no body";
}

TEST_F(BodyTest, GeometryUris_OnlyStationAndLibraryBrepFilesAreRead)
{
    Body* external = body(331, 332, "brep", "file:///tmp/Box.brep");
    try {
        external->ensureShapeLoaded();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // The text complains about the uri and not about a missing file, so the scheme decides
        // before the disk is looked at.
        EXPECT_STREQ(error.what(), "unsupported body geometry uri: file:///tmp/Box.brep");
    }
    EXPECT_TRUE(external->getShape().IsNull());

    const struct
    {
        const char* type;
        unsigned partId;
    } others[] = {{"stl", 333}, {"step", 335}};
    // The body takes the id after its part: 334 in part 333 and 336 in part 335.
    for (const auto& [type, partId] : others) {
        SCOPED_TRACE(type);
        Body* other = body(partId, partId + 1, type, "station://data/x");
        // No file data/x is written, yet this must not throw: the file type is judged first, and
        // for these types there is nothing to read.
        other->ensureShapeLoaded();
        EXPECT_TRUE(other->getShape().IsNull());
        EXPECT_EQ(other->getFaceMap().Extent(), 0);
    }

    // A missing file is an error, and the next use tries again.
    Body* late = body(337, 338, "brep", "station://data/Late.brep");
    // A failed load must not count as done. The same Body object looks for the file again on the
    // next call, which succeeds once the file is there.
    EXPECT_THROW(late->ensureShapeLoaded(), std::runtime_error);
    writeBox("Late.brep");
    EXPECT_EQ(late->getFaceMap().Extent(), 6);

    // Not a shape file: OpenCASCADE's failure arrives as a standard error.
    std::ofstream(folder / "data" / "Junk.brep") << "no shape here";
    Body* junk = body(339, 340, "brep", "station://data/Junk.brep");
    EXPECT_THROW(junk->ensureShapeLoaded(), std::runtime_error);
    // A read that fails partway must leave the body without a shape, not with part of one.
    EXPECT_TRUE(junk->getShape().IsNull());
}

// The address space a child may use beyond what it holds already.
void limitAddressSpaceToMoreThanNow(rlim_t more)
{
    // The first number in statm is the size of the whole address space in pages, whereas RLIMIT_AS
    // counts bytes. With 50,000 pages of 4096 bytes and 1 GiB more, the limit becomes 204,800,000
    // + 1,073,741,824 = 1,278,541,824 bytes.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    // The limit then holds for the whole process, so this belongs in a child process that exits
    // soon after, as in the death test below.
    const rlimit limit{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + more, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
}

// The count must be compared with the bytes left in the file before memory is requested.
// 1718777171 nodes at 4 bytes each come to about 6.9 GB, far beyond the 1 GiB the child is allowed
// on top of what it has.
TEST_F(BodyTest, AShapeFileAskingForGigabytes_IsRefusedSayingWhyBeforeTheReaderAllocates)
{
    // 332 bytes whose first polygon's node count is the text of the next
    // heading: OpenCASCADE's reader would ask for 6.9 GB for it at once.
    std::filesystem::copy_file(std::filesystem::path(KORVELLE_TEST_DATA_DIR) /
                                   "../fuzz/findings/shape_read/huge-polygon-count.brep",
                               folder / "data" / "Huge.brep");
    Body* huge = body(343, 344, "brep", "station://data/Huge.brep");
    // The statement runs in a child process, and the text after the exit code is matched against
    // what the child writes to stderr. That is why the exception message is printed there.
    EXPECT_EXIT(
        {
            limitAddressSpaceToMoreThanNow(rlim_t(1) << 30);
            try {
                huge->ensureShapeLoaded();
            } catch (const std::runtime_error& error) {
                std::fprintf(stderr, "%s\n", error.what());
                // _Exit runs no destructors and is not sure to flush streams, so the message is
                // pushed out first.
                std::fflush(stderr);
                // The exit code tells the outcomes apart: 0 for refused with no shape, 2 for
                // refused with a shape left in the body, 1 for no exception at all.
                std::_Exit(huge->getShape().IsNull() ? 0 : 2);
            }
            std::_Exit(1);
        },
        testing::ExitedWithCode(0),
        "station://data/Huge.brep: the shape file of body Body_344 is damaged: it asks for 1718777171 polygon "
        "nodes but holds only 165 more bytes, so the body was not loaded");
}

// The nesting depth has to be judged before a shape object exists, since even letting go of such a
// shape would overflow the stack.
TEST_F(BodyTest, AShapeFileNestingShapesTooDeep_IsRefusedBeforeItsShapeOverflowsTheStack)
{
    // 100,000 compounds in 1.8 MB, each holding the one before: OpenCASCADE
    // reads them, and frees them by recursion past the end of the stack.
    constexpr std::int32_t count = 100000;
    // The file is put together by hand. The geometry sections are empty, because compounds need
    // none, and the shape section announces 100,000 entries.
    std::string bytes = "\nOpen CASCADE Topology V4, (c) Open Cascade\nLocations 0\nCurve2ds 0\nCurves 0\n"
                        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 0\nTriangulations 0\n\nTShapes " +
                        std::to_string(count) + "\n";
    // A reference takes 9 bytes: one for the orientation, four for the shape's number counted from
    // the end of the list, and four for the location, where 0 means none.
    const auto reference = [&bytes](std::int32_t fromTheEnd) {
        const std::int32_t values[] = {fromTheEnd, 0};
        bytes += '\0'; // forward
        bytes.append(reinterpret_cast<const char*>(values), sizeof values);
    };
    for (std::int32_t i = 1; i <= count; ++i) {
        bytes.append(8, '\0'); // a compound and its flags
        // Shape 1 is empty and shape i holds shape i - 1, whose number from the end is count - i +
        // 2. For i = 2 that is 100000, the first shape; for i = 100000 it is 2, the last but one.
        if (i > 1)
            reference(count - i + 2);
        // The asterisk ends the list of sub-shapes. With it an entry takes 8 + 9 + 1 = 18 bytes,
        // which makes 1.8 MB for 100,000 of them.
        bytes += '*';
    }
    // After the list the file names its root shape: number 1 from the end is the outermost
    // compound, which holds all the others.
    reference(1);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the body reads it.
    std::ofstream(folder / "data" / "Deep.brep", std::ios::binary) << bytes;
    Body* deep = body(345, 346, "brep", "station://data/Deep.brep");
    // Exit code 0 can come from the catch block alone. If the file were read after all, replacing
    // the shape would free the nest inside the child, and a stack overflow would end the child
    // instead of the test program.
    EXPECT_EXIT(
        {
            try {
                deep->ensureShapeLoaded();
            } catch (const std::runtime_error& error) {
                std::fprintf(stderr, "%s\n", error.what());
                std::fflush(stderr);
                std::_Exit(0);
            }
            deep->setShape(TopoDS_Shape());
            std::_Exit(1);
        },
        testing::ExitedWithCode(0),
        "station://data/Deep.brep: the shape file of body Body_346 is damaged: its shapes nest more than 1000 "
        "deep, so the body was not loaded");
}

TEST_F(BodyTest, LibraryBody_ReadsItsEntryFromTheArchive)
{
    boxLibrary(341);

    // The archive is found through part 341, so the library part has to exist before the body is
    // read.
    Body* fromLibrary = body(342, 343, "brep", "vtlib://341:Box.brep");
    EXPECT_EQ(fromLibrary->getFaceMap().Extent(), 6);
}

// A library body is judged by the program's check before it is first read;
// one it refuses is not read and stays refused.
TEST_F(BodyTest, LibraryBody_RefusedByTheLibraryCheck_IsNotRead)
{
    boxLibrary(361);
    // The check captures nothing and records its calls in this static list. It is emptied first
    // because a static outlives a single run of the test.
    static std::vector<std::string> asked;
    asked.clear();
    vtl::layout::setLibraryBodyCheck([](const std::string& uri, const std::string& name) -> std::string {
        asked.push_back(name + " " + uri);
        // An empty answer lets the body load; other text is the reason for refusing it.
        return name == "Body_363" ? "the shape file is damaged: it spins" : "";
    });
    // Takes the check out again on leaving the scope, also when FAIL returns early. Otherwise it
    // would go on judging the bodies of later tests.
    struct Unset {
        ~Unset() { vtl::layout::setLibraryBodyCheck(nullptr); }
    } const unset;

    // Both bodies name the same intact entry, so the answer of the check alone makes the
    // difference between them.
    Body* refused = body(362, 363, "brep", "vtlib://361:Box.brep");
    Body* loaded = body(364, 365, "brep", "vtlib://361:Box.brep");
    try {
        refused->ensureShapeLoaded();
        FAIL() << "a refused library body was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "body Body_363 was not loaded: the shape file is damaged: it spins");
    }
    EXPECT_EQ(refused->getRefusal(), "the shape file is damaged: it spins");
    // The second attempt is answered from the recorded refusal, without asking the check again.
    EXPECT_THROW(refused->ensureShapeLoaded(), std::runtime_error);
    EXPECT_EQ(loaded->getFaceMap().Extent(), 6);
    // One entry for each body, though body 363 was asked for its shape twice. A second entry for
    // it would mean that the refusal was not kept.
    EXPECT_EQ(asked, (std::vector<std::string>{"Body_363 vtlib://361:Box.brep", "Body_365 vtlib://361:Box.brep"}));
}

// The body's settings live in its element, and defaults fill in what the element lacks. The
// geometry uris are empty because none of these calls needs a shape.
TEST_F(BodyTest, ColourFileAndMaterial)
{
    Part* holder = part(351, {{17, "brep", ""}, {352, "stl", ""}});
    Body* body = holder->getBodies().front();
    const auto& element = body->getElement();
    EXPECT_EQ(body->getFullName(), "Part_351 - Body_17");

    EXPECT_EQ(body->getColorUri(), "station://data/Body_17.xml");
    // The default derived from the body's name is also found in the element, unlike the default
    // material name further down.
    EXPECT_EQ(element->asString("visual/color_uri"), "station://data/Body_17.xml");
    body->setColorUri("station://data/Other.xml");
    EXPECT_EQ(body->getColorUri(), "station://data/Other.xml");
    // An empty uri does not stay empty; it brings back the default built from the name.
    body->setColorUri("");
    EXPECT_EQ(body->getColorUri(), "station://data/Body_17.xml");

    body->updateColorFile("#00FF00");
    body->updateColorFile("#FF0000");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((folder / "data" / "Body_17.xml").c_str()));
    // child() gives the first match, so a green entry left standing in front of the red one would
    // show up here: the second update must replace the first.
    EXPECT_STREQ(document.child("root").child("bodycolor").child("color").text().as_string(), "#FF0000");
    EXPECT_FALSE(document.child("root").child("facecolor"));

    // Colour files are written only inside the station folder.
    const auto outside = dir / "outside.xml";
    body->setColorUri("file://" + outside.string());
    EXPECT_THROW(body->updateColorFile("#0000FF"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(outside));
    // The same limit must hold for a station uri that climbs out of the folder with "..", not just
    // for a plain file uri.
    body->setColorUri("station://../outside.xml");
    EXPECT_THROW(body->updateColorFile("#0000FF"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(outside));

    // MeshBody is a fallback for reading; asking for it must not write a name into the element.
    EXPECT_EQ(body->getMaterialName(), "MeshBody");
    EXPECT_FALSE(element->exists("visual/material/name"));
    body->setMaterialName("Steel");
    EXPECT_EQ(body->getMaterialName(), "Steel");

    EXPECT_EQ(body->getGeometryType(), "brep");
    body->setGeometryUri("station://data/Body_17.brep");
    EXPECT_EQ(body->getGeometryUri(), "station://data/Body_17.brep");

    // A body refuses poses; it is placed by its part.
    sdf::SdfNode* asNode = body;
    try {
        // Called through the base class, so this also covers code that knows the body only as an
        // SdfNode.
        asNode->setPose(makePose(1, 0, 0));
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "should not be called");
    }
}

// Taking a body out of its part detaches the object and its element but does not unregister the
// id.
TEST_F(BodyTest, RemoveFromParent_KeepsTheBodyRegistered)
{
    Part* holder = part(361, {{362, "brep", ""}, {363, "brep", ""}});
    Body* removed = holder->getBodies().front();
    removed->removeFromParent();
    // The part no longer lists the body, so the test hands it to own() separately.
    own(removed);
    EXPECT_EQ(holder->getBodies().size(), 1u);
    EXPECT_EQ(holder->getObjChildren(), std::vector<unsigned>{363});
    EXPECT_EQ(holder->getElement()->get("body")->getId(), 363u);
    EXPECT_EQ(removed->getElement()->parent(), nullptr);
    // Parent id 0 means that there is none, since 0 names no object.
    EXPECT_EQ(removed->getObjParentId(), 0u);
    EXPECT_EQ(removed->getVisParentId(), 0u);
    EXPECT_EQ(sdf::SdfManager::Get<Body>(362), removed);
}

TEST_F(BodyTest, FirstUseFromTwoThreads_LoadsOneShape)
{
    writeBox("Box.brep");
    Body* box = body(371, 372, "brep", "station://data/Box.brep");
    int extents[2] = {};
    {
        // Both threads may be the first to need the shape, and whichever comes second must still
        // see the finished map. Each writes its own array element, and the jthreads join at the
        // closing brace, before the results are read.
        std::jthread render([&] { extents[0] = box->getFaceMap().Extent(); });
        std::jthread gui([&] { extents[1] = box->getFaceMap().Extent(); });
    }
    EXPECT_EQ(extents[0], 6);
    EXPECT_EQ(extents[1], 6);
}

// A body file whose curve is trimmed at NaN made the reader spin for ever,
// holding the body's lock, so a station with such a body froze on open. Read
// through the geometry library's guarded reader, as the program installs it,
// it is refused at once, on the render thread as on this one, from the
// station folder as from a library; the other bodies still load.
TEST_F(BodyTest, DamagedShapeFile_IsRefusedAndTheOtherBodiesLoad)
{
    const std::filesystem::path findings =
        std::filesystem::path(KORVELLE_TEST_DATA_DIR).parent_path() / "fuzz" / "findings";
    // The same damaged file is used from the station folder and, packed below, from a library, so
    // that both ways of reading are covered.
    std::filesystem::copy_file(findings / "shape_read" / "nan-trim-parameter.brep", folder / "data" / "Damaged.brep");
    writeBox("Box.brep");
    const auto archive = dir / "Parts.vtlib";
    {
        auto handle = vtl::common::ZipManager::CreateZip(archive);
        vtl::common::ZipManager::CopyFileToZip(folder / "data" / "Damaged.brep", handle);
        vtl::common::ZipManager::CloseZip(handle);
    }
    auto library = station->appendObject("part", 381, "Library");
    library->Set("uri", "file://" + archive.string());
    own(Part::Create(library));

    // The guard has to be in place before the first load below. It holds for the whole program,
    // hence the object that takes it out again at the end of the scope.
    vtl::layout::setShapeReadGuard(&vtl::geometry::readUntrustedShape);
    struct Unguard
    {
        ~Unguard() { vtl::layout::setShapeReadGuard(nullptr); }
    } unguard;

    // The sound body comes last in the same part, so it shows that two failures before it do no
    // harm.
    Part* cell = part(383, {{384, "brep", "station://data/Damaged.brep"},
                            {385, "brep", "vtlib://381:Damaged.brep"},
                            {386, "brep", "station://data/Box.brep"}});
    const std::vector<Body*> bodies = cell->getBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // A reader that spins never comes back to fail an expectation, so the reads from here on run
    // under a time limit.
    const korvelle::test::Deadline deadline(std::chrono::seconds(30), "reading a body whose curve is trimmed at NaN");
    // Turns the outcome into text, so that a load that succeeds shows up as "no error" in the
    // comparison.
    const auto refusal = [](Body* body) -> std::string {
        try {
            body->ensureShapeLoaded();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    };
    std::string onRenderThread;
    // Joined at once: the string is complete before it is compared, and the two threads never
    // touch the body at the same time.
    std::jthread([&] { onRenderThread = refusal(bodies[0]); }).join();
    const std::string text = "station://data/Damaged.brep: the shape file of body Body_384 is damaged: "
                             "OpenCASCADE failed while reading it, so the body was not loaded";
    EXPECT_EQ(onRenderThread, text);
    // The text is again that of a failed read, not the "was not loaded:" form that a recorded
    // refusal gives.
    EXPECT_EQ(refusal(bodies[0]), text) << "asked again, it is read again and refused again";
    EXPECT_EQ(refusal(bodies[1]), "vtlib://381:Damaged.brep: the shape file of body Body_385 is damaged: "
                                  "OpenCASCADE failed while reading it, so the body was not loaded");
    EXPECT_TRUE(bodies[0]->getShape().IsNull());
    EXPECT_TRUE(bodies[1]->getShape().IsNull());
    EXPECT_EQ(bodies[2]->getFaceMap().Extent(), 6);
}

} // namespace
} // namespace layouttest
