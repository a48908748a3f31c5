/*
 * Exercises the in-memory registry wrappers with the same open, query and close sequence the
 * program uses. The registry already holds a version value under the local-machine key. TearDown
 * resets the shared Registry instance, so a removed key or an overwritten value in one test does
 * not reach the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system/Registry.h"

using namespace sys;

namespace {

struct RegistryTest : ::testing::Test {
    void TearDown() override { Registry::instance().reset(); }

    // Reads a value the way the program does: open, query into a fixed buffer, close.
    static std::int32_t read(const char* key, const char* name, std::string& out,
                             std::uint32_t bufSize = 1024) {
        HKEY h = 0;
        std::int32_t rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &h);
        if (rc != ERROR_SUCCESS) return rc;
        // The buffer starts zeroed and out is taken only up to its first NUL. If the query fails,
        // out is not touched.
        std::string buf(bufSize, '\0');
        std::uint32_t size = bufSize;
        std::uint32_t type = 0;
        rc = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<unsigned char*>(buf.data()), &size);
        EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(h));
        if (rc == ERROR_SUCCESS) out = std::string(buf.c_str());
        return rc;
    }
};

TEST_F(RegistryTest, InstallationHoldsADirectXVersionThatHasTheEffects) {
    std::string v;
    ASSERT_EQ(ERROR_SUCCESS, read("SOFTWARE\\Microsoft\\DirectX", "Version", v));
    EXPECT_EQ("4.09.00.0904", v);
    // Keys and value names match without regard to case.
    ASSERT_EQ(ERROR_SUCCESS, read("software\\microsoft\\directx", "VERSION", v));
    EXPECT_EQ("4.09.00.0904", v);
}

TEST_F(RegistryTest, MissingKeysValuesAndHandlesGiveErrors) {
    std::string v;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, read("SOFTWARE\\Nothing", "Version", v));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, read("SOFTWARE\\Microsoft\\DirectX", "Nothing", v));
    Registry::instance().removeKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX");
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, read("SOFTWARE\\Microsoft\\DirectX", "Version", v));
    // A handle that no open returned is refused with ERROR_INVALID_HANDLE by both close and query.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(12345));
    std::uint32_t size = 4;
    unsigned char b[4];
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExA(12345, "Version", nullptr, nullptr, b, &size));
    HKEY h = 0;
    // With no place to store the handle, the open fails as an invalid handle.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "x", 0, 0, nullptr));
    // The key exists only under HKEY_LOCAL_MACHINE. The failed open here leaves h at zero.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\DirectX", 0, 0, &h));
    EXPECT_EQ(0, h);
}

TEST_F(RegistryTest, ASmallBufferGetsNothingAndTheNeededSize) {
    Registry::instance().setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", "Version",
                                  "4.08.01.0881");
    std::string v = "untouched";
    // The 12-character value plus its terminator needs 13 bytes. A size of 5 gives ERROR_MORE_DATA
    // and leaves v unchanged, while 13 fits exactly.
    EXPECT_EQ(ERROR_MORE_DATA, read("SOFTWARE\\Microsoft\\DirectX", "Version", v, 5));
    EXPECT_EQ("untouched", v);
    ASSERT_EQ(ERROR_SUCCESS, read("SOFTWARE\\Microsoft\\DirectX", "Version", v, 13));
    EXPECT_EQ("4.08.01.0881", v);
}

}  // namespace
