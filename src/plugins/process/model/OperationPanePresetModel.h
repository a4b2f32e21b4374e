#pragma once

#include "qmlgui/model/NameManager.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace plugin::process {

// The settings of the five operation-dialog pages under one name.
struct OperationPanePreset
{
    enum PresetKind { Default = 0, LastUsed = 1, Custom = 2 };

    QString name;
    PresetKind kind = Custom;
    QVariantMap common;
    QVariantMap mfg;
    QVariantMap pathGeneration;
    QVariantMap approachRetract;
    QVariantMap entryAndExit;
};

// Named settings of the operation dialog: "Default" (what the open dialog
// started with), "Last Used Settings" (the last successful generation of
// this run) and the user's own, kept in ProcessTemplates.json. A preset maps
// each page model's writable, non-object properties by name, so one mechanism
// serves every page. The page models belong to the open dialog: they are
// held by guarded pointers and a closed dialog reads as unbound.
class OperationPanePresetModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { NameRole = Qt::UserRole };

    static OperationPanePresetModel* inst(QObject* parent = nullptr);

    explicit OperationPanePresetModel(QObject* parent = nullptr);
    ~OperationPanePresetModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Builds the list once: "Default", then the file's presets.
    void initPresets();
    // The pages of the dialog that just opened; "Default" takes their values.
    void setPaneModels(QObject* common, QObject* mfg, QObject* pathGeneration, QObject* approachRetract,
                       QObject* entryAndExit);

    Q_INVOKABLE QString nextSettingsName() const;
    Q_INVOKABLE int addSettings(const QString& name);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isNameValid(const QString& name) const;
    Q_INVOKABLE bool updateSettings(int index);
    Q_INVOKABLE bool deleteSettings(int index);
    Q_INVOKABLE void applySettings(int index);
    Q_INVOKABLE bool saveLastUsedSettings();
    Q_INVOKABLE int lastUsedIndex() const;
    Q_INVOKABLE bool isSettingsEditable(int index) const;

    const OperationPanePreset& preset(int row) const { return presets.at(row); }
    bool isBound() const;

    // The writable properties of a page model that a preset keeps, ready to
    // be stored: enumerations as their numbers.
    static QVariantMap collectProperties(const QObject* object);
    // Writes back what collectProperties captured: keys the object lacks,
    // object-valued or read-only properties, and values that do not convert
    // are skipped.
    static void applyProperties(QObject* object, const QVariantMap& values);
    static QString presetFilePath();
    static bool isReservedName(const QString& name);

signals:
    void settingsInitialized();

private:
    OperationPanePreset makePreset(const QString& name, OperationPanePreset::PresetKind kind) const;
    void readPresetFile();
    // Atomic: a failed write leaves the old file, is logged and shown.
    bool writePresetFile();
    int indexOfKind(OperationPanePreset::PresetKind kind) const;
    void emitRowChanged(int row);

    bool initialised = false;
    QList<OperationPanePreset> presets;
    QPointer<QObject> commonModel;
    QPointer<QObject> mfgModel;
    QPointer<QObject> pathGenerationModel;
    QPointer<QObject> approachRetractModel;
    QPointer<QObject> entryAndExitModel;
};

}  // namespace plugin::process
