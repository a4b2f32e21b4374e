/*
 * Filters the rows of a tool group for the menu bar and turns an edit action into a request to
 * open the operation pane. The action runs editOperation, which reads the id from the action's
 * arguments, derives the kind from the operation's element and emits a signal with both.
 */
#include "plugins/process/model/ProcessMenuBarModel.h"

#include "plugins/process/model/OperationKinds.h"

#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/ToolGroupDesc.h"
#include "qmlgui/model/ToolGroupDescModel.h"
#include "sdformat/Element.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"


namespace plugin::process {

namespace {

bool develModeFromEnvironment()
{
    return qEnvironmentVariable("VTL_DEVEL_MODE").toUpper() == QLatin1String("ON");
}

// The first child that exists names the kind.
struct KindChild
{
    const char* element;
    int kind;
};
// The kind is stored with each name and does not follow the position: the first entry gives 3, the
// fifth gives 1. If an element held two of these children, the earlier entry would win.
constexpr KindChild KindChildren[] = {
    {"process_singleiso", 3},       {"process_multipleiso", 4},   {"process_multifacessection", 6},
    {"process_curveoffset", 7},     {"process_edgeoperation", 1}, {"process_facecontouring", 8},
    {"process_radialcoverage", 5},  {"process_curveoperation", 2}, {"process_contouroffset", 9},
    {"process_layeredadditive", 10},
};

}  // namespace

// The mode is read once here and stays fixed for the life of the model. It is set before the
// source model is attached because the row filter depends on it.
ProcessMenuBarModel::ProcessMenuBarModel() : develMode(develModeFromEnvironment())
{
    vtl::gui::ToolGroupDesc::Init();
    setSourceModel(vtl::gui::ToolGroupDesc::Get()->getToolGroupDescModel(QStringLiteral("Process")));
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.editOperation"), this, [this] { editOperation(); });
}

ProcessMenuBarModel::~ProcessMenuBarModel() = default;

// The base class filter is not consulted, so a filter pattern set on this proxy would have no
// effect.
bool ProcessMenuBarModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (develMode)
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(vtl::gui::ToolGroupDescModel::NameRole).toString() != QLatin1String("Alpha");
}

int ProcessMenuBarModel::OperationKindOf(std::uint32_t operationId)
{
    const sdf::SdfObject* object = sdf::SdfManager::Get(operationId);
    // The type is checked before the element is searched, so another kind of object gives 0 even
    // if it has a child of the same name.
    if (!object || object->getType() != sdf::ObjectType::ProcessOperation || !object->getElement())
        return 0;
    for (const KindChild& child : KindChildren) {
        if (object->getElement()->exists(child.element))
            return child.kind;
    }
    return 0;
}

void ProcessMenuBarModel::editOperation()
{
    // An argument that is no number converts to 0 and takes the same path as an unknown id.
    const auto id = std::uint32_t(vtl::MethodAction::GetArgs(this, 0).toUInt());
    const int kind = OperationKindOf(id);
    if (kind == 0)
        return;
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->openActionDialog1(OperationPaneUrl, {kind, id});
}

}  // namespace plugin::process

#include "moc_ProcessMenuBarModel.cpp"
