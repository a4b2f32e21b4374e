#pragma once

#include <QString>

namespace plugin::process {

// One of the twelve kinds the operation pane is opened with: its dialog
// titles (texts of OperationPaneModel, untranslated), its manufacturing page
// and the entry that names it in the tool menus.
struct OperationKind
{
    int kind;
    const char* createTitle;
    const char* editTitle;
    const char* mfgPane;
    const char* menuText;
};

// Null for a kind outside 1 to 12.
const OperationKind* FindOperationKind(int kind);

// Whether the plug-in carries the kind's manufacturing page.
bool HasMfgPane(const OperationKind& kind);

inline const QString OperationPaneUrl = QStringLiteral("qrc:/process/OperationPane.qml");

}  // namespace plugin::process
