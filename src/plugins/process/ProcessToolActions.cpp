/*
 * Describes the tools of the group in one table and derives both the menu entries and the actions
 * from it. An entry comes either from a fixed page or from an operation kind that has a pane.
 * Registration builds each tool's entries once and copies them into its slot, which later hands
 * them back as a menu or opens the first one directly.
 */
#include "plugins/process/ProcessToolActions.h"

#include "plugins/process/model/OperationKinds.h"

#include "esys/ActionManager.h"
#include "esys/MethodAction.h"
#include "qmlgui/SignalAssistant.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <initializer_list>

namespace plugin::process {

namespace {

// The text is the untranslated source string, marked for translation in the table and translated
// when the entries are built.
struct Page
{
    const char* text;
    const char* url;
};

// The initializer lists do not own their elements. Those live as long as the table because it is
// brace-initialised in place; a ProcessTool assembled elsewhere and copied would be left with
// dangling lists.
struct ProcessTool
{
    const char* name;
    std::initializer_list<int> kinds;
    bool menu;
    std::initializer_list<Page> pages = {};
};

// "alpha" stays unregistered.
const ProcessTool kProcessTools[] = {
    {"createManualOperation", {}, true,
     {{QT_TRANSLATE_NOOP("plugin::process::ProcessToolActions", "Generic Operation"), "qrc:/process/GenericOperation.qml"},
      {QT_TRANSLATE_NOOP("plugin::process::ProcessToolActions", "Compound Operation"),
       "qrc:/process/CreateCompoundOperation.qml"}}},
    {"smoothData", {}, true,
     {{QT_TRANSLATE_NOOP("plugin::process::ProcessToolActions", "Interpolate Target Orientation"),
       "qrc:/process/InterpolateTargetOrientation.qml"},
      {QT_TRANSLATE_NOOP("plugin::process::ProcessToolActions", "Interpolate External Axis"),
       "qrc:/process/InterpolateExternalAxis.qml"}}},
    {"edgeOperation", {1, 2}, true},
    {"faceAreaOperation", {3, 4, 5, 6}, true},
    {"additiveManufacture", {10, 11, 12}, true},
    {"faceContouringOperation", {8}, false},
    {"createCurveOffsetOperation", {7}, false},
    {"contourOffsetOperation", {9}, false},
};

const ProcessTool* findTool(const QString& name)
{
    for (const ProcessTool& tool : kProcessTools) {
        if (name == QLatin1String(tool.name))
            return &tool;
    }
    return nullptr;
}

}  // namespace

QVariantList ProcessToolEntries(const QString& name)
{
    QVariantList entries;
    const ProcessTool* tool = findTool(name);
    if (!tool)
        return entries;
    for (const Page& page : tool->pages) {
        // The context has to match the one in the table's QT_TRANSLATE_NOOP marks, or the texts
        // stay untranslated.
        entries.push_back(QVariantMap{
            {QStringLiteral("text"), QCoreApplication::translate("plugin::process::ProcessToolActions", page.text)},
            {QStringLiteral("url"), QString::fromLatin1(page.url)},
            {QStringLiteral("args"), QVariantList{}}});
    }
    for (const int kind : tool->kinds) {
        const OperationKind* info = FindOperationKind(kind);
        // A kind that is unknown or has no pane is left out, so {3, 4, 5, 6} gives three entries
        // if one of them lacks a pane.
        if (!info || !HasMfgPane(*info))
            continue;
        // All kinds share one page address and differ in the arguments: "edgeOperation" passes {1,
        // 0} and {2, 0}.
        entries.push_back(QVariantMap{
            {QStringLiteral("text"), QCoreApplication::translate("plugin::process::OperationPaneModel", info->menuText)},
            {QStringLiteral("url"), OperationPaneUrl},
            {QStringLiteral("args"), QVariantList{kind, 0}}});
    }
    return entries;
}

void RegisterProcessToolActions(QObject* receiver, QBindable<bool> stationOpen)
{
    for (const ProcessTool& tool : kProcessTools) {
        const QString name = QString::fromLatin1(tool.name);
        const QVariantList entries = ProcessToolEntries(name);
        // Besides leaving out tools that open nothing, this guarantees that entries.front() in the
        // slot has an element.
        if (entries.isEmpty())
            continue;
        const bool menu = tool.menu;
        // The last argument binds the action's enabled state to the caller's property, which must
        // therefore outlive the binding.
        vtl::ActionManager::inst()->registerSlot(
            QStringLiteral("vtl.") + name, receiver,
            [receiver, entries, menu] {
                if (menu) {
                    vtl::MethodAction::InjectReturn(receiver, entries);
                    return;
                }
                // Only the first entry is opened, so a row with menu false should name a single
                // kind.
                const QVariantMap entry = entries.front().toMap();
                if (auto* assistant = vtl::gui::SignalAssistant::Get())
                    emit assistant->openActionDialog1(entry.value(QStringLiteral("url")).toString(),
                                                      entry.value(QStringLiteral("args")).toList());
            },
            stationOpen.makeBinding());
    }
}

}  // namespace plugin::process
