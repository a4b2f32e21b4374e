#include "qmlgui/ViewTypes.h"

#include "qmlgui/OgreItem.h"

#include <QtQml/qqml.h>

namespace vtl::gui {

void RegisterViewTypes() { qmlRegisterType<OgreItem>("vtl.gui", 1, 0, "OgreItem"); }

} // namespace vtl::gui
