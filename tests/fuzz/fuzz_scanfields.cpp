// The field parser on any line: the report row and ".prf" step formats with the input as the
// line, and an input-chosen format (the bytes before the first newline) on the rest.
#include "common/scanfields.h"
#include "common/settingskeys.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

void scan(const QByteArray& line, const char* format)
{
    auto out = std::make_unique<ScanOut>();
    const int n = scanFields(line, format, out.get());
    require(n >= -1 && n <= kScanMaxFields);
    // Only counted directives set bits of the mask.
    if (n >= 0 && n < kScanMaxFields)
        require((out->mask >> n) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A deep copy sized exactly, so a read past the line is an AddressSanitizer report (fromRawData
    // keeps no terminating zero of its own).
    const std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        memcpy(bytes.get(), data, size);
    const QByteArray line = QByteArray::fromRawData(bytes.get(), int(size));

    scan(line, Report::kRowScan);
    scan(line, Prf::kStepScan);
    scan(line, Prf::kStepFormat);

    const int newline = line.indexOf('\n');
    if (newline >= 0) {
        // The format ends at its first zero byte, as any C string would.
        const std::unique_ptr<char[]> format(new char[size_t(newline) + 1]);
        memcpy(format.get(), data, size_t(newline));
        format[size_t(newline)] = '\0';
        scan(QByteArray::fromRawData(bytes.get() + newline + 1, int(size) - newline - 1),
             format.get());
    }
    return 0;
}
