import QtQuick
import plugin.smart

// The value of one signal of a card as its mark, following the signal.
Image {
    id: mark
    objectName: "signalValueMark"
    property int componentId: 0
    property int signalId: 0
    readonly property int value: signalModel.value
    width: 14
    height: 14
    anchors.verticalCenter: parent.verticalCenter
    source: value ? "qrc:/images/signal_value_1.svg" : "qrc:/images/signal_value_0.svg"

    // The component first: the signal resolves when its id is written.
    SignalBaseModel { id: signalModel }
    function resolve() {
        signalModel.componentId = componentId
        signalModel.signalId = signalId
    }
    onComponentIdChanged: resolve()
    onSignalIdChanged: resolve()
    Component.onCompleted: resolve()
}
