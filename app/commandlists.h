#pragma once
// The fixed command lines of the main window: the quick-command panel and the completion list
// of the command line.

#include "console/timeline.h"

#include <QStringList>

// The 18 one-click console commands, top to bottom.
QStringList quickCommandLines();

// Completion entries of the command line; those ending in a blank are stems to type on from.
QStringList completionEntries();

// The console panel's Refresh: "show version" at once and four more "show" lines 500 ms apart.
Timeline refreshTimeline();
