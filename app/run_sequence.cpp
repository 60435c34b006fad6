#include "app/run_sequence.h"

#include "app/argument_hint.h"
#include "app/load_status.h"
#include "app/report_summary.h"
#include "app/upload_report.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/run_end.h"
#include "console/screen_layout.h"
#include "dos/dos_path.h"
#include "report/program_identity.h"
#include "terminal/console_face.h"
#include "uploader/select_uploader.h"

void StartUp(int argc, char** argv, Text& status_dir, StatusRecord& status) {
  // Rows 1-24 in the colours the console starts with; row 25 stays as it is.
  ConsoleWindow(1, 1, 80, 24);
  ConsoleClear();
  if (argc != 1) ShowUsage();
  status_dir = CutText(UpperCase(argv[0]), kTextLimit);
  SetCommandLineDirectory(status_dir);
  GuardUploadReport();
  LoadStatusFile(status_dir, status, ArgumentHint(argv[0]));
}

void ShowUsage() {
  DrawTitlePanel(Text("Program Status for ") + ShortName, ShortName, HostVersion, ReleaseDate,
                 ProgramVersion);
  ConsoleWindow(1, 8, 80, 23);
  ConsoleWriteLine("The first parameter passed to this program must be the path to the ");
  ConsoleWriteLine("STATUS.DAT file.");
  ConsoleWriteLine("");
  ConsoleWriteLine("Please read the documentation for correct usage of this program.");
  ConsoleDelay(10000);
  EndRunWithMessage(kExitUsage, "usage: xferby DIRECTORY (the directory of STATUS.DAT, e.g. 'C:\\BBS'); "
                                "xferby --help tells more");
}

void RunXferby(int argc, char** argv) {
  Text status_dir;
  StatusRecord status;
  StartUp(argc, argv, status_dir, status);
  DrawTitlePanel(ProgramTitle, ShortName, HostVersion, ReleaseDate, ProgramVersion);
  Text user_list_dir = ResolveDataDir(status, "USER.LST");
  Text uploader_name;
  SelectUploader(uploader_name, user_list_dir);
  ReportTotals totals = BuildUploadReport(uploader_name, status);
  // Back to the command prompt: the normal cursor on a blank white-on-black screen.
  ShowCursor();
  SetTextArea(0, 15, 1, 1, 80, 25, true);
  // On a terminal that blank screen says nothing: one line says what was
  // written. A script has the screen's text.
  if (CurrentFace().OnTerminal())
    EndRunWithMessage(kExitFinished, ReportSummaryLine(HostPathInCurrentDirectory("XFERBY.TXT"), uploader_name,
                                                       totals.files, totals.bytes));
  EndRun(kExitFinished);
}
