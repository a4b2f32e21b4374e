/*
 * Keeps named snapshots of the operation dialog's page settings and offers them as a list model.
 * setPaneModels binds the pages of an open dialog, loads the list on first use and refreshes
 * "Default". From then on makePreset reads the pages through collectProperties, and applySettings
 * writes a snapshot back through applyProperties. Custom presets go to a JSON file, rewritten in
 * full after an addition, update or deletion, while "Default" and the last used settings live in
 * memory. Operations that read or write the pages first check isBound, because the page models can
 * go away with their dialog.
 */
#include "plugins/process/model/OperationPanePresetModel.h"

#include "plugins/process/ReportFailure.h"

#include "esys/IPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSaveFile>

namespace plugin::process {

namespace {

// These two names are reserved: isNameValid refuses them for the user's presets, and entries in
// the file that carry them are skipped.
const QString DefaultName = QStringLiteral("Default");
const QString LastUsedName = QStringLiteral("Last Used Settings");

// Turns a property value into something JSON can hold. An enumerator of value 2 becomes the number
// 2, also inside lists and maps, which are walked recursively; applyProperties converts it back to
// the property's type.
QVariant forStorage(const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.metaType().flags() & QMetaType::IsEnumeration)
        return value.toLongLong();
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QVariantList list;
        for (const QVariant& element : value.toList())
            list.append(forStorage(element));
        return list;
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it)
            map.insert(it.key(), forStorage(it.value()));
        return map;
    }
    return value;
}

// The one filter for both capturing and applying, so the two directions agree on the properties.
// Pointers to objects are left out because they mean nothing once the dialog has closed or the
// program has ended.
bool isKept(const QMetaProperty& property)
{
    return property.isReadable() && property.isWritable() && qstrcmp(property.name(), "objectName") != 0 &&
           !(property.metaType().flags() & QMetaType::PointerToQObject);
}

// The keys must match those in readPresetFile. The kind is not stored, since only custom presets
// are written and the reader marks what it loads as custom.
QJsonObject toJson(const OperationPanePreset& preset)
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), preset.name);
    object.insert(QStringLiteral("common"), QJsonObject::fromVariantMap(preset.common));
    object.insert(QStringLiteral("mfg"), QJsonObject::fromVariantMap(preset.mfg));
    object.insert(QStringLiteral("pathGeneration"), QJsonObject::fromVariantMap(preset.pathGeneration));
    object.insert(QStringLiteral("approachRetract"), QJsonObject::fromVariantMap(preset.approachRetract));
    object.insert(QStringLiteral("entryAndExit"), QJsonObject::fromVariantMap(preset.entryAndExit));
    return object;
}

}  // namespace

// The parent counts only in a call that creates the instance; while one exists, the argument is
// ignored.
OperationPanePresetModel* OperationPanePresetModel::inst(QObject* parent)
{
    // Guarded: the instance dies with the plug-in that made it, and a later
    // plug-in object (tests make several) gets a fresh one.
    static QPointer<OperationPanePresetModel> instance;
    if (!instance)
        instance = new OperationPanePresetModel(parent);
    return instance;
}

OperationPanePresetModel::OperationPanePresetModel(QObject* parent) : QAbstractListModel(parent) {}

OperationPanePresetModel::~OperationPanePresetModel() = default;

int OperationPanePresetModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : int(presets.size());
}

QVariant OperationPanePresetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= presets.size())
        return {};
    if (role == Qt::DisplayRole || role == NameRole)
        return presets.at(index.row()).name;
    return {};
}

QHash<int, QByteArray> OperationPanePresetModel::roleNames() const
{
    return {{NameRole, "name"}};
}

void OperationPanePresetModel::initPresets()
{
    // Repeated calls return here, so presets added or changed during this run are not replaced by
    // the file's contents.
    if (initialised)
        return;
    beginResetModel();
    presets.clear();
    OperationPanePreset defaults;
    defaults.name = DefaultName;
    defaults.kind = OperationPanePreset::Default;
    // At this point "Default" is only a name with empty maps; setPaneModels fills it once pages
    // are bound.
    presets.append(defaults);
    readPresetFile();
    endResetModel();
    initialised = true;
}

void OperationPanePresetModel::setPaneModels(QObject* common, QObject* mfg, QObject* pathGeneration,
                                             QObject* approachRetract, QObject* entryAndExit)
{
    commonModel = common;
    mfgModel = mfg;
    pathGenerationModel = pathGeneration;
    approachRetractModel = approachRetract;
    entryAndExitModel = entryAndExit;
    initPresets();
    // Looked up by kind because the row moves: "Default" starts at row 0 and slides to row 1 when
    // saveLastUsedSettings puts its entry in front.
    const int row = indexOfKind(OperationPanePreset::Default);
    if (row >= 0 && isBound()) {
        presets[row] = makePreset(DefaultName, OperationPanePreset::Default);
        emitRowChanged(row);
    }
    emit settingsInitialized();
}

bool OperationPanePresetModel::isBound() const
{
    // The guarded pointers turn null when their objects are deleted, so losing a single page is
    // enough to make the whole set unbound.
    return commonModel && mfgModel && pathGenerationModel && approachRetractModel && entryAndExitModel;
}

QString OperationPanePresetModel::nextSettingsName() const
{
    // Takes the lowest free number, so gaps are reused: with Settings_1 and Settings_3 present the
    // result is Settings_2. The list is finite, so the loop ends.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("Settings_%1").arg(n);
        const bool taken = std::any_of(presets.begin(), presets.end(),
                                       [&](const OperationPanePreset& p) { return p.name == candidate; });
        if (!taken)
            return candidate;
    }
}

// Captures the bound pages as a new custom preset at the end of the list and returns its row, or
// -1 without a bound dialog. The name is stored trimmed, the form isNameValid checks. The row
// tells that the preset is in the list; a failed save is reported separately by writePresetFile.
int OperationPanePresetModel::addSettings(const QString& name)
{
    if (!isBound())
        return -1;
    const int row = int(presets.size());
    beginInsertRows({}, row, row);
    presets.append(makePreset(name.trimmed(), OperationPanePreset::Custom));
    endInsertRows();
    writePresetFile();
    return row;
}

vtl::gui::NameManager::ErrorType OperationPanePresetModel::isNameValid(const QString& name) const
{
    using Error = vtl::gui::NameManager::ErrorType;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Error::Empty;
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')))
        return Error::IllegalIdentifier;
    // Checked apart from the loop below because "Last Used Settings" has no row until the first
    // save, yet its name must stay free.
    if (isReservedName(trimmed))
        return Error::NameExists;
    for (const OperationPanePreset& preset : presets) {
        if (preset.name == trimmed)
            return Error::NameExists;
    }
    return Error::None;
}

bool OperationPanePresetModel::updateSettings(int index)
{
    if (!isBound() || !isSettingsEditable(index))
        return false;
    // Replaces the values under the same name. The model's roles expose just the name, so views
    // have nothing to refresh and no dataChanged is sent.
    presets[index] = makePreset(presets.at(index).name, OperationPanePreset::Custom);
    writePresetFile();
    return true;
}

bool OperationPanePresetModel::deleteSettings(int index)
{
    // Also rejects indexes out of range, so the removal below always has a valid row.
    if (!isSettingsEditable(index))
        return false;
    beginRemoveRows({}, index, index);
    presets.removeAt(index);
    endRemoveRows();
    writePresetFile();
    return true;
}

void OperationPanePresetModel::applySettings(int index)
{
    if (!isBound() || index < 0 || index >= presets.size())
        return;
    // A copy, so the values stay intact if a property's change signal leads to code that alters
    // the list.
    const OperationPanePreset preset = presets.at(index);
    QVariantMap common = preset.common;
    // A preset never renames the operation, whatever the file says.
    common.remove(QStringLiteral("opName"));
    // The map is walked in key order, which would write keys sorting before taskId ahead of it. A
    // last used preset has no taskId, so the operation keeps its present task.
    const auto task = common.find(QStringLiteral("taskId"));
    if (task != common.end()) {
        // The task first: its change re-checks the data ids that follow.
        applyProperties(commonModel, {{QStringLiteral("taskId"), task.value()}});
        // Removed so that the call below does not write the task a second time.
        common.erase(task);
    }
    applyProperties(commonModel, common);
    applyProperties(mfgModel, preset.mfg);
    applyProperties(pathGenerationModel, preset.pathGeneration);
    applyProperties(approachRetractModel, preset.approachRetract);
    applyProperties(entryAndExitModel, preset.entryAndExit);
}

bool OperationPanePresetModel::saveLastUsedSettings()
{
    if (!isBound())
        return false;
    OperationPanePreset lastUsed = makePreset(LastUsedName, OperationPanePreset::LastUsed);
    // The last used entry, once made, stays at row 0: the first save inserts it and moves the
    // other rows down by one, later saves overwrite it in place. It is not written to the file.
    if (presets.isEmpty() || presets.first().kind != OperationPanePreset::LastUsed) {
        beginInsertRows({}, 0, 0);
        presets.prepend(std::move(lastUsed));
        endInsertRows();
    } else {
        presets[0] = std::move(lastUsed);
        emitRowChanged(0);
    }
    return true;
}

int OperationPanePresetModel::lastUsedIndex() const
{
    return indexOfKind(OperationPanePreset::LastUsed);
}

bool OperationPanePresetModel::isSettingsEditable(int index) const
{
    return index >= 0 && index < presets.size() && presets.at(index).kind == OperationPanePreset::Custom;
}

QVariantMap OperationPanePresetModel::collectProperties(const QObject* object)
{
    QVariantMap values;
    if (!object)
        return values;
    const QMetaObject* meta = object->metaObject();
    // Counting from 0 includes the properties of base classes; that is how QObject's objectName
    // turns up and why isKept names it.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (isKept(property))
            values.insert(QString::fromLatin1(property.name()), forStorage(property.read(object)));
    }
    return values;
}

void OperationPanePresetModel::applyProperties(QObject* object, const QVariantMap& values)
{
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int index = meta->indexOfProperty(it.key().toLatin1().constData());
        // A key without a matching property is passed over, so one unknown entry does not stop the
        // rest from being applied.
        if (index < 0)
            continue;
        const QMetaProperty property = meta->property(index);
        // Only what a preset captures is written back: a file naming an
        // object-valued or read-only property changes nothing.
        if (!isKept(property))
            continue;
        QVariant value = it.value();
        // A property declared as QVariant does not reveal its real type, so the value it holds now
        // is consulted: if that is an enumerator, a stored 2 is converted back to the same
        // enumeration. Other contents are written as they come.
        if (property.metaType() == QMetaType::fromType<QVariant>()) {
            const QVariant current = property.read(object);
            if (current.metaType().flags() & QMetaType::IsEnumeration && value.isValid() &&
                !value.convert(current.metaType()))
                continue;
        } else if (value.isValid() && value.metaType() != property.metaType() && !value.convert(property.metaType())) {
            continue;
        }
        property.write(object, value);
    }
}

QString OperationPanePresetModel::presetFilePath()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config/Stavrin/ProcessTemplates.json"));
}

// An exact, case-sensitive comparison: "Default" is reserved, "default" is not.
bool OperationPanePresetModel::isReservedName(const QString& name)
{
    return name == DefaultName || name == LastUsedName;
}

OperationPanePreset OperationPanePresetModel::makePreset(const QString& name, OperationPanePreset::PresetKind kind) const
{
    OperationPanePreset preset;
    preset.name = name;
    preset.kind = kind;
    preset.common = collectProperties(commonModel);
    // The operation's name belongs to the single operation, so no preset records it.
    preset.common.remove(QStringLiteral("opName"));
    // Last used settings are meant for whichever operation comes next, so they leave its task
    // alone; the other kinds keep the task id.
    if (kind == OperationPanePreset::LastUsed)
        preset.common.remove(QStringLiteral("taskId"));
    preset.mfg = collectProperties(mfgModel);
    preset.pathGeneration = collectProperties(pathGenerationModel);
    preset.approachRetract = collectProperties(approachRetractModel);
    preset.entryAndExit = collectProperties(entryAndExitModel);
    return preset;
}

// Appends without row signals, so it has to run inside the model reset of initPresets. A file that
// is absent, cannot be opened or is not valid JSON adds nothing.
void OperationPanePresetModel::readPresetFile()
{
    QFile file(presetFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QJsonArray array;
    // Two layouts are accepted: a bare array, which is what writePresetFile produces, and an
    // object holding the array under "settings".
    if (document.isArray())
        array = document.array();
    else if (document.isObject())
        array = document.object().value(QStringLiteral("settings")).toArray();
    else
        return;
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        OperationPanePreset preset;
        preset.name = object.value(QStringLiteral("name")).toString();
        if (preset.name.isEmpty() || isReservedName(preset.name))
            continue;
        preset.kind = OperationPanePreset::Custom;
        // A missing or mistyped section reads as an empty map, and applying that leaves the page's
        // values as they are.
        preset.common = object.value(QStringLiteral("common")).toObject().toVariantMap();
        preset.mfg = object.value(QStringLiteral("mfg")).toObject().toVariantMap();
        preset.pathGeneration = object.value(QStringLiteral("pathGeneration")).toObject().toVariantMap();
        preset.approachRetract = object.value(QStringLiteral("approachRetract")).toObject().toVariantMap();
        preset.entryAndExit = object.value(QStringLiteral("entryAndExit")).toObject().toVariantMap();
        presets.append(preset);
    }
}

bool OperationPanePresetModel::writePresetFile()
{
    QJsonArray array;
    for (const OperationPanePreset& preset : presets) {
        if (preset.kind == OperationPanePreset::Custom)
            array.append(toJson(preset));
    }
    const QString path = presetFilePath();
    // mkpath also succeeds when the folder already exists, so this fails only if it cannot be
    // created.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        ReportFailure(tr("The operation presets could not be saved: the folder of %1 cannot be made.").arg(path));
        return false;
    }
    // QSaveFile writes to a temporary file, and commit puts it in place of the old one. Returning
    // before a successful commit therefore leaves the earlier presets untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(array).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit()) {
        ReportFailure(tr("The operation presets could not be saved to %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// Gives the first row of that kind, or -1, as lastUsedIndex does before anything has been saved as
// last used.
int OperationPanePresetModel::indexOfKind(OperationPanePreset::PresetKind kind) const
{
    for (int row = 0; row < presets.size(); ++row) {
        if (presets.at(row).kind == kind)
            return row;
    }
    return -1;
}

void OperationPanePresetModel::emitRowChanged(int row)
{
    const QModelIndex at = index(row, 0);
    emit dataChanged(at, at, {Qt::DisplayRole, NameRole});
}

}  // namespace plugin::process

#include "moc_OperationPanePresetModel.cpp"
