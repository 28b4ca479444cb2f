/*
 * Keeps command templates as a plain list: reads and writes it as a QSettings array, filters it by
 * category and changes it by name. No function holds state, so a change made with upsert() or
 * removeFirst() reaches the store only when the list is passed to save(). The name serves as the
 * key, but nothing here enforces that it is unique; lookups take the first match. "All" is a
 * filter value, and fromEditor() keeps it out of new records.
 */
#include "configtemplates.h"

#include <QSettings>

namespace ConfigTemplates {

namespace {

// Shared by load() and save(). Another value would make templates stored under this one invisible.
const char *const kArray = "ConfigTemplates";

// Puts "\n" between the parts and none after the last: { "a", "!" } gives "a\n!". The parts are
// read as Latin-1, so other characters do not fit here.
QString lines(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *p : parts)
        out << QLatin1String(p);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The spelling must match the category strings in builtIns(), because filtered() compares them
// exactly.
QStringList categories()
{
    return { allCategory(),
             QStringLiteral("Access Port"),
             QStringLiteral("Trunk Port"),
             QStringLiteral("Security"),
             QStringLiteral("QoS"),
             customCategory() };
}

QString allCategory()
{
    return QStringLiteral("All");
}

QString customCategory()
{
    return QStringLiteral("Custom");
}

// The fields follow the order name, description, commands, category. Words in braces such as
// {vlan} are plain text at this point; nothing in these functions fills them in.
QList<ConfigTemplate> builtIns()
{
    return {
        { QStringLiteral("Standard Access Port"), QStringLiteral("Basic access port with portfast"),
          lines({ "interface {interface}", " description {description}", " switchport mode access",
                  " switchport access vlan {vlan}", " spanning-tree portfast", " no shutdown", "!" }),
          QStringLiteral("Access Port") },
        { QStringLiteral("Standard Trunk Port"), QStringLiteral("802.1Q trunk allowing all VLANs"),
          lines({ "interface {interface}", " description {description}", " switchport mode trunk",
                  " switchport trunk encapsulation dot1q", " switchport trunk allowed vlan all",
                  " no shutdown", "!" }),
          QStringLiteral("Trunk Port") },
        { QStringLiteral("Disabled Port"), QStringLiteral("Administratively shut down port"),
          lines({ "interface {interface}", " description DISABLED - Unused",
                  " switchport mode access", " switchport access vlan 999", " shutdown", "!" }),
          QStringLiteral("Security") },
        { QStringLiteral("Secure Access Port"), QStringLiteral("Access port with port-security"),
          lines({ "interface {interface}", " description {description}", " switchport mode access",
                  " switchport access vlan {vlan}", " switchport port-security",
                  " switchport port-security maximum 2",
                  " switchport port-security violation restrict",
                  " switchport port-security mac-address sticky", " spanning-tree portfast",
                  " no shutdown", "!" }),
          QStringLiteral("Security") },
        { QStringLiteral("Voice + Data Port"),
          QStringLiteral("Access port with voice VLAN for IP phones"),
          lines({ "interface {interface}", " description {description}", " switchport mode access",
                  " switchport access vlan {vlan}", " switchport voice vlan {voice_vlan}",
                  " spanning-tree portfast", " no shutdown", "!" }),
          QStringLiteral("Access Port") },
    };
}

// A store without the array reports a size of 0 and gives an empty list; a missing key gives an
// empty string in its field. endArray() is required, or later keys of the same store would land
// below the array.
QList<ConfigTemplate> load(QSettings &store)
{
    QList<ConfigTemplate> out;
    const int count = store.beginReadArray(QLatin1String(kArray));
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        out.append({ store.value(QStringLiteral("name")).toString(),
                     store.value(QStringLiteral("description")).toString(),
                     store.value(QStringLiteral("commands")).toString(),
                     store.value(QStringLiteral("category")).toString() });
    }
    store.endArray();
    return out;
}

bool save(QSettings &store, const QList<ConfigTemplate> &templates)
{
    // Clears the old entries first. Going from five templates to three would otherwise leave the
    // keys of the fourth and fifth behind in the store.
    store.remove(QLatin1String(kArray));
    store.beginWriteArray(QLatin1String(kArray), int(templates.size()));
    for (int i = 0; i < templates.size(); ++i) {
        store.setArrayIndex(i);
        store.setValue(QStringLiteral("name"), templates[i].name);
        store.setValue(QStringLiteral("description"), templates[i].description);
        store.setValue(QStringLiteral("commands"), templates[i].commands);
        store.setValue(QStringLiteral("category"), templates[i].category);
    }
    store.endArray();
    // setValue() may only change the copy in memory; sync() forces the write, so that status() can
    // report a file that is not writable.
    store.sync();
    return store.status() == QSettings::NoError;
}

// An empty list counts as nothing stored. After the last template was removed and saved, the next
// call therefore brings the built-in ones back.
QList<ConfigTemplate> loadOrCreate(QSettings &store)
{
    QList<ConfigTemplate> stored = load(store);
    if (!stored.isEmpty())
        return stored;
    const QList<ConfigTemplate> defaults = builtIns();
    // The defaults are returned whether or not they could be stored.
    save(store, defaults);
    return defaults;
}

// The comparison is exact, including case. Positions in the result differ from those in the full
// list, so an entry must be found again by name and not by its row.
QList<ConfigTemplate> filtered(const QList<ConfigTemplate> &templates, const QString &filter)
{
    if (filter == allCategory())
        return templates;
    QList<ConfigTemplate> out;
    for (const ConfigTemplate &t : templates) {
        if (t.category == filter)
            out.append(t);
    }
    return out;
}

int indexOf(const QList<ConfigTemplate> &templates, const QString &name)
{
    for (int i = 0; i < templates.size(); ++i) {
        if (templates[i].name == name)
            return i;
    }
    return -1;
}

// Trimming makes " Uplink " and "Uplink" the same key for upsert(). A name of blanks becomes empty
// and is not rejected here. "All" turns into "Custom", since it names no real category.
ConfigTemplate fromEditor(const QString &name, const QString &description,
                          const QString &commands, const QString &category)
{
    return { name.trimmed(), description, commands,
             category == allCategory() ? customCategory() : category };
}

// A known name is overwritten where it stands, so the order is kept. A record with a changed name
// matches nothing and is appended, while the old entry remains.
void upsert(QList<ConfigTemplate> &templates, const ConfigTemplate &record)
{
    const int at = indexOf(templates, record.name);
    if (at >= 0)
        templates[at] = record;
    else
        templates.append(record);
}

// Of several entries with the same name only the first goes; without a match the list is
// unchanged.
bool removeFirst(QList<ConfigTemplate> &templates, const QString &name)
{
    const int at = indexOf(templates, name);
    if (at < 0)
        return false;
    templates.removeAt(at);
    return true;
}

QString saveFailedTitle()
{
    return QStringLiteral("Save Error");
}

QString saveFailedText(const QString &settingsFile)
{
    return QStringLiteral("The templates could not be written to:\n%1\n\nThe change is kept in "
                          "this window only. Make the file writable, then save again.")
        .arg(settingsFile);
}

} // namespace ConfigTemplates
