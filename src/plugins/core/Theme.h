#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace plugin::core {

// The QML theme object `ui`: the workstation's colours, fonts and sizes.
class Theme : public QObject {
    Q_OBJECT
    // colours
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT)
    Q_PROPERTY(QColor panelColor MEMBER panelColor CONSTANT)
    Q_PROPERTY(QColor panelAltColor MEMBER panelAltColor CONSTANT)
    Q_PROPERTY(QColor headerColor MEMBER headerColor CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QColor textDimColor MEMBER textDimColor CONSTANT)
    Q_PROPERTY(QColor disabledTextColor MEMBER disabledTextColor CONSTANT)
    Q_PROPERTY(QColor accentColor MEMBER accentColor CONSTANT)
    Q_PROPERTY(QColor accentHoverColor MEMBER accentHoverColor CONSTANT)
    Q_PROPERTY(QColor selectionColor MEMBER selectionColor CONSTANT)
    Q_PROPERTY(QColor hoverColor MEMBER hoverColor CONSTANT)
    Q_PROPERTY(QColor warningColor MEMBER warningColor CONSTANT)
    Q_PROPERTY(QColor errorColor MEMBER errorColor CONSTANT)
    Q_PROPERTY(QColor successColor MEMBER successColor CONSTANT)
    Q_PROPERTY(QColor viewportColor MEMBER viewportColor CONSTANT)
    // fonts
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(int fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(int smallFontSize MEMBER smallFontSize CONSTANT)
    Q_PROPERTY(int titleFontSize MEMBER titleFontSize CONSTANT)
    // sizes
    Q_PROPERTY(int spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(int radius MEMBER radius CONSTANT)
    Q_PROPERTY(int iconSize MEMBER iconSize CONSTANT)
    Q_PROPERTY(int titleBarHeight MEMBER titleBarHeight CONSTANT)
    Q_PROPERTY(int toolGroupHeight MEMBER toolGroupHeight CONSTANT)
    Q_PROPERTY(int activityBarWidth MEMBER activityBarWidth CONSTANT)
    Q_PROPERTY(int sidePaneWidth MEMBER sidePaneWidth CONSTANT)
    Q_PROPERTY(int rightPaneWidth MEMBER rightPaneWidth CONSTANT)
    Q_PROPERTY(int panelHeight MEMBER panelHeight CONSTANT)
    Q_PROPERTY(int statusBarHeight MEMBER statusBarHeight CONSTANT)
public:
    using QObject::QObject;

    QColor backgroundColor{0x1e, 0x21, 0x26};
    QColor panelColor{0x25, 0x29, 0x30};
    QColor panelAltColor{0x2c, 0x31, 0x39};
    QColor headerColor{0x19, 0x1c, 0x21};
    QColor borderColor{0x3a, 0x40, 0x4a};
    QColor textColor{0xd7, 0xdc, 0xe2};
    QColor textDimColor{0x8b, 0x95, 0xa3};
    QColor disabledTextColor{0x58, 0x60, 0x6b};
    QColor accentColor{0x3d, 0x8f, 0xd6};
    QColor accentHoverColor{0x5a, 0xa5, 0xe6};
    QColor selectionColor{0x2f, 0x5f, 0x8a};
    QColor hoverColor{0x34, 0x3b, 0x45};
    QColor warningColor{0xe0, 0xa0, 0x30};
    QColor errorColor{0xe0, 0x55, 0x55};
    QColor successColor{0x4c, 0xaf, 0x70};
    QColor viewportColor{0x2a, 0x30, 0x38};

    QString fontFamily = QStringLiteral("Sans Serif");
    int fontSize = 12;
    int smallFontSize = 10;
    int titleFontSize = 14;

    int spacing = 6;
    int radius = 3;
    int iconSize = 24;
    int titleBarHeight = 32;
    int toolGroupHeight = 84;
    int activityBarWidth = 44;
    int sidePaneWidth = 280;
    int rightPaneWidth = 320;
    int panelHeight = 200;
    int statusBarHeight = 24;
};

}  // namespace plugin::core
