#pragma once
// Errors reported by the address book through its `ABError *error` out-parameters (the platform's CFErrorRef).
// A null out-parameter means the caller does not want the details.

#include <QString>

inline constexpr char16_t ABAddressBookErrorDomain[] = u"ABAddressBookErrorDomain";

enum : long {
    kABOperationNotPermittedByStoreError = 0, // the store refused or failed (SQLite, files, misuse)
    kABOperationNotPermittedByUserError = 1,  // contacts access is not granted
};

struct ABError {
    QString domain = QString::fromUtf16(ABAddressBookErrorDomain);
    long code = kABOperationNotPermittedByStoreError;
    QString description;
};

// Fills *error when the caller asked for it.
inline void ABSetError(ABError *error, long code, const QString &description)
{
    if (error)
        *error = ABError{QString::fromUtf16(ABAddressBookErrorDomain), code, description};
}
