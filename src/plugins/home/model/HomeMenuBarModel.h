#pragma once

#include <QObject>
#include <QString>

namespace plugin::home {

class DeviceLibraryGridModel;
class SystemLibraryGridModel;

// The kind and name of a library model, as its archive's "model.config" says.
class LibraryData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
public:
    explicit LibraryData(QObject* parent = nullptr) : QObject(parent) {}

    QString type() const { return m_type; }
    QString name() const { return m_name; }
    QString path() const { return m_path; }
    void setType(const QString& value);
    void setName(const QString& value);
    void setPath(const QString& value);

signals:
    void typeChanged();
    void nameChanged();
    void pathChanged();

private:
    friend class HomeMenuBarModel;
    QString m_type;
    QString m_name;
    QString m_path;
};

// Stands behind the home tool group: three plain values for QML, the
// library galleries it publishes, and the reading of library archives.
class HomeMenuBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int objectAtTarget READ objectAtTarget WRITE setObjectAtTarget NOTIFY objectAtTargetChanged)
    Q_PROPERTY(QString infoBarText READ infoBarText WRITE setInfoBarText NOTIFY infoBarTextChanged)
    Q_PROPERTY(int toolFrameId READ toolFrameId WRITE setToolFrameId NOTIFY toolFrameIdChanged)
public:
    enum class LibraryType { System = 0, User = 1 };
    Q_ENUM(LibraryType)

    // Publishes itself as "homeMenuBarModel" and the galleries as
    // "systemToolModels", "systemTrackModels" and "systemPositionerModels".
    explicit HomeMenuBarModel(QObject* parent = nullptr);
    ~HomeMenuBarModel() override;

    int objectAtTarget() const { return m_objectAtTarget; }
    void setObjectAtTarget(int value);
    QString infoBarText() const { return m_infoBarText; }
    void setInfoBarText(const QString& value);
    int toolFrameId() const { return m_toolFrameId; }
    void setToolFrameId(int value);

    // Kind and name from the archive at `path`; empty texts for a file that
    // is missing, no archive, or without a readable "model.config".
    Q_INVOKABLE plugin::home::LibraryData* getLibraryData(const QString& path) const;
    Q_INVOKABLE bool isValidLibraryType(const QString& type) const;

    SystemLibraryGridModel* toolModels() const { return m_tools; }
    SystemLibraryGridModel* trackModels() const { return m_tracks; }
    DeviceLibraryGridModel* positionerModels() const { return m_positioners; }

signals:
    void objectAtTargetChanged();
    void infoBarTextChanged();
    void toolFrameIdChanged();

private:
    int m_objectAtTarget = 0;
    int m_toolFrameId = 0;
    QString m_infoBarText;
    // The galleries stay for the whole process: the root context may show
    // them after this model is gone.
    SystemLibraryGridModel* m_tools = nullptr;
    SystemLibraryGridModel* m_tracks = nullptr;
    DeviceLibraryGridModel* m_positioners = nullptr;
};

} // namespace plugin::home
