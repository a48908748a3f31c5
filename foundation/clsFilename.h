#pragma once
// Splits a full path into drive, folder, file name and extension. Only "/" separates folders; a
// "\" is an ordinary character of a file name.

#include <string>

class clsFilename {
  public:
    // Writing the full path fills the other four parts; reading gives the text last written.
    void setFullPath(const std::string& path);
    const std::string& FullPath() const { return m_fullPath; }

    // Up to and including the first ":" (empty without one).
    const std::string& Drive() const { return m_drive; }
    // The folder, ending with a separator ("/" is added when the path ends with neither).
    const std::string& Path() const { return m_path; }
    // After the last separator; empty when the path ends with a separator or has no "." at all.
    const std::string& File() const { return m_file; }
    // File after its first "."; the whole File when only a folder name holds the dot.
    const std::string& Extension() const { return m_extension; }

  private:
    std::string m_fullPath, m_drive, m_path, m_file, m_extension;
};
