// Input checks of the certificate create form.
.pragma library

// Letters, digits and _ : ( ) ? @ . - ; 1 to 32 characters.
function titleValid(text) {
    return /^[0-9A-Za-z_:()?@.\-]{1,32}$/.test(text)
}

function domainValid(text) {
    if (text === "")
        return true
    return /^(?!-)(?:[A-Za-z0-9-]{0,62}[A-Za-z0-9]\.){1,126}[A-Za-z][A-Za-z0-9]{1,3}$/.test(text)
}

function emailValid(text) {
    if (text === "")
        return true
    return /^[A-Za-z0-9.\-_+]+@[A-Za-z0-9.\-_+]+\.[A-Za-z0-9_]{2,4}$/i.test(text)
}

// "dd.MM.yyyy": a real date whose midnight lies at least one day after `now` (a Date the caller
// takes from the one clock).
function expiryValid(text, now) {
    if (text === "")
        return true
    var m = /^(\d{2})\.(\d{2})\.(\d{4})$/.exec(text)
    if (!m)
        return false
    var day = parseInt(m[1], 10), month = parseInt(m[2], 10), year = parseInt(m[3], 10)
    var date = new Date(year, month - 1, day, 0, 0, 0, 0)
    if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day)
        return false
    var limit = now.getTime() + 24 * 3600 * 1000
    return date.getTime() >= limit
}

// Digits with the dots written after the second and fourth digit.
function maskDate(text) {
    var digits = text.replace(/[^0-9]/g, "").substring(0, 8)
    var out = digits.substring(0, 2)
    if (digits.length > 2)
        out += "." + digits.substring(2, 4)
    if (digits.length > 4)
        out += "." + digits.substring(4, 8)
    return out
}

function pad(n) { return (n < 10 ? "0" : "") + n }

// "dd.MM.yyyy" of `now` (a Date).
function today(now) {
    var d = now
    return pad(d.getDate()) + "." + pad(d.getMonth() + 1) + "." + d.getFullYear()
}
