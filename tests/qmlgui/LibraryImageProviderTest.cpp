/*
 * Packs small library archives into a temporary folder and asks the image provider for their
 * preview, checking both the returned pixmap and the size reported through the pointer. Each test
 * builds its archive first and then hands the archive's path to the provider as the image id. A
 * missing preview or archive gives a transparent placeholder and leaves the size alone, while an
 * unreadable preview gives a null pixmap and a size of zero.
 */
#include "qmlgui/LibraryImageProvider.h"

#include "common/ZipManager.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class LibraryPreview : public ::testing::Test
{
protected:
    // An archive of the folder `name`, holding "model.txt" and, when given,
    // "preview.png" with `preview` bytes.
    QString archive(const char* name, const QByteArray* preview)
    {
        const fs::path content = fs::path(dir.path().toStdString()) / name;
        fs::create_directories(content);
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before Pack reads the folder.
        std::ofstream(content / "model.txt") << "a model";
        if (preview)
            std::ofstream(content / "preview.png", std::ios::binary).write(preview->data(), preview->size());
        const fs::path zip = content.string() + ".vtlib";
        vtl::common::ZipManager::Pack(content, zip);
        return QString::fromStdString(zip.string());
    }

    // A one-colour picture of that size, as PNG bytes.
    static QByteArray pngOf(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(picture.save(&buffer, "PNG"));
        return png;
    }

    // Removes the folders and archives when the test ends, so a path from archive() is good only
    // within its own test.
    QTemporaryDir dir;
    vtl::gui::LibraryImageProvider provider;
};

TEST_F(LibraryPreview, WithoutAPreviewATransparentSquare)
{
    const QString path = archive("bare", nullptr);
    for (const QSize requested : {QSize(), QSize(300, 100)}) {
        // A size no picture can have, so that any write through the pointer shows up.
        QSize size(-7, -7);
        const QImage image = provider.requestPixmap(path, &size, requested).toImage();
        EXPECT_EQ(image.size(), QSize(600, 600));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(599, 599)), 0);
        EXPECT_EQ(size, QSize(-7, -7)) << "size untouched";
    }
    EXPECT_EQ(provider.requestPixmap(QStringLiteral("/no/such/archive.vtlib"), nullptr, {}).size(), QSize(600, 600));
}

TEST_F(LibraryPreview, APreviewScalesToTheRequestKeepingItsShape)
{
    const QByteArray png = pngOf(1200, 800);
    const QString path = archive("arm", &png);

    struct Case {
        QSize requested;
        QSize expected;
    };
    // The picture is 1200 x 800. A width of 300 alone gives 300 x 200; with a height of 100 as
    // well, the tighter factor 100/800 wins and gives 150 x 100. A side of 0 sets no limit, and an
    // invalid QSize asks for the full size.
    for (const Case& c : {Case{QSize(), QSize(1200, 800)}, Case{QSize(300, 0), QSize(300, 200)},
                          Case{QSize(300, 100), QSize(150, 100)}, Case{QSize(0, 400), QSize(600, 400)}}) {
        SCOPED_TRACE(c.requested.width() * 10000 + c.requested.height());
        QSize size;
        EXPECT_EQ(provider.requestPixmap(path, &size, c.requested).size(), c.expected);
        EXPECT_EQ(size, QSize(1200, 800)) << "the preview's own size";
    }

    const QByteArray broken("not a picture");
    QSize size(5, 5);
    EXPECT_TRUE(provider.requestPixmap(archive("broken", &broken), &size, QSize(300, 0)).isNull());
    EXPECT_EQ(size, QSize(0, 0));
}

// Library folders and models named with letters outside ASCII.
TEST_F(LibraryPreview, ANonAsciiPathIsReadAsUtf8)
{
    const QByteArray png = pngOf(40, 20);
    const QString path = archive("Greüfer-ß", &png);
    ASSERT_TRUE(path.contains(QStringLiteral("Greüfer-ß")));
    QSize size;
    EXPECT_EQ(provider.requestPixmap(path, &size, {}).size(), QSize(40, 20));
    EXPECT_EQ(provider.requestPixmap(QStringLiteral("/nicht/da/Bibliothek-ü.vtlib"), nullptr, {}).size(),
              QSize(600, 600));
}

} // namespace
