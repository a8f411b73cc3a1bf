// The room on each side of a button's label, in proportion to the label's font height (so it
// follows the window scale and each layout's sizes): about 12 pixels at the usual 17-pixel
// line, never less than 8.
.pragma library

function of(fontHeight) {
    return Math.max(8, Math.round(fontHeight * 0.7))
}
