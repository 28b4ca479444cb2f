#pragma once
// Named IOS command templates for switch ports, kept by category in the settings array
// "ConfigTemplates". Names are the key: exact, case-sensitive, the first match wins.

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

struct ConfigTemplate
{
    QString name;
    QString description;   // shown as the list item's tooltip
    QString commands;      // IOS lines joined by "\n"; placeholders are never filled in
    QString category;      // never "All"

    bool operator==(const ConfigTemplate &o) const
    {
        return name == o.name && description == o.description && commands == o.commands
            && category == o.category;
    }
};

namespace ConfigTemplates {

// Combo box items in order; "All" is only a filter.
QStringList categories();
QString allCategory();      // "All"
QString customCategory();   // "Custom"

// The five built-in templates, in their fixed order.
QList<ConfigTemplate> builtIns();

// The stored array in index order; empty when it is missing or has no element.
QList<ConfigTemplate> load(QSettings &store);
// Rewrites the whole array from the list (no element of a longer earlier list is left) and
// writes the store out; false when the file could not be written.
bool save(QSettings &store, const QList<ConfigTemplate> &templates);
// The stored list, or the built-ins (then also stored) when the store holds none.
QList<ConfigTemplate> loadOrCreate(QSettings &store);

// The templates a category filter shows: all for "All", else those of exactly that category.
QList<ConfigTemplate> filtered(const QList<ConfigTemplate> &templates, const QString &filter);

// Index of the first template of that name, or -1.
int indexOf(const QList<ConfigTemplate> &templates, const QString &name);

// The record the editor saves: the name trimmed, the rest as typed, "All" stored as "Custom".
ConfigTemplate fromEditor(const QString &name, const QString &description,
                          const QString &commands, const QString &category);

// Replaces the first template of the record's name, else appends the record.
void upsert(QList<ConfigTemplate> &templates, const ConfigTemplate &record);
// Removes the first template of that name; false when there is none.
bool removeFirst(QList<ConfigTemplate> &templates, const QString &name);

// The box of a save or delete the store refused, naming the settings file.
QString saveFailedTitle();
QString saveFailedText(const QString &settingsFile);

} // namespace ConfigTemplates
