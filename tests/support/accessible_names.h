// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in a window: every control a user can act on
// (buttons, boxes, sliders, lists, text views, menu items, clickable
// pictures), each with the name it is announced by. Header-only: used by the
// tests that build windows.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace mimecraft::testing {

// Whether a user can act on the widget: type in it, press it, move it, pick
// from it, or click it (`clickable` lists the ids of pictures that take clicks).
inline bool isInteractive(const QWidget *w, const QStringList &clickable)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QTextEdit *>(w) || clickable.contains(w->objectName());
}

// The interactive controls under (and including) `top` that a screen reader
// would announce without a name, by id (or class where there is no id); the
// items of its menus included. Controls inside other controls (a line edit's
// clear button, a view's scroll bars) are the outer control's parts.
inline QStringList unnamedControls(QWidget *top, const QStringList &clickable = {})
{
    QStringList unnamed;
    auto idOf = [](const QObject *o) {
        return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                         : o->objectName();
    };
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        bool part = false;
        for (QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
            part |= isInteractive(p, clickable) || qobject_cast<QMenu *>(p);
        // Qt's own inner parts (the menu bar's overflow button and the like)
        // belong to the control they serve.
        if (part || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; m && i < m->childCount(); ++i) {
                QAccessibleInterface *item = m->child(i);
                if (item && item->role() != QAccessible::Separator
                    && item->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << idOf(menu) + QStringLiteral("/item %1").arg(i);
            }
            continue;
        }
        if (!isInteractive(w, clickable))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << idOf(w);
    }
    return unnamed;
}

} // namespace mimecraft::testing
