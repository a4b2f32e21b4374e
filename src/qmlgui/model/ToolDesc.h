#pragma once

#include <QString>

namespace vtl::gui {

// One tool of the built-in tool table: what its button shows and which
// action it triggers.
struct ToolDesc
{
    QString name;   // title, translated when the table is built
    QString action; // the host action it triggers; never translated
    QString tip;    // tooltip: one line, or a title line and a description line
    QString icon;   // resource URL of the button icon
    QString group;  // the built-in group it belongs to; never translated
};

} // namespace vtl::gui
