/*
 * Keeps what the user-library pane has been opened with and declares the slot that fills it and
 * the call that uses it. Name and path are copied from the data object, so editing them here
 * leaves that object as it was. onOpenPane has to run before apply: until then the type is
 * InvalidType and nothing is imported.
 */
#pragma once

#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

namespace plugin::home {

class LibraryData;

// The user-library import pane: the chosen file's kind, name and path, and
// the import through the named action of that kind.
class ImportUserLibraryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(plugin::home::LibraryData* data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
public:
    enum class LibraryType { InvalidType = 0, Manipulator = 1, Tool = 2, Device = 3, SmartComponent = 4 };
    Q_ENUM(LibraryType)

    explicit ImportUserLibraryModel(QObject* parent = nullptr);
    ~ImportUserLibraryModel() override;

    LibraryData* data() const { return m_data; }
    void setData(LibraryData* data);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString path() const { return m_path; }
    void setPath(const QString& path);
    LibraryType libraryType() const { return m_type; }

    static LibraryType TypeOf(const QString& text);

    Q_INVOKABLE void apply(const QString& importName, const QVector3D& pos, const QQuaternion& quaternion);

public slots:
    // Two arguments: the type's text as TypeOf reads it, then the LibraryData object.
    void onOpenPane(const QVariantList& args);

signals:
    void dataChanged();
    void nameChanged();
    void pathChanged();

private:
    // Borrowed: this class does not delete it. Null until a pane opening or setData supplies one.
    LibraryData* m_data = nullptr;
    QString m_name;
    QString m_path;
    LibraryType m_type = LibraryType::InvalidType;
};

} // namespace plugin::home
