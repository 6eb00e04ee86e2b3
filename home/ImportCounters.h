#pragma once
// The two counters kept in the user defaults. Both start absent, read as 0 and only grow; the platform stores
// the defaults at its own time.

#include <QString>

class ImportCounters {
public:
    // How often the import advice was shown; stored as a floating-point number.
    static QString noticeOfImportNumsKey() { return QStringLiteral("noticeOfImportNums"); }
    // How often the address-book clearing confirmation was shown; stored as an integer number object.
    static QString clearAddressBookKey() { return QStringLiteral("clearAddressBook"); }

    // floatForKey:; 0.0 when absent.
    static float noticeOfImportNums();
    // setFloat:forKey:.
    static void setNoticeOfImportNums(float value);

    // objectForKey: then integerValue; 0 when absent.
    static long clearAddressBook();
    // numberWithUnsignedLong: then setObject:forKey:.
    static void setClearAddressBook(unsigned long value);
};
