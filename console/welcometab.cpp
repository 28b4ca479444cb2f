/*
 * Builds a fixed page of centred labels and paints its dark blue background by hand. The
 * constructor runs setupUi once, which stacks picture, title, version, description and footer in
 * one vertical layout. Nothing refreshes the texts later, so the organisation name and domain must
 * be set on the application before the page is created. The labels have transparent backgrounds,
 * which lets the colour from paintEvent show through behind them.
 */
#include "welcometab.h"

#include "common/pictures.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const char *const kTransparent = "background: transparent;";

// The organisation and its web address, as start-up gave them to the application.
QString footerText()
{
    const QString organisation = QCoreApplication::organizationName();
    const QString web = QCoreApplication::organizationDomain();
    // Without a domain the bullet is left out too, so the footer never ends in a dangling
    // separator.
    if (web.isEmpty())
        return organisation;
    return QStringLiteral("%1  \u2022  %2").arg(organisation, web);
}

QFont titleFont()
{
    QFont font(QStringLiteral("Montserrat"), 64, QFont::Bold);
    // Qt silently substitutes another family when the requested one is not installed. QFontInfo
    // describes the font really in use, so a failed exact match is how a missing Montserrat is
    // noticed; Arial itself is not checked.
    if (!QFontInfo(font).exactMatch())
        font = QFont(QStringLiteral("Arial"), 64, QFont::Bold);
    return font;
}

} // namespace

WelcomeTab::WelcomeTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("welcomeTab"));
    setupUi();
}

void WelcomeTab::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    // Spare height is shared 2 to 3 with the stretch at the end, so the content sits a little
    // above the middle: of 500 spare pixels, 200 go above and 300 below.
    layout->addStretch(2);

    auto *imageRow = new QHBoxLayout;
    imageRow->addStretch();
    productImageLabel = new QLabel(this);
    productImageLabel->setObjectName(QStringLiteral("productImageLabel"));
    productImageLabel->setStyleSheet(QLatin1String(kTransparent));
    // Decoded once, at the size it is drawn at (in the background while the window is built).
    const QPixmap product = Pictures::scaled(Pictures::productPath(), Pictures::ProductSize);
    // If the picture can't be loaded the label stays blank but keeps its minimum size, so the
    // texts below hold their place.
    if (!product.isNull())
        productImageLabel->setPixmap(product);
    productImageLabel->setAlignment(Qt::AlignCenter);
    productImageLabel->setMinimumSize(300, 240);
    productImageLabel->setMaximumSize(500, 400);
    imageRow->addWidget(productImageLabel);
    imageRow->addStretch();
    layout->addLayout(imageRow);

    layout->addSpacing(20);

    titleLabel = new QLabel(QStringLiteral("Drovane"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    titleLabel->setFont(titleFont());
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);

    // KESTRUNE_VERSION has to be a string literal at compile time, since QStringLiteral accepts
    // nothing else.
    versionLabel = new QLabel(
        QStringLiteral("Kestrune  v%1").arg(QStringLiteral(KESTRUNE_VERSION)), this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    versionLabel->setFont(QFont(QStringLiteral("Sans"), 12));
    versionLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(versionLabel);

    layout->addSpacing(8);

    descriptionLabel = new QLabel(
        QStringLiteral("Cisco Catalyst IE3300 Rugged Series Industrial Ethernet Switch Manager"),
        this);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel->setStyleSheet(QStringLiteral("color: #aaaaaa; background: transparent;"));
    descriptionLabel->setFont(QFont(QStringLiteral("Sans"), 10));
    descriptionLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(descriptionLabel);

    layout->addSpacing(30);

    auto *footerRow = new QHBoxLayout;
    footerRow->addStretch();
    auto *iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("footerIconLabel"));
    iconLabel->setStyleSheet(QLatin1String(kTransparent));
    const QPixmap icon = Pictures::scaled(Pictures::iconPath(), Pictures::FooterIconSize);
    if (!icon.isNull())
        iconLabel->setPixmap(icon);
    footerRow->addWidget(iconLabel);
    footerRow->addSpacing(8);
    footerLabel = new QLabel(footerText(), this);
    footerLabel->setObjectName(QStringLiteral("footerLabel"));
    footerLabel->setStyleSheet(QStringLiteral("color: #666666; background: transparent;"));
    footerLabel->setFont(QFont(QStringLiteral("Sans"), 9));
    footerLabel->setAlignment(Qt::AlignVCenter);
    footerRow->addWidget(footerLabel);
    footerRow->addStretch();
    layout->addLayout(footerRow);

    layout->addStretch(3);
}

// Children are painted after their parent, so this fill ends up behind the labels. It covers the
// whole widget at any size; Qt clips it to the part that needs repainting.
void WelcomeTab::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x01, 0x21, 0x41));
    QWidget::paintEvent(event);
}
