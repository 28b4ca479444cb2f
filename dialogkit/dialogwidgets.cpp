/*
 * Builds the parts the dialogs are put together from and hands back plain pointers. styledButton,
 * listTable and darkPane make single widgets, which previewPage, closingRow and PortDashboard
 * combine into larger pieces. Ownership follows Qt's parent rule: what gets no parent here must be
 * put into a layout or a page by the caller.
 */
#include "dialogwidgets.h"

#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace DialogWidgets {

QPushButton *styledButton(const QString &text, const char *name, const char *style,
                          QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    if (name)
        button->setObjectName(QLatin1String(name));
    if (style)
        button->setStyleSheet(QLatin1String(style));
    return button;
}

QLabel *statusLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: #888;"));
    // Status texts carry typed values, file names and the link's error texts.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *introLabel(const QString &richText)
{
    auto *label = new QLabel(richText);
    // The text is read as markup, so a typed value put into it would need escaping first.
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

QTableWidget *listTable(const char *name, const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    return table;
}

QTextEdit *darkPane(const char *name, PaneFont font, QWidget *parent)
{
    auto *pane = new QTextEdit(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setReadOnly(true);
    pane->setStyleSheet(font == PaneFont::Small
                            ? QStringLiteral("QTextEdit { background-color: #1e1e1e; font-family: "
                                             "monospace; font-size: 11px; }")
                            : QStringLiteral("QTextEdit { background-color: #1e1e1e; font-family: "
                                             "monospace; }"));
    // The style sheet names no text colour, so the palette's applies. Starting from the pane's own
    // palette keeps its other roles.
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Text, QColor(0xd4, 0xd4, 0xd4));
    pane->setPalette(palette);
    return pane;
}

PreviewPage previewPage(const QString &caption)
{
    PreviewPage preview;
    // The page has no parent yet; the caller owns it until it goes into a tab widget or layout.
    // The pane and the button become its children through the layout and are deleted with it.
    preview.page = new QWidget;
    auto *layout = new QVBoxLayout(preview.page);
    layout->addWidget(new QLabel(caption));
    preview.pane = darkPane("configPreview");
    layout->addWidget(preview.pane);
    preview.generateButton =
        styledButton(QStringLiteral("Generate Configuration"), "generateButton", blueButton);
    layout->addWidget(preview.generateButton);
    return preview;
}

QHBoxLayout *closingRow(QDialog *dialog, const QList<QWidget *> &before)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge.
    row->addStretch();
    for (QWidget *w : before)
        row->addWidget(w);
    QPushButton *close = styledButton(QStringLiteral("Close"), "closeButton");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(close);
    return row;
}

QPushButton *refreshStatusButton(QWidget *dialog)
{
    return styledButton(
        QStringLiteral("Refresh Status"), "refreshButton",
        "QPushButton { background-color: #00bceb; color: white; padding: 6px 12px; }", dialog);
}

// Leaves the body half built: the dialog fills settingsLayout next and then calls finish() once,
// which closes the settings group and places the splitter.
PortDashboard::PortDashboard(QWidget *dialog, const QString &tableTitle,
                             const QStringList &headers, const QString &settingsTitle)
{
    splitter = new QSplitter(Qt::Horizontal, dialog);
    auto *tableGroup = new QGroupBox(tableTitle, splitter);
    auto *tableLayout = new QVBoxLayout(tableGroup);
    table = listTable("portTable", headers, tableGroup);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows are example data; an edited cell would change nothing.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableLayout->addWidget(table);
    splitter->addWidget(tableGroup);
    settings = new QGroupBox(settingsTitle, splitter);
    settingsLayout = new QVBoxLayout(settings);
}

QPushButton *PortDashboard::finish(QVBoxLayout *layout, const QString &applyText)
{
    // Anything added to settingsLayout after this would land below the stretch or the button, so
    // the dialog's own controls must be in place by now.
    settingsLayout->addStretch();
    QPushButton *apply = styledButton(
        applyText, nullptr,
        "QPushButton { background-color: #4CAF50; color: white; font-weight: bold; "
        "padding: 8px 16px; }",
        settings);
    settingsLayout->addWidget(apply);
    splitter->addWidget(settings);
    // The two sizes follow the order of the addWidget calls: table 600, settings 300, a ratio of
    // two to one.
    splitter->setSizes({ 600, 300 });
    layout->addWidget(splitter, 1);
    return apply;
}

} // namespace DialogWidgets
