/*
 * Gives the panes for creating a disk, an empty part and an assembly their proposed name and
 * title. Each model's constructor connects its onOpenPane to the assistant's paneOpened signal for
 * one call; that slot fills in the name, announces it and sets the title. Later edits come in
 * through the setters, which signal only real changes.
 */
#include "plugins/modeling/model/StationObjectModels.h"

#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/NameManager.h"

namespace plugin::modeling {

QString ProposedLayoutName(const QString& base)
{
    // Without a name manager nothing is counted: "Part" gives "Part_1" on every call.
    auto* names = vtl::gui::NameManager::Get();
    return names ? names->nextLayoutObjName(base) : base + QStringLiteral("_1");
}

namespace {

template <typename Model, typename Slot>
void connectOpen(Model* model, Slot slot)
{
    // If there is no assistant at construction, no connection is made later, and the name stays
    // empty until a setter fills it.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        QObject::connect(assistant, &vtl::gui::SignalAssistant::paneOpened, model, slot, Qt::SingleShotConnection);
}

void setTitle(const QString& title)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
}

// A write that emits only when the text changes.
template <typename Model, typename Signal>
void storeObjectText(Model* model, QString& field, const QString& value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    emit(model->*signal)();
}

}  // namespace

CreateDiskModel::CreateDiskModel(QObject* parent) : QObject(parent)
{
    connectOpen(this, &CreateDiskModel::onOpenPane);
}

void CreateDiskModel::setPartName(const QString& name)
{
    storeObjectText(this, partName, name, &CreateDiskModel::partNameChanged);
}

void CreateDiskModel::onOpenPane(QVariantList)
{
    partName = ProposedLayoutName(QStringLiteral("Part"));
    // Emitted without the setter's comparison, so bindings refresh even when the proposal equals
    // the current name.
    emit partNameChanged();
    setTitle(tr("Create Surface Circle"));
}

CreateEmptyPartModel::CreateEmptyPartModel(QObject* parent) : QObject(parent)
{
    connectOpen(this, &CreateEmptyPartModel::onOpenPane);
}

void CreateEmptyPartModel::setPartName(const QString& name)
{
    storeObjectText(this, partName, name, &CreateEmptyPartModel::partNameChanged);
}

void CreateEmptyPartModel::onOpenPane(QVariantList)
{
    partName = ProposedLayoutName(QStringLiteral("Part"));
    emit partNameChanged();
    setTitle(tr("Create Part"));
}

CreateAssemblyModel::CreateAssemblyModel(QObject* parent) : QObject(parent)
{
    connectOpen(this, &CreateAssemblyModel::onOpenPane);
}

void CreateAssemblyModel::setAssemblyName(const QString& name)
{
    storeObjectText(this, assemblyName, name, &CreateAssemblyModel::assemblyNameChanged);
}

void CreateAssemblyModel::onOpenPane(QVariantList)
{
    // The base differs from the part models, so the fallback name here is "Assembly_1".
    assemblyName = ProposedLayoutName(QStringLiteral("Assembly"));
    emit assemblyNameChanged();
    setTitle(tr("Create Assembly"));
}

}  // namespace plugin::modeling

#include "moc_StationObjectModels.cpp"
