#pragma once
// Puts a CellTone on a table item: pure green, pure red or orange text; Default leaves it.

#include "editors/celltone.h"

class QTableWidgetItem;

void applyCellTone(QTableWidgetItem *item, CellTone tone);
