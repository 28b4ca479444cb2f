#pragma once
// OEM branding of a switch without widgets: the entries of the OEM dialog as a value, the
// MOTD box and location text built from them, and the command queue that types them.

#include "console/sessionengine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace OemInfo {

// What the dialog hands over, each text trimmed.
struct Entries
{
    QString hostname;
    QString partNumber;
    QString serial;
    QString domain;
    QString contact;
    QString location;
    QString motdBanner;
    QString loginBanner;
    bool convertGi13 = true;
    bool setDescriptions = true;
};

// One row of the table that names every wired interface after its panel place.
struct PortDescription
{
    QString interfaceName;
    QString label;
    QString connector;
};

// The 26 wired interfaces in the order the descriptions are typed.
const QList<PortDescription> &portDescriptions();

QString defaultHostname();
QString defaultPartNumber();
QString defaultDomain();
QString defaultContact();
QString defaultLoginBanner();
QString serialPlaceholder();    // shown in place of an empty serial inside the banner

// A serial is taken once it has more than this many characters, blanks at its ends aside.
constexpr int MinSerialExclusive = 5;
bool isSerialAccepted(const QString &serial);

// The nine-line box of the message of the day (no final line feed). Empty entries stand
// for the placeholder serial and the default part number.
QString motdBanner(const QString &partNumber, const QString &serial);

// "<location>, Drovane S/N: <serial>", or "Drovane S/N: <serial>" without a location.
QString locationText(const QString &location, const QString &serial);

// A "^" ends a banner on the switch: the name of the first banner that holds one ("MOTD" or
// "login"), empty when both can be typed.
QString bannerWithDelimiter(const QString &motdBanner, const QString &loginBanner);
QString invalidBannerTitle();
QString invalidBannerText(const QString &bannerName);

// The "Invalid Value" text for the first entry the switch would misread (the host and domain
// names are one word each, the banners are taken literally line by line), or empty.
QString invalidValueText(const Entries &entries);

// Row 9, the provisioning account line, and the same with its password masked for the echo.
QString accountLine(const QString &accountName, const QString &accountPassword);

// The whole sequence, in order; the last entry is always "write memory".
QList<SessionEngine::QueuedCmd> commandQueue(const Entries &entries, const QString &accountName,
                                             const QString &accountPassword);

// Texts of the workflow.
QString progressStatus();
QString completionStatus();
QString completionTitle();
QString completionText();
QString missingEnableTitle();
QString missingEnableText();

} // namespace OemInfo
