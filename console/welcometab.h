#pragma once
// The branding page shown first in the main window: product picture, name, version, footer.

#include <QWidget>

class QLabel;

class WelcomeTab : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeTab(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupUi();

    QLabel *productImageLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLabel *footerLabel = nullptr;
};
