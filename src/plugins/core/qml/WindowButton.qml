import QtQuick
import QtQuick.Controls

// A push button of the window, dimmed when disabled.
Button { opacity: enabled ? 1.0 : 0.4 }
