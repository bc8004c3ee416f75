#pragma once

class QWidget;

namespace toolkit::qt {

// What a window or a panel of ours is to a screen reader, where Qt's own
// guess from the widget's class says too little: a top-level QWidget is a
// "filler" to it, a plain QFrame a "frame" as if it were a window.
enum class AccessibleRole { MainWindow, Dialog, Panel };

// Read when Qt first makes the widget's accessible object, which it then
// keeps: mark a widget before setting its title, name or parent's focus.
void SetAccessibleRole(QWidget* widget, AccessibleRole role);

// Makes Qt ask SetAccessibleRole's mark first; once per process, before any
// window is made.
void InstallAccessibleRoles();

} // namespace toolkit::qt
