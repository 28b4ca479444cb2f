/*
 * Edits named access lists in memory and sends only two things to the console: the lines that bind
 * a list to an interface, and a show command. The map acls holds the rules and currentAcl names
 * the list on screen; selecting a name in aclList sets currentAcl, and the rule buttons look it up
 * in acls. A rule change goes to the map first, then updateEntryTable rebuilds the table from it,
 * so a table row is also an index into the rule list. Rules travel between the form and an
 * AclEntry as an Acl::RuleForm. Generated configuration is only previewed.
 */
#include "acleditordialog.h"

#include "common/prompter.h"
#include "dialogkit/blockwriter.h"
#include "dialogkit/commandblock.h"
#include "dialogkit/dialogkit.h"
#include "dialogkit/dialogprompts.h"
#include "dialogkit/dialogwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace {

// A maxWidth of 0 leaves the width free. The placeholder is only a hint: text() of an untouched
// field is empty, not "80".
QLineEdit *lineEdit(QWidget *parent, const char *name, const char *placeholder, int maxWidth = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(QLatin1String(placeholder));
    if (maxWidth > 0)
        edit->setMaximumWidth(maxWidth);
    return edit;
}

// The empty first item means that no operator is chosen. onProtocolChanged and clearEntryForm go
// back to it by index 0, so it must stay first.
QComboBox *operatorCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems({QString(), QStringLiteral("eq"), QStringLiteral("gt"), QStringLiteral("lt"),
                     QStringLiteral("range")});
    return combo;
}

} // namespace

// The link may be null: the DialogKit tests and writeBlock accept that, and Apply then shows its
// commands instead of sending them.
AclEditorDialog::AclEditorDialog(SerialManager *serial, QWidget *parent)
    : QDialog(parent), serialManager(serial)
{
    setWindowTitle(QStringLiteral("ACL Editor"));
    setMinimumSize(1000, 650);
    // The widgets and their connections must exist first: populateDemoAcls selects a row, and that
    // signal fills the rule table.
    setupUi();
    populateDemoAcls();
}

// Builds the three panes from left to right, then the closing row, and connects the dialog's own
// slots last. Changes made while building therefore reach none of them, which is why the port
// fields are disabled by hand.
void AclEditorDialog::setupUi()
{
    auto *mainLayout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    mainLayout->addWidget(splitter);

    // Left: the ACL names.
    auto *listGroup = new QGroupBox(QStringLiteral("Access Control Lists"), splitter);
    listGroup->setMaximumWidth(200);
    auto *listLayout = new QVBoxLayout(listGroup);
    aclList = new QListWidget(listGroup);
    aclList->setObjectName(QStringLiteral("aclList"));
    listLayout->addWidget(aclList);
    auto *listButtons = new QHBoxLayout;
    auto *newButton = new QPushButton(QStringLiteral("New"), listGroup);
    newButton->setStyleSheet(QLatin1String(DialogWidgets::greenButton));
    auto *deleteAclButton = new QPushButton(QStringLiteral("Delete"), listGroup);
    deleteAclButton->setObjectName(QStringLiteral("deleteAclButton"));
    deleteAclButton->setStyleSheet(QLatin1String(DialogWidgets::redButton));
    auto *refreshButton = new QPushButton(QStringLiteral("Refresh"), listGroup);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    listButtons->addWidget(newButton);
    listButtons->addWidget(deleteAclButton);
    listButtons->addWidget(refreshButton);
    listLayout->addLayout(listButtons);
    splitter->addWidget(listGroup);

    // Middle: the rules and the rule form.
    auto *middle = new QWidget(splitter);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    auto *entriesGroup = new QGroupBox(QStringLiteral("ACL Entries"), middle);
    auto *entriesLayout = new QVBoxLayout(entriesGroup);
    // The columns follow the order of Acl::entryCells. updateEntryTable colours column 1, Action,
    // by number, so a column inserted before it needs a change there too.
    entryTable = DialogWidgets::listTable(
        "entryTable",
        {QStringLiteral("Seq"), QStringLiteral("Action"), QStringLiteral("Protocol"),
         QStringLiteral("Source"), QStringLiteral("Destination"), QStringLiteral("Src Port"),
         QStringLiteral("Dst Port"), QStringLiteral("Log")},
        entriesGroup);
    entriesLayout->addWidget(entryTable);
    auto *ruleButtons = new QHBoxLayout;
    auto *addButton = new QPushButton(QStringLiteral("Add Rule"), entriesGroup);
    addButton->setStyleSheet(QLatin1String(DialogWidgets::greenButton));
    auto *editButton = new QPushButton(QStringLiteral("Edit"), entriesGroup);
    auto *deleteRuleButton = new QPushButton(QStringLiteral("Delete"), entriesGroup);
    deleteRuleButton->setObjectName(QStringLiteral("deleteRuleButton"));
    auto *upButton = new QPushButton(QStringLiteral("\u2191 Move Up"), entriesGroup);
    auto *downButton = new QPushButton(QStringLiteral("\u2193 Move Down"), entriesGroup);
    ruleButtons->addWidget(addButton);
    ruleButtons->addWidget(editButton);
    ruleButtons->addWidget(deleteRuleButton);
    ruleButtons->addSpacing(20);
    ruleButtons->addWidget(upButton);
    ruleButtons->addWidget(downButton);
    ruleButtons->addStretch();
    entriesLayout->addLayout(ruleButtons);
    middleLayout->addWidget(entriesGroup);

    auto *formGroup = new QGroupBox(QStringLiteral("Rule Editor"), middle);
    auto *formLayout = new QVBoxLayout(formGroup);
    auto *row1 = new QHBoxLayout;
    sequenceSpin = new QSpinBox(formGroup);
    sequenceSpin->setObjectName(QStringLiteral("sequenceSpin"));
    // A spin box stops at 99 unless told otherwise, and a larger number loaded by Edit would be
    // cut to that. The lower bound keeps 0 out.
    sequenceSpin->setRange(1, std::numeric_limits<int>::max());
    sequenceSpin->setValue(10);
    actionCombo = new QComboBox(formGroup);
    actionCombo->setObjectName(QStringLiteral("actionCombo"));
    actionCombo->addItems({QStringLiteral("permit"), QStringLiteral("deny")});
    protocolCombo = new QComboBox(formGroup);
    protocolCombo->setObjectName(QStringLiteral("protocolCombo"));
    protocolCombo->addItems({QStringLiteral("ip"), QStringLiteral("tcp"), QStringLiteral("udp"),
                             QStringLiteral("icmp")});
    logCheck = new QCheckBox(QStringLiteral("Log"), formGroup);
    logCheck->setObjectName(QStringLiteral("logCheck"));
    row1->addWidget(new QLabel(QStringLiteral("Sequence:"), formGroup));
    row1->addWidget(sequenceSpin);
    row1->addWidget(new QLabel(QStringLiteral("Action:"), formGroup));
    row1->addWidget(actionCombo);
    row1->addWidget(new QLabel(QStringLiteral("Protocol:"), formGroup));
    row1->addWidget(protocolCombo);
    row1->addWidget(logCheck);
    row1->addStretch();
    formLayout->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    sourceEdit = lineEdit(formGroup, "sourceEdit", "192.168.1.0 or any");
    sourceWildcardEdit = lineEdit(formGroup, "sourceWildcardEdit", "0.0.0.255", 120);
    destinationEdit = lineEdit(formGroup, "destinationEdit", "10.0.0.0 or any");
    destinationWildcardEdit = lineEdit(formGroup, "destinationWildcardEdit", "0.0.0.255", 120);
    row2->addWidget(new QLabel(QStringLiteral("Source:"), formGroup));
    row2->addWidget(sourceEdit);
    row2->addWidget(sourceWildcardEdit);
    row2->addSpacing(20);
    row2->addWidget(new QLabel(QStringLiteral("Dest:"), formGroup));
    row2->addWidget(destinationEdit);
    row2->addWidget(destinationWildcardEdit);
    formLayout->addLayout(row2);

    auto *row3 = new QHBoxLayout;
    sourceOperatorCombo = operatorCombo(formGroup, "sourceOperatorCombo");
    sourcePortEdit = lineEdit(formGroup, "sourcePortEdit", "80", 80);
    destinationOperatorCombo = operatorCombo(formGroup, "destinationOperatorCombo");
    destinationPortEdit = lineEdit(formGroup, "destinationPortEdit", "443", 80);
    row3->addWidget(new QLabel(QStringLiteral("Src Port:"), formGroup));
    row3->addWidget(sourceOperatorCombo);
    row3->addWidget(sourcePortEdit);
    row3->addSpacing(20);
    row3->addWidget(new QLabel(QStringLiteral("Dst Port:"), formGroup));
    row3->addWidget(destinationOperatorCombo);
    row3->addWidget(destinationPortEdit);
    row3->addStretch();
    formLayout->addLayout(row3);
    // The form starts at "ip", which has no ports.
    for (QWidget *w : std::initializer_list<QWidget *>{sourceOperatorCombo, sourcePortEdit,
                                                        destinationOperatorCombo,
                                                        destinationPortEdit})
        w->setEnabled(false);
    middleLayout->addWidget(formGroup);
    splitter->addWidget(middle);

    // Right: the binding and the preview.
    auto *right = new QWidget(splitter);
    // The outer panes are capped at 200 and 280 pixels, so a wider window gives its extra width to
    // the rules in the middle.
    right->setMaximumWidth(280);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *applyGroup = new QGroupBox(QStringLiteral("Apply to Interface"), right);
    auto *applyForm = new QFormLayout(applyGroup);
    interfaceCombo = new QComboBox(applyGroup);
    interfaceCombo->setObjectName(QStringLiteral("interfaceCombo"));
    interfaceCombo->addItems(Acl::interfaceItems());
    directionCombo = new QComboBox(applyGroup);
    directionCombo->setObjectName(QStringLiteral("directionCombo"));
    directionCombo->addItems(Acl::directionItems());
    auto *applyButton = new QPushButton(QStringLiteral("Apply ACL"), applyGroup);
    applyButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #ff6b35; color: white; font-weight: bold; }"));
    applyForm->addRow(QStringLiteral("Interface:"), interfaceCombo);
    applyForm->addRow(QStringLiteral("Direction:"), directionCombo);
    applyForm->addRow(applyButton);
    rightLayout->addWidget(applyGroup);

    auto *previewGroup = new QGroupBox(QStringLiteral("Configuration Preview"), right);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    previewEdit =
        DialogWidgets::darkPane("previewEdit", DialogWidgets::PaneFont::Small, previewGroup);
    // A wrapped rule would read as two lines of configuration.
    previewEdit->setLineWrapMode(QTextEdit::NoWrap);
    auto *generateButton = new QPushButton(QStringLiteral("Generate Config"), previewGroup);
    generateButton->setStyleSheet(QLatin1String(DialogWidgets::blueButton));
    previewLayout->addWidget(previewEdit);
    previewLayout->addWidget(generateButton);
    rightLayout->addWidget(previewGroup);
    splitter->addWidget(right);
    splitter->setSizes({180, 520, 280});

    mainLayout->addLayout(DialogWidgets::closingRow(this));

    // currentRowChanged fires for clicks and also when code moves the current row, so creating,
    // deleting and reloading lists pass through onAclSelected as well. The row number is dropped;
    // the slot asks the list itself.
    connect(aclList, &QListWidget::currentRowChanged, this, &AclEditorDialog::onAclSelected);
    connect(refreshButton, &QPushButton::clicked, this, &AclEditorDialog::onRefreshAcls);
    connect(newButton, &QPushButton::clicked, this, &AclEditorDialog::onCreateAcl);
    connect(deleteAclButton, &QPushButton::clicked, this, &AclEditorDialog::onDeleteAcl);
    connect(addButton, &QPushButton::clicked, this, &AclEditorDialog::onAddEntry);
    connect(editButton, &QPushButton::clicked, this, &AclEditorDialog::onEditEntry);
    connect(deleteRuleButton, &QPushButton::clicked, this, &AclEditorDialog::onDeleteEntry);
    connect(upButton, &QPushButton::clicked, this, &AclEditorDialog::onMoveEntryUp);
    connect(downButton, &QPushButton::clicked, this, &AclEditorDialog::onMoveEntryDown);
    connect(applyButton, &QPushButton::clicked, this, &AclEditorDialog::onApplyToInterface);
    connect(generateButton, &QPushButton::clicked, this, &AclEditorDialog::onGenerateConfig);
    // Fires when the text changes, by hand or through loadForm and clearEntryForm, but not when
    // the same protocol is set again.
    connect(protocolCombo, &QComboBox::currentTextChanged, this,
            &AclEditorDialog::onProtocolChanged);
}

// Replaces all lists with the examples, so changes made in the dialog are dropped. The map is
// filled before a row is selected, because onAclSelected reads the rules from it.
void AclEditorDialog::populateDemoAcls()
{
    acls = Acl::exampleAcls();
    aclList->clear();
    for (auto it = acls.cbegin(); it != acls.cend(); ++it)
        aclList->addItem(it.key());
    if (aclList->count() > 0)
        aclList->setCurrentRow(0);
}

// Makes the selected list the current one. The form is emptied as well, so a half-typed rule does
// not carry over to another list.
void AclEditorDialog::onAclSelected()
{
    const QListWidgetItem *item = aclList->currentItem();
    // No item is left once the last list is deleted. The empty currentAcl then makes the rule
    // buttons and Apply stop early.
    if (!item) {
        currentAcl.clear();
        entryTable->setRowCount(0);
        return;
    }
    currentAcl = item->text();
    updateEntryTable();
    clearEntryForm();
}

// Rebuilds the whole table from the rule list. Emptying it first also drops the selection, so a
// caller that wants a row selected must select it afterwards, as the move slots do.
void AclEditorDialog::updateEntryTable()
{
    entryTable->setRowCount(0);
    const auto it = acls.constFind(currentAcl);
    if (it == acls.cend())
        return;
    const QList<AclEntry> &entries = it.value();
    entryTable->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const AclEntry &e = entries.at(row);
        const QStringList cells = Acl::entryCells(e);
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column == 1)
                item->setForeground(QBrush(e.action == QLatin1String("permit") ? QColor(0, 255, 0)
                                                                                : QColor(255, 0, 0)));
            entryTable->setItem(row, column, item);
        }
    }
    entryTable->resizeColumnsToContents();
}

// Keeps the port widgets usable only for a protocol that has ports. Going from tcp to ip, for
// example, disables the four widgets and empties them; going back to tcp enables them, still
// empty.
void AclEditorDialog::onProtocolChanged(const QString &protocol)
{
    const bool ports = Acl::protocolHasPorts(protocol);
    for (QWidget *w : std::initializer_list<QWidget *>{sourceOperatorCombo, sourcePortEdit,
                                                        destinationOperatorCombo,
                                                        destinationPortEdit})
        w->setEnabled(ports);
    // readForm reads disabled widgets too, so a port left behind would end up in the form of a
    // rule without ports.
    if (!ports) {
        sourceOperatorCombo->setCurrentIndex(0);
        destinationOperatorCombo->setCurrentIndex(0);
        sourcePortEdit->clear();
        destinationPortEdit->clear();
    }
}

// Falls back to sequence 10, permit, ip and no operators, with the texts empty and Log off. A
// protocol change on the way runs onProtocolChanged, which also disables the port fields; the
// interface and direction choices stay.
void AclEditorDialog::clearEntryForm()
{
    sequenceSpin->setValue(10);
    actionCombo->setCurrentIndex(0);
    protocolCombo->setCurrentIndex(0);
    sourceEdit->clear();
    sourceWildcardEdit->clear();
    destinationEdit->clear();
    destinationWildcardEdit->clear();
    sourceOperatorCombo->setCurrentIndex(0);
    destinationOperatorCombo->setCurrentIndex(0);
    sourcePortEdit->clear();
    destinationPortEdit->clear();
    logCheck->setChecked(false);
}

// Copies the widgets as they stand, without trimming or checking; turning the texts into a rule is
// left to Acl::entryFromForm. A new form field has to be added here, in loadForm and in
// clearEntryForm.
Acl::RuleForm AclEditorDialog::readForm() const
{
    Acl::RuleForm form;
    form.sequence = sequenceSpin->value();
    form.action = actionCombo->currentText();
    form.protocol = protocolCombo->currentText();
    form.source = sourceEdit->text();
    form.sourceWildcard = sourceWildcardEdit->text();
    form.destination = destinationEdit->text();
    form.destinationWildcard = destinationWildcardEdit->text();
    form.sourceOperator = sourceOperatorCombo->currentText();
    form.sourcePortText = sourcePortEdit->text();
    form.destinationOperator = destinationOperatorCombo->currentText();
    form.destinationPortText = destinationPortEdit->text();
    form.log = logCheck->isChecked();
    return form;
}

// The reverse of readForm. setCurrentText on a fixed list picks the matching item and changes
// nothing when there is none, so the texts must be spelled like the combo items.
void AclEditorDialog::loadForm(const Acl::RuleForm &form)
{
    sequenceSpin->setValue(form.sequence);
    actionCombo->setCurrentText(form.action);
    // The protocol first: it enables or empties the port widgets.
    protocolCombo->setCurrentText(form.protocol);
    sourceEdit->setText(form.source);
    sourceWildcardEdit->setText(form.sourceWildcard);
    destinationEdit->setText(form.destination);
    destinationWildcardEdit->setText(form.destinationWildcard);
    sourceOperatorCombo->setCurrentText(form.sourceOperator);
    sourcePortEdit->setText(form.sourcePortText);
    destinationOperatorCombo->setCurrentText(form.destinationOperator);
    destinationPortEdit->setText(form.destinationPortText);
    logCheck->setChecked(form.log);
}

void AclEditorDialog::onCreateAcl()
{
    bool ok = false;
    const QString answer = Prompter::instance().getText(
        this, QStringLiteral("Create ACL"), QStringLiteral("ACL Name (no spaces):"),
        QLineEdit::Normal, QString(), &ok);
    if (!ok || answer.isEmpty())
        return;
    // The name is brought into its final form before the check, so the check sees exactly what is
    // stored and later used in commands.
    const QString name = Acl::nameFromAnswer(answer);
    if (!DialogPrompts::checkField(this, QStringLiteral("ACL Name (no spaces)"), name,
                                   ConfigValue::Field::OneWord))
        return;
    acls.insert(name, {});
    aclList->addItem(name);
    // The new item is the last one. Selecting it runs onAclSelected, which makes it current and
    // clears the form, ready for its first rule.
    aclList->setCurrentRow(aclList->count() - 1);
}

void AclEditorDialog::onDeleteAcl()
{
    if (currentAcl.isEmpty())
        return;
    const QMessageBox::StandardButton answer = Prompter::instance().question(
        this, QStringLiteral("Delete ACL"), QStringLiteral("Delete ACL '%1'?").arg(currentAcl),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The map entry goes first, while currentAcl still names it. Taking the item out moves the
    // selection and so changes currentAcl, and removing by that name afterwards would hit the
    // neighbour's rules. takeItem also passes the item's ownership to the caller, hence the
    // delete.
    acls.remove(currentAcl);
    // Taking the current item moves the list's current row, which selects the neighbour.
    delete aclList->takeItem(aclList->currentRow());
}

void AclEditorDialog::onAddEntry()
{
    if (currentAcl.isEmpty()) {
        Prompter::instance().information(this, QStringLiteral("Select ACL"),
                                         QStringLiteral("Please select or create an ACL first."));
        return;
    }
    const AclEntry entry = Acl::entryFromForm(readForm());
    Acl::addEntry(acls[currentAcl], entry);
    updateEntryTable();
    clearEntryForm();
    // Comes after clearEntryForm, which sets 10. The number is taken from the local entry, because
    // the form no longer holds it.
    sequenceSpin->setValue(Acl::nextSequence(entry.sequence));
}

// Moves the rule out of the list and into the form; there is no separate update step, and Add Rule
// stores the form as an entry again.
void AclEditorDialog::onEditEntry()
{
    const int row = entryTable->currentRow();
    const auto it = acls.find(currentAcl);
    // currentRow() is -1 when no row is selected. The size test covers a row that the list does
    // not have.
    if (row < 0 || it == acls.end() || row >= it->size())
        return;
    // Load before removing: at(row) refers to the element that removeAt destroys, and afterwards
    // the same index means the next rule.
    loadForm(Acl::formFromEntry(it->at(row)));
    it->removeAt(row);
    updateEntryTable();
}

// Deletes without asking, unlike onDeleteAcl, and touches only the list in memory.
void AclEditorDialog::onDeleteEntry()
{
    const int row = entryTable->currentRow();
    const auto it = acls.find(currentAcl);
    if (row < 0 || it == acls.end() || row >= it->size())
        return;
    it->removeAt(row);
    updateEntryTable();
}

// Acl::moveEntryUp gets the row as it is, -1 without a selection, and answers the row to select; a
// negative answer ends the slot with the table untouched.
void AclEditorDialog::onMoveEntryUp()
{
    const auto it = acls.find(currentAcl);
    if (it == acls.end())
        return;
    const int selected = Acl::moveEntryUp(*it, entryTable->currentRow());
    if (selected < 0)
        return;
    updateEntryTable();
    // The rebuild dropped the selection. Putting it back on the moved rule lets repeated clicks
    // carry the same rule further.
    entryTable->selectRow(selected);
}

void AclEditorDialog::onMoveEntryDown()
{
    const auto it = acls.find(currentAcl);
    if (it == acls.end())
        return;
    const int selected = Acl::moveEntryDown(*it, entryTable->currentRow());
    if (selected < 0)
        return;
    updateEntryTable();
    entryTable->selectRow(selected);
}

// The preview is a snapshot: later changes to the rules show only after the button is pressed
// again.
void AclEditorDialog::onGenerateConfig()
{
    const auto it = acls.constFind(currentAcl);
    if (currentAcl.isEmpty() || it == acls.cend()) {
        previewEdit->setPlainText(QStringLiteral("Select an ACL to generate configuration"));
        return;
    }
    previewEdit->setPlainText(Acl::configText(currentAcl, it.value()));
}

// Tests in a fixed order: a running sequence, a selected list, then the link. Without a link the
// box shows the same lines that would otherwise be written.
void AclEditorDialog::onApplyToInterface()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (currentAcl.isEmpty()) {
        Prompter::instance().information(this, QStringLiteral("Select ACL"),
                                         QStringLiteral("Please select an ACL first."));
        return;
    }
    const QString interfaceName = interfaceCombo->currentText();
    const QString direction = directionCombo->currentText();
    const QStringList lines = Acl::bindingLines(interfaceName, currentAcl, direction);
    if (!DialogKit::isConnected(serialManager)) {
        Prompter::instance().information(this, QStringLiteral("Commands to Apply"),
                                         CommandBlock::text(lines));
        return;
    }
    const BlockWriteResult r = writeBlock(serialManager, lines);
    if (!r) {
        DialogPrompts::showWriteFailed(this, r);
        return;
    }
    // Success means that the link took every line; the switch's own answer is not read here.
    Prompter::instance().information(
        this, QStringLiteral("ACL Applied"),
        QStringLiteral("ACL '%1' applied to %2 (%3)").arg(currentAcl, interfaceName, direction));
}

// Without a link this reloads the examples; with one it only asks the switch, and the lists in the
// dialog stay as they are.
void AclEditorDialog::onRefreshAcls()
{
    if (DialogPrompts::refuseWhileSequenceRuns(this, serialManager))
        return;
    if (!DialogKit::isConnected(serialManager)) {
        populateDemoAcls();
        return;
    }
    // The answer shows in the terminal; nothing here reads it.
    writeBlock(serialManager, {QStringLiteral("show ip access-lists")});
}
