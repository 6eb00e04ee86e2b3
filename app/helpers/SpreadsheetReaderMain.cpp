// sorvane-xls WORKBOOK: prints the merge's rows of the workbook (SpreadsheetReader::readEncoded) on standard
// output. It runs apart from the program so that a damaged workbook can only end this process.

#include "home/SpreadsheetReader.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sorvane-xls WORKBOOK\n");
        return 2;
    }
    const QByteArray rows = SpreadsheetReader::readEncoded(QString::fromLocal8Bit(argv[1]));
    if (std::fwrite(rows.constData(), 1, size_t(rows.size()), stdout) != size_t(rows.size()) || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
