#include "foundation/clsFilename.h"

namespace {
bool isSeparator(char c) {
    return c == '/' || c == '\\';
}
}  // namespace

void clsFilename::setFullPath(const std::string& path) {
    m_fullPath = path;
    m_drive.clear();
    m_path.clear();
    m_file.clear();
    m_extension.clear();

    if (const auto colon = path.find(':'); colon != std::string::npos) m_drive = path.substr(0, colon + 1);

    const bool endsWithSeparator = !path.empty() && isSeparator(path.back());
    if (!endsWithSeparator && path.find('.') != std::string::npos) {
        const auto sep = path.find_last_of("/\\");
        m_file = sep == std::string::npos ? path : path.substr(sep + 1);
        m_path = path.substr(0, path.size() - m_file.size());
        const auto dot = m_file.find('.');
        m_extension = dot == std::string::npos ? m_file : m_file.substr(dot + 1);
    } else {
        m_path = path;
        if (!endsWithSeparator) m_path += '/';
    }
}
