#include "featureavailability.h"

#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// Remove a feature from this list when it lands. Every feature has landed.
constexpr std::initializer_list<Feature> kNotBuiltYet = {};

const char *const kFeatureProperty = "kestruneFeature";

} // namespace

bool isFeatureBuilt(Feature feature)
{
    return std::find(std::begin(kNotBuiltYet), std::end(kNotBuiltYet), feature)
        == std::end(kNotBuiltYet);
}

void setFeature(QObject *item, Feature feature)
{
    if (item)
        item->setProperty(kFeatureProperty, static_cast<int>(feature));
}

bool isItemBuilt(const QObject *item)
{
    if (!item)
        return false;
    const QVariant tag = item->property(kFeatureProperty);
    return !tag.isValid() || isFeatureBuilt(static_cast<Feature>(tag.toInt()));
}

void enableIfBuilt(QObject *item, bool enabled)
{
    // Widgets and actions both carry the "enabled" property.
    if (item)
        item->setProperty("enabled", enabled && isItemBuilt(item));
}
