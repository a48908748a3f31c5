/*
 * Splits a path with plain string searches: the drive runs to the first ":", and a path that holds
 * a "." and does not end in "/" is cut at its last "/" into folder and file; any other path is
 * kept whole as a folder.
 */
#include "foundation/clsFilename.h"

void clsFilename::setFullPath(const std::string& path) {
    m_fullPath = path;
    m_drive.clear();
    m_path.clear();
    m_file.clear();
    m_extension.clear();

    if (const auto colon = path.find(':'); colon != std::string::npos) m_drive = path.substr(0, colon + 1);

    // Only "/" separates folders: a backslash is an ordinary character of a file name here.
    const bool endsWithSeparator = !path.empty() && path.back() == '/';
    if (!endsWithSeparator && path.find('.') != std::string::npos) {
        const auto sep = path.rfind('/');
        m_file = sep == std::string::npos ? path : path.substr(sep + 1);
        m_path = path.substr(0, path.size() - m_file.size());
        const auto dot = m_file.find('.');
        // The cut is at the first dot of the file, so "x.tar.gz" gives "tar.gz"; for "/a.b/c" the
        // file "c" has no dot and becomes its own extension.
        m_extension = dot == std::string::npos ? m_file : m_file.substr(dot + 1);
    } else {
        m_path = path;
        if (!endsWithSeparator) m_path += '/';
    }
}
