#include "swapper/reports/json_writer.h"

#include <stdexcept>

#include "common/cp437.h"

namespace orb::swapper {

void JsonWriter::Indent() {
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (levels_.empty()) {
        if (done_) throw std::logic_error("JSON: a second top-level value");
        done_ = true;
        return;
    }
    Level& level = levels_.back();
    if (level.kind == Kind::kObject) {
        if (!level.key_pending) throw std::logic_error("JSON: an object member without a name");
        level.key_pending = false;
        return;
    }
    if (!level.empty) out_ += ',';
    level.empty = false;
    Indent();
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    if (levels_.empty() || levels_.back().kind != Kind::kObject || levels_.back().key_pending)
        throw std::logic_error("JSON: a member name outside an object");
    Level& level = levels_.back();
    if (!level.empty) out_ += ',';
    level.empty = false;
    level.key_pending = true;
    Indent();
    Quoted(Cp437ToUtf8(name));
    out_ += ": ";
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    levels_.push_back({Kind::kObject});
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    levels_.push_back({Kind::kArray});
    return *this;
}

void JsonWriter::Close(Kind kind, char bracket) {
    if (levels_.empty() || levels_.back().kind != kind || levels_.back().key_pending)
        throw std::logic_error("JSON: a close that matches nothing open");
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) Indent();
    out_ += bracket;
}

JsonWriter& JsonWriter::EndObject() {
    Close(Kind::kObject, '}');
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(Kind::kArray, ']');
    return *this;
}

void JsonWriter::Quoted(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out_ += "\\u00";
                    out_ += kHex[u >> 4];
                    out_ += kHex[u & 15];
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

JsonWriter& JsonWriter::String(std::string_view cp437) { return Utf8String(Cp437ToUtf8(cp437)); }

JsonWriter& JsonWriter::Utf8String(std::string_view utf8) {
    BeforeValue();
    Quoted(NameText(utf8, NameEncoding::kUtf8));
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

std::string JsonWriter::Finish() {
    if (!levels_.empty() || !done_) throw std::logic_error("JSON: the document is not complete");
    return out_ + "\n";
}

}  // namespace orb::swapper
