#include "qmlgui/LibraryImageProvider.h"

#include "common/AppLogger.h"
#include "common/ZipManager.h"
#include "esys/PathText.h"

#include <QImage>
#include <QPixmap>

#include <exception>
#include <filesystem>
#include <string>

namespace vtl::gui {

namespace {

const std::string PreviewEntry = "preview.png";

QPixmap noPreview()
{
    QImage empty(600, 600, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    return QPixmap::fromImage(empty);
}

} // namespace

LibraryImageProvider::LibraryImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Pixmap) {}

QPixmap LibraryImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    QPixmap pixmap;
    try {
        const std::filesystem::path archive = ToPath(id);
        if (!common::ZipManager::Exists(archive, PreviewEntry))
            return noPreview();
        const common::ZipBuffer bytes = common::ZipManager::Read(archive, PreviewEntry);
        pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
    } catch (const std::exception& e) {
        // Qt calls this: an error must not reach its event loop.
        AppLogger::inst().warn(std::string("library preview not read: ") + e.what());
    }
    // Taken before scaling, so the caller learns the picture's own size; a null pixmap reports 0 ×
    // 0.
    if (size)
        *size = pixmap.size();
    if (pixmap.isNull())
        return pixmap;
    // With both sizes given the height decides: an 800 × 600 preview asked for at 400 × 150
    // becomes 400 × 300 here, then 200 × 150 below.
    if (requestedSize.width() > 0)
        pixmap = pixmap.scaledToWidth(requestedSize.width(), Qt::FastTransformation);
    if (requestedSize.height() > 0)
        pixmap = pixmap.scaledToHeight(requestedSize.height(), Qt::FastTransformation);
    return pixmap;
}

} // namespace vtl::gui
