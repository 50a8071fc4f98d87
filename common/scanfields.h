#pragma once

#include <QByteArray>
#include <QtGlobal>

// Parses one text line by a small format (report rows, ".prf" step lines):
//   %c  one character; an empty field (the line already at the next format character)
//       stores nothing and is not counted
//   %s  16-bit integer, %i and %l 32-bit integer: optional sign and digits, 0 for an empty field
//   %f  double: at most 15 characters of sign, digits, one '.', exponent; nothing stored when
//       the field does not start like a number
// Any other format character must match the line. Blanks in the line are skipped before each
// format character. The line ends at its size or at its first zero byte, whichever comes first.
constexpr int kScanMaxFields = 32; // one bit of the mask per counted directive

struct ScanField {
    char c = 0;
    qint16 s = 0;
    qint32 i = 0;
    double f = 0.0;
};

struct ScanOut {
    quint32 mask = 0;                 // bit k: the k-th counted directive stored a value
    ScanField fields[kScanMaxFields]; // one per directive, in format order
};

// Returns the number of counted directives, or -1 on a mismatch, an unknown directive, a "%c"
// at the end of the line, or a format with more than kScanMaxFields directives. Slots of
// directives not reached, or that stored nothing, keep their earlier contents.
int scanFields(const QByteArray& line, const char* format, ScanOut* out);
