#pragma once
// The files the application keeps under its home directory: their paths, the shapes and defaults of the
// small property lists, the Context folder creation, and the plain text-file writer and reader of the home
// screen. The sandbox list itself is SandboxList's.
//
// Every path is NSHomeDirectory() with a literal appended by stringByAppendingPathComponent (one slash
// joins them, a trailing slash is dropped), so it follows the home directory when that changes.

#include "platform/foundation/PlistDictionary.h"

#include <QString>

#include <optional>

class DocumentFiles {
public:
    // Documents ("/Documents").
    static QString documentsPath();
    // Documents/Context ("/Documents/Context/"): the sandbox list, the spreadsheet snapshot, the import
    // total and homeInput.plist.
    static QString contextFolderPath();
    // Documents/Context/allNumber.plist: the sandbox list.
    static QString allNumberPath();
    // Documents/Context/Number.plist: the spreadsheet rows as they were merged last.
    static QString contextNumberPath();
    // Documents/Context/totleImport.plist: {"phoneNumber": total imported, decimal text}.
    static QString totleImportPath();
    // Documents/Context/homeInput.plist: {"homeInput": the count field's text at the last import}.
    static QString homeInputPath();
    // Documents/Context/importPending.plist: the numbers of an import whose address-book save may have happened
    // while the sandbox list still holds them; present only from before the save until the list is rewritten.
    static QString importPendingPath();
    // Documents/Number.xls: the user's spreadsheet.
    static QString numberXlsPath();
    // Documents/input.plist: {"inputCount": the custom segment field's text at the last fill}.
    static QString inputPath();
    // Documents/Number.plist: an empty dictionary written at launch when missing; distinct from the
    // Context folder's Number.plist.
    static QString numberPlistPath();

    // The text file of the Documents folder that the sandbox clearing writes "0" into.
    static QString totleNumbersName() { return QStringLiteral("totle_numbersName"); }

    // Keys of the small lists.
    static QString phoneNumberKey() { return QStringLiteral("phoneNumber"); }
    static QString homeInputKey() { return QStringLiteral("homeInput"); }
    static QString inputCountKey() { return QStringLiteral("inputCount"); }

    // {"phoneNumber": "0"}: the import total of the Context folder creation, and the one the refresh holds
    // in memory when the file does not read.
    static PlistDictionary defaultTotleImport();
    // {"homeInput": ""}: what the home screen's load step writes when homeInput.plist does not read.
    static PlistDictionary defaultHomeInput();

    // The dictionary stored at the path; nothing when the file is missing, unreadable or holds no dictionary.
    static std::optional<PlistDictionary> readDictionary(const QString &path);
    // readDictionary for a file the program writes over: a file that stands there but does not read is kept aside
    // first (DamagedFile; the user told when `tell`), then there is no dictionary.
    static std::optional<PlistDictionary> readDictionaryOrKeepAside(const QString &path, bool tell);
    // totleImport.plist as the home screen reads it: the stored dictionary, a "phoneNumber" stored as a number
    // taken as its decimal text; defaultTotleImport() when the file is missing or was kept aside as unreadable.
    static PlistDictionary readTotleImport();
    // Replaces the file with the dictionary, atomically (XML form). True when the whole file was stored; a
    // failure leaves the previous file whole.
    static bool writeDictionary(const PlistDictionary &dictionary, const QString &path);

    // Creates Documents/Context with any missing parent, then writes {"phoneNumber": "0"} to totleImport.plist
    // atomically. Gives that dictionary, the caller's in-memory import total, whatever the outcome of the
    // writes (failures here are not reported).
    static PlistDictionary createContextFolder();

    // -writeApplicationData:writeFileName: — writes the text as UTF-8, atomically, to the named file of the
    // first document directory of the user domain. True only when the text was written: without a Documents
    // folder (none listed, or none on disk) nothing is written and the answer is false.
    static bool writeApplicationData(const QString &text, const QString &fileName);
    // -readApplicationData: — the named file of the Documents folder as UTF-8 text; nothing when it is missing
    // or not valid UTF-8.
    static std::optional<QString> readApplicationData(const QString &fileName);
};
