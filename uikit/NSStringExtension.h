#pragma once
// NSString(Extension): text tests, clean-up, measurement, image names and addresses, the MD5 text, Base64, and
// file and folder sizes. Lengths are in UTF-16 units; widths, heights and sizes in points. No function changes its
// arguments; every result is a new value.
//
// A class operation and its instance twin with the same C++ signature are one function; an instance operation
// takes the receiver as its first parameter.

#include "platform/graphics/CGGeometry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class PlistValue;
class UIFont;

namespace NSStringExtension {

// -isNullOrEmpty: a missing text or "" (a text of spaces is not empty).
bool isNullOrEmpty(const std::optional<QString> &text);
// -isNotNullAndEmpty: a text that exists and is not "".
bool isNotNullAndEmpty(const std::optional<QString> &text);

// The argument goes into an ICU pattern unescaped ("^%@", "%@$", "%@+"), so its metacharacters keep their
// meaning: isStartWith("abcd", "a.c") is true. The pattern is searched for anywhere in the text, case-sensitive.
// An argument that makes the pattern invalid for ICU ("(", "*", "" for the containment test) answers false.
bool isStartWith(const QString &text, const QString &prefix);
bool isEndWith(const QString &text, const QString &suffix);
// The "+" repeats the argument's last element, so for a plain argument this is a containment test.
bool isContainString(const QString &text, const QString &part);

// +tokenString: the object's description with every "<", ">" and " " removed: data "<0a1b2c3d 4e5f>" gives
// "0a1b2c3d4e5f".
QString tokenString(const PlistValue &object);
// The platform's -description of a property-list object: a text as itself, numbers in decimal, booleans "1"
// and "0", data as "<...>" in space-separated groups of four bytes in lowercase hexadecimal, dates as
// "2001-01-01 00:00:00 +0000", arrays and dictionaries in the old-style property-list form.
QString description(const PlistValue &object);

// -stringByReplaceHtml: the text with its XML entities and character references decoded and its markup
// dropped, through a new KXEntitiesConverter. The receiver takes no part. An ill-formed text gives the
// character data before the fault.
QString stringByReplaceHtml(const QString &receiver, const QString &text);

// +heightForString:Size:Font:Lines: the rectangle a label of the bounding size needs for the text in the font
// with at most `lines` lines (0: no limit), as the label reports it for its own frame; no negative width or
// height. A missing text or "" gives the zero rectangle. Main thread only: one measuring label is shared by
// every call for the life of the process.
CGRect heightForString(const std::optional<QString> &text, CGSize size, const std::shared_ptr<UIFont> &font,
                       int lines);
// +heightForString:Size:Font: with no line limit.
CGRect heightForString(const std::optional<QString> &text, CGSize size, const std::shared_ptr<UIFont> &font);

// +sizeForImageName: / -sizeForImageName: the size written in the name's last "_size<W>x<H>" mark
// ("a_size640x480.png" gives 640 by 480); the zero size for a missing name, "" or a name without a mark.
CGSize sizeForImageName(const std::optional<QString> &name);
// -lenghtForAudioUrlString: N when the last "_"-separated piece is "lengthN" (read as intValue); else 0.
int lenghtForAudioUrlString(const QString &receiver);

// Image address size requests, in pixels: points times the main screen's scale, cut toward zero to 32 bits.
// +stringByAddWidth:String: -> text + "?width=W".
QString stringByAddWidth(double width, const QString &text);
// -stringByAddWidth:
QString stringByAddWidth(const QString &receiver, double width);
// +stringByAddHeight:String: -> text + "?height=H".
QString stringByAddHeight(double height, const QString &text);
// -stringByAddHeight:
QString stringByAddHeight(const QString &receiver, double height);
// +stringByAddWidth:Height:String: -> text + "?width=W&height=H".
QString stringByAddWidth(double width, double height, const QString &text);
// -stringByAddWidth:Height:
QString stringByAddWidth(const QString &receiver, double width, double height);
// -stringByAddSize: a width request when the requested size is wider than the name's size mark (by aspect
// ratio), else a height request; the receiver unchanged when it has no size mark.
QString stringByAddSize(const QString &receiver, CGSize size);
// +stringByRemoveWidth: / -stringByRemoveWidth: the text without its trailing width request (and whatever
// follows it, such as a height request); a text without "?width=" comes back unchanged.
QString stringByRemoveWidth(const QString &text);

// +stringDecodingByMD5: the MD5 digest of the text's UTF-8 bytes up to the first zero byte, as 32 lowercase
// hexadecimal digits; nothing for a missing text.
std::optional<QString> stringDecodingByMD5(const std::optional<QString> &text);
// -md5DecodingString
QString md5DecodingString(const QString &receiver);

// +base64Encode: standard alphabet, "=" fill, no line breaks; "" for no bytes.
QString base64Encode(const QByteArray &data);
// -base64Encode: the receiver's UTF-8 bytes.
QString base64Encode(const QString &receiver);
// +base64Decode: / -base64Decode: characters outside the alphabet are skipped, decoding ends at the first "=",
// an incomplete last group without "=" is dropped. The bytes read as UTF-8 text; nothing when they are not valid
// UTF-8. A missing text gives "".
std::optional<QString> base64Decode(const std::optional<QString> &text);

// File and folder sizes in bytes; 0 for a missing path or a folder that cannot be read.
// +fileSizeAtPath1: the file manager's size of the item (0 when nothing, or a dangling link, is there).
std::int64_t fileSizeAtPath1(const QString &path);
// +fileSizeAtPath2: lstat's size (a symbolic link counts as itself).
std::int64_t fileSizeAtPath2(const QString &path);
// +folderSizeAtPath1: the sum of fileSizeAtPath1 over the file manager's recursive listing below the folder,
// folders included; 0 for a file.
std::int64_t folderSizeAtPath1(const QString &path);
// +folderSizeAtPath2: the same listing with fileSizeAtPath2.
std::int64_t folderSizeAtPath2(const QString &path);
// +folderSizeAtPath3: _folderSizeAtPath on the path's UTF-8 form.
std::int64_t folderSizeAtPath3(const QString &path);
// +_folderSizeAtPath: a walk of the folder's directory streams: regular files, symbolic links (not followed)
// and folders below it, each by its lstat size; the folder itself is not counted. Entries of another type, or
// whose type the stream does not give, add nothing.
std::int64_t _folderSizeAtPath(const char *path);

} // namespace NSStringExtension
