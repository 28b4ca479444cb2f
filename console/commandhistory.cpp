#include "commandhistory.h"

CommandHistory::CommandHistory(QObject *parent) : QObject(parent) {}
