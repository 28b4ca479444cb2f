/*
 * Edits a library of named command templates that lives in two places: the member list `templates`
 * and the settings store. The list widget holds just the names that pass the category filter, so a
 * selection is resolved by name against the full list and copied into the editor fields. Saving
 * runs from the editor through a record into the list, then the store, then a redraw. Deleting
 * goes the other way round: the store must accept the shortened list before the member changes.
 * Applying sends nothing and ends in a box of instructions.
 */
#include "configtemplatesdialog.h"

#include "common/plaintext.h"
#include "common/prompter.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogwidgets.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using DialogWidgets::styledButton;

} // namespace

// The order of the three calls matters: refreshTemplateList() reads categoryCombo and fills
// templateList, which setupUi() creates, and it draws from the list that loadTemplates() has
// filled. The serial pointer is stored without being used here, so a null one is no obstacle to
// opening the window.
ConfigTemplatesDialog::ConfigTemplatesDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serial(serial)
{
    setWindowTitle(QStringLiteral("Port Configuration Templates"));
    setMinimumSize(800, 500);
    setupUi();
    loadTemplates();
    refreshTemplateList();
}

void ConfigTemplatesDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Category:")));
    categoryCombo = new QComboBox;
    categoryCombo->setObjectName(QStringLiteral("categoryCombo"));
    categoryCombo->addItems(ConfigTemplates::categories());
    top->addWidget(categoryCombo);
    top->addStretch();
    auto *newButton = styledButton(QStringLiteral("New Template"), "newButton",
                                   "QPushButton { background-color: #4CAF50; color: white; "
                                   "padding: 5px 10px; }");
    connect(newButton, &QPushButton::clicked, this, &ConfigTemplatesDialog::onNewTemplate);
    top->addWidget(newButton);
    layout->addLayout(top);

    auto *splitter = new QSplitter(Qt::Horizontal);
    auto *listBox = new QGroupBox(QStringLiteral("Templates"));
    auto *listLayout = new QVBoxLayout(listBox);
    templateList = new QListWidget;
    templateList->setObjectName(QStringLiteral("templateList"));
    templateList->setAlternatingRowColors(true);
    listLayout->addWidget(templateList);
    splitter->addWidget(listBox);

    auto *editorBox = new QGroupBox(QStringLiteral("Template Editor"));
    auto *editorLayout = new QVBoxLayout(editorBox);
    auto *form = new QFormLayout;
    nameEdit = new QLineEdit;
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    form->addRow(QStringLiteral("Name:"), nameEdit);
    descriptionEdit = new QLineEdit;
    descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    form->addRow(QStringLiteral("Description:"), descriptionEdit);
    editorLayout->addLayout(form);
    editorLayout->addWidget(new QLabel(QStringLiteral("Commands (one per line):")));
    commandsEdit = new QTextEdit;
    // Pasted text loses its formatting on the way in, which matches how the commands are stored
    // and read back, as plain text.
    commandsEdit->setAcceptRichText(false);
    commandsEdit->setObjectName(QStringLiteral("commandsEdit"));
    commandsEdit->setFont(QFont(QStringLiteral("Monospace"), 9));
    commandsEdit->setStyleSheet(
        QStringLiteral("QTextEdit { background-color: #1e1e1e; color: #d4d4d4; }"));
    // A placeholder is not content: toPlainText() still returns an empty string while it shows, so
    // onApplyTemplate() treats the untouched editor as having no template.
    commandsEdit->setPlaceholderText(QStringLiteral(
        "Enter IOS commands here, e.g.:\ninterface {interface}\n switchport mode access\n"
        " switchport access vlan {vlan}\n spanning-tree portfast\n!"));
    editorLayout->addWidget(commandsEdit);
    auto *buttons = new QHBoxLayout;
    auto *saveButton = styledButton(QStringLiteral("Save Template"), "saveButton",
                                    "QPushButton { background-color: #00bceb; color: white; "
                                    "padding: 5px 10px; }");
    connect(saveButton, &QPushButton::clicked, this, &ConfigTemplatesDialog::onSaveTemplate);
    auto *deleteButton = styledButton(QStringLiteral("Delete"), "deleteButton");
    connect(deleteButton, &QPushButton::clicked, this, &ConfigTemplatesDialog::onDeleteTemplate);
    auto *applyButton = styledButton(QStringLiteral("Apply to Port..."), "applyButton",
                                     "QPushButton { background-color: #4CAF50; color: white; "
                                     "font-weight: bold; padding: 5px 15px; }");
    connect(applyButton, &QPushButton::clicked, this, &ConfigTemplatesDialog::onApplyTemplate);
    buttons->addWidget(saveButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    editorLayout->addLayout(buttons);
    splitter->addWidget(editorBox);
    // The two widths add up to 800, the minimum width of the window; in a wider window the
    // splitter shares out the space in about that proportion.
    splitter->setSizes({ 250, 550 });
    layout->addWidget(splitter);

    layout->addLayout(DialogWidgets::closingRow(this));

    // Connected after the combo box has been filled and the list created. Adding the first item to
    // an empty combo box makes it current and emits this signal, which would otherwise reach
    // refreshTemplateList() while templateList is still null.
    connect(categoryCombo, &QComboBox::currentIndexChanged, this,
            &ConfigTemplatesDialog::onCategoryChanged);
    connect(templateList, &QListWidget::itemSelectionChanged, this,
            &ConfigTemplatesDialog::onTemplateSelected);
}

void ConfigTemplatesDialog::loadTemplates()
{
    QSettings store;
    templates = ConfigTemplates::load(store);
    // An empty result covers both a missing array and one without elements. A library whose last
    // template was deleted therefore starts again with the built-ins the next time the window is
    // constructed.
    if (templates.isEmpty())
        createDefaultTemplates();
}

void ConfigTemplatesDialog::createDefaultTemplates()
{
    // The member is filled before the write, so the window has templates to show whether or not
    // the store accepts them.
    templates = ConfigTemplates::builtIns();
    // Nobody asked for this write: a store that refuses it only brings them back next time.
    QSettings store;
    ConfigTemplates::save(store, templates);
}

// Takes the list as a parameter instead of using the member, so that onDeleteTemplate() can try a
// shortened copy first. The failure box is shown here; callers only decide what happens to their
// own state and must not report the failure again.
bool ConfigTemplatesDialog::saveTemplates(const QList<ConfigTemplate> &list)
{
    QSettings store;
    if (ConfigTemplates::save(store, list))
        return true;
    Prompter::instance().critical(this, ConfigTemplates::saveFailedTitle(),
                                  ConfigTemplates::saveFailedText(store.fileName()));
    return false;
}

void ConfigTemplatesDialog::refreshTemplateList()
{
    // Destroys the items, so an item pointer taken before a refresh must not be used after it. The
    // editor fields are not touched by a redraw.
    templateList->clear();
    for (const ConfigTemplate &t : ConfigTemplates::filtered(templates, categoryCombo->currentText())) {
        // Passing the list widget as parent appends the item and hands over its ownership. The
        // item carries the name alone, which is why names serve as the key everywhere in this
        // class.
        auto *item = new QListWidgetItem(t.name, templateList);
        item->setToolTip(PlainText::toolTip(t.description));
    }
}

void ConfigTemplatesDialog::onCategoryChanged(int)
{
    refreshTemplateList();
}

void ConfigTemplatesDialog::onTemplateSelected()
{
    const QListWidgetItem *item = templateList->currentItem();
    if (!item)
        return;
    // The row can't be used as an index, because a filter shifts it: if only the fourth template
    // passes, it sits in row 0 but at index 3 of `templates`. With duplicate names the first
    // record is the one loaded.
    const int at = ConfigTemplates::indexOf(templates, item->text());
    if (at < 0)
        return;
    nameEdit->setText(templates[at].name);
    descriptionEdit->setText(templates[at].description);
    // Set as plain text so that characters such as "<" in a command are shown as typed instead of
    // being read as markup.
    commandsEdit->setPlainText(templates[at].commands);
}

void ConfigTemplatesDialog::onNewTemplate()
{
    nameEdit->clear();
    descriptionEdit->clear();
    commandsEdit->clear();
    nameEdit->setFocus();
    templateList->clearSelection();
}

void ConfigTemplatesDialog::onSaveTemplate()
{
    // The category comes from the filter box above the list, as the editor has no field for it.
    // With "All" selected, the name " Uplink " gives a record named "Uplink" in category "Custom".
    const ConfigTemplate record = ConfigTemplates::fromEditor(
        nameEdit->text(), descriptionEdit->text(), commandsEdit->toPlainText(),
        categoryCombo->currentText());
    // Tested on the trimmed name, so one made of blanks is refused as well, before it can enter
    // the list as a key.
    if (record.name.isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("Name Required"),
                                     QStringLiteral("Please enter a template name."));
        return;
    }
    // Kept in the list and the editor also when the store refuses it, so it can be saved again.
    ConfigTemplates::upsert(templates, record);
    // The result is held back until after the redraw, because the list has changed in either case
    // and must show it. Only success still needs a message.
    const bool saved = saveTemplates(templates);
    refreshTemplateList();
    if (saved)
        Prompter::instance().information(this, QStringLiteral("Saved"),
                                         QStringLiteral("Template '%1' saved.").arg(record.name));
}

void ConfigTemplatesDialog::onDeleteTemplate()
{
    const QListWidgetItem *item = templateList->currentItem();
    if (!item)
        return;
    // Copied before the question is asked, so the rest of the method depends on neither the item
    // nor the selection.
    const QString name = item->text();
    if (Prompter::instance().question(this, QStringLiteral("Confirm Delete"),
                                      QStringLiteral("Delete template '%1'?").arg(name),
                                      QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // A separate copy: removing from it leaves `templates` as it was, so a refused write needs no
    // undoing.
    QList<ConfigTemplate> remaining = templates;
    ConfigTemplates::removeFirst(remaining, name);
    // A template the store still holds stays listed.
    if (!saveTemplates(remaining))
        return;
    // Reached only once the store holds the shortened list, which keeps the window and the store
    // in step.
    templates = remaining;
    refreshTemplateList();
    onNewTemplate();
}

void ConfigTemplatesDialog::onApplyTemplate()
{
    // Looks at the editor and not at the selection, so commands typed but never saved count as a
    // template too.
    if (commandsEdit->toPlainText().isEmpty()) {
        Prompter::instance().warning(this, QStringLiteral("No Template"),
                                     QStringLiteral("Please select or create a template first."));
        return;
    }
    if (!DialogKit::isConnected(serial)) {
        Prompter::instance().warning(this, QStringLiteral("Not Connected"),
                                     QStringLiteral("Please connect to the switch to apply templates."));
        return;
    }
    // The end of the action: the placeholders in the editor stay as they are, and replacing them
    // and sending the commands is left to the user.
    Prompter::instance().information(
        this, QStringLiteral("Apply Template"),
        QStringLiteral("To apply this template:\n\n1. Replace {interface} with the port (e.g., "
                       "GigabitEthernet1/3)\n2. Replace {vlan} with the VLAN ID\n3. Replace other "
                       "placeholders as needed\n\nThen paste into the terminal or use the Port "
                       "Config dialog."));
}
