#include "qmlgui/ProgramFont.h"

#include <QFont>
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

} // namespace vtl::gui
