#include "oeminfodialog.h"

#include "common/configvalue.h"
#include "common/prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so it can be created, named and assigned to a member in
// one expression. The name is read as Latin-1.
template<typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The parent owns the new edit, so the caller keeps a plain pointer and deletes nothing.
QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text,
                    const QString &tooltip)
{
    auto *edit = named(new QLineEdit(text, parent), name);
    edit->setToolTip(tooltip);
    return edit;
}

} // namespace

OemInfoDialog::OemInfoDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Apply OEM Information"));
    setMinimumWidth(500);
    auto *layout = new QVBoxLayout(this);

    auto *heading = new QLabel(
        QStringLiteral("<b>Configure Drovane / Talnor Systems OEM information on the switch.</b>"
                       "<br>These settings identify the switch with organisation branding."),
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto *identity = new QGroupBox(QStringLiteral("System Identity"), this);
    auto *identityForm = new QFormLayout(identity);
    hostnameEdit = lineEdit(identity, "hostnameEdit", OemInfo::defaultHostname(),
                            QStringLiteral("Switch hostname (hostname command)"));
    partNumberEdit = lineEdit(identity, "partNumberEdit", OemInfo::defaultPartNumber(),
                              QStringLiteral("Drovane part number \u2014 embedded in banner"));
    // Starts empty, unlike the hostname, part number and domain with their defaults, so Apply
    // stays disabled until a serial has been typed.
    serialEdit = lineEdit(identity, "serialEdit", QString(),
                          QStringLiteral("Drovane serial number \u2014 embedded in banner and "
                                         "SNMP location"));
    serialEdit->setPlaceholderText(QStringLiteral("e.g. DRVN-0001 (minimum 6 characters)"));
    serialRequiredLabel = named(
        new QLabel(QStringLiteral("<font color='red'>Serial number is required (min 6 "
                                  "characters)</font>"),
                   identity),
        "serialRequiredLabel");
    domainEdit = lineEdit(identity, "domainEdit", OemInfo::defaultDomain(),
                          QStringLiteral("IP domain name (ip domain name command)"));
    identityForm->addRow(QStringLiteral("Hostname:"), hostnameEdit);
    identityForm->addRow(QStringLiteral("Part Number:"), partNumberEdit);
    identityForm->addRow(QStringLiteral("Drovane Serial No:*"), serialEdit);
    // Added without a label, so it spans both columns directly under the serial field.
    identityForm->addRow(serialRequiredLabel);
    identityForm->addRow(QStringLiteral("Domain Name:"), domainEdit);
    layout->addWidget(identity);

    auto *snmp = new QGroupBox(QStringLiteral("SNMP Information"), this);
    auto *snmpForm = new QFormLayout(snmp);
    contactEdit = lineEdit(snmp, "contactEdit", OemInfo::defaultContact(),
                           QStringLiteral("SNMP contact string (snmp-server contact)"));
    // May stay empty: locationText() then gives the serial alone, and the location command is
    // still sent.
    locationEdit = lineEdit(snmp, "locationEdit", QString(),
                            QStringLiteral("SNMP location string (snmp-server location) \u2014 "
                                           "serial number is appended automatically"));
    locationEdit->setPlaceholderText(QStringLiteral("e.g. Server Room A, Rack 3"));
    snmpForm->addRow(QStringLiteral("Contact:"), contactEdit);
    snmpForm->addRow(QStringLiteral("Location:"), locationEdit);
    layout->addWidget(snmp);

    auto *banners = new QGroupBox(QStringLiteral("Banners"), this);
    auto *bannerForm = new QFormLayout(banners);
    // Left empty here; the rebuildBanner() call at the end of the constructor fills it.
    motdBannerEdit = named(new QPlainTextEdit(banners), "motdBannerEdit");
    motdBannerEdit->setMaximumHeight(160);
    // The box is drawn in characters: only a fixed-pitch font shows it as the switch will.
    motdBannerEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A wrapped line would tear the right edge of the box. The font has to be set before the width
    // below is worked out, as that is measured with the edit's own font metrics.
    motdBannerEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Wide enough for the box and the vertical scroll bar beside it.
    motdBannerEdit->setMinimumWidth(
        motdBannerEdit->fontMetrics().horizontalAdvance(QString(49, QLatin1Char('*')))
        + motdBannerEdit->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        + 4 * motdBannerEdit->frameWidth());
    motdBannerEdit->setToolTip(QStringLiteral("Message of the Day banner (banner motd)"));
    loginBannerEdit =
        named(new QPlainTextEdit(OemInfo::defaultLoginBanner(), banners), "loginBannerEdit");
    loginBannerEdit->setMaximumHeight(60);
    loginBannerEdit->setToolTip(
        QStringLiteral("Login banner shown before authentication (banner login)"));
    bannerForm->addRow(QStringLiteral("MOTD Banner:"), motdBannerEdit);
    bannerForm->addRow(QStringLiteral("Login Banner:"), loginBannerEdit);
    layout->addWidget(banners);

    auto *ports = new QGroupBox(QStringLiteral("Port Configuration"), this);
    auto *portLayout = new QVBoxLayout(ports);
    auto *portNote = new QLabel(
        QStringLiteral("<i>The IE3300 ships with some ports in routed (L3) mode. Check below to "
                       "convert them to switchport access mode during OEM provisioning.</i>"),
        ports);
    portNote->setWordWrap(true);
    gi13Check = named(
        new QCheckBox(QStringLiteral("Convert Gi1/3 (P12) from routed to access VLAN 1"), ports),
        "gi13Check");
    // Both check boxes start checked, the same as the defaults in OemInfo::Entries.
    gi13Check->setChecked(true);
    gi13Check->setToolTip(
        QStringLiteral("Sends: switchport / switchport mode access / switchport access vlan 1"));
    descriptionsCheck = named(
        new QCheckBox(QStringLiteral("Set Drovane port descriptions (P1\u2013P24, SFP1\u2013SFP3)"),
                      ports),
        "descriptionsCheck");
    descriptionsCheck->setChecked(true);
    descriptionsCheck->setToolTip(QStringLiteral(
        "Sets the Cisco 'description' field on every interface to the\n"
        "Drovane panel name and connector, e.g.:\n"
        "  GigabitEthernet1/8 \u2192 \"Drovane P1 [J2]\"\n"
        "  TenGigabitEthernet1/1 \u2192 \"Drovane SFP2 10Gig [J4]\""));
    portLayout->addWidget(portNote);
    portLayout->addWidget(gi13Check);
    portLayout->addWidget(descriptionsCheck);
    layout->addWidget(ports);

    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                      "buttonBox");
    // Only the text changes; the button keeps its accept role and still triggers accepted().
    buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Apply to Switch"));
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &OemInfoDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &OemInfoDialog::reject);

    // Connected after the fields got their start texts, so neither slot runs while widgets it uses
    // are still missing.
    connect(serialEdit, &QLineEdit::textChanged, this, &OemInfoDialog::onSerialChanged);
    connect(serialEdit, &QLineEdit::textChanged, this, &OemInfoDialog::rebuildBanner);
    connect(partNumberEdit, &QLineEdit::textChanged, this, &OemInfoDialog::rebuildBanner);
    // The start texts triggered neither slot, so both are run once by hand: the banner appears
    // with the default part number and the serial placeholder, and Apply starts disabled.
    rebuildBanner();
    onSerialChanged();
}

// Uses the same test as accept(), so button and label agree with what accept() will take. At
// "DRVN-", five characters, Apply is disabled; a sixth one enables it and hides the label.
void OemInfoDialog::onSerialChanged()
{
    const bool accepted = OemInfo::isSerialAccepted(serialEdit->text());
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(accepted);
    serialRequiredLabel->setVisible(!accepted);
}

void OemInfoDialog::rebuildBanner()
{
    // Replaces the whole text: hand edits go, as the banner must carry the new values.
    motdBannerEdit->setPlainText(
        OemInfo::motdBanner(partNumberEdit->text(), serialEdit->text()));
}

// Reads the widgets as they are now. A field of blanks only becomes empty through the trimming,
// and commandQueue() then leaves out the hostname, domain, contact or banner concerned.
OemInfo::Entries OemInfoDialog::entries() const
{
    OemInfo::Entries e;
    e.hostname = hostnameEdit->text().trimmed();
    e.partNumber = partNumberEdit->text().trimmed();
    e.serial = serialEdit->text().trimmed();
    e.domain = domainEdit->text().trimmed();
    e.contact = contactEdit->text().trimmed();
    e.location = locationEdit->text().trimmed();
    // Taken from the edit, hand changes included, and not built anew from the serial and part
    // number.
    e.motdBanner = motdBannerEdit->toPlainText().trimmed();
    e.loginBanner = loginBannerEdit->toPlainText().trimmed();
    e.convertGi13 = gi13Check->isChecked();
    e.setDescriptions = descriptionsCheck->isChecked();
    return e;
}

void OemInfoDialog::accept()
{
    // The button may be pressed by its shortcut while disabled.
    if (!OemInfo::isSerialAccepted(serialEdit->text()))
        return;
    const OemInfo::Entries e = entries();
    const QString refusal = OemInfo::invalidValueText(e);
    if (!refusal.isEmpty()) {
        Prompter::instance().warning(this, ConfigValue::invalidValueTitle(), refusal);
        return;
    }
    const QString banner = OemInfo::bannerWithDelimiter(e.motdBanner, e.loginBanner);
    if (!banner.isEmpty()) {
        Prompter::instance().warning(this, OemInfo::invalidBannerTitle(),
                                     OemInfo::invalidBannerText(banner));
        return;
    }
    QDialog::accept();
}
