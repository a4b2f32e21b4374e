#pragma once

#include "broker/BrokerTypes.h"
#include "esys/ActionCommand.h"

#include <QQuaternion>
#include <QString>
#include <QUndoCommand>
#include <QVector3D>

#include <filesystem>
#include <memory>
#include <string>

class QObject;

namespace sdf {
class Element;
}

namespace plugin::home {

// One STL file as one part with one mesh body, whose mesh and colour files
// live in the station's data folder. The file's bytes are read here, so
// redo after undo does not need the source any more.
class ImportSTLCommand : public vtl::ActionCommand {
public:
    // std::runtime_error with the file path as its message when the file
    // does not exist; with the reason when it cannot be read or drawn.
    ImportSTLCommand(QObject* sender, const QString& file, const QVector3D& pos, const QQuaternion& rot);
    ~ImportSTLCommand() override;

    void redo() override;
    void undo() override;

    unsigned partId() const;
    const std::filesystem::path& meshFile() const { return m_meshFile; }
    const std::filesystem::path& colorFile() const { return m_colorFile; }

    // "a.b.stl" gives "a".
    static QString BaseName(const QString& file);

private:
    std::filesystem::path m_source;
    std::filesystem::path m_meshFile;
    std::filesystem::path m_colorFile;
    std::shared_ptr<sdf::Element> m_part;
    std::string m_bytes;
};

// The parts and assemblies that the CAD loaders of one import run made: redo
// writes their shape and colour files and adds them to the station, undo
// takes them out and deletes the files.
class ImportGeometryCommand : public QUndoCommand {
public:
    // Takes the loaders over; the list is left empty.
    explicit ImportGeometryCommand(vtl::geometry::CadLoaderList& loaders);
    ~ImportGeometryCommand() override;

    void redo() override;
    void undo() override;

    // The root ids added by the last redo.
    const std::vector<unsigned>& rootIds() const { return m_rootIds; }

private:
    vtl::geometry::CadLoaderList m_loaders;
    std::vector<unsigned> m_rootIds;
};

} // namespace plugin::home
