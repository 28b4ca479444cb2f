/*
 * Translates a cell tone into a fixed text colour on a table item.
 */
#include "celltonebrush.h"

#include <QBrush>
#include <QColor>
#include <QTableWidgetItem>

void applyCellTone(QTableWidgetItem *item, CellTone tone)
{
    switch (tone) {
    case CellTone::Green:
        item->setForeground(QBrush(QColor(0, 255, 0)));
        break;
    case CellTone::Red:
        item->setForeground(QBrush(QColor(255, 0, 0)));
        break;
    case CellTone::Orange:
        item->setForeground(QBrush(QColor(255, 165, 0)));
        break;
    // Sets nothing, so a colour given to the item earlier stays.
    case CellTone::Default:
        break;
    }
}
