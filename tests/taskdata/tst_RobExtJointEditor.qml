import QtQuick
import QtTest
import "../../src/plugins/taskdata/qml"

// The axis editor over a stand-in model: "Clear" stores "no value" for an
// external axis and 0 for a robot axis, a live value equal to the shown one
// requests no jog, and rows without a joint are disabled.
Item {
    width: 600
    height: 400

    QtObject {
        id: fake
        property var jointValues: [10, 20, 9e9, 9e9, 9e9, 9e9]
        property var limits: [-170, 170, -90, 90, -9e9, 9e9, -9e9, 9e9, -9e9, 9e9, -9e9, 9e9]
        property var extJoint: [1, 2, 3, 4, 5, 6]
        property var robJoint: [7, 8, 9, 10, 11, 12]
        property bool isExtJoint: true
        property var jogs: []
        function setJointValue(axis, value) {
            let list = jogs
            list.push(axis + ":" + value)
            jogs = list
        }
    }

    RobExtJointEditor {
        id: editor
        width: 560
        paneModel: fake
    }

    TestCase {
        name: "RobExtJointEditor"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function init() {
            fake.jogs = []
            fake.extJoint = [1, 2, 3, 4, 5, 6]
            fake.robJoint = [7, 8, 9, 10, 11, 12]
            fake.isExtJoint = true
        }

        function test_clearStoresNoValueForAnExternalAxisAndZeroForARobotAxis_data() {
            return [{tag: "external", external: true, list: "extJoint", cleared: 9e9, box: "extJoint1"},
                    {tag: "robot", external: false, list: "robJoint", cleared: 0, box: "robJoint1"}]
        }
        function test_clearStoresNoValueForAnExternalAxisAndZeroForARobotAxis(data) {
            fake.isExtJoint = data.external
            wait(0)
            const button = findNamed(editor, "clearJoint1")
            verify(button)
            mouseClick(button)
            tryCompare(fake[data.list], 0, data.cleared)
            compare(fake[data.list][1], data.external ? 2 : 8)
            verify(findNamed(editor, data.box))
        }

        function test_aLiveValueEqualToTheShownOneRequestsNoJog() {
            const live = findNamed(editor, "liveJoint1")
            verify(live)
            live.setValue(10)
            compare(fake.jogs.length, 0)
            live.setValue(25)
            compare(fake.jogs, ["1:25"])
            // Outside the joint's limits nothing is asked either.
            live.setValue(500)
            compare(fake.jogs, ["1:25"])
        }

        function test_rowsWithoutAJointAreDisabled() {
            verify(findNamed(editor, "axisRow1").enabled)
            verify(!findNamed(editor, "axisRow3").enabled)
            compare(findNamed(editor, "extJoint3").value, 3)
        }
    }
}
