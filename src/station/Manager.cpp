#include "station/Manager.h"

#include "station/ManagerPrivate.h"
#include "station/Uri.h"
#include "station/WorkingFolder.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace vtl::station {

namespace {

constexpr std::string_view stationScheme = "station://";

ManagerPrivate& data()
{
    return ManagerAccess::d();
}

// Absolute and normal, so that the folder, the URIs resolved into it and the
// files listed in it compare equal, whatever the current folder later is.
fs::path stationPath(const fs::path& file)
{
    if (file.empty())
        throw std::invalid_argument("no station file given");
    const fs::path path = fs::absolute(file).lexically_normal();
    // Without an extension the archive and its working folder would share one name.
    if (path.extension().empty() || path.stem().empty())
        throw std::invalid_argument(common::format("The station file {} needs a name and an extension", path));
    return path;
}

fs::path folderFor(const fs::path& file)
{
    return file.parent_path() / file.stem();
}

fs::path logFor(fs::path file)
{
    return file.replace_extension(".log");
}

fs::path autosaveFor(const fs::path& file)
{
    return fs::path(file.native() + ".autosave");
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

void pack(const fs::path& folder, const fs::path& archive)
{
    common::ZipManager::Pack(folder, archive, [](std::string_view name) { return WorkingFolder::IsMarkerEntry(name); });
}

// First step of every open and of the second half of SaveAs. The caller has
// checked that the working folder may be replaced.
void prepare(ManagerPrivate& d, const fs::path& file)
{
    d.name = file.stem().string();
    d.stationFile = file;
    if (!d.logger)
        d.logger = ManagerAccess::makeLogger(logFor(file));
    d.folder = folderFor(file);
    SetCurrentStationFolder(d.folder);
    WorkingFolder::Remove(d.folder, file);
    d.sdfFile = d.folder / "station.sdf";
    d.dataDir = d.folder / "data";
    d.systemDir = d.folder / "system";
}

// After a failed open: nothing half-made stays behind.
void abandon(ManagerPrivate& d, std::string_view what, const std::exception& error)
{
    d.open = false;
    trace(d, common::format("station {} failed: {}", what, error.what()));
    d.logger.reset();
    std::error_code ignored;
    if (WorkingFolder::IsOurs(d.folder))
        fs::remove_all(d.folder, ignored);
}

void ensureFolders(const ManagerPrivate& d)
{
    fs::create_directories(d.dataDir);
    fs::create_directories(d.systemDir);
}

std::set<fs::path> listCandidates(const ManagerPrivate& d)
{
    std::set<fs::path> files;
    const auto addFilesIn = [&files](const fs::path& folder) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.insert(entry.path().lexically_normal());
        }
    };
    addFilesIn(d.dataDir);
    const fs::path attachments = d.folder / "user_attachments";
    if (fs::is_directory(attachments))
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

    const std::set<fs::path>& files() const { return files_; }

private:
    std::set<fs::path> files_;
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

std::set<fs::path> listReferenced(const ManagerPrivate& d)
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
void write(ManagerPrivate& d, const fs::path& target, bool autosave)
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
                fs::remove(file);
        }
    }

    d.document->Write(d.sdfFile);
    pack(d.folder, target.empty() ? d.stationFile : target);
    if (!autosave && !target.empty()) {
        d.stationFile = target;
        d.name = target.stem().string();
    }
}

void closeStation(ManagerPrivate& d)
{
    if (d.logger) {
        d.logger->trace("station closed");
        d.logger.reset();
    }
    d.open = false;
    if (!d.stationFile.empty()) {
        const fs::path autosave = autosaveFor(d.stationFile);
        if (fs::is_regular_file(fs::symlink_status(autosave)))
            fs::remove(autosave);
    }
    if (d.folder.empty())
        return;
    if (WorkingFolder::IsOurs(d.folder))
        fs::remove_all(d.folder);
    else if (fs::exists(fs::symlink_status(d.folder)))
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
    ManagerPrivate& d = data();
    requireOpen(d);
    d.document->Write(d.sdfFile);
    pack(d.folder, d.stationFile);
}

void Create(const fs::path& file)
{
    ManagerPrivate& d = data();
    const fs::path path = stationPath(file);
    WorkingFolder::CheckReplaceable(folderFor(path), path);
    d.open = false;
    prepare(d, path);
    try {
        WorkingFolder::Make(d.folder);
        ensureFolders(d);
        auto document = newStationDocument(d.name);
        document->Write(d.sdfFile);
        pack(d.folder, d.stationFile);
        d.document = std::move(document);
        d.stationElem = d.document->Root()->get("station");
        sdf::SdfManager::SetNextId(4);
        d.open = true;
    } catch (const std::exception& error) {
        abandon(d, "creation", error);
        throw;
    }
    d.logger->trace("station created");
}

void Load(const fs::path& file)
{
    ManagerPrivate& d = data();
    const fs::path path = stationPath(file);
    if (!fs::is_regular_file(path))
        throw std::runtime_error(common::format("Cannot open the station {}: there is no such file", path));
    WorkingFolder::CheckReplaceable(folderFor(path), path);
    d.open = false;
    prepare(d, path);
    try {
        common::ZipManager::Unpack(d.stationFile, d.folder);
        WorkingFolder::Mark(d.folder);
        ensureFolders(d);
        auto document = sdf::SDF::ReadSdfFromFile(d.sdfFile);
        if (!document || !document->Root())
            throw std::runtime_error(common::format("Cannot read {}", d.sdfFile));
        for (const auto& skipped : document->skipped())
            d.logger->trace(skipped);
        auto station = document->Root()->touch("station");
        const unsigned storedNextId = station->Get<unsigned>("next_dataid");
        sdf::SdfManager::SetNextIdAfterLoad(storedNextId, *document->Root());
        d.document = std::move(document);
        d.stationElem = std::move(station);
        d.open = true;
    } catch (const std::exception& error) {
        abandon(d, "loading", error);
        throw;
    }
    d.logger->trace("station loaded");
}

void Save()
{
    ManagerPrivate& d = data();
    write(d, {}, false);
    d.logger->trace("station saved");
}

void SaveAs(const fs::path& file)
{
    ManagerPrivate& d = data();
    requireOpen(d);
    const fs::path path = stationPath(file);
    const fs::path folder = folderFor(path);
    // The working folder is removed once the archive is written.
    const fs::path inside = path.lexically_relative(d.folder);
    if (!inside.empty() && *inside.begin() != "..")
        throw std::invalid_argument(
            common::format("The station cannot be saved as {}, inside its own working folder {}", path, d.folder));
    if (folder != d.folder)
        WorkingFolder::CheckReplaceable(folder, path);

    write(d, path, false);
    closeStation(d);
    prepare(d, path);
    try {
        common::ZipManager::Unpack(d.stationFile, d.folder);
        WorkingFolder::Mark(d.folder);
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
    ManagerPrivate& d = data();
    if (!d.open || d.stationFile.empty())
        return;
    write(d, autosaveFor(d.stationFile), true);
}

void Close()
{
    closeStation(data());
}

bool IsOpen()
{
    return data().open;
}

StationLogger* Logger()
{
    ManagerPrivate& d = data();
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

std::filesystem::path GetDataDir()
{
    return station::ManagerAccess::d().dataDir;
}

std::filesystem::path GetSystemDir()
{
    return station::ManagerAccess::d().systemDir;
}

std::filesystem::path GetControllerDir(unsigned id)
{
    return station::ManagerAccess::d().systemDir / std::to_string(id);
}

} // namespace vtl
