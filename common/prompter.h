#pragma once
// Prompter: the one road by which program code asks the user something in a modal box.
// Every message box, input dialog and file dialog goes through Prompter::instance(), whose
// methods take the same arguments as Qt's static functions; the default shows the real
// dialogs, and tests install a replacement that answers from a script.

#include "messageboxspec.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// The real box for a spec, with its custom buttons, the standard Cancel and the default set;
// each custom button carries its index in the property "messageBoxSpecIndex".
std::unique_ptr<QMessageBox> createMessageBox(QWidget *parent, const MessageBoxSpec &spec);

// The real box of information(), warning(), critical() and question(). Its text is plain
// text: these boxes carry names, addresses and messages from outside, which must never be
// read as markup.
std::unique_ptr<QMessageBox> createStandardBox(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton);

class Prompter
{
public:
    // What a text input shows besides its title, label and text: the label as rich text, and
    // its own button texts (empty keeps the standard OK and Cancel).
    struct TextInputOptions
    {
        TextInputOptions() : richTextLabel(false) {}
        bool richTextLabel;
        QString okButtonText;
        QString cancelButtonText;

        bool isStandard() const
        {
            return !richTextLabel && okButtonText.isEmpty() && cancelButtonText.isEmpty();
        }
    };

    Prompter() = default;
    virtual ~Prompter();
    Prompter(const Prompter &) = delete;
    Prompter &operator=(const Prompter &) = delete;

    // The prompter in use: the one installed last, or the built-in one that shows real dialogs.
    static Prompter &instance();
    // Installs a prompter (not owned); nullptr goes back to the built-in one.
    // Returns the one installed before, nullptr when that was the built-in one.
    static Prompter *setInstance(Prompter *prompter);

    virtual QMessageBox::StandardButton information(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual QMessageBox::StandardButton warning(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual QMessageBox::StandardButton critical(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    virtual QMessageBox::StandardButton question(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes
                                                                            | QMessageBox::No),
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A box built field by field; answers the index of the custom button clicked, or
    // MessageBoxSpec::Cancelled for Cancel and for a closed box.
    virtual int ask(QWidget *parent, const MessageBoxSpec &spec);

    virtual QString getText(QWidget *parent, const QString &title, const QString &label,
                            QLineEdit::EchoMode echo = QLineEdit::Normal,
                            const QString &text = QString(), bool *ok = nullptr,
                            const TextInputOptions &options = TextInputOptions());
    virtual QString getItem(QWidget *parent, const QString &title, const QString &label,
                            const QStringList &items, int current = 0, bool editable = true,
                            bool *ok = nullptr);
    virtual int getInt(QWidget *parent, const QString &title, const QString &label,
                       int value = 0, int minValue = -2147483647, int maxValue = 2147483647,
                       int step = 1, bool *ok = nullptr);

    virtual QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                    const QString &dir = QString(),
                                    const QString &filter = QString(),
                                    QString *selectedFilter = nullptr,
                                    QFileDialog::Options options = QFileDialog::Options());
    virtual QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                    const QString &dir = QString(),
                                    const QString &filter = QString(),
                                    QString *selectedFilter = nullptr,
                                    QFileDialog::Options options = QFileDialog::Options());
    virtual QString getExistingDirectory(
        QWidget *parent = nullptr, const QString &caption = QString(),
        const QString &dir = QString(),
        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
};
