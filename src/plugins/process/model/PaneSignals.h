#pragma once

#include "qmlgui/SignalAssistant.h"

#include <QObject>
#include <QString>

namespace plugin::process {

// A page's model hears only the first pane-opened announcement after it was
// made: the one of its own page.
template <typename Model>
void FollowPaneOpened(Model* model)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        QObject::connect(assistant, &vtl::gui::SignalAssistant::paneOpened, model, &Model::onOpenPane,
                         Qt::SingleShotConnection);
}

inline void SetActionDialogTitle(const QString& title)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
}

} // namespace plugin::process
