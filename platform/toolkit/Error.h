#pragma once
// The toolkit's run-time errors: an exception carrying the classic error number.
// Controls throw tk::Error(kErrInvalidPropertyValue) for a property value out of range (380);
// LoadPicture throws kErrFileNotFound (53) or kErrInvalidPicture (481); the folder and drive lists
// kErrPathNotFound (76) and kErrDeviceUnavailable (68); the list view kErrIndexOutOfBounds (35600).
#include <stdexcept>
#include <string>

namespace tk {

inline constexpr int kErrInvalidPropertyValue = 380;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrInvalidPicture = 481;
inline constexpr int kErrDeviceUnavailable = 68;
inline constexpr int kErrPathNotFound = 76;
inline constexpr int kErrIndexOutOfBounds = 35600;

class Error : public std::runtime_error {
  public:
    explicit Error(int number, const std::string& description = {});
    int number() const noexcept { return number_; }
    // The text a message box shows for this error.
    std::string Description() const { return what(); }

  private:
    int number_;
};

// The standard description of an error number ("Invalid property value" for 380).
std::string errorDescription(int number);

}  // namespace tk
