/*
 * Creates persons and manages their image data, which is loaded from the store the first time it
 * is needed. Setting or removing an image marks it loaded and changed and reports the record to
 * its handle. Until the image is loaded, ABPersonHasImageData answers from the stored hasImage
 * flag.
 */
#include "platform/addressbook/ABPerson.h"

#include "platform/addressbook/ABRecord_p.h"
#include "platform/addressbook/ABStore_p.h"

#include <QtDebug>

const QString kABPersonPhoneMobileLabel = QStringLiteral("_$!<Mobile>!$_");
const QString kABPersonPhoneMainLabel = QStringLiteral("_$!<Main>!$_");
const QString kABPersonPhoneIPhoneLabel = QStringLiteral("iPhone");
const QString kABHomeLabel = QStringLiteral("_$!<Home>!$_");
const QString kABWorkLabel = QStringLiteral("_$!<Work>!$_");
const QString kABOtherLabel = QStringLiteral("_$!<Other>!$_");

ABRecordRef ABPersonCreate()
{
    return NSObject::make<ABRecord>();
}

bool ABPersonSetImageData(const ABRecordRef &person, const QByteArray &imageData, ABError *error)
{
    if (!person) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no person"));
        return false;
    }
    ABRecordPrivate &d = person->d();
    d.data.image = imageData;
    d.data.hasImage = true;
    d.data.imageLoaded = true;
    d.imageChanged = true;
    d.noteChanged(*person);
    return true;
}

bool ABPersonRemoveImageData(const ABRecordRef &person, ABError *error)
{
    if (!person) {
        ABSetError(error, kABOperationNotPermittedByStoreError, QStringLiteral("no person"));
        return false;
    }
    ABRecordPrivate &d = person->d();
    d.data.image.reset();
    d.data.hasImage = false;
    d.data.imageLoaded = true;
    d.imageChanged = true;
    d.noteChanged(*person);
    return true;
}

bool ABPersonHasImageData(const ABRecordRef &person)
{
    if (!person)
        return false;
    const ABPersonData &data = person->d().data;
    // Before loading, the stored flag answers; after loading, the loaded value does, so a set or
    // removed image shows at once.
    return data.imageLoaded ? data.image.has_value() : data.hasImage;
}

std::optional<QByteArray> ABPersonCopyImageData(const ABRecordRef &person)
{
    if (!person)
        return std::nullopt;
    ABRecordPrivate &d = person->d();
    if (!d.data.imageLoaded) {
        // A person without an image, or one not bound to a store (new, or removed and saved),
        // resolves to no image without a read, and that result is remembered.
        if (!d.data.hasImage || !d.store) {
            d.data.imageLoaded = true;
            d.data.image.reset();
        } else {
            ABError error;
            std::optional<std::optional<QByteArray>> image = d.store->readImage(d.id, &error);
            if (!image) {
                qWarning("AddressBook: %s", qUtf8Printable(error.description));
                return std::nullopt; // not remembered: a later call tries again
            }
            // The inner optional may be empty when the store has no image for that id, and that
            // result is remembered too.
            d.data.image = std::move(*image);
            d.data.imageLoaded = true;
        }
    }
    return d.data.image;
}
