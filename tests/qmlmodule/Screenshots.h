#pragma once
// Grabs that tests save for a person to look at, in <build>/screenshots.
#include <QDir>
#include <QImage>
#include <QString>

namespace moduletest {

inline QString ScreenshotPath(const QString& name)
{
    const QDir folder(QStringLiteral(KORVELLE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name + QStringLiteral(".png"));
}

// Returns the file written, or an empty text when the image could not be saved.
inline QString SaveGrab(const QImage& image, const QString& name)
{
    const QString path = ScreenshotPath(name);
    return !image.isNull() && image.save(path) ? path : QString();
}

} // namespace moduletest
