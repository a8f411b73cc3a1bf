// The grid of order cards over "modelOrders"; no card is selected at first.
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents/Orders"

GridView {
    id: grid
    objectName: "ordersGrid"
    property string kind: "VPN"
    signal cardClicked(int row, var record)

    clip: true
    model: modelOrders
    currentIndex: -1
    highlightFollowsCurrentItem: false
    cellWidth: width / Math.max(1, Math.floor(width / (280 * pt)))
    cellHeight: 190 * pt
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        width: grid.cellWidth
        height: grid.cellHeight
        // The row's record: every role of the order model by name.
        readonly property var record: ({
            hash: model.hash, network: model.network, version: model.version, direction: model.direction,
            created: model.created, srv_uid: model.srv_uid, price: model.price, price_unit: model.price_unit,
            price_token: model.price_token, node_addr: model.node_addr, node_location: model.node_location,
            tx_cond_hash: model.tx_cond_hash, ext: model.ext, pkey: model.pkey, units: model.units,
            status: model.status, amount: model.amount, buyToken: model.buyToken, sellToken: model.sellToken,
            rate: model.rate, filled: model.filled
        })
        ZyrOrderHeader {
            objectName: "orderCard_" + index
            anchors.fill: parent
            anchors.margins: 6 * pt
            kind: grid.kind
            row: index
            record: parent.record
            selected: grid.currentIndex === index
            onClicked: grid.cardClicked(index, parent.record)
        }
    }
}
