#pragma once

#include <QQuickImageProvider>

namespace vtl::gui {

// Serves the preview picture of a library archive to QML: the id of
// "image://library/<archive path>" is the archive's file path, and the
// picture is its top-level entry "preview.png".
class LibraryImageProvider : public QQuickImageProvider
{
public:
    LibraryImageProvider();

    // An archive without a preview gives a 600 × 600 transparent picture and
    // leaves `size` alone. Otherwise `size` gets the preview's own size, and a
    // requested width, then a requested height, scale it (aspect kept).
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace vtl::gui
