#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace sys {

bool shellOpenProgram(const std::string& path) {
    const QString p = QString::fromStdString(path);
    const QFileInfo info(p);
    if (!info.exists() || !info.isFile() || !info.isExecutable()) return false;
    // The program path goes to the process call as one argument, never through a shell.
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

bool openWebPage(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != "http" && u.scheme() != "https")) return false;
    return QDesktopServices::openUrl(u);
}

}  // namespace sys
