/*
 * Changes the text colour on a copy of the pane's palette, keeping its other roles.
 */
#include "darkpane.h"

#include <QColor>
#include <QPalette>
#include <QTextEdit>

void useLightTextOnDarkPane(QTextEdit *pane)
{
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Text, QColor(0xd4, 0xd4, 0xd4));
    pane->setPalette(palette);
}
