#pragma once

#include <QObject>

class CommandHistory : public QObject
{
    Q_OBJECT
public:
    explicit CommandHistory(QObject *parent = nullptr);
};
