#pragma once
// Run-time errors of the language itself, raised by the controls where a computation leaves its
// range (numbers as the classic run time gives them).
//
//   throw tk::Error(tk::kErrOverflow, tk::runtimeErrorText(tk::kErrOverflow));
#include <string>

namespace tk {

inline constexpr int kErrInvalidCall = 5;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrSubscriptOutOfRange = 9;
inline constexpr int kErrNoSuchControlElement = 340;

inline std::string runtimeErrorText(int number) {
    switch (number) {
        case kErrInvalidCall:
            return "Invalid procedure call or argument";
        case kErrOverflow:
            return "Overflow";
        case kErrSubscriptOutOfRange:
            return "Subscript out of range";
        case kErrNoSuchControlElement:
            return "Control array element doesn't exist";
        default:
            return "Application-defined or object-defined error";
    }
}

}  // namespace tk
