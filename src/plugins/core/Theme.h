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
    // the widget module's names (misspelt ones such as warnintBoxColor included)
    Q_PROPERTY(QColor paneBgColor MEMBER paneBgColor CONSTANT)
    Q_PROPERTY(QColor contentTextColor MEMBER contentTextColor CONSTANT)
    Q_PROPERTY(QColor warningTextColor MEMBER warningTextColor CONSTANT)
    Q_PROPERTY(QColor statusTextColor MEMBER statusTextColor CONSTANT)
    Q_PROPERTY(QColor itemBgColor MEMBER itemBgColor CONSTANT)
    Q_PROPERTY(QColor groupRecBorderColor MEMBER groupRecBorderColor CONSTANT)
    Q_PROPERTY(QColor tableHeaderColor MEMBER tableHeaderColor CONSTANT)
    Q_PROPERTY(QColor warnintBoxColor MEMBER warnintBoxColor CONSTANT)
    Q_PROPERTY(QColor inputSelectionColor MEMBER inputSelectionColor CONSTANT)
    Q_PROPERTY(QColor selectedTextColor MEMBER selectedTextColor CONSTANT)
    Q_PROPERTY(QColor placeholderTextColor MEMBER placeholderTextColor CONSTANT)
    Q_PROPERTY(QColor paneControlColor MEMBER paneControlColor CONSTANT)
    Q_PROPERTY(QColor sliderBgColor MEMBER sliderBgColor CONSTANT)
    Q_PROPERTY(QColor sliderHandleColor MEMBER sliderHandleColor CONSTANT)
    Q_PROPERTY(QColor popupPaneBgColor MEMBER popupPaneBgColor CONSTANT)
    Q_PROPERTY(QColor paneTextSelectedColor MEMBER paneTextSelectedColor CONSTANT)
    Q_PROPERTY(QColor paneScrollBarColor MEMBER paneScrollBarColor CONSTANT)
    Q_PROPERTY(QColor titlePageColor MEMBER titlePageColor CONSTANT)
    Q_PROPERTY(QColor whiteTextColor MEMBER whiteTextColor CONSTANT)
    Q_PROPERTY(QColor bgColor MEMBER bgColor CONSTANT)
    Q_PROPERTY(QColor darkTextColor MEMBER darkTextColor CONSTANT)
    Q_PROPERTY(QColor popupPaneHoverColor MEMBER popupPaneHoverColor CONSTANT)
    Q_PROPERTY(QColor separatorLineColor MEMBER separatorLineColor CONSTANT)
    // The tool-group bars' line at their foot.
    Q_PROPERTY(QColor separateLineColor MEMBER separatorLineColor CONSTANT)
    Q_PROPERTY(QColor tableHeaderSeparatorColor MEMBER tableHeaderSeparatorColor CONSTANT)
    Q_PROPERTY(QColor tableViewBgColor MEMBER tableViewBgColor CONSTANT)
    Q_PROPERTY(int paneLeftMargin MEMBER paneLeftMargin CONSTANT)
    Q_PROPERTY(int paneRightMargin MEMBER paneRightMargin CONSTANT)
    Q_PROPERTY(int paneTopMargin MEMBER paneTopMargin CONSTANT)
    Q_PROPERTY(int paneBottomMargin MEMBER paneBottomMargin CONSTANT)
    Q_PROPERTY(int paneUnderControlMargin MEMBER paneUnderControlMargin CONSTANT)
    Q_PROPERTY(int paneUnderTextMargin MEMBER paneUnderTextMargin CONSTANT)
    Q_PROPERTY(int paneControllerMargin MEMBER paneControllerMargin CONSTANT)
    Q_PROPERTY(int paneSingleLineControlHeight MEMBER paneSingleLineControlHeight CONSTANT)
    Q_PROPERTY(int titleBarButtonHeight MEMBER titleBarButtonHeight CONSTANT)
    Q_PROPERTY(int warnintBoxHornWidth MEMBER warnintBoxHornWidth CONSTANT)
    Q_PROPERTY(int warnintBoxHornHeight MEMBER warnintBoxHornHeight CONSTANT)
    Q_PROPERTY(int paneTextLeftPadding MEMBER paneTextLeftPadding CONSTANT)
    Q_PROPERTY(int controlGroupPadding MEMBER controlGroupPadding CONSTANT)
    Q_PROPERTY(int borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(int toolbarImageSize MEMBER toolbarImageSize CONSTANT)
    // A tool-group bar's first tool from its left edge, and the gap between tools.
    Q_PROPERTY(int menubarLeftMargin MEMBER menubarLeftMargin CONSTANT)
    Q_PROPERTY(int menubarMargin MEMBER menubarMargin CONSTANT)
    Q_PROPERTY(int jointSliderHeight MEMBER jointSliderHeight CONSTANT)
    Q_PROPERTY(int sliderExHeight MEMBER sliderExHeight CONSTANT)
    Q_PROPERTY(int sliderBgHeight MEMBER sliderBgHeight CONSTANT)
    Q_PROPERTY(int sliderHandleWidth MEMBER sliderHandleWidth CONSTANT)
    Q_PROPERTY(int sliderHandleHeight MEMBER sliderHandleHeight CONSTANT)
    Q_PROPERTY(int sliderHandleRadius MEMBER sliderHandleRadius CONSTANT)
    Q_PROPERTY(int sliderSglineWidth MEMBER sliderSglineWidth CONSTANT)
    Q_PROPERTY(int sliderSglineHeight MEMBER sliderSglineHeight CONSTANT)
    Q_PROPERTY(int paneButtonHeight MEMBER paneButtonHeight CONSTANT)
    Q_PROPERTY(int paneButtonWidth MEMBER paneButtonWidth CONSTANT)
    Q_PROPERTY(int paneScrollBarWidth MEMBER paneScrollBarWidth CONSTANT)
    Q_PROPERTY(int paneScrollBarRadius MEMBER paneScrollBarRadius CONSTANT)
    Q_PROPERTY(int geometryButtonWidth MEMBER geometryButtonWidth CONSTANT)
    Q_PROPERTY(int paneBehindImageSpacing MEMBER paneBehindImageSpacing CONSTANT)
    Q_PROPERTY(int tableHeaderHeightShort MEMBER tableHeaderHeightShort CONSTANT)
    Q_PROPERTY(int tableRowHeight MEMBER tableRowHeight CONSTANT)
    Q_PROPERTY(int treeViewItemHeight MEMBER treeViewItemHeight CONSTANT)
    Q_PROPERTY(int treeViewItemIndent MEMBER treeViewItemIndent CONSTANT)
    Q_PROPERTY(int treeViewItemPadding MEMBER treeViewItemPadding CONSTANT)
    Q_PROPERTY(int treeViewNodeImgHeight MEMBER treeViewNodeImgHeight CONSTANT)
    Q_PROPERTY(int treeViewNodeImgWidth MEMBER treeViewNodeImgWidth CONSTANT)
    // limits of number entry
    Q_PROPERTY(double bottomDouble MEMBER bottomDouble CONSTANT)
    Q_PROPERTY(double topDouble MEMBER topDouble CONSTANT)
    Q_PROPERTY(int bottomInt MEMBER bottomInt CONSTANT)
    Q_PROPERTY(int topInt MEMBER topInt CONSTANT)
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

    // The family the program sets as its application font (vtl::gui::ProgramFontFamily).
    QString fontFamily = QStringLiteral("DejaVu Sans");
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

    QColor paneBgColor{0x25, 0x29, 0x30};
    QColor contentTextColor{0xd7, 0xdc, 0xe2};
    QColor warningTextColor{0xe0, 0xa0, 0x30};
    QColor statusTextColor{0x8b, 0x95, 0xa3};
    QColor itemBgColor{0x2c, 0x31, 0x39};
    QColor groupRecBorderColor{0x3a, 0x40, 0x4a};
    QColor tableHeaderColor{0x19, 0x1c, 0x21};
    QColor warnintBoxColor{0xef, 0x7e, 0x19};
    QColor inputSelectionColor{0x2f, 0x5f, 0x8a};
    QColor selectedTextColor{0xff, 0xff, 0xff};
    QColor placeholderTextColor{0x8b, 0x95, 0xa3};
    QColor paneControlColor{0x1e, 0x21, 0x26};
    QColor sliderBgColor{0x3a, 0x40, 0x4a};
    QColor sliderHandleColor{0x3d, 0x8f, 0xd6};
    QColor popupPaneBgColor{0x2c, 0x31, 0x39};
    QColor paneTextSelectedColor{0x2f, 0x5f, 0x8a};
    QColor paneScrollBarColor{0x58, 0x60, 0x6b};
    QColor titlePageColor{0x2c, 0x31, 0x39};
    QColor whiteTextColor{0xff, 0xff, 0xff};
    QColor bgColor{0x1e, 0x21, 0x26};
    QColor darkTextColor{0x19, 0x1c, 0x21};
    QColor popupPaneHoverColor{0x34, 0x3b, 0x45};
    QColor separatorLineColor{0x3a, 0x40, 0x4a};
    QColor tableHeaderSeparatorColor{0x3a, 0x40, 0x4a};
    QColor tableViewBgColor{0x25, 0x29, 0x30};

    int paneLeftMargin = 12;
    int paneRightMargin = 12;
    int paneTopMargin = 10;
    int paneBottomMargin = 10;
    int paneUnderControlMargin = 8;
    int paneUnderTextMargin = 4;
    int paneControllerMargin = 6;
    int paneSingleLineControlHeight = 26;
    int titleBarButtonHeight = 24;
    int warnintBoxHornWidth = 12;
    int warnintBoxHornHeight = 6;
    int paneTextLeftPadding = 6;
    int controlGroupPadding = 8;
    int borderWidth = 1;
    int toolbarImageSize = 20;
    int menubarLeftMargin = 6;
    int menubarMargin = 2;
    int jointSliderHeight = 40;
    int sliderExHeight = 26;
    int sliderBgHeight = 4;
    int sliderHandleWidth = 12;
    int sliderHandleHeight = 12;
    int sliderHandleRadius = 6;
    int sliderSglineWidth = 2;
    int sliderSglineHeight = 8;
    int paneButtonHeight = 26;
    int paneButtonWidth = 80;
    int paneScrollBarWidth = 6;
    int paneScrollBarRadius = 3;
    int geometryButtonWidth = 24;
    int paneBehindImageSpacing = 6;
    int tableHeaderHeightShort = 24;
    int tableRowHeight = 26;
    int treeViewItemHeight = 24;
    int treeViewItemIndent = 16;
    int treeViewItemPadding = 4;
    int treeViewNodeImgHeight = 16;
    int treeViewNodeImgWidth = 16;

    double bottomDouble = -999999.99;
    double topDouble = 999999.99;
    int bottomInt = -999999;
    int topInt = 999999;
};

}  // namespace plugin::core
