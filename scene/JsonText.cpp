#include "scene/JsonText.h"

#include <cstdio>
#include <vector>

#include "scene/Utf8.h"

namespace scene {
namespace {

void AppendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
    out += code;
}

void AppendScalar(std::string& out, const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::null: out += "null"; break;
        case nlohmann::ordered_json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case nlohmann::ordered_json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case nlohmann::ordered_json::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case nlohmann::ordered_json::value_t::string:
            AppendJsonString(out, value.get_ref<const std::string&>());
            break;
        default:
            // Floats: the library's shortest form that reads back as the same number.
            out += value.dump();
            break;
    }
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) return false;
            out.append(text, i, length);
            i += length;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            AppendEscaped(out, c);
            ++i;
        } else {
            std::size_t end = i + 1;
            while (end < text.size()) {
                const auto next = static_cast<unsigned char>(text[end]);
                if (next >= 0x80 || next < 0x20 || next == '"' || next == '\\') break;
                ++end;
            }
            out.append(text, i, end - i);
            i = end;
        }
    }
    out += '"';
    return true;
}

void AppendJsonValue(std::string& out, const nlohmann::ordered_json& value) {
    struct Open {
        const nlohmann::ordered_json* container;
        std::size_t next;
    };
    std::vector<Open> open;
    const nlohmann::ordered_json* current = &value;
    while (true) {
        if (current) {
            if (current->is_structured() && !current->empty()) {
                out += current->is_object() ? '{' : '[';
                open.push_back(Open{current, 0});
            } else if (current->is_structured()) {
                out += current->is_object() ? "{}" : "[]";
            } else {
                AppendScalar(out, *current);
            }
            current = nullptr;
        }
        if (open.empty()) return;
        Open& top = open.back();
        if (top.next == top.container->size()) {
            out += top.container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (top.next > 0) out += ", ";
        if (top.container->is_object()) {
            const auto& members = top.container->get_ref<const nlohmann::ordered_json::object_t&>();
            const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(top.next));
            AppendJsonString(out, member.first);
            out += ": ";
            current = &member.second;
        } else {
            current = &(*top.container)[top.next];
        }
        ++top.next;
    }
}

}  // namespace scene
