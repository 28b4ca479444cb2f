#pragma once
// The "Configuration Diff Tool": a running and a startup configuration side by side, the
// lines found in only one of them in a coloured unified view, and a plain-text report.

#include "common/linecompare.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class SerialManager;

class ConfigDiffDialog : public QDialog
{
    Q_OBJECT
public:
    // serial may be null: Fetch then only warns.
    ConfigDiffDialog(SerialManager *serial, QWidget *parent = nullptr);

    // The unified view of marked lines: "+ " lines green, "- " lines red, each escaped.
    static QString unifiedDiffHtml(const QList<LineCompare::MarkedLine> &lines);

private slots:
    void onFetchConfigs();
    void onExportDiff();

private:
    void setupUi();
    void highlightDifferences();

    SerialManager *serial = nullptr;

    QPushButton *fetchButton = nullptr;
    QPushButton *exportButton = nullptr;
    QLabel *statusLabel = nullptr;
    QTabWidget *tabWidget = nullptr;
    QTextEdit *runningConfigEdit = nullptr;
    QTextEdit *startupConfigEdit = nullptr;
    QTextEdit *unifiedDiffEdit = nullptr;
};
