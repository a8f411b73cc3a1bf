// The colour theme in use.
import QtQuick

QtObject {
    property color background: "#1f2230"
    property color panel: "#2a2e3f"
    property color menu: "#252838"
    property color text: "#ffffff"
    property color textSecondary: "#9aa3c0"
    property color highlight: "#79ffda"
    property color red: "#ff5f5f"
    property color yellow: "#ffcb5f"
    property color border: "#3a3f55"
}
