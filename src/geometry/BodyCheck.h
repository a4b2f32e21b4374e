#pragma once

// A station's body shape files come from whoever sent the station. A check of
// their counts cannot foresee what OpenCASCADE's walks and mesher later do
// with their values (spin on a range of 1e300, walk a face placed a million
// times), so each body is first loaded whole in a child process that runs
// under a limit of processor time and of address space: what runs out there
// takes only the child down. The program then loads only the bodies the child
// finished.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::geometry {

struct BodyCheckLimits
{
    // Processor time and address space of one child; a body that meets
    // either is refused.
    int seconds = 20;
    std::uint64_t bytes = std::uint64_t(4) << 30;
};

// Where a body's shape file is: a file, or an entry of an archive (a model
// library).
struct BodySource
{
    std::string name;
    std::filesystem::path file;
    // Empty for a plain file.
    std::string entry;
    // The body's element in the station document, for the caller.
    std::shared_ptr<sdf::Element> element;
    // Why the body's file cannot be named (a URI that leaves the station's
    // folder): the body is refused with it, unread.
    std::string problem;
};

struct BodyVerdict
{
    bool loadable = false;
    // For the user, when not loadable: "the shape file is damaged: …".
    std::string reason;
};

// The whole load the program gives a body that it shows, in this process:
// the shape read under the signal guard with floating-point traps on, the
// walks over its faces and edges, its bounding box, and its meshing when it
// comes without triangles. Returns the empty text, or why the body cannot be
// loaded. Out of memory comes out as std::bad_alloc. For the child and for
// fuzzing; the program itself goes through checkBodies.
std::string loadWholeBody(std::istream& stream);

// The brep bodies of a station document (every "body" element with a
// "geometry/file_type" of "brep", in document order), with their files:
// "station://" URIs in the station's folder, "vtlib://<id>:<entry>" URIs in
// the archive of library object <id>. A "station://" URI that does not
// resolve in the folder gives a body with its problem; a body whose other
// URI resolves nowhere is left out (its load fails as before). Names beyond
// the document's text bound come cut short (sdf::ShownName).
std::vector<BodySource> stationBodies(const std::shared_ptr<sdf::Element>& station);

// Decides for each body whether it may be loaded, in order: the count check
// of its file first, then the verdict kept for the same bytes and limits in
// the user's cache folder, then one child process for all bodies still
// undecided. A child that runs out of time or memory or faults on a body is
// followed by a new one for the bodies after it. Runs on the calling thread
// (not the GUI's: it waits for the child); `progress` is called with the
// bodies decided so far and their total; `stop` ends it early, the bodies not
// yet decided refused.
std::vector<BodyVerdict> checkBodies(const std::vector<BodySource>& bodies, const BodyCheckLimits& limits,
                                     const std::function<void(std::size_t done, std::size_t total)>& progress = {},
                                     const std::atomic<bool>* stop = nullptr);

// The verdict on one library body ("vtlib://<id>:<entry>", the library
// object <id> registered) as checkBodies gives it: the empty text when it may
// be loaded, else why not. For the layout's check of library bodies, which
// are read when first drawn rather than when a station opens.
std::string checkLibraryBody(const std::string& uri, const std::string& name, const BodyCheckLimits& limits);

// The folder of kept verdicts: $KORVELLE_CACHE_DIR/body-verdicts when that is
// set (tests point it at a folder of their own), else
// $XDG_CACHE_HOME/korvelle/body-verdicts, else
// $HOME/.cache/korvelle/body-verdicts.
std::filesystem::path bodyVerdictFolder();

// The entry of the child program (korvelle-bodycheck): reads its bodies from
// standard input and reports on descriptor 3.
int runBodyCheckChild();

} // namespace vtl::geometry
