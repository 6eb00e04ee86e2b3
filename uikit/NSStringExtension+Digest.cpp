#include "uikit/NSStringExtension.h"

#include <QCryptographicHash>

namespace NSStringExtension {

std::optional<QString> stringDecodingByMD5(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QByteArray bytes = text->toUtf8();
    // The digest reads the text as a C string: it ends at the first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString md5DecodingString(const QString &receiver)
{
    return *stringDecodingByMD5(receiver);
}

} // namespace NSStringExtension
