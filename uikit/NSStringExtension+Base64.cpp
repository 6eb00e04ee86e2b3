#include "uikit/NSStringExtension.h"

#include <QStringDecoder>

namespace NSStringExtension {

QString base64Encode(const QByteArray &data)
{
    // Standard alphabet with "=" fill and no line breaks.
    return QString::fromLatin1(data.toBase64());
}

QString base64Encode(const QString &receiver)
{
    return base64Encode(receiver.toUtf8());
}

namespace {

// The alphabet position of a byte, or -1 for a byte that is skipped.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::optional<QString> base64Decode(const std::optional<QString> &text)
{
    if (!text)
        return QString();
    const QByteArray input = text->toUtf8();
    QByteArray bytes;
    bytes.reserve(input.size() / 4 * 3 + 3);
    int group[4] = {0, 0, 0, 0};
    int pending = 0;
    bool ended = false;
    for (const char ch : input) {
        if (ch == '=') {
            ended = true;
            break;
        }
        const int value = base64Value(static_cast<unsigned char>(ch));
        if (value < 0)
            continue;
        group[pending++] = value;
        if (pending == 4) {
            bytes.append(char((group[0] << 2) | (group[1] >> 4)));
            bytes.append(char(((group[1] & 0x0f) << 4) | (group[2] >> 2)));
            bytes.append(char(((group[2] & 0x03) << 6) | group[3]));
            pending = 0;
        }
    }
    // At "=" a partial group gives what it holds; without "=" it is dropped. A lone value gives its six bits
    // with the two low bits clear.
    if (ended && pending > 0) {
        if (pending == 1)
            bytes.append(char(group[0] << 2));
        if (pending >= 2)
            bytes.append(char((group[0] << 2) | (group[1] >> 4)));
        if (pending == 3)
            bytes.append(char(((group[1] & 0x0f) << 4) | (group[2] >> 2)));
    }

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace NSStringExtension
