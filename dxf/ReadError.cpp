#include "dxf/ReadError.h"

#include <cstring>

namespace dxf {

std::string Place::Text() const {
    switch (form) {
        case Form::Line: return "line " + std::to_string(value);
        case Form::Offset: return "byte " + std::to_string(value);
        case Form::None: break;
    }
    return {};
}

std::string ReadError::Text() const {
    std::string text = file + ": ";
    const std::string where = place.Text();
    if (!where.empty()) text += where + ": ";
    text += message;
    if (systemError != 0) text += std::string(": ") + std::strerror(systemError);
    return text;
}

}  // namespace dxf
