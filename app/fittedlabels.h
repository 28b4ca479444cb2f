#pragma once
// FittedLabels: keeps the labels of a column of buttons fitted to the buttons' width as it
// changes (distinctElided). A shortened label's full text is in the button's tooltip.

#include <QList>
#include <QObject>
#include <QString>

class QPushButton;
class QWidget;

class FittedLabels : public QObject
{
    Q_OBJECT
public:
    // The buttons' texts and tooltips now are their full labels and their own tooltips. A
    // button without a tooltip gets its full label as tooltip; one with a tooltip gets its
    // full label in front of it while the label is shortened.
    FittedLabels(QWidget *container, const QList<QPushButton *> &buttons);

    void refit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPushButton *button;
        QString label;
        QString tip;
    };
    QList<Entry> m_entries;
};
