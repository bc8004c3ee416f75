#pragma once

#include "toolkit/ReadableColor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a reader of the windows gets: how well each text stands out from what
// is drawn behind it, and the names a screen reader announces.
namespace testsupport {

// A desktop's colours, as a colour scheme gives them: the text colours on the
// window, the button and the text boxes.
struct Scheme {
    QColor window, windowText, button, buttonText, base, text;
};

inline QPalette PaletteOf(const Scheme& s) {
    QPalette p(s.windowText, s.button, s.button.lighter(150), s.button.darker(200),
               s.button.darker(150), s.text, Qt::white, s.base, s.window);
    // Disabled texts are dimmed as desktops do; they need not be readable.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, s.window.lighter(180));
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// How well a text of one colour stands out on another (1 to 21).
inline double Contrast(const QColor& a, const QColor& b) {
    const auto rgb = [](const QColor& c) {
        return toolkit::Rgb{static_cast<std::uint8_t>(c.red()),
                            static_cast<std::uint8_t>(c.green()),
                            static_cast<std::uint8_t>(c.blue())};
    };
    return toolkit::ContrastRatio(rgb(a), rgb(b));
}

// One text of a window and the colours it is drawn with.
struct TextOnBackground {
    std::string name;
    QColor text;   // the colour the style writes the text in
    QColor behind; // the colour most of the text's area is painted in
};

// The colour most pixels of an area have: what a text there is read on.
inline QColor MostCommonColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int highest = -1;
    for (const auto& [rgb, count] : counts)
        if (count > highest) {
            most = rgb;
            highest = count;
        }
    return QColor::fromRgb(most);
}

// Every text a reader can see in the window now: labels, captions of group
// boxes, buttons, check boxes and radio buttons, and the text boxes; each
// with its text colour and the colour the window shows behind it, as drawn.
// A disabled control is left out: its dimmed text says it cannot be used.
inline std::vector<TextOnBackground> TextsShown(QWidget* window) {
    const QImage shot = window->grab().toImage();
    std::vector<TextOnBackground> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() || !w->isEnabled())
            continue;
        QPalette::ColorRole role = QPalette::WindowText;
        QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        if (qobject_cast<QLineEdit*>(w)) {
            role = QPalette::Text;
            area.adjust(3, 3, -3, -3); // inside the frame
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            role = QPalette::Text;
            QWidget* page = memo->viewport();
            area = QRect(page->mapTo(window, QPoint(0, 0)), page->size());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // Only the caption's line: the group's controls stand below it.
            area.setHeight(group->fontMetrics().height());
            area.setWidth(group->fontMetrics().horizontalAdvance(group->title()) + 16);
        } else if (qobject_cast<QAbstractButton*>(w) && !w->inherits("QCheckBox") &&
                   !w->inherits("QRadioButton")) {
            role = QPalette::ButtonText;
            area.adjust(3, 3, -3, -3);
        } else if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w)) {
            continue; // pages and panels hold no text of their own
        }
        texts.push_back({w->objectName().toStdString(), w->palette().color(role),
                         MostCommonColour(shot, area)});
    }
    return texts;
}

// What a screen reader announces as the control's name.
inline std::string AccessibleName(QWidget* control) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
    return reader ? reader->text(QAccessible::Name).toStdString() : "(not accessible)";
}

// What a screen reader says after the control's name.
inline std::string AccessibleDescription(QWidget* control) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
    return reader ? reader->text(QAccessible::Description).toStdString() : "";
}

// What a screen reader says the window or control is.
inline QAccessible::Role AccessibleRoleOf(QWidget* control) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
    return reader ? reader->role() : QAccessible::NoRole;
}

// The control a screen reader tells as this one's label, if any.
inline QObject* AccessibleLabel(QWidget* control) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
    if (!reader)
        return nullptr;
    const auto labels = reader->relations(QAccessible::Label);
    return labels.empty() ? nullptr : labels.front().first->object();
}

} // namespace testsupport
