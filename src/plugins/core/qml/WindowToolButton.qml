import QtQuick
import QtQuick.Controls.Basic as Basic

// The style's tool buttons show an icon over a title; the window's own text
// buttons keep the plain text look, dimmed when disabled.
Basic.ToolButton { opacity: enabled ? 1.0 : 0.4 }
