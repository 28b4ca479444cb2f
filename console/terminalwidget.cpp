#include "terminalwidget.h"

TerminalWidget::TerminalWidget(QWidget *parent) : QWidget(parent) {}
