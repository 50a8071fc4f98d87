#pragma once

#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

// Calls a private slot of the window by name, as the signal connected to it would; the bool
// form gives the slot's result.
inline void callSlot(QObject& window, const char* slot)
{
    if (!QMetaObject::invokeMethod(&window, slot, Qt::DirectConnection))
        qFatal("the window has no slot %s", slot);
}
inline bool callBoolSlot(QObject& window, const char* slot)
{
    bool result = false;
    if (!QMetaObject::invokeMethod(&window, slot, Qt::DirectConnection, Q_RETURN_ARG(bool, result)))
        qFatal("the window has no slot %s", slot);
    return result;
}
