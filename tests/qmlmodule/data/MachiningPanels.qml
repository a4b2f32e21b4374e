import QtQuick
import vantrel

// The three machining panels over real models, one under the other as an
// operation pane lays them out.
Rectangle {
    id: pane
    objectName: "machiningPanels"

    property alias rangeModel: range
    property alias driveModel: drive
    property alias isoModel: iso
    // Set when the pane opens: the range model starts in percentage mode.
    property bool startInPercentage: false

    implicitWidth: 380
    implicitHeight: column.height
    color: ui.paneBgColor

    MachiningRangeModel {
        id: range
        usePercentageMode: pane.startInPercentage
    }
    DriveSettingsModel { id: drive }
    IsoDirectionOrderModel { id: iso }

    Column {
        id: column
        width: pane.width

        MachiningRange {
            objectName: "machiningRange"
            model: range
        }
        DriveSettings {
            objectName: "driveSettings"
            model: drive
        }
        IsoDirectionOrder {
            objectName: "isoDirectionOrder"
            model: iso
        }
    }
}
