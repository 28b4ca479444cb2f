/*
 * Builds a window around a text browser and a Close button, and returns it already shown. The
 * Markdown is turned into HTML by the browser itself, styled by the help document code and loaded
 * again.
 */
#include "helpviewer.h"

#include "helpdocument.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QDialog *showHelpViewer(QWidget *parent, const QString &title, const QString &markdown)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("helpViewer"));
    dialog->setWindowTitle(title);
    dialog->resize(900, 700);
    // Closing the window deletes it, so a caller that keeps the returned pointer needs a QPointer
    // or must drop it by then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *browser = new QTextBrowser(dialog);
    browser->setOpenExternalLinks(true);
    browser->setMarkdown(markdown);
    // The style block can only be put into HTML, so the browser first parses the Markdown, then
    // hands back its HTML, and the styled result replaces the content.
    browser->setHtml(styledHelpHtml(browser->toHtml()));
    layout->addWidget(browser);

    dialog->setStyleSheet(QStringLiteral(
        "QDialog { background-color: #ffffff; }"
        "QTextBrowser { background-color: #ffffff; border: none; }"
        "QPushButton {  background-color: #012141; color: #ffffff; border: 1px solid #012141;"
        "  border-radius: 6px; padding: 8px 24px; font-size: 13px; font-weight: 600;}"
        "QPushButton:hover { background-color: #024a96; color: #ffffff; }"));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 8, 16, 12);
    buttonRow->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("Close"), dialog);
    closeButton->setFixedWidth(120);
    QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::close);
    buttonRow->addWidget(closeButton);
    layout->addLayout(buttonRow);

    dialog->setModal(false);
    dialog->show();
    return dialog;
}
