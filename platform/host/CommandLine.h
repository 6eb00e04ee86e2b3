#pragma once
// The command line of the program `sorvane`.

#include "platform/host/ScreenModel.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

class CommandLine {
public:
    enum class ContactsAccess { Keep, Ask, Granted, Denied };
    enum class Mode { Window, Script, Screenshot, Help };

    Mode mode = Mode::Window;
    QString deviceDirectory; // absolute
    ScreenModel model = ScreenModel::defaultModel();
    QString systemVersion = QStringLiteral("7.1");
    ContactsAccess contactsAccess = ContactsAccess::Keep;
    QString scriptFile;     // Mode::Script, as given
    QString screenshotFile; // Mode::Screenshot, as given
    std::optional<double> zoom; // window scale; unset: fit the display

    bool isHeadless() const { return mode == Mode::Script || mode == Mode::Screenshot; }

    // Parses the arguments after the program name. Options take their value as the next argument or after "=".
    // On a fault returns nothing and sets `error` to a one-line message.
    static std::optional<CommandLine> parse(const QStringList &arguments, const QProcessEnvironment &environment,
                                            QString *error);
    // The same from the arguments' bytes (argv), taken as UTF-8. A path (--device, --script, --screenshot) whose
    // bytes are not UTF-8 is a fault: decoded, it would name another file.
    static std::optional<CommandLine> parseArgv(const QList<QByteArray> &arguments,
                                                const QProcessEnvironment &environment, QString *error);
    // $XDG_DATA_HOME/sorvane/device when XDG_DATA_HOME is an absolute path, else ~/.local/share/sorvane/device.
    static QString defaultDeviceDirectory(const QProcessEnvironment &environment);
    static QString usage();

private:
    static std::optional<CommandLine> parse(const QStringList &arguments, const QList<QByteArray> *bytes,
                                            const QProcessEnvironment &environment, QString *error);
};
