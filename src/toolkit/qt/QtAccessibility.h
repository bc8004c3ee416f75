#pragma once

class QWidget;

namespace toolkit::qt {

// What a window or a panel of ours is to a screen reader, where Qt's own
// guess from the widget's class says too little: a top-level QWidget is a
// "filler" to it, a plain QFrame a "frame" as if it were a window. Layout is
// a container there only to lay out others (the stack of pages), which a
// reader passes over as it does each page, where Qt's "layered pane" is
// announced as a nameless stop of its own. RadioButton is one whose group is
// named by the question it answers (SetGroupLabel) instead of by the group
// box around it.
enum class AccessibleRole { MainWindow, Dialog, Panel, Layout, RadioButton };

// Read when Qt first makes the widget's accessible object, which it then
// keeps: mark a widget before setting its title, name, state or parent's
// focus.
void SetAccessibleRole(QWidget* widget, AccessibleRole role);

// The label a reader names a radio button's group by, the question the
// group answers; Qt names it after the group box the button is in, which
// holds the whole page.
void SetGroupLabel(QWidget* radioButton, QWidget* label);

// Makes Qt ask SetAccessibleRole's mark first, and keeps the news of a
// hidden box's text from readers; once per process, before any window is
// made.
void InstallAccessibility();

} // namespace toolkit::qt
