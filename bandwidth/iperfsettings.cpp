/*
 * Loads and stores the bandwidth test's form values through QSettings, both ways under the same
 * group and keys. The default QSettings constructor finds its store by the application's
 * organization and name, so these must be set before either call.
 */
#include "iperfsettings.h"

#include <QSettings>

namespace bandwidth {

namespace {
const char *const kGroup = "IperfTab";
const char *const kHost = "host";
const char *const kPort = "port";
const char *const kDuration = "duration";
} // namespace

IperfSettings IperfSettings::load()
{
    IperfSettings s;
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    // The struct's own initial values serve as defaults for missing keys. Ranges are not checked
    // here.
    s.host = settings.value(QLatin1String(kHost), s.host).toString();
    // A stored value that is not a number keeps the default.
    bool ok = false;
    const int port = settings.value(QLatin1String(kPort), s.port).toInt(&ok);
    if (ok)
        s.port = port;
    const int duration = settings.value(QLatin1String(kDuration), s.duration).toInt(&ok);
    if (ok)
        s.duration = duration;
    return s;
}

void IperfSettings::save() const
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String(kHost), host);
    settings.setValue(QLatin1String(kPort), port);
    settings.setValue(QLatin1String(kDuration), duration);
}

} // namespace bandwidth
