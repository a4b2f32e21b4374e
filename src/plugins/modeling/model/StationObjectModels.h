#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::modeling {

// The models of the disk, empty-part and assembly panes: each proposes a free
// name and sets the dialog title when its pane opens; the panes pass their
// values to the named actions.
class CreateDiskModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString partName READ getPartName WRITE setPartName NOTIFY partNameChanged)
public:
    explicit CreateDiskModel(QObject* parent = nullptr);
    QString getPartName() const { return partName; }
    void setPartName(const QString& name);
signals:
    void partNameChanged();
private slots:
    void onOpenPane(QVariantList args);
private:
    QString partName;
};

class CreateEmptyPartModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString partName READ getPartName WRITE setPartName NOTIFY partNameChanged)
public:
    explicit CreateEmptyPartModel(QObject* parent = nullptr);
    QString getPartName() const { return partName; }
    void setPartName(const QString& name);
signals:
    void partNameChanged();
private slots:
    void onOpenPane(QVariantList args);
private:
    QString partName;
};

class CreateAssemblyModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString assemblyName READ getAssemblyName WRITE setAssemblyName NOTIFY assemblyNameChanged)
public:
    explicit CreateAssemblyModel(QObject* parent = nullptr);
    QString getAssemblyName() const { return assemblyName; }
    void setAssemblyName(const QString& name);
signals:
    void assemblyNameChanged();
private slots:
    void onOpenPane(QVariantList args);
private:
    QString assemblyName;
};

// The name the pane proposes: base, "_" and the next free number among the
// station's objects.
QString ProposedLayoutName(const QString& base);

}  // namespace plugin::modeling
