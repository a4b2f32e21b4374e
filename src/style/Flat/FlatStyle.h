/*
 * Offers the flat style's colours, border width and action manager to QML as read-only attached
 * properties. The colours and the width are constants in the getters, so instances of the class
 * cannot differ in them. Each property names a change signal, which lets QML bindings use it
 * without a warning.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vtl::Flat {

// The style's shared colours and border width, read in QML through the
// attached object `Flat`; every reading object gets its own instance.
class FlatStyle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Flat)
    QML_ATTACHED(FlatStyle)
    QML_UNCREATABLE("")
    Q_PROPERTY(QColor textColor READ textColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor disabledTextColor READ disabledTextColor NOTIFY disabledTextColorChanged)
    Q_PROPERTY(QColor paneColor READ paneColor NOTIFY paneColorChanged)
    Q_PROPERTY(QColor paneHoverColor READ paneHoverColor NOTIFY paneHoverColorChanged)
    Q_PROPERTY(QColor popupPaneBgColor READ popupPaneBgColor NOTIFY popupPaneBgColorChanged)
    Q_PROPERTY(int borderWidth READ borderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(QVariant actionManager READ actionManager NOTIFY actionManagerChanged FINAL)

public:
    explicit FlatStyle(QObject* parent = nullptr);
    ~FlatStyle() override;

    // The QML engine looks for this exact name and signature, and calls it when an object first
    // uses the attached type.
    static FlatStyle* qmlAttachedProperties(QObject* object);

    QColor textColor() const { return QColor(0xDD, 0xDD, 0xDD); }
    QColor disabledTextColor() const { return QColor(0x81, 0x81, 0x81); }
    QColor paneColor() const { return QColor(0x47, 0x47, 0x47); }
    // Hovering darkens the pane: 0x3B is 59, against 71 for 0x47.
    QColor paneHoverColor() const { return QColor(0x3B, 0x3B, 0x3B); }
    QColor popupPaneBgColor() const { return QColor(0x45, 0x45, 0x45); }
    int borderWidth() const { return 6; }
    // The QVariant keeps the manager's type out of this header.
    QVariant actionManager() const;

signals:
    void textColorChanged();
    void disabledTextColorChanged();
    void paneColorChanged();
    void paneHoverColorChanged();
    void popupPaneBgColorChanged();
    void borderWidthChanged();
    void actionManagerChanged();
};

}  // namespace vtl::Flat
