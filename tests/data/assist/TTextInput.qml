import QtQuick.Controls
TextField {}
