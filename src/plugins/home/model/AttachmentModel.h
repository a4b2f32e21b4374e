#pragma once

#include "qmlgui/model/TreeItemType.h"

#include <QObject>

namespace plugin::home {

// The process-wide answers to "may this be attached or detached" and the
// entry that picks the command or outside action for an attach or a detach.
// QML reaches it as the root-context property "attachmentModel".
class AttachmentModel : public QObject {
    Q_OBJECT
public:
    // Created on first use; publishes itself to the application's QML engine.
    static AttachmentModel* inst();

    // A tool (or a user component holding one) on a robot's wrist also gets
    // tool data; a robot goes through the controller plug-in; anything else is
    // a plain attachment. A refused attach changes nothing and is logged.
    Q_INVOKABLE void attachTo(uint sourceId, uint targetId, bool keepPos);
    // Kinds are TreeItemType values, as QML passes them.
    Q_INVOKABLE bool canSourceBeAttached(uint srcId, int srcType) const;
    Q_INVOKABLE bool isTargetAttachable(uint srcId, uint targetId) const;
    Q_INVOKABLE bool isTransInAttachment(uint id) const;
    Q_INVOKABLE bool canDetach(uint id) const;
    Q_INVOKABLE void detach(uint id, int type, bool keepPos);

private:
    AttachmentModel();
};

} // namespace plugin::home
