#pragma once
// JSON strings and objects for the json and jsonl formats: host text is
// decoded to UTF-8 glyphs first, so every string is valid UTF-8 with no
// control character; quotes and backslashes are escaped.

#include <cstdint>
#include <string>
#include <string_view>

#include "xferstat/report_events.h"

// A JSON string from host text (code page 437).
void AppendJsonHostString(std::string& out, std::string_view cp437);
// The same written at `p`, which has JsonHostStringRoom; returns the end.
// The bytes after the text, up to `readable_end`, may be read (not used).
char* PutJsonHostString(char* p, std::string_view cp437, const char* readable_end);
// The room PutJsonHostString may need: 3 bytes per host byte, the quotes,
// and a block it may write past its end.
constexpr size_t JsonHostStringRoom(size_t bytes) { return 3 * bytes + 2 + 16; }
// `value` in decimal at `p`, which has room for 20 digits and a sign;
// returns the end.
char* PutJsonNumber(char* p, int64_t value);
// A JSON string from UTF-8 text (control characters escaped as \u00XX).
void AppendJsonUtf8String(std::string& out, std::string_view utf8);

// `"name":` with its comma when `first` is false; then the value.
void AppendJsonNumberField(std::string& out, const char* name, int64_t value);
void AppendJsonHostField(std::string& out, const char* name, std::string_view cp437);
void AppendJsonUtf8Field(std::string& out, const char* name, std::string_view utf8);

// The fields every area object begins with: group, number, title.
void AppendJsonAreaFields(std::string& out, const AreaRef& area);
// The fields of the objects of each view (without braces).
void AppendJsonFileFields(std::string& out, const FileRow& file);
void AppendJsonUploaderFields(std::string& out, const UploaderRow& row);
void AppendJsonAreaRowFields(std::string& out, const AreaRow& row);
void AppendJsonPlaceFields(std::string& out, const DupePlace& place);
// name and the array of its places.
void AppendJsonDupeFields(std::string& out, const DupeGroup& dupe);
