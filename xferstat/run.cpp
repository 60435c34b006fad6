#include "xferstat/run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/dos_path.h"
#include "host/dir_entry.h"
#include "host/status_file.h"
#include "host/user_list.h"
#include "dos/file_failure_line.h"
#include "platform/ending_signals.h"
#include "platform/failure_reason.h"
#include "platform/output_guard.h"
#include "platform/replace_file.h"
#include "platform/standard_io.h"
#include "platform/stderr_line.h"
#include "platform/terminal_text.h"
#include "platform/whole_file.h"
#include "report/area_heading.h"
#include "xferstat/argument_text.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"
#include "xferstat/progress_line.h"
#include "xferstat/query_text.h"
#include "xferstat/site_build.h"
#include "xferstat/views.h"

namespace {

constexpr int kSelected = 0;
constexpr int kNothingSelected = 1;
constexpr int kFailed = 2;
constexpr size_t kMostArtBytes = 1 << 20;  // a --header or --footer file

std::string EntryCount(int64_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

std::string Reason(int sys_errno) { return sys_errno != 0 ? FailureReason(sys_errno) : "unknown error"; }

// One line on standard error, escaped as xferby escapes its own: no control
// byte, and nothing but ASCII on a terminal whose locale is not UTF-8.
void Say(const std::string& message) { WriteStandardError("xferstat: " + EscapeForStandardError(message) + "\n"); }

int Fail(const std::string& message) {
  Say(message);
  return kFailed;
}

// Every name and pattern of the command line in code page 437; false
// (with the message written) for one the code page cannot hold.
bool ConvertArgument(const char* option, const std::string& argument, bool upper, Text* out) {
  if (!ArgumentToCp437(argument, out)) {
    Fail(std::string(option) + " '" + argument + "': not text that code page 437 can hold");
    return false;
  }
  // Whole: a pattern longer than a text is still that pattern.
  if (upper)
    for (char& c : *out) c = static_cast<char>(UpperCaseByte(static_cast<uint8_t>(c)));
  return true;
}

// Each value of a repeated option, as the host's text.
bool ConvertEach(const char* option, const std::vector<std::string>& values, std::vector<Text>* out) {
  for (const std::string& value : values) {
    Text text;
    if (!ConvertArgument(option, value, true, &text)) return false;
    out->push_back(text);
  }
  return true;
}

bool BuildSelection(const Options& o, Selection* s) {
  if (!ConvertEach("--user", o.users, &s->keys) || !ConvertEach("--match", o.matches, &s->patterns) ||
      !ConvertEach("--exclude", o.excluded_users, &s->excluded_keys) ||
      !ConvertEach("--exclude-match", o.excluded_matches, &s->excluded_patterns))
    return false;
  if (o.has_file_glob && !ConvertArgument("--file", o.file_glob, false, &s->file_glob)) return false;
  s->has_file_glob = o.has_file_glob;
  for (const std::string& a : o.area_globs) {
    Text glob;
    if (!ConvertArgument("--area", a, false, &glob)) return false;
    s->area_globs.push_back(glob);
  }
  s->groups = o.groups;
  s->include_skipped = o.include_skipped;
  return true;
}

// "NAME: cannot be opened (reason)", or for a drive letter without its
// variable, the drive and the variable to set, as xferby says it.
std::string CannotOpen(const std::string& shown_name, const Text& dos_name, int sys_errno) {
  const std::string drive = UnmappedDriveNote(dos_name);
  return shown_name + ": cannot be opened (" + (drive.empty() ? Reason(sys_errno) : drive) + ")";
}

// The handles of the --user-number and --exclude-number users, as keys.
// False after a message.
bool LookUpUserNumbers(const Options& o, const StatusRecord& status, Selection* s) {
  if (o.user_numbers.empty() && o.excluded_user_numbers.empty()) return true;
  RecordFile file;
  Text dir = ResolveDataDir(status, "USER.LST");
  if (OpenUserList(file, dir) != 0) {
    Fail(CannotOpen(HostText(file.name), file.name, file.last_errno));
    return false;
  }
  bool ok = true;
  int32_t highest = 0;
  if (HighestUserNumber(file, &highest) != 0) {
    ok = false;
    Fail(HostText(file.name) + ": its size cannot be read (" + Reason(file.last_errno) + ")");
  }
  std::vector<int64_t> numbers = o.user_numbers;
  numbers.insert(numbers.end(), o.excluded_user_numbers.begin(), o.excluded_user_numbers.end());
  for (size_t i = 0; ok && i < numbers.size(); ++i) {
    int64_t n = numbers[i];
    if (n < 1 || n > highest) {
      ok = false;
      Fail("user number " + std::to_string(n) + " is outside the range of USER.LST (" +
           (highest >= 1 ? "1-" + std::to_string(highest) : std::string("it holds no user")) + ")");
      break;
    }
    Text handle;
    bool seek_failed = false;
    if (ReadUserHandle(file, static_cast<int32_t>(n), &handle, &seek_failed) != 0) {
      ok = false;
      Fail(HostText(file.name) + ": user " + std::to_string(n) + " cannot be read (" +
           Reason(file.last_errno) + ")");
      break;
    }
    (i < o.user_numbers.size() ? s->keys : s->excluded_keys).push_back(handle);
  }
  CloseRecordFile(file);
  return ok;
}

bool ColourWanted(const Options& o, bool to_standard_output) {
  if (o.colour != ColourChoice::Auto) return o.colour == ColourChoice::Always;
  const char* no_colour = EnvironmentValue("NO_COLOR");
  const char* term = EnvironmentValue("TERM");
  return to_standard_output && StandardOutputIsTerminal() && (no_colour == nullptr || *no_colour == '\0') &&
         !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

// Text for standard output on a terminal whose locale is not UTF-8 is
// written in that locale's encoding; everywhere else it is UTF-8.
const GlyphEncoding* TerminalGlyphsWanted(bool to_standard_output, const OutputStream* capture) {
  if (capture != nullptr || !to_standard_output || !StandardOutputIsTerminal()) return nullptr;
  return TerminalGlyphs().utf8 ? nullptr : &TerminalGlyphs();
}

// The text layout's width: as asked, else the terminal's on standard
// output, else 80.
int TextWidth(const Options& o, bool to_file) {
  if (o.width >= 0) return o.width;
  const int columns = to_file ? 0 : StandardOutputColumns();
  return columns > 0 ? std::max(columns, kLeastWidth) : 80;
}

std::unique_ptr<ViewObserver> MakeView(const Options& o, ReportFormat& format) {
  switch (o.view) {
    case View::Files: return MakeFilesView(format);
    case View::Top: return MakeTopView(format, o.top_count, o.by);
    case View::Areas: return MakeAreasView(format);
    case View::Dupes: return MakeDupesView(format);
  }
  return MakeFilesView(format);
}

// Standard output on a terminal is taken to be the terminal of the progress
// line: the line is removed before the report's first bytes go there and is
// not drawn again, as a redraw would erase and overwrite a line of it.
int WriteToStandardOutput(void* progress, const char* data, size_t size) {
  auto* line = static_cast<ProgressLine*>(progress);
  if (line != nullptr && line->enabled) {
    ClearProgress(*line);
    line->enabled = false;
  }
  return WriteStandardOutput(data, size);
}
int WriteToReplacement(void* file, const char* data, size_t size) {
  return WriteReplacement(*static_cast<ReplacementFile*>(file), data, size);
}

// Between the walk and the view: the progress line and one warning per
// listing that could not be read.
class RunObserver : public WalkObserver {
 public:
  // `format` and `out` (nullptr: none, as for a site) are begun when the
  // walk begins, `header` written first.
  RunObserver(ViewObserver& view, ReportFormat* format, const Query& query, bool quiet, ProgressLine& progress,
              OutputStream* out, const std::string& header)
      : view_(view), format_(format), query_(query), quiet_(quiet), progress_(progress), out_(out), header_(header) {}

  // Nothing is written before FBOARDS.DAT is open, so a run that cannot
  // read it leaves its output empty.
  void WalkBegun() override {
    if (out_ != nullptr) out_->Put(header_);
    if (format_ != nullptr) format_->Begin(query_);
    view_.WalkBegun();
  }

  void AreaBegun(const AreaRef& area, int64_t area_index, int64_t areas_total) override {
    index_ = area_index;
    total_ = areas_total;
    UpdateProgress(progress_, area, index_, total_);
    view_.AreaBegun(area, area_index, areas_total);
  }

  void Entry(const AreaRef& area, const EntryRecord& entry) override { view_.Entry(area, entry); }
  WalkObserver& EntryObserver() override { return view_; }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t entries, int sys_errno) override {
    progress_.entries += entries;
    if (status != AreaStatus::Skipped) ++listings_;
    if (status == AreaStatus::Missing || status == AreaStatus::Unreadable) ++failed_listings_;
    if (sys_errno == kIsTheRunsOutput && output_listing_.empty()) output_listing_ = HostText(area.listing);
    if (!quiet_ && (status == AreaStatus::Missing || status == AreaStatus::Unreadable)) {
      ClearProgress(progress_);
      std::string where = HostText(AreaHeading(area.group, area.number, area.title)) + ": " + HostText(area.listing);
      const std::string drive = UnmappedDriveNote(area.listing);
      std::string what = status == AreaStatus::Missing ? " cannot be opened (" + (drive.empty() ? Reason(sys_errno) : drive) + ")"
                         : sys_errno == 0 ? " ends in a short record after " + EntryCount(entries)
                                          : " cannot be read after " + EntryCount(entries) + " (" +
                                                Reason(sys_errno) + ")";
      Say("warning: " + where + what);
    }
    UpdateProgress(progress_, area, index_ + 1, total_);
    view_.AreaEnded(area, status, entries, sys_errno);
  }

  void Done() { ClearProgress(progress_); }
  // The first listing that was the output itself ("" when none was).
  const std::string& OutputListing() const { return output_listing_; }
  // Listings the walk was to read, and how many of them failed.
  int64_t Listings() const { return listings_; }
  bool EveryListingFailed() const { return listings_ > 0 && failed_listings_ == listings_; }

 private:
  ViewObserver& view_;
  ReportFormat* format_;
  const Query& query_;
  bool quiet_;
  ProgressLine& progress_;
  OutputStream* out_;
  std::string header_;
  int64_t index_ = 0;
  int64_t total_ = 0;
  std::string output_listing_;
  int64_t listings_ = 0;
  int64_t failed_listings_ = 0;
};

// Where the output goes: standard output (`-` or one of its names), another
// descriptor named, or a file. The output's file is noted before anything
// is read, so that no host file that is that file is read or replaced.
struct OutputChoice {
  bool standard_output = false;
  bool file = false;
  bool standard_error = false;  // the progress line's own stream
};
OutputChoice ChooseOutput(const Options& o, const OutputStream* capture) {
  OutputChoice c;
  int fd = -1;
  c.standard_output = o.output == "-" || (DescriptorOfOutputName(o.output, &fd) && fd == 1);
  c.file = capture == nullptr && !c.standard_output;
  c.standard_error = c.file && fd == 2;
  if (capture != nullptr) return c;
  if (c.standard_output)
    GuardOutputDescriptor(1);
  else if (fd >= 0)
    GuardOutputDescriptor(fd);
  else
    GuardOutputPath(o.output);
  return c;
}

// Why the site's directory cannot be written to, for its message.
std::string SiteReason(int err) {
  switch (err) {
    case EBUSY: return "another run is writing the site";
    case ELOOP: return "a link that names another link (a link there is followed once only)";
    case ENOTDIR: return "not a directory";
    case EINVAL: return "not a directory's name";
    default: return Reason(err);
  }
}

// --site: the walk writes the new tree beside DIR, which is put in place
// whole at the end; any failure before leaves the old tree as it was.
int RunSite(const Options& o, const StatusRecord& status, const Selection& selection, const Query& query) {
  if (!o.config_file.empty() && IsInGuardedTree(o.config_file))
    return Fail(o.site_dir + ": holds " + o.config_file + ", which this run reads; the site is left as it was");
  SiteOutput site;
  if (int err = BeginSiteTree(o.site_dir, &site.tree); err != 0)
    return Fail(o.site_dir + ": cannot be written (" + SiteReason(err) + ")");
  ProgressLine progress;
  progress.enabled = !o.quiet && StandardErrorIsTerminal();
  if (progress.enabled) CleanUpOnEndingSignals();
  const SiteForm form = MakeSiteForm(o.site_format);
  std::unique_ptr<ViewObserver> view = MakeSite(site, form, o, selection);
  RunObserver observer(*view, nullptr, query, o.quiet, progress, nullptr, "");
  WalkResult walked = WalkHost(status, selection, observer);
  if (walked.end == WalkEnd::AreaListMissing) {
    observer.Done();
    DiscardSiteTree(site.tree);
    return Fail(HostText(walked.area_list) + ": cannot be opened (" + Reason(walked.sys_errno) + ")");
  }
  if (!observer.OutputListing().empty()) {
    observer.Done();
    DiscardSiteTree(site.tree);
    return Fail(o.site_dir + ": holds the listing " + observer.OutputListing() +
                ", which this run reads; the site is left as it was");
  }
  if (walked.end == WalkEnd::AreaListShort && !o.quiet)
    Say("warning: " + HostText(walked.area_list) + " ends in a short record; the areas before it were read");
  view->Finish();
  observer.Done();
  if (site.error != 0) {
    DiscardSiteTree(site.tree);
    return Fail(o.site_dir + ": cannot be written (" + site.failed_path + ": " + Reason(site.error) +
                "); the site is left as it was");
  }
  if (int err = PublishSiteTree(site.tree); err != 0)
    return Fail(o.site_dir + ": cannot be replaced (" + Reason(err) + "); the site is left as it was");
  return view->summary().total_files > 0 ? kSelected : kNothingSelected;
}

}  // namespace

int RunXferstat(const Options& o, OutputStream* capture) {
  Selection selection;
  if (!BuildSelection(o, &selection)) return kFailed;
  // A site writes no output but its own tree.
  // A site writes no output but its own tree, which replaces the old tree
  // whole: no host file inside it is read (it would be removed).
  const OutputChoice output = o.site_dir.empty() ? ChooseOutput(o, capture) : OutputChoice{};
  if (!o.site_dir.empty()) GuardOutputTree(o.site_dir);

  StatusRecord status;
  const Text data_dir = UpperCase(o.data_dir);
  SetCommandLineDirectory(data_dir);
  StatusReadResult read = ReadStatusFile(data_dir, status);
  // Named as typed: the program upper-cases the directory to find it, as
  // xferby does, but the sysop typed /srv/bbs, not /SRV/BBS.
  const bool host_path = o.data_dir.find('/') != std::string::npos && o.data_dir.find('\\') == std::string::npos;
  std::string status_name = o.data_dir + (host_path ? "/" : "\\") + "STATUS.DAT";
  switch (read.end) {
    case StatusReadEnd::Read: break;
    case StatusReadEnd::OpenFailed: return Fail(CannotOpen(status_name, read.file_name, read.sys_errno));
    case StatusReadEnd::ReadFailed:
    case StatusReadEnd::ReadAndCloseFailed:
      if (read.dos_error == kDosDiskReadError) return Fail(status_name + ": shorter than its record of " + std::to_string(kStatusRecordBytes) + " bytes");
      return Fail(status_name + ": cannot be read (" + Reason(read.sys_errno) + ")");
    case StatusReadEnd::CloseFailed: return Fail(status_name + ": cannot be closed (" + Reason(read.sys_errno) + ")");
  }
  if (!LookUpUserNumbers(o, status, &selection)) return kFailed;

  Query query;
  query.view = o.view;
  query.by = o.by;
  query.top_count = o.top_count;
  query.title = o.title;
  query.uploaders = selection.keys;
  query.patterns = selection.patterns;
  query.description = DescribeQuery(o, selection);
  query.one_uploader_report = o.users.size() + o.user_numbers.size() == 1 && o.matches.empty() &&
                              !o.has_file_glob && o.groups.empty() && o.area_globs.empty() && !o.include_skipped &&
                              selection.excluded_keys.empty() && selection.excluded_patterns.empty();
  if (!o.site_dir.empty()) return RunSite(o, status, selection, query);

  // The art of a bulletin, read whole before anything is written.
  std::string header, footer;
  // Nor are the art and the configuration file ever the output: the run
  // would replace what it read.
  for (const std::string* read : {&o.header, &o.footer, &o.config_file})
    if (!read->empty() && IsGuardedOutputPath(*read))
      return Fail(o.output + ": is " + *read + ", which this run reads; nothing was written");
  for (auto [name, bytes] : {std::pair{&o.header, &header}, std::pair{&o.footer, &footer}}) {
    if (name->empty()) continue;
    if (int err = ReadWholeFile(*name, kMostArtBytes, bytes); err != 0)
      return Fail(*name + ": cannot be read (" + Reason(err) + ")");
  }

  const bool to_file = output.file;
  ReplacementFile file;
  if (to_file) {
    if (int err = CreateReplacement(file, o.output); err != 0)
      return Fail(o.output + ": cannot be created (" + Reason(err) + ")");
  }
  ProgressLine progress;
  // A pager reading standard output shares the terminal with standard
  // error: a line drawn and erased there would garble its screen.
  progress.enabled = !o.quiet && StandardErrorIsTerminal() && !output.standard_error &&
                     (to_file || capture != nullptr || !StandardOutputIsPipe());
  if (progress.enabled) CleanUpOnEndingSignals();  // a signal then erases the line first
  ProgressLine* shares_terminal = !to_file && StandardOutputIsTerminal() ? &progress : nullptr;
  OutputStream own(to_file ? WriteToReplacement : WriteToStandardOutput,
                   to_file ? static_cast<void*>(&file) : static_cast<void*>(shares_terminal));
  OutputStream& out = capture != nullptr ? *capture : own;
  FormatContext context{&out, ColourWanted(o, output.standard_output), TerminalGlyphsWanted(output.standard_output, capture),
                        TextWidth(o, to_file || capture != nullptr),
                        capture == nullptr && output.standard_output && StandardOutputIsTerminal()};
  std::unique_ptr<ReportFormat> format = MakeFormat(o.format, context);
  std::unique_ptr<ViewObserver> view = MakeView(o, *format);
  RunObserver observer(*view, format.get(), query, o.quiet, progress, &out, header);
  WalkResult walked = WalkHost(status, selection, observer);
  observer.Done();
  if (walked.end == WalkEnd::AreaListMissing) {
    if (to_file) DiscardReplacement(file);
    return Fail(CannotOpen(HostText(walked.area_list), walked.area_list, walked.sys_errno));
  }
  if (!observer.OutputListing().empty()) {
    if (to_file) DiscardReplacement(file);
    return Fail(o.output + ": is the listing " + observer.OutputListing() + ", which this run reads; nothing was written");
  }
  if (walked.end == WalkEnd::AreaListShort && !o.quiet)
    Say("warning: " + HostText(walked.area_list) + " ends in a short record; the areas before it were read");
  view->Finish();
  out.Put(footer);

  std::string target = to_file ? o.output : "standard output";
  if (int err = out.Flush(); err != 0) {
    if (to_file) DiscardReplacement(file);
    return Fail(target + ": cannot be written (" + Reason(err) + ")");
  }
  // Not one listing read is no host without uploads: the output says which
  // failed, the exit that the host could not be read, and a file named by
  // -o keeps what it held.
  if (observer.EveryListingFailed()) {
    if (to_file) DiscardReplacement(file);
    return Fail("none of the " + std::to_string(observer.Listings()) + " listings to be read could be read" +
                (to_file ? "; " + o.output + " is left as it was" : ""));
  }
  if (to_file) {
    bool rename_failed = false;
    int err = CommitReplacement(file, &rename_failed);
    if (err != 0 && rename_failed) return Fail(target + ": cannot be replaced (" + Reason(err) + "); it is left as it was");
    if (err != 0) return Fail(target + ": cannot be written (" + Reason(err) + ")");
  }
  return view->summary().total_files > 0 ? kSelected : kNothingSelected;
}
