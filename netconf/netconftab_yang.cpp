// NetconfTab: the YANG Browser page, the element tree of a reply, the detail pane, local
// edits of leaf values and the filter on the first path segment.

#include "netconftab.h"

#include "common/prompter.h"
#include "netconf/netconfviewwidgets.h"
#include "netconf/yangtree.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows a reply as a tree of elements with a detail pane, and filters or edits that view.
// setupYangBrowserTab creates the widgets and has to run first; populateYangTree then replaces the
// whole tree with each reply that runContentMatch hands it. Selecting an item rebuilds the detail
// pane, and double-clicking a leaf changes its value in the tree alone. The slots read names and
// values back from the item columns, so the column order must stay the same throughout.
void NetconfTab::setupYangBrowserTab()
{
    auto *page = new QWidget(innerTabs);
    page->setObjectName(QStringLiteral("netconfYangPage"));
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("XPath Filter:"), page));
    xpathEdit = new QLineEdit(page);
    xpathEdit->setObjectName(QStringLiteral("xpathEdit"));
    xpathEdit->setPlaceholderText(QStringLiteral("/native/interface"));
    row->addWidget(xpathEdit);
    filterXpathButton = netconfviews::button(QStringLiteral("Filter"), "edit-find", "filterXpathButton", page);
    loadYangTreeButton = netconfviews::button(QStringLiteral("Load Full Config Tree"), "view-list-tree",
                                              "loadYangTreeButton", page);
    row->addWidget(filterXpathButton);
    row->addWidget(loadYangTreeButton);
    layout->addLayout(row);

    auto *splitter = new QSplitter(Qt::Horizontal, page);
    yangTree = new QTreeWidget(splitter);
    yangTree->setObjectName(QStringLiteral("yangTree"));
    yangTree->setHeaderLabels({ QStringLiteral("Element"), QStringLiteral("Value"), QStringLiteral("Type") });
    yangTree->setAlternatingRowColors(true);
    yangTree->setColumnWidth(0, 250);
    yangTree->setColumnWidth(1, 200);
    yangDetailView = new QTextEdit(splitter);
    yangDetailView->setObjectName(QStringLiteral("yangDetailView"));
    yangDetailView->setReadOnly(true);
    yangDetailView->setFont(QFont(QStringLiteral("Monospace"), 9));
    splitter->addWidget(yangTree);
    splitter->addWidget(yangDetailView);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    connect(yangTree, &QTreeWidget::currentItemChanged, this, &NetconfTab::onYangNodeSelected);
    connect(yangTree, &QTreeWidget::itemDoubleClicked, this, &NetconfTab::onYangNodeEdited);
    connect(filterXpathButton, &QPushButton::clicked, this, &NetconfTab::onFilterXpath);
    connect(loadYangTreeButton, &QPushButton::clicked, this, &NetconfTab::onLoadYangModel);
    innerTabs->addTab(page, QIcon::fromTheme(QStringLiteral("view-list-tree")), QStringLiteral("YANG Browser"));
}

void NetconfTab::populateYangTree(const QString &xml)
{
    // Deletes the old items, so local edits made in the tree go with them.
    yangTree->clear();
    const netconf::YangTree tree = netconf::parseYangTree(xml);
    // Built apart from the view and handed over at once: a large reply is one insertion.
    QList<QTreeWidgetItem *> items;
    items.reserve(tree.nodes.size());
    QList<QTreeWidgetItem *> topLevel;
    for (const netconf::YangNode &node : tree.nodes) {
        // node.parent is an index into tree.nodes, and items grows in step with it, so a parent
        // has to come before its children. With parents -1, 0, 0 the first item is top level and
        // the next two hang under items.at(0).
        auto *item = node.parent < 0 ? new QTreeWidgetItem : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.name);
        item->setText(1, node.value);
        item->setText(2, node.ns);
        items.append(item);
        if (node.parent < 0)
            topLevel.append(item);
    }
    // Passes ownership of the top-level items, and with them their children, to the tree.
    yangTree->addTopLevelItems(topLevel);
    // Depth counts from 0, so levels 0 to 2 are opened and items down to level 3 become visible.
    yangTree->expandToDepth(2);
}

void NetconfTab::onYangNodeSelected()
{
    const QTreeWidgetItem *item = yangTree->currentItem();
    // An empty tree has no current item; the detail pane then keeps its text.
    if (!item)
        return;
    QStringList names;
    // Walks from the item up to the root, so prepending gives the names root first: from mtu
    // inside interface inside native comes native, interface, mtu.
    for (const QTreeWidgetItem *i = item; i; i = i->parent())
        names.prepend(i->text(0));
    yangDetailView->setHtml(netconf::yangDetailHtml(item->text(0), item->text(1), item->text(2),
                                                    netconf::yangPath(names), item->childCount()));
}

void NetconfTab::onYangNodeEdited(QTreeWidgetItem *item, int)
{
    // An item with children is a container, so no value is asked for.
    if (!item || item->childCount() > 0)
        return;
    bool ok = false;
    const QString value = Prompter::instance().getText(this, QStringLiteral("Edit Value"),
                                                       QStringLiteral("New value for %1:").arg(item->text(0)),
                                                       QLineEdit::Normal, item->text(1), &ok);
    // The flag tells cancelling apart from an empty answer: confirmed empty text is stored as the
    // value.
    if (!ok)
        return;
    item->setText(1, value);
    // Both texts go in through one arg call, so a %2 inside the name is not replaced by the value.
    appendRpcLog(QStringLiteral("INFO"),
                 QStringLiteral("Modified %1 = %2 (not yet committed)").arg(item->text(0), value));
}

void NetconfTab::onFilterXpath()
{
    const netconf::YangFilter filter = netconf::yangFilter(xpathEdit->text());
    // Leaves the items hidden or shown just as they are now.
    if (filter.action == netconf::YangFilter::Unchanged)
        return;
    // Only top-level items are tested, and a hidden one takes its whole subtree out of view.
    // Nothing is deleted, so another filter can show it again.
    for (int i = 0; i < yangTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = yangTree->topLevelItem(i);
        item->setHidden(!filter.shows(item->text(0)));
    }
}
