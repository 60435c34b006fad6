#include "xferstat/json_text.h"

#include "xferstat/host_text.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscaped(std::string& out, std::string_view utf8) {
  for (char ch : utf8) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}

void Name(std::string& out, const char* name) {
  if (out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
}

}  // namespace

void AppendJsonHostString(std::string& out, std::string_view cp437) {
  out += '"';
  for (unsigned char c : cp437) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      AppendHostText(out, std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
  }
  out += '"';
}

void AppendJsonUtf8String(std::string& out, std::string_view utf8) {
  out += '"';
  AppendEscaped(out, utf8);
  out += '"';
}

void AppendJsonNumberField(std::string& out, const char* name, int64_t value) {
  Name(out, name);
  out += std::to_string(value);
}

void AppendJsonHostField(std::string& out, const char* name, std::string_view cp437) {
  Name(out, name);
  AppendJsonHostString(out, cp437);
}

void AppendJsonUtf8Field(std::string& out, const char* name, std::string_view utf8) {
  Name(out, name);
  AppendJsonUtf8String(out, utf8);
}

void AppendJsonAreaFields(std::string& out, const AreaRef& area) {
  AppendJsonNumberField(out, "group", area.group);
  AppendJsonNumberField(out, "number", area.number);
  AppendJsonHostField(out, "title", area.title);
}

void AppendJsonFileFields(std::string& out, const FileRow& file) {
  AppendJsonHostField(out, "name", file.name);
  AppendJsonNumberField(out, "bytes", file.bytes);
  AppendJsonHostField(out, "description", file.description);
  AppendJsonHostField(out, "uploader", file.uploader);
}

void AppendJsonUploaderFields(std::string& out, const UploaderRow& row) {
  AppendJsonNumberField(out, "rank", row.rank);
  AppendJsonHostField(out, "uploader", row.uploader);
  AppendJsonNumberField(out, "files", row.files);
  AppendJsonNumberField(out, "bytes", row.bytes);
  AppendJsonNumberField(out, "areas", row.areas);
}

void AppendJsonAreaRowFields(std::string& out, const AreaRow& row) {
  AppendJsonAreaFields(out, row.area);
  AppendJsonHostField(out, "listing", row.area.listing);
  AppendJsonUtf8Field(out, "status", AreaStatusName(row.status));
  AppendJsonNumberField(out, "entries", row.entries);
  AppendJsonNumberField(out, "files", row.files);
  AppendJsonNumberField(out, "bytes", row.bytes);
  AppendJsonNumberField(out, "uploaders", row.uploaders);
}

void AppendJsonPlaceFields(std::string& out, const DupePlace& place) {
  AppendJsonAreaFields(out, place.area);
  AppendJsonHostField(out, "uploader", place.uploader);
  AppendJsonNumberField(out, "bytes", place.bytes);
}

void AppendJsonDupeFields(std::string& out, const DupeGroup& dupe) {
  AppendJsonHostField(out, "name", dupe.name);
  out += ",\"places\":[";
  for (size_t i = 0; i < dupe.places.size(); ++i) {
    out += i == 0 ? "{" : ",{";
    AppendJsonPlaceFields(out, dupe.places[i]);
    out += '}';
  }
  out += ']';
}
