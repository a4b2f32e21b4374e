#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::home {

// The save-as-library pane: names the library after the object and starts
// "vtl.saveAsLibrary" with the folder and name the user chose.
class SaveAsLibraryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint objectId READ objectId NOTIFY objectIdChanged)
    Q_PROPERTY(QString objectName READ objectName NOTIFY objNameChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The pane is disabled while the object is saved or below another object.
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(bool nested READ nested NOTIFY nestedChanged)
public:
    explicit SaveAsLibraryModel(QObject* parent = nullptr);
    ~SaveAsLibraryModel() override;

    uint objectId() const { return m_objectId; }
    QString objectName() const { return m_objectName; }
    QString title() const { return m_title; }
    bool saved() const { return m_saved; }
    bool nested() const { return m_nested; }

    // The object's name with every character that is no letter or digit made "_".
    static QString SafeName(const QString& name);

    // Answers whether the save went through; a refusal is shown already.
    Q_INVOKABLE bool saveAsLibraryWithPath(const QString& path, const QString& title);

public slots:
    void onItemRenamed(uint objId, const QString& name);
    void onOpenPane(const QVariantList& args);

signals:
    void objectIdChanged(uint id);
    void objNameChanged(const QString& name);
    void titleChanged(const QString& text);
    void savedChanged();
    void nestedChanged();
    // The object, or a smart component holding it, is being removed.
    void paneShouldClose();

private:
    uint m_objectId = 0;
    QString m_objectName;
    QString m_title;
    bool m_saved = false;
    bool m_nested = false;
};

} // namespace plugin::home
