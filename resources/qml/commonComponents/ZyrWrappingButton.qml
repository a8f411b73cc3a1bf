// A button (without icon) whose label wraps onto a second line where its row or panel gives it
// less than one line needs, so a long label ("Zkontrolovat aktualizace", "Экспортировать
// закрытый сертификат в открытый") is read whole rather than cut short. It asks for one line.
import QtQuick
import QtQuick.Controls

Button {
    id: button
    contentItem: Text {
        text: button.text
        font: button.font
        color: button.palette.buttonText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
}
