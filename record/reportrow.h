#pragma once

#include <QtGlobal>

constexpr int kReportRows = 7600; // row 0 holds the header: 7599 rows of a report are read

// One parsed line of an opened report.
struct ReportRow {
    quint16 time = 0;
    quint16 bottomTemp = 0;
    quint16 boardTemp = 0;
    quint16 bottomJob = 0;
    quint16 boardJob = 0;
};
