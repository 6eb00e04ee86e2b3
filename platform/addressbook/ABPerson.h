#pragma once
// People: creation, the property identifiers and phone labels, and image data.

#include "platform/addressbook/ABRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr ABPropertyID kABPersonFirstNameProperty = 0; // string
inline constexpr ABPropertyID kABPersonLastNameProperty = 1;  // string
inline constexpr ABPropertyID kABPersonPhoneProperty = 3;     // string list, labelled
inline constexpr ABPropertyID kABPersonEmailProperty = 4;     // string (one address per person in this store)

// Labels as the platform stores them; compare them as exact strings.
extern const QString kABPersonPhoneMobileLabel; // "_$!<Mobile>!$_"
extern const QString kABPersonPhoneMainLabel;   // "_$!<Main>!$_"
extern const QString kABPersonPhoneIPhoneLabel; // "iPhone"
extern const QString kABHomeLabel;              // "_$!<Home>!$_"
extern const QString kABWorkLabel;              // "_$!<Work>!$_"
extern const QString kABOtherLabel;             // "_$!<Other>!$_"

// A new person with no values, in no address book.
ABRecordRef ABPersonCreate();

// Image bytes are kept as given (any format); the reader decodes them.
bool ABPersonSetImageData(const ABRecordRef &person, const QByteArray &imageData, ABError *error = nullptr);
bool ABPersonRemoveImageData(const ABRecordRef &person, ABError *error = nullptr);
bool ABPersonHasImageData(const ABRecordRef &person);
// The image bytes, or none. A person read from the store reads them on first use; none when the store fails.
std::optional<QByteArray> ABPersonCopyImageData(const ABRecordRef &person);
