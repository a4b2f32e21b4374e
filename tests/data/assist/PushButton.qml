import QtQuick.Controls
Button {}
