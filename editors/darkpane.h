#pragma once
// The editors' dark text panes (#1e1e1e behind monospace text) take a light text colour, so
// their text stays readable under a light desktop palette as under a dark one.

class QTextEdit;

void useLightTextOnDarkPane(QTextEdit *pane);
