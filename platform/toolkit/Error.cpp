/*
 * Maps the toolkit's error numbers to their standard texts and builds Error from them. Unknown
 * numbers get the generic application-defined text.
 */
#include "platform/toolkit/Error.h"

namespace tk {

std::string errorDescription(int number) {
    switch (number) {
        case kErrInvalidPropertyValue:
            return "Invalid property value";
        case kErrFileNotFound:
            return "File not found";
        case kErrInvalidPicture:
            return "Invalid picture";
        case kErrDeviceUnavailable:
            return "Device unavailable";
        case kErrPathNotFound:
            return "Path not found";
        case kErrIndexOutOfBounds:
            return "Index out of bounds";
        default:
            return "Application-defined or object-defined error";
    }
}

// An explicit description wins over the standard text, which what() and Description then return;
// number_ keeps the number either way.
Error::Error(int number, const std::string& description)
    : std::runtime_error(description.empty() ? errorDescription(number) : description), number_(number) {}

}  // namespace tk
