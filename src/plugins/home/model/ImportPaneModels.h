#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::home {

// Each pane model takes the arguments of the first pane opening after its
// construction (the signal assistant's paneOpened) and sets the dialog title.

// The tool import pane: the chosen library model's name and file.
class ImportToolModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
public:
    explicit ImportToolModel(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& value);
    QString path() const { return m_path; }
    void setPath(const QString& value);

public slots:
    // One argument: an object (or map) with "name" and "path".
    virtual void onOpenPane(const QVariantList& args);

signals:
    void nameChanged();
    void pathChanged();

protected:
    // Reads name and path from the opener's object; false for anything else.
    bool takeChosenModel(const QVariantList& args);

    QString m_name;
    QString m_path;
};

// The track import pane: the chosen track model and the shape asked for.
class ImportSysTrackModel : public ImportToolModel {
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(int angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(int length READ length WRITE setLength NOTIFY lengthChanged)
public:
    explicit ImportSysTrackModel(QObject* parent = nullptr);

    QString type() const { return m_type; }
    void setType(const QString& value);
    int height() const { return m_height; }
    void setHeight(int value);
    int angle() const { return m_angle; }
    void setAngle(int value);
    int length() const { return m_length; }
    void setLength(int value);

    // name + "_IRB_" + type + "_" + height + "_" + angle + "_" + length, then
    // "_" and the next free number.
    Q_INVOKABLE QString generateDeviceName() const;

public slots:
    void onOpenPane(const QVariantList& args) override;

signals:
    void typeChanged();
    void heightChanged();
    void angleChanged();
    void lengthChanged();

private:
    QString m_type;
    int m_height = 0;
    int m_angle = 0;
    int m_length = 0;
};

// The positioner import pane: the positioners of one family and the data of
// the one chosen.
class ImportPositionerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY familyChanged)
    Q_PROPERTY(QVariantList positioners READ positioners WRITE setPositioners NOTIFY positionersChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(double capacity READ capacity WRITE setCapacity NOTIFY capacityChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY diameterChanged)
    Q_PROPERTY(double length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
public:
    explicit ImportPositionerModel(QObject* parent = nullptr);

    QString family() const { return m_family; }
    void setFamily(const QString& value);
    QVariantList positioners() const { return m_positioners; }
    void setPositioners(const QVariantList& value);
    QString name() const { return m_name; }
    void setName(const QString& value);
    double capacity() const { return m_capacity; }
    void setCapacity(double value);
    double height() const { return m_height; }
    void setHeight(double value);
    double diameter() const { return m_diameter; }
    void setDiameter(double value);
    double length() const { return m_length; }
    void setLength(double value);
    QString path() const { return m_path; }
    void setPath(const QString& value);

public slots:
    // One argument: the family name.
    void onOpenPane(const QVariantList& args);
    void updatePositionerInfo(int index);

signals:
    void familyChanged();
    void positionersChanged();
    void nameChanged();
    void capacityChanged();
    void heightChanged();
    void diameterChanged();
    void lengthChanged();
    void pathChanged();

private:
    QString m_family;
    QVariantList m_positioners;
    QString m_name;
    double m_capacity = 0;
    double m_height = 0;
    double m_diameter = 0;
    double m_length = 0;
    QString m_path;
};

} // namespace plugin::home
