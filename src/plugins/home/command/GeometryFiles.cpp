/*
 * Reads, writes and deletes the data files of a station. Writing and deleting first test that the
 * path lies in the station folder; reading does not, because imports also read their source files
 * here. Writers throw on failure, while deletion only logs.
 */
#include "plugins/home/command/GeometryFiles.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "station/Uri.h"

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace plugin::home {


void WriteShapeFile(const std::filesystem::path& file, const TopoDS_Shape& shape)
{
    // Tested before the folders are created, so a refused path leaves no directories behind.
    vtl::station::requireInStationFolder(file);
    std::filesystem::create_directories(file.parent_path());
    vtl::common::writeFileAtomically(file, [&](std::ostream& out) {
        // A kernel failure is turned into a std::runtime_error that names the file, which callers
        // can handle like other write errors.
        try {
            BinTools::Write(shape, out, Standard_True, Standard_False, BinTools_FormatVersion_VERSION_4,
                            Message_ProgressRange());
        } catch (const Standard_Failure& failure) {
            const char* message = failure.GetMessageString();
            // The kernel's message may be null, and a string must not be built from a null
            // pointer.
            throw std::runtime_error("cannot write " + file.string() + ": " + (message ? message : "kernel failure"));
        }
    });
}

void WriteStationFile(const std::filesystem::path& file, const std::string& bytes)
{
    vtl::station::requireInStationFolder(file);
    std::filesystem::create_directories(file.parent_path());
    vtl::common::writeFileAtomically(file, std::string_view(bytes));
}

std::string ReadWholeFile(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes exact; text mode would translate line ends on Windows and damage
    // meshes that are later written back.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

// A refused path and a failed deletion both end in the log, so rollback and undo code can call
// this without its own error handling.
void RemoveStationFile(const std::filesystem::path& file)
{
    std::error_code error;
    try {
        vtl::station::requireInStationFolder(file);
    } catch (const std::exception& refused) {
        vtl::AppLogger::inst().error(std::string("not deleted: ") + refused.what());
        return;
    }
    std::filesystem::remove(file, error);
    if (error)
        vtl::AppLogger::inst().error("cannot delete " + file.string() + ": " + error.message());
}

} // namespace plugin::home
