/*
 * Keeps an in-memory registry in one map from normalised key names to named string values, guarded
 * by one mutex, and offers system-shaped calls that read it through numbered handles. A key name
 * is the root's number plus the lower-cased sub-key with "\" separators, so every lookup goes
 * through keyName, and names that differ only in case or slash style reach one entry.
 * RegOpenKeyExA hands out a handle from a second table that records where it points.
 * RegQueryValueExA turns that handle back into a root and sub-key and asks the store, and
 * RegCloseKey forgets the handle. Handles are not tied to the key's life: if the key is removed
 * later, queries fail with ERROR_FILE_NOT_FOUND rather than with an invalid handle.
 */
#include "platform/system/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sys {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Open keys: handle -> key name. Handles start high so that they never look like a root.
struct OpenKeys {
    std::mutex lock;
    // The value is "root|sub-key" with the sub-key as the caller passed it; keyName normalises it
    // again at each query.
    std::map<HKEY, std::string> keys;
    // Each open takes the next number, and numbers are never reused, even after RegCloseKey.
    HKEY next = 0x1000;
};

OpenKeys& openKeys() {
    static OpenKeys o;
    return o;
}

}  // namespace

Registry& Registry::instance() {
    static Registry r;
    return r;
}

Registry::Registry() {
    reset();
}

// The clearing runs in its own block so that m_lock is released before setValue takes the same
// non-recursive mutex; without the block the call would deadlock. Afterwards only the one seeded
// value remains, and any keys added by tests are gone.
void Registry::reset() {
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_keys.clear();
    }
    setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", "Version", "4.09.00.0904");
}

// Example: HKEY_LOCAL_MACHINE with "Software/Foo\" gives "2147483650\software\foo". Slashes become
// backslashes, trailing backslashes are dropped and the sub-key is lower-cased. The root stays a
// decimal prefix, so equal sub-keys under different roots never meet.
std::string Registry::keyName(HKEY root, const std::string& subKey) {
    std::string k = subKey;
    std::replace(k.begin(), k.end(), '/', '\\');
    while (!k.empty() && k.back() == '\\') k.pop_back();
    return std::to_string(root) + "\\" + lower(k);
}

void Registry::setValue(HKEY root, const std::string& subKey, const std::string& name,
                        const std::string& value) {
    std::lock_guard<std::mutex> g(m_lock);
    m_keys[keyName(root, subKey)][lower(name)] = value;
}

// Removing the last value leaves the key itself in the map, so hasKey still finds it.
void Registry::removeValue(HKEY root, const std::string& subKey, const std::string& name) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_keys.find(keyName(root, subKey));
    if (it != m_keys.end()) it->second.erase(lower(name));
}

// Only the exact key is dropped; keys whose names continue below it stay.
void Registry::removeKey(HKEY root, const std::string& subKey) {
    std::lock_guard<std::mutex> g(m_lock);
    m_keys.erase(keyName(root, subKey));
}

// A key exists only while it has a map entry, so setting a value under "A\B" does not make "A"
// exist.
bool Registry::hasKey(HKEY root, const std::string& subKey) const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_keys.count(keyName(root, subKey)) != 0;
}

bool Registry::value(HKEY root, const std::string& subKey, const std::string& name, std::string& out) const {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_keys.find(keyName(root, subKey));
    if (it == m_keys.end()) return false;
    auto v = it->second.find(lower(name));
    if (v == it->second.end()) return false;
    out = v->second;
    return true;
}

// options and access are ignored, and a null sub-key counts as empty. *result is zeroed first, so
// a failed open leaves no earlier handle behind.
std::int32_t RegOpenKeyExA(HKEY root, const char* subKey, std::uint32_t, std::uint32_t, HKEY* result) {
    if (result == nullptr) return ERROR_INVALID_HANDLE;
    *result = 0;
    const std::string sub = subKey ? subKey : "";
    if (!Registry::instance().hasKey(root, sub)) return ERROR_FILE_NOT_FOUND;
    OpenKeys& o = openKeys();
    std::lock_guard<std::mutex> g(o.lock);
    HKEY h = o.next++;
    o.keys[h] = std::to_string(root) + "|" + sub;
    *result = h;
    return ERROR_SUCCESS;
}

std::int32_t RegQueryValueExA(HKEY key, const char* name, std::uint32_t*, std::uint32_t* type,
                              unsigned char* data, std::uint32_t* size) {
    std::string where;
    {
        // The recorded name is copied out and the handle table's lock is released before the store
        // is asked, so the two mutexes are never held together.
        OpenKeys& o = openKeys();
        std::lock_guard<std::mutex> g(o.lock);
        auto it = o.keys.find(key);
        if (it == o.keys.end()) return ERROR_INVALID_HANDLE;
        where = it->second;
    }
    // Splits at the first '|': the root's decimal number is before it and the sub-key after it.
    const auto bar = where.find('|');
    const HKEY root = static_cast<HKEY>(std::stoll(where.substr(0, bar)));
    std::string value;
    if (!Registry::instance().value(root, where.substr(bar + 1), name ? name : "", value))
        return ERROR_FILE_NOT_FOUND;
    if (type) *type = REG_SZ;
    // Room is counted for the terminating NUL. A value "abc" needs 4 bytes: *size 3 gets
    // ERROR_MORE_DATA with *size set to 4, while *size 4 or more gets the copy.
    const std::uint32_t needed = static_cast<std::uint32_t>(value.size() + 1);
    // With no size pointer, only a null data pointer succeeds, which just tells whether the value
    // exists.
    if (size == nullptr) return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
    if (data == nullptr) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.c_str(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

std::int32_t RegCloseKey(HKEY key) {
    OpenKeys& o = openKeys();
    std::lock_guard<std::mutex> g(o.lock);
    // Closing an unknown or already closed handle gives ERROR_INVALID_HANDLE.
    return o.keys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace sys
