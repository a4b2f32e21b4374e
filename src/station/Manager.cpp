#include "station/Manager.h"

#include "station/DocumentCheck.h"
#include "station/ManagerPrivate.h"
#include "station/Unpacker.h"
#include "station/Uri.h"
#include "station/WorkingFolder.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "common/Paths.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::station {

namespace {

constexpr std::string_view stationScheme = "station://";

ManagerPrivate& managerData()
{
    return ManagerAccess::d();
}

// Absolute and normal, so that the folder, the URIs resolved into it and the
// files listed in it compare equal, whatever the current folder later is.
std::filesystem::path stationPath(const std::filesystem::path& file)
{
    if (file.empty())
        throw std::invalid_argument("no station file given");
    const std::filesystem::path path = std::filesystem::absolute(file).lexically_normal();
    // Without an extension the archive and its working folder would share one name.
    if (path.extension().empty() || path.stem().empty())
        throw std::invalid_argument(common::format("The station file {} needs a name and an extension", path));
    // The working folder would be the archive's own folder or its parent.
    if (path.stem() == "." || path.stem() == "..")
        throw std::invalid_argument(
            common::format("The station file {} has no usable name: \"{}\" cannot name its working folder", path,
                           path.stem()));
    return path;
}

std::filesystem::path folderFor(const std::filesystem::path& file)
{
    return file.parent_path() / file.stem();
}

std::filesystem::path logFor(std::filesystem::path file)
{
    return file.replace_extension(".log");
}

std::filesystem::path autosaveFor(const std::filesystem::path& file)
{
    return std::filesystem::path(file.native() + ".autosave");
}

void trace(ManagerPrivate& d, std::string_view line)
{
    if (d.logger)
        d.logger->trace(line);
}

void requireOpen(const ManagerPrivate& d)
{
    if (!d.open || !d.document || !d.stationElem)
        throw std::logic_error("no station opened");
}

void pack(const std::filesystem::path& folder, const std::filesystem::path& archive)
{
    common::ZipManager::Pack(folder, archive,
                             [](std::string_view name) { return WorkingFolder::IsLeftOutOfArchive(name); });
}

std::size_t digest(const ManagerPrivate& d)
{
    return std::hash<std::string>{}(d.document->Root()->toXMLString());
}

// A station log that cannot be written beside the archive (a folder the user
// may read but not write) goes to the per-user log folder: it never keeps a
// station from opening.
void openLog(ManagerPrivate& d, const std::filesystem::path& file)
{
    if (d.logger)
        return;
    const std::filesystem::path log = logFor(file);
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(log, ec));
    try {
        d.logger = ManagerAccess::makeLogger(log);
        d.logCreated = !existed;
        return;
    } catch (const std::exception& error) {
        d.logCreated = false;
        const std::filesystem::path folder = common::GetLogDir();
        const std::filesystem::path fallback = folder / log.filename();
        try {
            common::ensurePrivateDir(folder);
            d.logger = ManagerAccess::makeLogger(fallback);
            AppLogger::inst().warn(common::format("{}; the station log is written to {}", error.what(), fallback));
        } catch (const std::exception& second) {
            d.logger = ManagerAccess::makeLogger({});
            AppLogger::inst().warn(common::format("{}; {}; the station log is not written", error.what(),
                                                  second.what()));
        }
    }
}

// The log of a station being replaced is kept as "<name>.log.1" (older ones
// shift up to ".5").
void rotateLog(const std::filesystem::path& log)
{
    constexpr int kept = 5;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(log, ec)))
        return;
    const auto numbered = [&log](int n) { return std::filesystem::path(log.native() + "." + std::to_string(n)); };
    for (int n = kept - 1; n >= 1; --n) {
        if (std::filesystem::exists(std::filesystem::symlink_status(numbered(n), ec)))
            std::filesystem::rename(numbered(n), numbered(n + 1));
    }
    std::filesystem::rename(log, numbered(1));
}

void removeAutosave(const std::filesystem::path& archive)
{
    const std::filesystem::path autosave = autosaveFor(archive);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(autosave)))
        std::filesystem::remove(autosave);
}

// First step of every open and of the second half of SaveAs: the log, and the
// working folder claimed (made, locked and emptied).
void prepare(ManagerPrivate& d, const std::filesystem::path& file)
{
    d.name = file.stem().string();
    d.stationFile = file;
    openLog(d, file);
    d.folder = folderFor(file);
    SetCurrentStationFolder(d.folder);
    d.sdfFile = d.folder / "station.sdf";
    d.dataDir = d.folder / "data";
    d.systemDir = d.folder / "system";
    WorkingFolder::Claim(d.folder, file);
}

// After a failed open: nothing half-made stays behind, not even a log beside
// a file that turned out not to be a station.
void abandon(ManagerPrivate& d, std::string_view what, const std::exception& error)
{
    d.open = false;
    d.recovered = false;
    d.keepAutosave = false;
    trace(d, common::format("station {} failed: {}", what, error.what()));
    const std::filesystem::path log = d.logger ? d.logger->file() : std::filesystem::path();
    d.logger.reset();
    std::error_code ignored;
    if (d.logCreated && !log.empty())
        std::filesystem::remove(log, ignored);
    d.logCreated = false;
    try {
        WorkingFolder::Remove(d.folder);
    } catch (const std::exception& cleanup) {
        AppLogger::inst().warn(common::format("Cannot remove {}: {}", d.folder, cleanup.what()));
    }
}

void ensureFolders(const ManagerPrivate& d)
{
    std::filesystem::create_directories(d.dataDir);
    std::filesystem::create_directories(d.systemDir);
}

std::set<std::filesystem::path> listCandidates(const ManagerPrivate& d)
{
    std::set<std::filesystem::path> files;
    const auto addFilesIn = [&files](const std::filesystem::path& folder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.insert(entry.path().lexically_normal());
        }
    };
    addFilesIn(d.dataDir);
    const std::filesystem::path attachments = d.folder / "user_attachments";
    if (std::filesystem::is_directory(attachments))
        addFilesIn(attachments);
    return files;
}

// The files that the document names and that saving must keep.
class References {
public:
    // A URI that climbs out of its folder names no file of the station.
    void addAccepted(const std::string& uri)
    {
        try {
            files_.insert(UriToFilePath(uri).lexically_normal());
        } catch (const std::runtime_error&) {
        }
    }

    void addStation(const std::string& uri)
    {
        if (std::string_view(uri).starts_with(stationScheme))
            addAccepted(uri);
    }

    void addAny(const std::string& uri)
    {
        try {
            addAccepted(uri);
        } catch (const std::logic_error&) {
        }
    }

    const std::set<std::filesystem::path>& files() const { return files_; }

private:
    std::set<std::filesystem::path> files_;
};

void collectAttachments(const std::shared_ptr<sdf::Element>& element, const sdf::Element* station,
                        References& references)
{
    const bool pointCloud = element->label() == "pointcloud" && element->parent().get() == station;
    if (!pointCloud) {
        for (const auto& file : element->children("user_file"))
            references.addAny(file->Get<std::string>("uri"));
    }
    for (const auto& child : element->elements())
        collectAttachments(child, station, references);
}

void collectOperation(const std::shared_ptr<sdf::Element>& operation, References& references)
{
    auto process = operation->get("process_edgeoperation");
    if (!process)
        process = operation->get("process_facecontouring");
    if (!process)
        return;
    const auto addGeometry = [&references](const std::shared_ptr<sdf::Element>& element) {
        if (const auto uri = element->get("geometry/uri"))
            references.addStation(uri->Get<std::string>());
    };
    for (const auto& mfg : process->children("mfg")) {
        addGeometry(mfg);
        for (const auto& edge : mfg->children("mfgedge"))
            addGeometry(edge);
    }
}

std::set<std::filesystem::path> listReferenced(const ManagerPrivate& d)
{
    References references;
    const auto& station = d.stationElem;
    for (const auto& part : station->children("part")) {
        for (const auto& body : part->children("body")) {
            const auto visual = body->touch("visual");
            if (const auto color = visual->get("color_uri"))
                references.addStation(color->Get<std::string>());
            references.addStation(body->Get<std::string>("geometry/uri"));
        }
    }
    for (const auto& cloud : station->children("pointcloud")) {
        references.addStation(cloud->Get<std::string>("geometry/uri"));
        // Any scheme: one the resolver does not know fails the save here,
        // before anything is removed or written.
        for (const auto& file : cloud->children("user_file"))
            references.addAccepted(file->Get<std::string>("uri"));
    }
    for (const auto& operation : station->children("operation"))
        collectOperation(operation, references);
    for (const auto& task : station->children("task")) {
        for (const auto& operation : task->children("operation"))
            collectOperation(operation, references);
    }
    collectAttachments(d.document->Root(), station.get(), references);
    return references.files();
}

// Shared by Save, SaveAs and AutoSave. The station moves to target only once
// its archive is written.
void writeStation(ManagerPrivate& d, const std::filesystem::path& target, bool autosave)
{
    requireOpen(d);
    if (autosave && target.empty())
        throw std::logic_error("autosave needs a target");
    d.stationElem->Set("next_dataid", sdf::SdfManager::NextId());

    const auto candidates = listCandidates(d);
    const auto referenced = listReferenced(d);
    if (!autosave) {
        for (const auto& file : candidates) {
            if (!referenced.contains(file))
                std::filesystem::remove(file);
        }
    }

    d.document->Write(d.sdfFile);
    pack(d.folder, target.empty() ? d.stationFile : target);
    if (autosave)
        return;
    if (!target.empty()) {
        d.stationFile = target;
        d.name = target.stem().string();
    }
    // Saves of this station killed while it stayed open left their temporary
    // archives; its working folder's lock is ours, so no other save runs.
    const std::size_t stale = common::removeStaleTemporaries(d.stationFile) +
                              common::removeStaleTemporaries(autosaveFor(d.stationFile));
    if (stale > 0)
        d.logger->trace(common::format("removed {} temporary files of interrupted saves", stale));
    // The archive now holds everything an autosave could.
    removeAutosave(d.stationFile);
    d.keepAutosave = false;
    d.recovered = false;
    d.savedDigest = digest(d);
}

void closeStation(ManagerPrivate& d)
{
    TakeNotLoaded();
    if (d.logger) {
        d.logger->trace("station closed");
        d.logger.reset();
    }
    d.open = false;
    d.logCreated = false;
    d.recovered = false;
    if (!d.stationFile.empty() && !d.keepAutosave)
        removeAutosave(d.stationFile);
    d.keepAutosave = false;
    if (d.folder.empty())
        return;
    if (WorkingFolder::IsOurs(d.folder))
        WorkingFolder::Remove(d.folder);
    else if (std::filesystem::exists(std::filesystem::symlink_status(d.folder)))
        AppLogger::inst().warn(common::format("Closing the station: {} was left in place, it is not its working folder",
                                              d.folder));
}

std::shared_ptr<sdf::SDF> newStationDocument(const std::string& name)
{
    auto document = sdf::SDF::SpawnFromRootTemplate();
    const auto station = document->Root()->appendObject("station", 1, name);
    station->appendObject("smart_component", 2, "station_logic")->Set("type", std::string("StationLogic"));
    const auto simulation = station->append("simulation");
    simulation->Set("active_scenario_id", 3u);
    simulation->appendObject("scenario", 3, "Scenario1")->Set("time_mode", std::string("FreeRun"));
    station->Set("next_dataid", 4u);
    return document;
}

} // namespace

Manager::Manager()
    : d(std::make_unique<ManagerPrivate>())
{
}

Manager::~Manager() = default;

Manager* Manager::inst()
{
    static Manager manager;
    return &manager;
}

void Manager::SaveSdf()
{
    ManagerPrivate& d = managerData();
    requireOpen(d);
    d.document->Write(d.sdfFile);
    pack(d.folder, d.stationFile);
}

void Create(const std::filesystem::path& file)
{
    ManagerPrivate& d = managerData();
    TakeNotLoaded();
    const std::filesystem::path path = stationPath(file);
    WorkingFolder::CheckReplaceable(folderFor(path), path);
    d.open = false;
    d.recovered = false;
    d.keepAutosave = false;
    // Replacing a station: its archive is replaced only once the new one is
    // written (packing renames over it); its log is kept.
    const bool replacing = std::filesystem::exists(std::filesystem::symlink_status(path));
    if (replacing && !d.logger)
        rotateLog(logFor(path));
    try {
        prepare(d, path);
        ensureFolders(d);
        auto document = newStationDocument(d.name);
        document->Write(d.sdfFile);
        pack(d.folder, d.stationFile);
        d.document = std::move(document);
        d.stationElem = d.document->Root()->get("station");
        sdf::SdfManager::SetNextId(4);
        d.savedDigest = digest(d);
        d.open = true;
    } catch (const std::exception& error) {
        abandon(d, "creation", error);
        throw;
    }
    // An autosave of the replaced station is not this station's.
    removeAutosave(path);
    d.logger->trace("station created");
}

namespace {

void openExisting(const std::filesystem::path& file, bool recover, const Unpacker& unpack)
{
    ManagerPrivate& d = managerData();
    TakeNotLoaded();
    const std::filesystem::path path = stationPath(file);
    const std::filesystem::path source = recover ? autosaveFor(path) : path;
    if (recover && !std::filesystem::is_regular_file(source))
        throw std::runtime_error(common::format("Cannot recover the station {}: there is no autosave {}", path, source));
    WorkingFolder::CheckReplaceable(folderFor(path), path);
    const bool newerAutosave = HasNewerAutosave(path);
    d.open = false;
    d.recovered = false;
    d.keepAutosave = false;
    try {
        prepare(d, path);
        // The claimed folder's lock keeps other processes off this station:
        // what is left of its interrupted saves is stale.
        const std::size_t stale =
            common::removeStaleTemporaries(path) + common::removeStaleTemporaries(autosaveFor(path));
        if (stale > 0)
            d.logger->trace(common::format("removed {} temporary files of interrupted saves", stale));
        if (unpack)
            unpack(source, d.folder);
        else
            common::ZipManager::Unpack(source, d.folder);
        // The reader's own failure for a document that is not there, naming
        // the archive it is missing from.
        if (!std::filesystem::is_regular_file(d.sdfFile))
            throw std::logic_error(common::format("read sdf file failed: {}: station.sdf missing", source));
        ensureFolders(d);
        auto document = sdf::SDF::ReadSdfFromFile(d.sdfFile);
        if (!document || !document->Root())
            throw std::runtime_error(common::format("Cannot read {}", d.sdfFile));
        for (const auto& skipped : document->skipped())
            d.logger->trace(skipped);
        auto station = document->Root()->touch("station");
        CheckDocumentValues(*station);
        const unsigned storedNextId = station->Get<unsigned>("next_dataid");
        sdf::SdfManager::SetNextIdAfterLoad(storedNextId, *document->Root());
        d.document = std::move(document);
        d.stationElem = std::move(station);
        d.savedDigest = digest(d);
        d.recovered = recover;
        d.keepAutosave = recover || newerAutosave;
        d.open = true;
    } catch (const std::exception& error) {
        abandon(d, "loading", error);
        throw;
    }
    d.logger->trace("station loaded");
    if (recover)
        d.logger->trace(common::format("station recovered from {}", source));
}

} // namespace

void Load(const std::filesystem::path& file)
{
    openExisting(file, false, {});
}

void Recover(const std::filesystem::path& file)
{
    openExisting(file, true, {});
}

void Load(const std::filesystem::path& file, const Unpacker& unpack)
{
    openExisting(file, false, unpack);
}

void Recover(const std::filesystem::path& file, const Unpacker& unpack)
{
    openExisting(file, true, unpack);
}

bool HasNewerAutosave(const std::filesystem::path& file)
{
    if (file.empty())
        return false;
    const std::filesystem::path path = std::filesystem::absolute(file).lexically_normal();
    std::error_code ec;
    const std::filesystem::path autosave = autosaveFor(path);
    if (!std::filesystem::is_regular_file(autosave, ec))
        return false;
    if (!std::filesystem::is_regular_file(path, ec))
        return true;
    return std::filesystem::last_write_time(autosave, ec) > std::filesystem::last_write_time(path, ec);
}

void Save()
{
    ManagerPrivate& d = managerData();
    writeStation(d, {}, false);
    d.logger->trace("station saved");
}

void SaveAs(const std::filesystem::path& file)
{
    ManagerPrivate& d = managerData();
    requireOpen(d);
    const std::filesystem::path path = stationPath(file);
    const std::filesystem::path folder = folderFor(path);
    // The working folder is removed once the archive is written.
    const std::filesystem::path inside = path.lexically_relative(d.folder);
    if (!inside.empty() && *inside.begin() != "..")
        throw std::invalid_argument(
            common::format("The station cannot be saved as {}, inside its own working folder {}", path, d.folder));
    if (folder != d.folder)
        WorkingFolder::CheckReplaceable(folder, path);

    writeStation(d, path, false);
    closeStation(d);
    try {
        prepare(d, path);
        common::ZipManager::Unpack(d.stationFile, d.folder);
        ensureFolders(d);
        d.open = true;
    } catch (const std::exception& error) {
        abandon(d, "reopening after 'SaveAs'", error);
        throw;
    }
    d.logger->trace("station created via 'SaveAs'");
}

void AutoSave()
{
    ManagerPrivate& d = managerData();
    // Before the first station there is nothing to back up. After a close the
    // backup is refused as a save is, never skipped as if it had been made.
    if (d.stationFile.empty())
        return;
    writeStation(d, autosaveFor(d.stationFile), true);
}

void Close()
{
    closeStation(managerData());
}

bool IsOpen()
{
    return managerData().open;
}

bool IsModified()
{
    const ManagerPrivate& d = managerData();
    if (!d.open || !d.document || !d.document->Root())
        return false;
    return d.recovered || digest(d) != d.savedDigest;
}

void MarkUnmodified()
{
    ManagerPrivate& d = managerData();
    if (d.open && d.document && d.document->Root())
        d.savedDigest = digest(d);
}

StationLogger* Logger()
{
    ManagerPrivate& d = managerData();
    if (!d.logger)
        throw std::logic_error("no station opened");
    return d.logger.get();
}

} // namespace vtl::station

namespace vtl {

std::filesystem::path GetStationFile()
{
    return station::ManagerAccess::d().stationFile;
}

namespace {

// Only an open station's folders are handed out: work that outlived its
// station (queued when it closed) must not recreate them.
const station::ManagerPrivate& openFolders(const char* what)
{
    const station::ManagerPrivate& d = station::ManagerAccess::d();
    if (!d.open)
        throw std::logic_error(common::format("no station is open: there is no {} folder", what));
    return d;
}

} // namespace

std::filesystem::path GetDataDir()
{
    return openFolders("data").dataDir;
}

std::filesystem::path GetSystemDir()
{
    return openFolders("system").systemDir;
}

std::filesystem::path GetControllerDir(unsigned id)
{
    return openFolders("controller").systemDir / std::to_string(id);
}

} // namespace vtl
