#pragma once

#include "esys/ActionCommand.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace sdf {
class Element;
class SDF;
} // namespace sdf

namespace pugi {
class xml_document;
}

namespace plugin::home {

// Saves a top-level manipulator, tool, device or smart component as a user
// library file (".vtlib") and connects the station object to it. Everything
// is collected at construction; redo writes the archive first and changes the
// station only once the file is in place, so a failed write leaves station
// and files as they were. Undo disconnects the object, writes the geometry
// files back and puts back a library file that the save replaced.
class SaveAsLibraryCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: object id, library name, file path.
    explicit SaveAsLibraryCommand(QObject* sender);
    SaveAsLibraryCommand(unsigned objectId, const QString& libraryName, const std::filesystem::path& file);
    ~SaveAsLibraryCommand() override;

    // The first redo throws std::runtime_error when the archive cannot be
    // written (the station and files unchanged); a later one reports it.
    void redo() override;
    void undo() override;

    const std::shared_ptr<sdf::SDF>& document() const { return m_document; }
    const std::string& documentName() const { return m_documentName; }
    const std::string& typeText() const { return m_typeText; }

    // "vtlib://<objectId>:<entry>", the entry being the file name at the end of `uri`.
    static std::string LibraryForm(unsigned objectId, const std::string& uri);
    // The archive entry a body URI names: its text after the last "/" and, in
    // a library URI, after the id's ":".
    static std::string EntryName(const std::string& uri);
    // Deletes the station's own copies of meshes that an archive now holds;
    // each file that cannot be deleted is shown to the user with the error.
    static void RemoveArchivedMeshes(const std::vector<std::filesystem::path>& meshes);

    // A file that goes into the archive: a station file (path), or the bytes
    // of an entry of the library the object was connected to before.
    struct ArchiveFile {
        std::string name;
        std::filesystem::path path;
        std::optional<std::string> bytes;
    };

private:
    struct BodyUris {
        std::shared_ptr<sdf::Element> body;
        std::string geometry;
        std::optional<std::string> colour;
    };

    void collect();
    void collectMechanism(unsigned id);
    void collectAssembly(unsigned id);
    void collectSmartComponent(unsigned id);
    void collectPart(unsigned id);
    std::shared_ptr<sdf::Element> appendCopy(unsigned id);
    void addFile(std::vector<ArchiveFile>& list, const std::string& uri, bool keepBytes);
    void writeLibrary() const;
    void connect();
    void disconnect();
    void restoreReplacedFile();

    unsigned m_objectId = 0;
    std::string m_libraryName;
    std::filesystem::path m_file;
    std::shared_ptr<sdf::SDF> m_document;
    std::shared_ptr<sdf::Element> m_copy;
    std::string m_documentName;
    std::string m_typeText;
    std::unique_ptr<pugi::xml_document> m_config;
    std::vector<unsigned> m_partIds;
    std::vector<ArchiveFile> m_brepFiles;
    std::vector<ArchiveFile> m_stlFiles;
    std::vector<ArchiveFile> m_colourFiles;
    // STL files of the station that the save removes, with their bytes.
    std::vector<std::pair<std::filesystem::path, std::string>> m_stlContents;
    // What the station object and its bodies named before the save.
    std::string m_oldDocumentType;
    std::optional<std::string> m_oldUri;
    std::vector<BodyUris> m_oldBodies;
    // The library file that the save replaced, kept for undo.
    std::optional<std::string> m_replaced;
    bool m_applied = false;
    bool m_firstRedo = true;
};

} // namespace plugin::home
