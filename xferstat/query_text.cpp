/*
 * Builds one phrase from the view and the selection: what is listed, by whom, who is left out,
 * then the file name, groups, areas and skipped areas. Lists of values are gathered in a vector,
 * which Joined turns into prose. A filter that is not set adds nothing, except that a query
 * without uploaders says "by anyone".
 */
#include "xferstat/query_text.h"

#include "xferstat/host_text.h"

namespace {

std::string Joined(const std::vector<std::string>& items, const char* last_joint) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // The last joint replaces the comma: A, B and C with " or " give "A, B or C", and a single
    // item gets none.
    if (i > 0) out += i + 1 == items.size() ? last_joint : ", ";
    out += items[i];
  }
  return out;
}

std::string Quoted(const Text& cp437) { return "\"" + HostText(cp437) + "\""; }

}  // namespace

std::string DescribeQuery(const Options& o, const Selection& s) {
  std::string text;
  switch (o.view) {
    case View::Files: text = "Files uploaded"; break;
    case View::Top:
      text = o.top_count == 0 ? "Uploaders ranked by " : "Top " + std::to_string(o.top_count) + (o.top_count == 1 ? " uploader by " : " uploaders by ");
      text += o.by == TopMeasure::Files ? "files" : "bytes";
      text += ", of files uploaded";
      break;
    case View::Areas: text = "Areas, with the files uploaded"; break;
    case View::Dupes: text = "File names found more than once, among the files uploaded"; break;
  }
  std::vector<std::string> who;
  // RunXferstat has already added the handles looked up for --user-number to these keys, so they
  // appear by name.
  for (const Text& k : s.keys) who.push_back(HostText(k));
  for (const Text& p : s.patterns) who.push_back("matching " + Quoted(p));
  text += who.empty() ? " by anyone" : " by " + Joined(who, " or ");
  std::vector<std::string> left_out;
  for (const Text& k : s.excluded_keys) left_out.push_back(HostText(k));
  for (const Text& p : s.excluded_patterns) left_out.push_back("those matching " + Quoted(p));
  if (!left_out.empty()) text += ", leaving out " + Joined(left_out, " and ");
  // The flag decides, not the text, so an empty glob with the flag set is still described.
  if (s.has_file_glob) text += ", named " + Quoted(s.file_glob);
  if (!s.groups.empty()) {
    std::vector<std::string> groups;
    for (int g : s.groups) groups.push_back(std::to_string(g));
    text += (s.groups.size() == 1 ? ", in group " : ", in groups ") + Joined(groups, " and ");
  }
  if (!s.area_globs.empty()) {
    std::vector<std::string> globs;
    for (const Text& g : s.area_globs) globs.push_back(Quoted(g));
    text += ", in areas titled " + Joined(globs, " or ");
  }
  if (s.include_skipped) text += ", skipped areas included";
  return text;
}
