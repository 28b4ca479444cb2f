#pragma once
// The kit's widgets: the buttons, status lines, record tables, dark text panes and closing
// rows every editor and configuration dialog builds, made in one place so they look alike.
// A widget made without a parent takes the one of the layout it is added to.

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace DialogWidgets {

// Button faces: white text on the house colours.
inline constexpr char blueButton[] = "QPushButton { background-color: #00bceb; color: white; }";
inline constexpr char greenButton[] = "QPushButton { background-color: #4CAF50; color: white; }";
inline constexpr char redButton[] = "QPushButton { background-color: #f44336; color: white; }";
inline constexpr char orangeButton[] = "QPushButton { background-color: #ff6b35; color: white; }";

// A push button; a null name or style leaves the object name or the style sheet unset.
QPushButton *styledButton(const QString &text, const char *name = nullptr,
                          const char *style = nullptr, QWidget *parent = nullptr);

// The grey line that tells what the dialog did last.
QLabel *statusLabel(const QString &text, const char *name = "statusLabel",
                    QWidget *parent = nullptr);

// A rich-text paragraph that wraps: the introduction above a page's controls.
QLabel *introLabel(const QString &richText);

// A table of records, one a row: rows selected whole, alternating colours, the last column
// stretched to the table's width.
QTableWidget *listTable(const char *name, const QStringList &headers, QWidget *parent = nullptr);

// A read-only pane of monospace text on #1e1e1e. Its text takes a light colour, so it stays
// readable under a light desktop palette as under a dark one.
enum class PaneFont { Normal, Small };   // Small: 11px
QTextEdit *darkPane(const char *name, PaneFont font = PaneFont::Normal, QWidget *parent = nullptr);

// The "Config Preview" page of the tabbed editors: the caption over the dark pane
// "configPreview" and the blue "Generate Configuration" button ("generateButton") under it.
struct PreviewPage
{
    QWidget *page = nullptr;
    QTextEdit *pane = nullptr;
    QPushButton *generateButton = nullptr;
};
PreviewPage previewPage(const QString &caption);

// The row at a dialog's foot: the given buttons at the right, then Close ("closeButton"),
// which accepts the dialog.
QHBoxLayout *closingRow(QDialog *dialog, const QList<QWidget *> &before = {});

// The per-port dashboards (802.1X, port security). Their action row starts with the padded
// blue "Refresh Status" ("refreshButton").
QPushButton *refreshStatusButton(QWidget *dialog);

// Their body: the table of example ports ("portTable": one row selected at a time, no cell
// editable) in a group at the left, the selected port's settings in a group at the right for
// the dialog to fill. finish() puts the green apply button at the settings' foot and the body
// into the layout, where it takes the height the window gains.
struct PortDashboard
{
    PortDashboard(QWidget *dialog, const QString &tableTitle, const QStringList &headers,
                  const QString &settingsTitle);
    QPushButton *finish(QVBoxLayout *layout, const QString &applyText);

    QSplitter *splitter = nullptr;
    QTableWidget *table = nullptr;
    QGroupBox *settings = nullptr;
    QVBoxLayout *settingsLayout = nullptr;
};

} // namespace DialogWidgets
