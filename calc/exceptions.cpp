// The exception classes and their class names.
#include <utility>

#include "calc/calc.h"

namespace calc {

// The message is taken by value and moved in; what() points into this stored copy, so its pointer
// must not outlive the exception object.
Exception::Exception(std::string message) : message_(std::move(message)) {}

// Virtual dispatch gives a handler holding an Exception reference the thrown class's name; a
// subclass without an override reports its nearest base's.
const char* Exception::ClassName() const noexcept { return "Exception"; }
const char* EConvertError::ClassName() const noexcept { return "EConvertError"; }
const char* EMathError::ClassName() const noexcept { return "EMathError"; }
const char* EZeroDivide::ClassName() const noexcept { return "EZeroDivide"; }
const char* EInvalidOp::ClassName() const noexcept { return "EInvalidOp"; }
const char* EOverflow::ClassName() const noexcept { return "EOverflow"; }

}  // namespace calc
