/*
 * Sets the application font's family and size, then loads its glyph metrics ahead of use;
 * UseProgramFont has to run first, or PrepareProgramFont measures another family.
 */
#include "qmlgui/ProgramFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

namespace vtl::gui {

QString ProgramFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

void UseProgramFont(int pixelSize)
{
    QFont font = QGuiApplication::font();
    font.setFamilies({ProgramFontFamily()});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    QGuiApplication::setFont(font);
}

void PrepareProgramFont(std::initializer_list<int> pixelSizes)
{
    QString ascii;
    for (char c = ' '; c <= '~'; ++c)
        ascii += QLatin1Char(c);
    for (const int pixelSize : pixelSizes) {
        for (const bool bold : {false, true}) {
            // A copy: the application font keeps its size and weight.
            QFont font = QGuiApplication::font();
            font.setPixelSize(pixelSize);
            font.setBold(bold);
            // The width is dropped; measuring is what triggers the loading.
            QFontMetricsF(font).horizontalAdvance(ascii);
        }
    }
}

} // namespace vtl::gui
