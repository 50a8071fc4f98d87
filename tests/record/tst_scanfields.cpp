/*
 * Checks scanFields, which matches a line against a printf-like format of literals and %c, %s,
 * %i/%l and %f directives. It fills ScanOut slots and a bit mask, and returns the directive count
 * or -1. A data table feeds parse, which compares each listed slot by the kind named at the same
 * position in a byte string. Two more slots cover what a failed scan leaves in the slots and the
 * directive limit. The rows pin down wrap-around, empty fields, field widths and where a mismatch
 * stops the scan.
 */
#include "common/scanfields.h"
#include "common/settingskeys.h"

#include <QTextCodec>
#include <QtTest>

namespace
{

// Turns UTF-8 source text into windows-1251 bytes, so the header line reaches scanFields in that
// single-byte encoding rather than as multi-byte UTF-8.
QByteArray cp1251(const char* utf8)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(QString::fromUtf8(utf8));
}

} // namespace

class ScanFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    // kinds names the slot to compare for each expected value: c, s, i (for %i and %l) or f;
    // '-' skips a slot that must keep its earlier contents.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("result");
        QTest::addColumn<uint>("mask");
        QTest::addColumn<QByteArray>("kinds");
        QTest::addColumn<QVariantList>("values");

        // Report rows are scanned with the program's own format. With empty setpoint fields, as in
        // 12;150;96;;;6;0, the two blanks read 0 and still count, so the result stays 5 with mask
        // 0x1F, and the trailing 6;0 do not raise the count.
        const QByteArray row = Report::kRowScan;
        QTest::newRow("report header: 0, then the letter T where ';' is due")
            << cp1251(Report::kHeaderLine) + "\r\n"
            << row << -1 << 0x1u << QByteArray("s") << QVariantList{0};
        QTest::newRow("report row with empty setpoints")
            << QByteArray("12;150;96;;;6;0\r\n") << row << 5 << 0x1Fu << QByteArray("sssss")
            << QVariantList{12, 150, 96, 0, 0};
        QTest::newRow("report row with setpoints")
            << QByteArray("30;200;150;200;150;50;25\n") << row << 5 << 0x1Fu << QByteArray("sssss")
            << QVariantList{30, 200, 150, 200, 150};
        QTest::newRow("profile step line, blanks skipped")
            << QByteArray("4; 245; 15; 3; 5000; 0; 1; 2; 60") << QByteArray(Prf::kStepScan) << 9
            << 0x1FFu << QByteArray("sssssssss") << QVariantList{4, 245, 15, 3, 5000, 0, 1, 2, 60};
        QTest::newRow("short line: missing fields read 0, then the end mismatches")
            << QByteArray("4;245") << QByteArray("%s;%s;%s") << -1 << 0x3u << QByteArray("ss")
            << QVariantList{4, 245};
        QTest::newRow("text in place of a number reads 0 and stops")
            << QByteArray("x;5") << QByteArray("%s;%s") << -1 << 0x1u << QByteArray("s")
            << QVariantList{0};
        QTest::newRow("signs") << QByteArray("-12;+7;-;3") << QByteArray("%i;%l;%s;%s") << 4 << 0xFu
                               << QByteArray("iiss") << QVariantList{-12, 7, 0, 3};
        // Worked numbers: 65535 and -1 both come back as -1 through the signed 16-bit slot, and
        // 70000 wraps to 70000 - 65536 = 4464.
        QTest::newRow("%s keeps the low 16 bits")
            << QByteArray("65535;70000;-1") << QByteArray("%s;%s;%s") << 3 << 0x7u
            << QByteArray("sss") << QVariantList{-1, 4464, -1};
        // The same 20-digit value wraps to -350287150 in a 32-bit %i slot, while %s keeps 2770,
        // which are exactly the low 16 bits of that 32-bit result.
        QTest::newRow("20 digits wrap in 32 bits")
            << QByteArray("12345678901234567890;12345678901234567890") << QByteArray("%i;%s") << 2
            << 0x3u << QByteArray("is") << QVariantList{-350287150, 2770};
        QTest::newRow("characters") << QByteArray("a; b") << QByteArray("%c;%c") << 2 << 0x3u
                                    << QByteArray("cc") << QVariantList{'a', 'b'};
        QTest::newRow("empty %c field is used up but not counted")
            << QByteArray(";x;7") << QByteArray("%c;%c;%s") << 2 << 0x3u << QByteArray("-cs")
            << QVariantList{0, 'x', 7};
        QTest::newRow("%c at the end of the line") << QByteArray("a") << QByteArray("%c%c") << -1
                                                   << 0x1u << QByteArray("c") << QVariantList{'a'};
        QTest::newRow("doubles") << QByteArray("1.5;-2.25e2;.5;7;3E-2")
                                 << QByteArray("%f;%f;%f;%f;%f") << 5 << 0x1Fu
                                 << QByteArray("fffff")
                                 << QVariantList{1.5, -225.0, 0.5, 7.0, 0.03};
        // Result and mask differ here: the %f directive counts toward the result of 2 but sets no
        // mask bit, so slot 0 stays zero while %c then takes the x.
        QTest::newRow("%f without a number is counted, not stored")
            << QByteArray("x") << QByteArray("%f%c") << 2 << 0x2u << QByteArray("-c")
            << QVariantList{0, 'x'};
        // The first fifteen digits, 123456789012345, go to the double, and the remaining 6789 are
        // left for %s.
        QTest::newRow("%f takes at most 15 characters")
            << QByteArray("1234567890123456789") << QByteArray("%f%s") << 2 << 0x3u
            << QByteArray("fs") << QVariantList{123456789012345.0, 6789};
        QTest::newRow("%f with a second point stops there")
            << QByteArray("1.5.2") << QByteArray("%f.%s") << 2 << 0x3u << QByteArray("fs")
            << QVariantList{1.5, 2};
        QTest::newRow("%f with a bare exponent or sign")
            << QByteArray("1e;-;") << QByteArray("%f;%f;") << 2 << 0x3u << QByteArray("ff")
            << QVariantList{1.0, 0.0};
        QTest::newRow("unknown directive")
            << QByteArray("12") << QByteArray("%d") << -1 << 0x0u << QByteArray() << QVariantList{};
        QTest::newRow("lone % at the end") << QByteArray("12") << QByteArray("%s%") << -1 << 0x1u
                                           << QByteArray("s") << QVariantList{12};
        QTest::newRow("literal mismatch") << QByteArray("a=1") << QByteArray("b=%s") << -1 << 0x0u
                                          << QByteArray() << QVariantList{};
        // The embedded zero byte ends the line early: the second %s finds nothing, so the call
        // fails after storing 12.
        QTest::newRow("the line ends at a zero byte")
            << QByteArray("12\0;34", 6) << QByteArray("%s;%s") << -1 << 0x1u << QByteArray("s")
            << QVariantList{12};
        // An empty format matches with a count of 0. An empty line still satisfies one %s, which
        // reads 0 and is counted.
        QTest::newRow("empty format")
            << QByteArray("12") << QByteArray() << 0 << 0x0u << QByteArray() << QVariantList{};
        QTest::newRow("empty line")
            << QByteArray() << QByteArray("%s") << 1 << 0x1u << QByteArray("s") << QVariantList{0};
    }

    void parse()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, kinds);
        QFETCH(QVariantList, values);

        ScanOut out;
        // QTEST compares the call's return value with the row's result column.
        QTEST(scanFields(line, format.constData(), &out), "result");
        QTEST(uint(out.mask), "mask");
        // Only as many slots as kinds lists are checked; values holds one entry per kind, indexed
        // alike.
        for (int k = 0; k < kinds.size(); ++k) {
            const ScanField& f = out.fields[k];
            switch (kinds[k]) {
            case 'c':
                QCOMPARE(int(f.c), values[k].toInt());
                break;
            case 's':
                QCOMPARE(int(f.s), values[k].toInt());
                break;
            case 'i':
                QCOMPARE(int(f.i), values[k].toInt());
                break;
            case 'f':
                QCOMPARE(f.f, values[k].toDouble());
                break;
            // A fresh ScanOut starts zeroed, so a slot the scan must not touch is checked as still
            // 0, both as a character and as a double.
            default: // untouched slot
                QCOMPARE(int(f.c), 0);
                QCOMPARE(f.f, 0.0);
            }
        }
    }

    void slotsNotReachedKeepTheirContents()
    {
        ScanOut out;
        out.fields[1].s = 77;
        // A failed scan returns -1 but keeps what it already stored, 5 here. The slot it never
        // reached is not cleared and still holds its 77.
        QCOMPARE(scanFields("5", "%s;%s", &out), -1);
        QCOMPARE(int(out.fields[0].s), 5);
        QCOMPARE(int(out.fields[1].s), 77);
    }

    void atMostThirtyTwoDirectives()
    {
        ScanOut out;
        QByteArray line;
        QByteArray format;
        // kScanMaxFields directives fill every bit of the 32-bit mask, and slot 31 reads 31. One
        // more %i takes the format past the limit, and the whole call then returns -1.
        for (int k = 0; k < kScanMaxFields; ++k) {
            line += QByteArray::number(k) + ';';
            format += "%i;";
        }
        QCOMPARE(scanFields(line, format.constData(), &out), kScanMaxFields);
        QCOMPARE(out.mask, 0xFFFFFFFFu);
        QCOMPARE(int(out.fields[31].i), 31);
        QCOMPARE(scanFields(line + "32", (format + "%i").constData(), &out), -1);
    }
};

QTEST_APPLESS_MAIN(ScanFieldsTest)
#include "tst_scanfields.moc"
