#include "serialmanager.h"

SerialManager::SerialManager(QObject *parent) : QObject(parent) {}
