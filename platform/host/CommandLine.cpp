/*
 * Turns the program's arguments into a CommandLine or an error message. Both public entry points
 * feed the shared parse: parse takes decoded strings, and parseArgv also keeps the raw bytes so
 * that path options can be refused when they are not UTF-8. Arguments are read left to right, each
 * option taking its value either joined by '=' or from the next argument. A later option overrides
 * an earlier one, and the device folder is resolved to an absolute path only after all options are
 * read. usage gives the matching help text.
 */
#include "platform/host/CommandLine.h"

#include "platform/host/ScriptParser.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>

#include <cmath>

namespace {

bool takesValue(const QString &option)
{
    static const QStringList withValue{
        QStringLiteral("--device"), QStringLiteral("--model"), QStringLiteral("--system-version"),
        QStringLiteral("--contacts-access"), QStringLiteral("--script"), QStringLiteral("--screenshot"),
        QStringLiteral("--zoom"),
    };
    // Every accepted option takes a value, so anything outside this list, bare flags included, is
    // refused by parse.
    return withValue.contains(option);
}

bool isPathOption(const QString &option)
{
    return option == QLatin1String("--device") || option == QLatin1String("--script") ||
           option == QLatin1String("--screenshot");
}

// The bytes as text: the UTF-8 sequences decoded, every other byte as \xHH.
QString withBytesEscaped(const QByteArray &bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype n = 1;
        // Grows the slice from one to four bytes until it is valid UTF-8. For C3 A9, one byte
        // fails and two succeed, giving é; a lone FF never becomes valid and is written as \xff.
        while (n <= 4 && i + n <= bytes.size() && !QUtf8StringView(bytes.constData() + i, n).isValidUtf8())
            ++n;
        if (n <= 4 && i + n <= bytes.size()) {
            out += QString::fromUtf8(bytes.constData() + i, n);
            i += n;
        } else {
            out += QStringLiteral("\\x%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0'));
            ++i;
        }
    }
    return out;
}

} // namespace

QString CommandLine::defaultDeviceDirectory(const QProcessEnvironment &environment)
{
    const QString xdg = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and an empty
    // HOME falls back to Qt's home path.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg + QStringLiteral("/sorvane/device"));
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        home = QDir::homePath();
    return QDir::cleanPath(home + QStringLiteral("/.local/share/sorvane/device"));
}

std::optional<CommandLine> CommandLine::parse(const QStringList &arguments, const QProcessEnvironment &environment,
                                              QString *error)
{
    return parse(arguments, nullptr, environment, error);
}

std::optional<CommandLine> CommandLine::parseArgv(const QList<QByteArray> &arguments,
                                                  const QProcessEnvironment &environment, QString *error)
{
    QStringList decoded;
    for (const QByteArray &argument : arguments)
        decoded << QString::fromUtf8(argument);
    // decoded and arguments share the same indices, which parse relies on to find an option's raw
    // bytes.
    return parse(decoded, &arguments, environment, error);
}

std::optional<CommandLine> CommandLine::parse(const QStringList &arguments, const QList<QByteArray> *bytes,
                                              const QProcessEnvironment &environment, QString *error)
{
    auto fail = [&](const QString &message) -> std::optional<CommandLine> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    CommandLine cl;
    std::optional<QString> device;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        std::optional<QString> value;
        // Help wins at once, even after other options, and returns without resolving the device
        // folder. An option that failed earlier has already returned its error.
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            cl.mode = Mode::Help;
            return cl;
        }
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        // Only long options split at '=', and only when the '=' comes after the dashes. "--zoom=2"
        // gives the option "--zoom" and the value "2", while "--=x" stays whole and is refused.
        const bool joined = option.startsWith(QLatin1String("--")) && eq > 2;
        if (joined) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        }
        if (!takesValue(option)) {
            if (option.startsWith(QLatin1Char('-')))
                return fail(QStringLiteral("unknown option %1").arg(ScriptParser::quoted(option)));
            return fail(QStringLiteral("unexpected argument %1").arg(ScriptParser::quoted(option)));
        }
        if (!value) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("%1 needs a value").arg(option));
            // The next argument is taken as the value even when it starts with dashes, so
            // "--device --zoom" sets the device folder to "--zoom".
            value = arguments[++i];
        }
        if (bytes && isPathOption(option)) {
            // i now points at the argument that holds the value: the option's own argument in the
            // joined form, the next one otherwise.
            const QByteArray raw = joined ? (*bytes)[i].mid((*bytes)[i].indexOf('=') + 1) : (*bytes)[i];
            if (!QUtf8StringView(raw).isValidUtf8())
                return fail(QStringLiteral("%1 needs a path in UTF-8, not %2")
                                .arg(option, ScriptParser::quoted(withBytesEscaped(raw))));
        }

        if (option == QLatin1String("--device")) {
            if (value->isEmpty())
                return fail(QStringLiteral("--device needs a folder"));
            device = *value;
        } else if (option == QLatin1String("--model")) {
            auto model = ScreenModel::named(*value);
            if (!model)
                return fail(QStringLiteral("unknown model %1 (use %2)")
                                .arg(ScriptParser::quoted(*value), ScreenModel::knownNames()));
            cl.model = *model;
        } else if (option == QLatin1String("--system-version")) {
            static const QRegularExpression version(
                QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,4}(\\.[0-9]{1,4}){0,2}")));
            if (!version.match(*value).hasMatch())
                return fail(QStringLiteral("--system-version needs a version number such as 7.1 or 8.0.2, not %1")
                                .arg(ScriptParser::quoted(*value)));
            cl.systemVersion = *value;
        } else if (option == QLatin1String("--contacts-access")) {
            if (*value == QLatin1String("ask"))
                cl.contactsAccess = ContactsAccess::Ask;
            else if (*value == QLatin1String("granted"))
                cl.contactsAccess = ContactsAccess::Granted;
            else if (*value == QLatin1String("denied"))
                cl.contactsAccess = ContactsAccess::Denied;
            else
                return fail(QStringLiteral("unknown contacts access %1 (use ask|granted|denied)")
                                .arg(ScriptParser::quoted(*value)));
        } else if (option == QLatin1String("--script") || option == QLatin1String("--screenshot")) {
            const Mode mode = option == QLatin1String("--script") ? Mode::Script : Mode::Screenshot;
            if (value->isEmpty())
                return fail(QStringLiteral("%1 needs a file").arg(option));
            // Repeating the same option is allowed and the last file wins, but mixing the two
            // options is refused.
            if (cl.mode != Mode::Window && cl.mode != mode)
                return fail(QStringLiteral("--script and --screenshot cannot be used together"));
            cl.mode = mode;
            (mode == Mode::Script ? cl.scriptFile : cl.screenshotFile) = *value;
        } else if (option == QLatin1String("--zoom")) {
            bool ok = false;
            const double zoom = value->toDouble(&ok);
            // Non-finite results are refused, as are values outside 0.1…8 such as "9" or "0.05".
            if (!ok || !std::isfinite(zoom) || zoom < 0.1 || zoom > 8)
                return fail(QStringLiteral("--zoom needs a number from 0.1 to 8, not %1").arg(ScriptParser::quoted(*value)));
            cl.zoom = zoom;
        }
    }
    // A relative --device is made absolute against the current working folder at parse time.
    cl.deviceDirectory = device ? QFileInfo(*device).absoluteFilePath() : defaultDeviceDirectory(environment);
    return cl;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: sorvane [options]\n"
        "  --device DIR               the simulated phone's folder, created on first use\n"
        "                             (default $XDG_DATA_HOME/sorvane/device, else ~/.local/share/sorvane/device)\n"
        "  --model NAME               iphone4 | iphone5 | iphone6 | iphone6plus (default iphone5)\n"
        "  --system-version V         the system version the device reports (default 7.1)\n"
        "  --contacts-access A        ask | granted | denied: sets the stored contacts permission\n"
        "  --script FILE              run the script headless; exit 0 when every step passed\n"
        "  --screenshot FILE          headless: launch, run 1 s, save the screen as PNG\n"
        "  --zoom F                   window scale (default: fit the display)\n"
        "  --help                     show this text\n");
}
