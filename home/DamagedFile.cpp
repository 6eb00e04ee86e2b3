/*
 * Moves a file that stands at its path but does not read out of the way under a fresh name and
 * reports it. present() uses lstat, so a symbolic link is judged by itself without being followed.
 * keepAside() picks the first free name, renames with rename(), logs through qWarning and, when
 * asked, shows an alert whose text comes from message(). The free-name check and the rename are
 * two separate steps.
 */
#include "home/DamagedFile.h"

#include "platform/ui/UIAlertView.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

bool DamagedFile::present(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::optional<QString> DamagedFile::keepAside(const QString &path, bool tell)
{
    QString kept = path + QStringLiteral(".damaged");
    // Probing starts at 2 after the plain suffix: with NAME.damaged and NAME.damaged-2 both taken,
    // the copy becomes NAME.damaged-3.
    for (int n = 2; present(kept); ++n)
        kept = path + QStringLiteral(".damaged-%1").arg(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0) {
        // errno is copied at once so the logging call cannot change it before strerror reads it.
        const int error = errno;
        qWarning("%s does not read and cannot be kept aside as %s: %s", qUtf8Printable(path), qUtf8Printable(kept),
                 std::strerror(error));
        return std::nullopt;
    }
    qWarning("%s does not read; it was kept as %s", qUtf8Printable(path), qUtf8Printable(kept));
    if (tell) {
        UIAlertView::create(QStringLiteral("温馨提示"), message(path, kept), {}, QStringLiteral("我知道了"), {})
            ->show();
    }
    return kept;
}

QString DamagedFile::message(const QString &path, const QString &keptPath)
{
    return QStringLiteral("文件“%1”已损坏或无法读取，原文件已另存为“%2”（在 Documents/Context 中），不会被覆盖。")
        .arg(QFileInfo(path).fileName(), QFileInfo(keptPath).fileName());
}
