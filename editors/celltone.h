#pragma once
// How an editor table colours a cell's text; Default leaves the table's own colour.

enum class CellTone { Default, Green, Red, Orange };
