// One JSON document written front to back, for the reports' --json output. Members come out in
// the order they are written, so the same report gives the same bytes every time. Text handed in
// is code page 437 (as the data files hold it) or UTF-8 (as the file system and the messages have
// it), and leaves as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::swapper {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();

    // The name of the next member of the object being written (code page 437).
    JsonWriter& Key(std::string_view name);

    // Values: in an array, or after Key in an object.
    JsonWriter& String(std::string_view cp437);
    // Text that is UTF-8 already: messages, and names and paths as the file system spells them
    // (bytes that are not UTF-8, a name carried over from DOS, are read as code page 437).
    JsonWriter& Utf8String(std::string_view utf8);
    JsonWriter& Number(std::int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // Key followed by the value, for the common case.
    JsonWriter& Member(std::string_view name, std::string_view cp437) { return Key(name).String(cp437); }
    JsonWriter& Member(std::string_view name, std::int64_t value) { return Key(name).Number(value); }
    JsonWriter& MemberBool(std::string_view name, bool value) { return Key(name).Bool(value); }

    // The document, ended by a line end, once every object and array is closed; misuse (a value
    // without a key, a key in an array, unclosed containers) throws std::logic_error.
    std::string Finish();

  private:
    enum class Kind { kObject, kArray };
    struct Level {
        Kind kind;
        bool empty = true;
        bool key_pending = false;
    };
    void BeforeValue();
    void Close(Kind kind, char bracket);
    void Indent();
    void Quoted(std::string_view utf8);

    std::string out_;
    std::vector<Level> levels_;
    bool done_ = false;  // the top-level value is written
};

}  // namespace orb::swapper
