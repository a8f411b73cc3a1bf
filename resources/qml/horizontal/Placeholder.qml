// Desktop layout placeholder until the wallet's screens arrive.
import QtQuick
import "../widgets"

Item {
    WalletTitle {
        anchors.centerIn: parent
        subtitle: qsTr("Desktop layout")
    }
}
