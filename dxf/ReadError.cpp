/*
 * Words a place for error messages; Form::None leaves the switch for the empty string.
 */
#include "dxf/ReadError.h"

namespace dxf {

std::string Place::Text() const {
    switch (form) {
        case Form::Line: return "line " + std::to_string(value);
        case Form::Offset: return "byte " + std::to_string(value);
        case Form::None: break;
    }
    return {};
}

}  // namespace dxf
