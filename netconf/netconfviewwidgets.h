#pragma once
// Small builders shared by the NETCONF tab's view pages.

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

namespace netconfviews {

inline QPushButton *button(const QString &text, const char *icon, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(QIcon::fromTheme(QLatin1String(icon)), text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Whole rows selected, last column stretched, alternating row colours.
inline QTableWidget *table(const QStringList &headers, const char *name, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setAlternatingRowColors(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

} // namespace netconfviews
