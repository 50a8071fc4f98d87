#pragma once

#include <QtGlobal>

// One parsed line of an opened report.
struct ReportRow {
    quint16 time = 0;
    quint16 bottomTemp = 0;
    quint16 boardTemp = 0;
    quint16 bottomJob = 0;
    quint16 boardJob = 0;
};
