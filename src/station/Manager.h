#pragma once

#include <filesystem>
#include <memory>

namespace sdf {
class Element;
class SDF;
} // namespace sdf

namespace vtl {

class StationLogger;

namespace station {

struct ManagerPrivate;
struct ManagerAccess;

// The open station: its archive, the working folder it is unpacked into
// (named after the archive's stem, beside it), its document and its log.
// One per process; the functions below work on it.
//
// Layout for the archive D/N.x: working folder D/N with "station.sdf",
// "data" and "system"; log D/N.log; autosave archive D/N.x.autosave.
class Manager {
public:
    static Manager* inst();

    // Writes the document into the working folder and packs the folder into
    // the archive, without storing the id counter and without the clean-up
    // of unreferenced data files that Save does.
    static void SaveSdf();

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    friend struct ManagerAccess;

    Manager();
    ~Manager();

    std::unique_ptr<ManagerPrivate> d;
};

// Makes a new station at file and opens it.
void Create(const std::filesystem::path& file);
// Opens the station archive file. An autosave newer than the archive is
// kept until the next successful save.
void Load(const std::filesystem::path& file);
// Opens the station archive file with the content of its autosave, as a
// station with unsaved changes.
void Recover(const std::filesystem::path& file);
// Whether file has an autosave written after the archive.
bool HasNewerAutosave(const std::filesystem::path& file);
// Saves the open station to its archive, removing data files nothing refers to.
void Save();
// Saves the open station as file and continues with that archive; the old
// archive stays as it was. Nothing changes when the save fails.
void SaveAs(const std::filesystem::path& file);
// Writes a backup beside the archive (its path with ".autosave" appended);
// removes nothing. Does nothing while no station is open.
void AutoSave();
// Closes the open station: removes its working folder and its autosave
// (unless one found at opening is kept).
void Close();
// Whether a station is open.
bool IsOpen();
// Whether the open station's document differs from its state when it was
// last opened, saved or marked unmodified, or it was recovered and not saved.
bool IsModified();
// Takes the document as it is now for the unmodified state.
void MarkUnmodified();
// The open station's log; std::logic_error "no station opened" when none is.
StationLogger* Logger();

} // namespace station

// The paths of the current station (empty before the first one).
std::filesystem::path GetStationFile();
std::filesystem::path GetDataDir();
std::filesystem::path GetSystemDir();
// The folder of controller id in the system folder (not created here).
std::filesystem::path GetControllerDir(unsigned id);

} // namespace vtl
