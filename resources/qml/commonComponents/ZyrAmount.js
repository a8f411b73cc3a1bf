// How an amount typed by the user is read, for every amount field of both layouts
// (ZyrAmountField.qml). The field keeps every character typed; this reader says what the text
// means or why it is refused, and the form passes on only what it read, in the canonical form
// the commands and the wallet's exact coin arithmetic take: ASCII digits, at most one ".",
// no group separators ("1,5" typed under a comma locale is passed on as "1.5").
//
// Decimal separators taken: the point, always, and the locale's decimal separator (the comma
// in de_DE and ru_RU). Group separators are never taken: a blank, a no-break or thin space,
// an apostrophe, or a comma where the comma is not a decimal separator (en_US, C) refuses the
// text with a message, so "1 000,5" and "1,000.5" are never read as a smaller or larger
// number. Where the locale groups with the point (de_DE), a point followed by exactly three
// digits after a short whole part ("1.000", "12.500") reads both ways and is refused as well;
// "1.5" and "0.125" are read as decimals. Anything else ("1e1", "0x10", "-1", other scripts'
// digits) is refused with the character named.
.pragma library

// The most digits an amount may have after the decimal point.
var decimalsMax = 18

// Characters that group digits in some locale; never part of an amount.
var groupLike = " \u00a0\u202f\u2009\u2007'\u2019"

function marksText(decimalPoint) {
    return decimalPoint === "." ? "\".\"" : qsTr("\"%1\" or \".\"").arg(decimalPoint)
}

// Reads `text` with the locale's decimal and group separators (Qt.locale().decimalPoint,
// .groupSeparator). Returns {value, error}: value is the canonical amount ("" while nothing
// is typed or when refused), error the message to show ("" when none).
function read(text, decimalPoint, groupSeparator) {
    var s = String(text === undefined || text === null ? "" : text).trim()
    var dp = String(decimalPoint || ".")
    var gs = String(groupSeparator || "")
    var marks = marksText(dp)
    if (s === "")
        return { value: "", error: "" }
    var whole = "", fraction = "", seenMark = false, markCount = 0, markChar = ""
    for (var i = 0; i < s.length; ++i) {
        var c = s.charAt(i)
        if (c >= "0" && c <= "9") {
            if (seenMark) fraction += c
            else whole += c
            continue
        }
        if (c === "." || c === dp) {
            ++markCount
            seenMark = true
            markChar = c
            continue
        }
        if (groupLike.indexOf(c) >= 0 || c === gs || c === ",")
            return { value: "", error: qsTr("Type the amount without group separators, with %1 as the decimal separator.").arg(marks) }
        return { value: "", error: qsTr("An amount has only digits and one decimal separator (%1): \"%2\" is not taken.").arg(marks).arg(c) }
    }
    if (markCount > 1)
        return { value: "", error: qsTr("An amount has one decimal separator (%1) and no group separators.").arg(marks) }
    if (seenMark && markChar === gs && fraction.length === 3 && /^[1-9][0-9]{0,2}$/.test(whole))
        return { value: "", error: qsTr("\"%1\" could be a whole number with a group separator: type it without group separators, or with \"%2\" as the decimal separator.").arg(s).arg(dp) }
    if (fraction.length > decimalsMax)
        return { value: "", error: qsTr("An amount has at most %1 digits after the decimal point.").arg(decimalsMax) }
    if (whole === "" && fraction === "")
        return { value: "", error: "" }  // a separator alone: nothing read yet
    return { value: (whole === "" ? "0" : whole) + (fraction !== "" ? "." + fraction : ""), error: "" }
}
