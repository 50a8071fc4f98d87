/*
 * Matches a byte line against a small scanf-like format: literal characters must appear in turn,
 * and each %c, %s, %i, %l or %f directive fills the next slot of out->fields. Spaces in the line
 * are skipped before every format character. The number of counted fields comes back, or -1 on a
 * mismatch or bad format.
 */
#include "scanfields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{

// A %f field reads at most 15 characters, sign and exponent included.
constexpr int kMaxFloatChars = 15;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

// The characters of a "%f" field as a number; a field without any mantissa digit reads 0 and an
// exponent without digits is ignored, as a C conversion would do.
double toDouble(const char* text, int length)
{
    const char* end = text + length;
    // from_chars takes no leading '+', so the sign is stripped here and applied to the result.
    const bool negative = length > 0 && *text == '-';
    if (length > 0 && isSign(*text))
        ++text;
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(text, end, value);
    // A negative exponent means underflow: "1e-999" reads 0, while "1e999" reads HUGE_VAL.
    if (r.ec == std::errc::result_out_of_range) {
        const char* e = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = e != end && e + 1 != end && e[1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace

int scanFields(const QByteArray& line, const char* format, ScanOut* out)
{
    const char* text = line.constData();
    // Nothing after a zero byte in the line is read.
    const int size = int(qstrnlen(text, uint(line.size())));
    int pos = 0;
    int directives = 0;
    int counted = 0;

    for (const char* f = format; *f != '\0'; ++f) {
        while (pos < size && text[pos] == ' ')
            ++pos;
        if (*f != '%') {
            if (pos >= size || text[pos] != *f)
                return -1;
            ++pos;
            continue;
        }
        const char kind = *++f;
        if (kind != 'c' && kind != 's' && kind != 'i' && kind != 'l' && kind != 'f')
            return -1; // also a lone '%' at the end of the format
        if (directives == kScanMaxFields)
            return -1;
        ScanField& slot = out->fields[directives++];
        // Bits follow counted fields, not slots: an empty %c takes a slot but no bit.
        const quint32 bit = 1u << counted;

        if (kind == 'c') {
            if (pos >= size)
                return -1;
            // The field is empty when the line already shows the format's next character, as "%c,"
            // against ",x".
            if (text[pos] == f[1])
                continue; // empty field: slot used up, nothing stored or counted
            slot.c = text[pos++];
            out->mask |= bit;
            ++counted;
        } else if (kind == 'f') {
            if (pos < size && (isSign(text[pos]) || text[pos] == '.' || isDigit(text[pos]))) {
                const int start = pos;
                auto more = [&] { return pos < size && pos - start < kMaxFloatChars; };
                if (isSign(text[pos]))
                    ++pos;
                bool dot = false;
                while (more() && (isDigit(text[pos]) || (text[pos] == '.' && !dot))) {
                    dot = dot || text[pos] == '.';
                    ++pos;
                }
                if (more() && (text[pos] == 'e' || text[pos] == 'E')) {
                    ++pos;
                    if (more() && isSign(text[pos]))
                        ++pos;
                    while (more() && isDigit(text[pos]))
                        ++pos;
                }
                slot.f = toDouble(text + start, pos - start);
                out->mask |= bit;
            }
            // The field counts, and so uses up its bit position, even with no number; the bit then
            // stays clear.
            ++counted;
        } else {
            // Digits accumulate modulo 2^32: a long number keeps its low bits, with no overflow.
            quint32 value = 0;
            if (pos < size && (isSign(text[pos]) || isDigit(text[pos]))) {
                const bool negative = text[pos] == '-';
                if (isSign(text[pos]))
                    ++pos;
                while (pos < size && isDigit(text[pos]))
                    value = value * 10u + quint32(text[pos++] - '0');
                if (negative)
                    value = 0u - value;
            }
            if (kind == 's')
                slot.s = qint16(quint16(value));
            else
                slot.i = qint32(value);
            // With no digits the field still counts and holds 0.
            out->mask |= bit;
            ++counted;
        }
    }
    return counted;
}
