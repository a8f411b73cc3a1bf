// The page under an open modal popup is out of the accessibility tree: a screen reader walks
// the popup alone, as the keyboard and the mouse reach it alone. The page is the item named
// "layoutLoader" (the root window's layout, an accessible pane); while a modal popup of its
// window is open it reports no children and reads as invisible. Main thread only.
#pragma once

class QQuickItem;

namespace ZyrAccessibleCover {

inline constexpr char kPageName[] = "layoutLoader";

// Installs the accessibility factory once, before the window is made (an item's interface
// is made, and kept, as the item is created). Newer factories are asked first.
void install();
// Whether a modal popup of `page`'s window is open over it.
bool covered(const QQuickItem* page);

}  // namespace ZyrAccessibleCover
