// What the window gives a screen reader, mended where the toolkit (Qt 6.4) gives less than a
// screen reader needs. Every accessible item's interface is the toolkit's own with:
// - the page under an open modal popup out of the tree: a screen reader walks the popup alone,
//   as the keyboard and the mouse reach it alone. The page is the item named "layoutLoader"
//   (the root window's layout, an accessible pane); while a modal popup of its window is open
//   it reports no children and reads as invisible. A popup under another open modal popup
//   (Receive under its save picker) is out of the tree the same way;
// - a disabled item read as disabled (the toolkit reports every item enabled);
// - a dialog named by its popup's title, or else by the first text it shows; a text marked
//   as one (Accessible.role: Accessible.StaticText) named by what it shows; the field of a
//   combo box one types in named as the combo box; a scroll bar named by the way it scrolls;
// - a control's role as its QML asks in `zyrAccessibleRole` (the toolkit's controls set their
//   own role over `Accessible.role`: a tab button used as a filter's choice is a radio button);
// - a name read as one line (a label's hard line breaks are spaces);
// - a combo box that cannot be typed in read as one control, without its inner text field.
// Main thread only.
#pragma once

class QQuickItem;

namespace ZyrAccessibleCover {

inline constexpr char kPageName[] = "layoutLoader";

// Installs the accessibility factory once, before the window is made (an item's interface
// is made, and kept, as the item is created). Newer factories are asked first.
void install();
// Whether a modal popup of `page`'s window is open over it (`page` the window's layout, or
// a popup's own item in the window's overlay).
bool covered(const QQuickItem* page);

}  // namespace ZyrAccessibleCover
