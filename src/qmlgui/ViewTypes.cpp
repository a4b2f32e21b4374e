#include "qmlgui/ViewTypes.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/OgreItem.h"

#include <QtQml/qqml.h>

namespace vtl::gui {

void RegisterViewTypes()
{
    // Both the core plug-in and test hosts call this; one registration is enough.
    static const int once = [] {
        // The mouse handler registers its own type when it is made.
        MouseHandler::Get();
        return qmlRegisterType<OgreItem>("vantrel", 1, 0, "OgreItem");
    }();
    (void)once;
}

} // namespace vtl::gui
