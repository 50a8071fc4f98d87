#pragma once

// Bytes written as numbers, for frames and payloads in tests. GUI-free.
#include <QByteArray>
#include <initializer_list>

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
