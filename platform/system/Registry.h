#pragma once
// A small registry of our own in place of the system's. It holds the few values the program reads,
// with the values a working installation has; tests change them through the same store.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace sys {

using HKEY = std::intptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

inline constexpr std::int32_t ERROR_SUCCESS = 0;
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::int32_t ERROR_MORE_DATA = 234;

inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_READ = 0x20019;
inline constexpr std::uint32_t REG_SZ = 1;

// The store: keys are matched without regard to case, as the system's registry does.
class Registry {
  public:
    // The store with the installation's values: the DirectX version says the effects are there,
    // because our own sound engine provides them.
    static Registry& instance();

    void setValue(HKEY root, const std::string& subKey, const std::string& name, const std::string& value);
    void removeValue(HKEY root, const std::string& subKey, const std::string& name);
    void removeKey(HKEY root, const std::string& subKey);
    // Back to the installation's values.
    void reset();

    bool hasKey(HKEY root, const std::string& subKey) const;
    bool value(HKEY root, const std::string& subKey, const std::string& name, std::string& out) const;

  private:
    Registry();
    static std::string keyName(HKEY root, const std::string& subKey);

    mutable std::mutex m_lock;
    std::map<std::string, std::map<std::string, std::string>> m_keys;  // lower-case key -> values
};

// The calls the program makes, shaped as the system's: results are system error codes.
std::int32_t RegOpenKeyExA(HKEY root, const char* subKey, std::uint32_t options, std::uint32_t access,
                           HKEY* result);
// Copies the value with its terminating NUL into data (at most *size bytes); *size gets the bytes
// the value needs. A buffer that is too small gets nothing and ERROR_MORE_DATA.
std::int32_t RegQueryValueExA(HKEY key, const char* name, std::uint32_t* reserved, std::uint32_t* type,
                              unsigned char* data, std::uint32_t* size);
std::int32_t RegCloseKey(HKEY key);

}  // namespace sys
