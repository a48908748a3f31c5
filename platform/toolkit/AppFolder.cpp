/*
 * Locates run-time files. Paths written with "\" are turned to "/", and when the exact path does
 * not exist they are resolved one name at a time against the real folder entries, ignoring case.
 * appFolder and setAppFolder only forward to foundation's appPath and setAppPath.
 */
#include "platform/toolkit/AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "foundation/AppPath.h"

namespace tk {

std::string appFolder() {
    return appPath();
}

void setAppFolder(const std::string& folder) {
    setAppPath(folder);
}

std::string toNativeSeparators(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string findFile(const std::string& path) {
    QString p = QString::fromStdString(toNativeSeparators(path));
    if (p.isEmpty()) return {};
    if (QFileInfo::exists(p)) return p.toStdString();

    // Walk the path name by name, looking each one up without regard to case.
    const bool absolute = p.startsWith('/');
    // Empty parts are skipped, so doubled separators collapse; a relative path starts from ".".
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& name = parts[i];
        QString candidate = QDir(current).filePath(name);
        if (name == "." || name == ".." || QFileInfo::exists(candidate)) {
            current = candidate;
            continue;
        }
        QDir dir(current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        // The first entry that matches regardless of case is taken. A folder that is missing or
        // cannot be listed gives no entries, and so an empty result.
        for (const QString& e : entries) {
            if (e.compare(name, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        if (found.isEmpty()) return {};
        current = dir.filePath(found);
    }
    // Drops the leading "./" from relative results: "Images\PLUS.bmp" found as images/plus.bmp
    // comes back as "images/plus.bmp".
    if (!absolute && current.startsWith("./")) current = current.mid(2);
    return current.toStdString();
}

}  // namespace tk
