// What the module registers beside the types Qt's tooling registers from the
// classes: the latest minor version of its major, so that an import of any
// 254.x resolves to the whole module, and the internal base of its tree view.
// Both are done as the library loads, before any file imports the module.
#include "qmlgui/qmlmodule/TTreeViewBase.h"

#include <QtQml/qqml.h>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace {

void registerVantrelExtras()
{
    qmlRegisterModule("vantrel", 254, 254);
    // With the revisions of the stock view's properties up to this Qt's.
    constexpr int revision = QTypeRevision::fromVersion(QT_VERSION_MAJOR, QT_VERSION_MINOR).toEncodedVersion<int>();
    const char* uri = "vantrel.internal";
    qmlRegisterType<vtl::gui::TTreeViewBase, revision>(uri, 1, 0, "TTreeViewBase");
    qmlRegisterAnonymousType<QQuickTreeView, revision>(uri, 1);
    qmlRegisterAnonymousType<QQuickTableView, revision>(uri, 1);
    qmlRegisterAnonymousType<QQuickFlickable, revision>(uri, 1);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerVantrelExtras)
