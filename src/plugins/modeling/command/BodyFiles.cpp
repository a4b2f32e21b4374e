/*
 * Writes and deletes the geometry files of bodies in the station folder. Writing reports failure
 * by exception, so a redo stops there, while deleting reports it by log and return value, so an
 * undo can go on to its other files.
 */
#include "plugins/modeling/command/BodyFiles.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "station/Uri.h"

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <stdexcept>
#include <string>
#include <system_error>

namespace plugin::modeling {

void WriteBrepFile(const std::filesystem::path& file, const TopoDS_Shape& shape)
{
    std::filesystem::create_directories(file.parent_path());
    vtl::common::writeFileAtomically(file, [&](std::ostream& out) {
        // A kernel exception leaves this callback as a std::runtime_error that names the file.
        try {
            BinTools::Write(shape, out, Standard_True, Standard_False, BinTools_FormatVersion_VERSION_4,
                            Message_ProgressRange());
        } catch (const Standard_Failure& failure) {
            const char* message = failure.GetMessageString();
            throw std::runtime_error("cannot write " + file.string() + ": " + (message ? message : "kernel failure"));
        }
    });
}

bool RemoveBodyFile(const std::filesystem::path& file)
{
    // An empty path means there is no such file, as for the colour of a vertex body, and counts as
    // done.
    if (file.empty())
        return true;
    // Documents name these files: nothing outside the open station goes.
    try {
        vtl::station::requireInStationFolder(file);
    } catch (const std::exception& refused) {
        vtl::AppLogger::inst().error("not deleting " + file.string() + ": " + refused.what());
        return false;
    }
    // With an error_code, remove does not throw for file system errors, and an absent file leaves
    // the code clear.
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) {
        vtl::AppLogger::inst().error("cannot delete " + file.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace plugin::modeling
