#pragma once

#include <QBindable>
#include <QString>
#include <QVariantList>

class QObject;

namespace plugin::process {

// The panes a tool of the "Process" group opens, for the kinds whose pages
// the plug-in carries: entries {text, url, args} for the main window's tool
// menu. Empty for a tool that opens nothing (yet).
QVariantList ProcessToolEntries(const QString& tool);

// Registers "vtl.<tool>" for each tool of the group with a page, enabled
// while `stationOpen` holds. A tool of one kind opens its pane at once; the
// others give back their entries, which the main window offers as a menu.
void RegisterProcessToolActions(QObject* receiver, QBindable<bool> stationOpen);

}  // namespace plugin::process
