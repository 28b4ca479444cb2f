#pragma once
// MessageBoxSpec: a message box described field by field, without a widget, so the texts of a
// confirmation can be built and checked headless. Prompter::ask() shows it.

#include <QList>
#include <QString>

struct MessageBoxSpec
{
    enum class Icon { NoIcon, Information, Warning, Critical, Question };
    enum class Role { Accept, Destructive };

    struct Button
    {
        QString text;
        Role role = Role::Accept;
    };

    // What ask() answers besides the index of a custom button: Cancel, or the box closed.
    static constexpr int Cancelled = -1;
    // Values of defaultButton besides an index into buttons.
    static constexpr int NoDefault = -1;
    static constexpr int CancelDefault = -2;

    QString title;
    Icon icon = Icon::NoIcon;
    QString text;              // rich text
    QString informativeText;
    QString detailedText;      // behind the box's show-details button; empty: no such button
    QList<Button> buttons;     // the custom buttons in order; the standard Cancel follows them
    int defaultButton = NoDefault;

    static MessageBoxSpec make(const QString &title, Icon icon, const QString &text,
                               const QString &informative, const QString &details,
                               const QList<Button> &buttons)
    {
        MessageBoxSpec b;
        b.title = title;
        b.icon = icon;
        b.text = text;
        b.informativeText = informative;
        b.detailedText = details;
        b.buttons = buttons;
        return b;
    }
};
