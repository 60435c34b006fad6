// Every view in every format on a small host, compared byte for byte: the
// five-area host of xferstat_host.h (a skipped area, a missing listing, a
// listing with a short last record, one file name three times, ties in
// the ranking), and a host whose FBOARDS.DAT is empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/xferstat/xferstat_host.h"

namespace {

// One row of the table: a command line, the host it runs on and the result it must give. Rows are
// written as positional brace lists, so the order of these fields is part of the table. Swapping
// empty_area_list and exit_code would still compile, because false converts to int and the
// constants 0 and 1 fit in a bool. A row such as ExcludeEveryone, written false, 1, would then run
// on the empty host and expect 0.
struct OutputCase {
  // Becomes the last part of the test's name, as in
  // Table/XferstatOutput.IsExactlyAsWritten/FilesText, so a single row can be picked with a test
  // filter. GoogleTest accepts only letters, digits and underscores here and refuses duplicates,
  // so a new row needs a name of its own without blanks or dashes. The pointer refers to a string
  // literal, which lives as long as the program.
  const char* name;
  // Each element is one word of the command line, so an option and its value are two elements:
  // {"--top", "0"}. No shell splits or expands them: "john doe" stays one name with its blank, and
  // "*.zip" arrives as a pattern. An empty list asks for the defaults, the files view in text. The
  // value 0 for --top lists all three uploaders of the small host, where 2 stops after JOHN DOE
  // and BOB.
  std::vector<std::string> args;  // before -q and the data directory
  // Chooses between the two hosts of this test. True gives one whose area list exists but has no
  // bytes, which is expected to read as zero areas and not as an error: the three rows that set it
  // still get a normal heading or header, with zero totals where the format has totals.
  bool empty_area_list;
  // In this table 0 goes with at least one file in the result and 1 with none. Listings that are
  // missing or unreadable do not change that: FilesText reports one of each and still expects 0.
  // What counts is the view's own result, so DupesNoneText expects 1 although group 1 holds C.ZIP
  // and A.ZIP, because neither name occurs twice there.
  int exit_code;
  // The complete standard output, line ends included: text, json and jsonl rows end lines with \n,
  // ansi and csv rows with \r\n. Adjacent literals are joined by the compiler, so "\x1b" "[0m" is
  // one sequence of four bytes. A backslash in a JSON row is escaped twice, once for JSON and once
  // for C++, so four in the source are two in the output and one in the path.
  std::string expected;
};

// Holds the table in a function-local static, so it is built on the first call, whatever the order
// in which other static objects are initialised, and later calls return the same vector. The rows
// fall into two parts. The first runs the views through the formats on the same host, so a change
// in one figure usually has to be carried through several rows. The second varies the selectors,
// mostly in csv or jsonl, where one record is one line.
const std::vector<OutputCase>& Cases() {
  // The totals can be checked by hand. Uploads holds 256 + 128 + 384 = 768 bytes, Games 512 + 256
  // = 768 and Short 256, which gives 6 files and 1792 bytes. With --include-skipped, Secret adds
  // D.ZIP with 128, hence 7 files and 1920 bytes. The dupes view totals the places it lists, the
  // first one included: 256 + 384 + 256 = 896 for 3 files. The file pattern *.zip drops only
  // B.TXT, so 1792 - 128 = 1664.
  static const std::vector<OutputCase> cases = {
        {"FilesText", {}, false, 0,
           "Files uploaded by anyone\n"
           "\n"
           "Group #0 Area #0 Uploads\n"
           "  A.ZIP             256  John Doe              Alpha\n"
           "  B.TXT             128  JANE                  Beta\n"
           "  a.zip             384  jane                  Again\n"
           "  3 files, 768 bytes\n"
           "\n"
           "Group #1 Area #0 Games\n"
           "  C.ZIP             512  JOHN DOE              Gamma\n"
           "  A.ZIP             256  Bob                   Dup\n"
           "  2 files, 768 bytes\n"
           "\n"
           "Group #1 Area #1 Missing\n"
           "  listing C:\\NONE\\MISSING.DIR missing\n"
           "  0 files, 0 bytes\n"
           "\n"
           "Group #0 Area #2 Short\n"
           "  E.ZIP             256  BOB                   Eps\n"
           "  listing C:\\SHORT\\SHORT.DIR unreadable\n"
           "  1 file, 256 bytes\n"
           "\n"
           "Total: 6 files, 1792 bytes\n"
        },
        {"FilesAnsi", {"-f", "ansi"}, false, 0,
           "\r\n"
           "\x1b" "[1;33mFilecensus\x1b" "[0;31m: \x1b" "[32mVersion 1.0\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33;40mFiles Uploaded By Everyone\x1b" "[0;31m:\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;33m                          Group #0 Area #0 Uploads                           \x1b" "[0m\r\n"
           "\x1b" "[1;33m                          ------------------------                           \x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mFilename.Ext: Bytes : Description\x1b" "[0m\r\n"
           "\x1b" "[32m------------ ------- --------------------------------------------------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mA.ZIP\x1b" "[0;31m:\x1b" "[32m    256\x1b" "[31m:\x1b" "[1;36mAlpha\x1b" "[0m\r\n"
           "\x1b" "[1;33mB.TXT\x1b" "[0;31m:\x1b" "[32m    128\x1b" "[31m:\x1b" "[1;36mBeta\x1b" "[0m\r\n"
           "\x1b" "[1;33ma.zip\x1b" "[0;31m:\x1b" "[32m    384\x1b" "[31m:\x1b" "[1;36mAgain\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;33m                           Group #1 Area #0 Games                            \x1b" "[0m\r\n"
           "\x1b" "[1;33m                           ----------------------                            \x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mFilename.Ext: Bytes : Description\x1b" "[0m\r\n"
           "\x1b" "[32m------------ ------- --------------------------------------------------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mC.ZIP\x1b" "[0;31m:\x1b" "[32m    512\x1b" "[31m:\x1b" "[1;36mGamma\x1b" "[0m\r\n"
           "\x1b" "[1;33mA.ZIP\x1b" "[0;31m:\x1b" "[32m    256\x1b" "[31m:\x1b" "[1;36mDup\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;5;31mUnable to access MISSING.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;33m                           Group #0 Area #2 Short                            \x1b" "[0m\r\n"
           "\x1b" "[1;33m                           ----------------------                            \x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mFilename.Ext: Bytes : Description\x1b" "[0m\r\n"
           "\x1b" "[32m------------ ------- --------------------------------------------------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mE.ZIP\x1b" "[0;31m:\x1b" "[32m    256\x1b" "[31m:\x1b" "[1;36mEps\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;5;31mUnable to read SHORT.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[32mTotal  Statistics\x1b" "[0m\r\n"
           "\x1b" "[32m-----------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mFiles\x1b" "[0;31m: \x1b" "[32m         6\x1b" "[0m\r\n"
           "\x1b" "[1;33mBytes\x1b" "[0;31m: \x1b" "[32m      1792\x1b" "[0m\r\n"
           "\r\n"
        },
        {"FilesJson", {"-f", "json"}, false, 0,
           "{\"version\":1,\"view\":\"files\",\"query\":\"Files uploaded by anyone\",\"areas\":[\n"
           "{\"group\":0,\"number\":0,\"title\":\"Uploads\",\"listing\":\"C:\\\\BBS\\\\DATA\\\\UPLOADS.DIR\",\"status\":\"ok\",\"files\":[\n"
           "{\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Alpha\",\"uploader\":\"John Doe\"},\n"
           "{\"name\":\"B.TXT\",\"bytes\":128,\"description\":\"Beta\",\"uploader\":\"JANE\"},\n"
           "{\"name\":\"a.zip\",\"bytes\":384,\"description\":\"Again\",\"uploader\":\"jane\"}],\"total_files\":3,\"total_bytes\":768},\n"
           "{\"group\":1,\"number\":0,\"title\":\"Games\",\"listing\":\"C:\\\\GAMES\\\\GAMES.DIR\",\"status\":\"ok\",\"files\":[\n"
           "{\"name\":\"C.ZIP\",\"bytes\":512,\"description\":\"Gamma\",\"uploader\":\"JOHN DOE\"},\n"
           "{\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Dup\",\"uploader\":\"Bob\"}],\"total_files\":2,\"total_bytes\":768},\n"
           "{\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\",\"files\":[],\"total_files\":0,\"total_bytes\":0},\n"
           "{\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\",\"files\":[\n"
           "{\"name\":\"E.ZIP\",\"bytes\":256,\"description\":\"Eps\",\"uploader\":\"BOB\"}],\"total_files\":1,\"total_bytes\":256}\n"
           "],\"total_files\":6,\"total_bytes\":1792}\n"
        },
        {"FilesJsonl", {"-f", "jsonl"}, false, 0,
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Alpha\",\"uploader\":\"John Doe\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"B.TXT\",\"bytes\":128,\"description\":\"Beta\",\"uploader\":\"JANE\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"a.zip\",\"bytes\":384,\"description\":\"Again\",\"uploader\":\"jane\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"C.ZIP\",\"bytes\":512,\"description\":\"Gamma\",\"uploader\":\"JOHN DOE\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Dup\",\"uploader\":\"Bob\"}\n"
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":2,\"title\":\"Short\",\"name\":\"E.ZIP\",\"bytes\":256,\"description\":\"Eps\",\"uploader\":\"BOB\"}\n"
           "{\"type\":\"problem\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":6,\"total_bytes\":1792}\n"
        },
        {"FilesCsv", {"-f", "csv"}, false, 0,
           "group,area,title,file,bytes,uploader,description\r\n"
           "0,0,Uploads,A.ZIP,256,John Doe,Alpha\r\n"
           "0,0,Uploads,B.TXT,128,JANE,Beta\r\n"
           "0,0,Uploads,a.zip,384,jane,Again\r\n"
           "1,0,Games,C.ZIP,512,JOHN DOE,Gamma\r\n"
           "1,0,Games,A.ZIP,256,Bob,Dup\r\n"
           "1,1,Missing,,,,C:\\NONE\\MISSING.DIR: missing\r\n"
           "0,2,Short,E.ZIP,256,BOB,Eps\r\n"
           "0,2,Short,,,,C:\\SHORT\\SHORT.DIR: unreadable\r\n"
        },
        {"TopText", {"--top", "0"}, false, 0,
           "Uploaders ranked by files, of files uploaded by anyone\n"
           "\n"
           "Rank  Uploader                    Files         Bytes  Areas\n"
           "   1  JOHN DOE                        2           768      2\n"
           "   2  BOB                             2           512      2\n"
           "   3  JANE                            2           512      1\n"
           "\n"
           "Listings that could not be read:\n"
           "  Group #1 Area #1 Missing\n"
           "    listing C:\\NONE\\MISSING.DIR missing\n"
           "  Group #0 Area #2 Short\n"
           "    listing C:\\SHORT\\SHORT.DIR unreadable\n"
           "\n"
           "Total: 6 files, 1792 bytes\n"
        },
        {"TopAnsi", {"--top", "2", "-f", "ansi"}, false, 0,
           "\r\n"
           "\x1b" "[1;33mFilecensus\x1b" "[0;31m: \x1b" "[32mVersion 1.0\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33;40mTop 2 Uploaders By Files\x1b" "[0;31m:\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mRank Uploader                              Files       Bytes Areas\x1b" "[0m\r\n"
           "\x1b" "[32m---- ------------------------------------ ------ ----------- -----\x1b" "[0m\r\n"
           "\x1b" "[32m   1 \x1b" "[1;33mJOHN DOE                             \x1b" "[32m     2 \x1b" "[32m        768 \x1b" "[32m    2\x1b" "[0m\r\n"
           "\x1b" "[32m   2 \x1b" "[1;33mBOB                                  \x1b" "[32m     2 \x1b" "[32m        512 \x1b" "[32m    2\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33mGroup #1 Area #1 Missing\x1b" "[0m\r\n"
           "\x1b" "[1;5;31mUnable to access MISSING.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33mGroup #0 Area #2 Short\x1b" "[0m\r\n"
           "\x1b" "[1;5;31mUnable to read SHORT.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[32mTotal  Statistics\x1b" "[0m\r\n"
           "\x1b" "[32m-----------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mFiles\x1b" "[0;31m: \x1b" "[32m         6\x1b" "[0m\r\n"
           "\x1b" "[1;33mBytes\x1b" "[0;31m: \x1b" "[32m      1792\x1b" "[0m\r\n"
           "\r\n"
        },
        {"TopJson", {"--top", "0", "-f", "json"}, false, 0,
           "{\"version\":1,\"view\":\"top\",\"query\":\"Uploaders ranked by files, of files uploaded by anyone\",\"uploaders\":[\n"
           "{\"rank\":1,\"uploader\":\"JOHN DOE\",\"files\":2,\"bytes\":768,\"areas\":2},\n"
           "{\"rank\":2,\"uploader\":\"BOB\",\"files\":2,\"bytes\":512,\"areas\":2},\n"
           "{\"rank\":3,\"uploader\":\"JANE\",\"files\":2,\"bytes\":512,\"areas\":1}\n"
           "],\"problems\":[\n"
           "{\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"},\n"
           "{\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "],\"total_files\":6,\"total_bytes\":1792}\n"
        },
        {"TopJsonlByBytes", {"--top", "0", "--by", "bytes", "-f", "jsonl"}, false, 0,
           "{\"type\":\"uploader\",\"rank\":1,\"uploader\":\"JOHN DOE\",\"files\":2,\"bytes\":768,\"areas\":2}\n"
           "{\"type\":\"uploader\",\"rank\":2,\"uploader\":\"BOB\",\"files\":2,\"bytes\":512,\"areas\":2}\n"
           "{\"type\":\"uploader\",\"rank\":3,\"uploader\":\"JANE\",\"files\":2,\"bytes\":512,\"areas\":1}\n"
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"problem\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"top\",\"total_files\":6,\"total_bytes\":1792}\n"
        },
        {"TopCsv", {"--top", "0", "-f", "csv"}, false, 0,
           "rank,uploader,files,bytes,areas\r\n"
           "1,JOHN DOE,2,768,2\r\n"
           "2,BOB,2,512,2\r\n"
           "3,JANE,2,512,1\r\n"
           ",C:\\NONE\\MISSING.DIR: missing (Group #1 Area #1 Missing),,,\r\n"
           ",C:\\SHORT\\SHORT.DIR: unreadable (Group #0 Area #2 Short),,,\r\n"
        },
        {"AreasText", {"--areas"}, false, 0,
           "Areas, with the files uploaded by anyone\n"
           "\n"
           "Grp  Area  Title                    Status     Entries  Files       Bytes Users\n"
           "  0     0  Uploads                  ok               3      3         768     2\n"
           "           C:\\BBS\\DATA\\UPLOADS.DIR\n"
           "  1     0  Games                    ok               2      2         768     2\n"
           "           C:\\GAMES\\GAMES.DIR\n"
           "  0     1  Secret                   skipped          0      0           0     0\n"
           "           C:\\SECRET\\SECRET.DIR\n"
           "  1     1  Missing                  missing          0      0           0     0\n"
           "           C:\\NONE\\MISSING.DIR\n"
           "  0     2  Short                    unreadable       1      1         256     1\n"
           "           C:\\SHORT\\SHORT.DIR\n"
           "\n"
           "Total: 6 files, 1792 bytes\n"
        },
        {"AreasAnsi", {"--areas", "-f", "ansi"}, false, 0,
           "\r\n"
           "\x1b" "[1;33mFilecensus\x1b" "[0;31m: \x1b" "[32mVersion 1.0\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33;40mFile Areas\x1b" "[0;31m:\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mGrp  Area Title                     Status     Entries  Files       Bytes Users\x1b" "[0m\r\n"
           "\x1b" "[32m--- ----- ------------------------- ---------- ------- ------ ----------- -----\x1b" "[0m\r\n"
           "\x1b" "[32m  0 \x1b" "[32m    0 \x1b" "[1;33mUploads                   \x1b" "[1;36mok         \x1b" "[32m      3 \x1b" "[32m     3 \x1b" "[32m        768 \x1b" "[32m    2\x1b" "[0m\r\n"
           "\x1b" "[32m  1 \x1b" "[32m    0 \x1b" "[1;33mGames                     \x1b" "[1;36mok         \x1b" "[32m      2 \x1b" "[32m     2 \x1b" "[32m        768 \x1b" "[32m    2\x1b" "[0m\r\n"
           "\x1b" "[32m  0 \x1b" "[32m    1 \x1b" "[1;33mSecret                    \x1b" "[1;36mskipped    \x1b" "[32m      0 \x1b" "[32m     0 \x1b" "[32m          0 \x1b" "[32m    0\x1b" "[0m\r\n"
           "\x1b" "[32m  1 \x1b" "[32m    1 \x1b" "[1;33mMissing                   \x1b" "[1;36mmissing    \x1b" "[32m      0 \x1b" "[32m     0 \x1b" "[32m          0 \x1b" "[32m    0\x1b" "[0m\r\n"
           "\x1b" "[32m  0 \x1b" "[32m    2 \x1b" "[1;33mShort                     \x1b" "[1;36munreadable \x1b" "[32m      1 \x1b" "[32m     1 \x1b" "[32m        256 \x1b" "[32m    1\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[32mTotal  Statistics\x1b" "[0m\r\n"
           "\x1b" "[32m-----------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mFiles\x1b" "[0;31m: \x1b" "[32m         6\x1b" "[0m\r\n"
           "\x1b" "[1;33mBytes\x1b" "[0;31m: \x1b" "[32m      1792\x1b" "[0m\r\n"
           "\r\n"
        },
        {"AreasJson", {"--areas", "-f", "json"}, false, 0,
           "{\"version\":1,\"view\":\"areas\",\"query\":\"Areas, with the files uploaded by anyone\",\"areas\":[\n"
           "{\"group\":0,\"number\":0,\"title\":\"Uploads\",\"listing\":\"C:\\\\BBS\\\\DATA\\\\UPLOADS.DIR\",\"status\":\"ok\",\"entries\":3,\"files\":3,\"bytes\":768,\"uploaders\":2},\n"
           "{\"group\":1,\"number\":0,\"title\":\"Games\",\"listing\":\"C:\\\\GAMES\\\\GAMES.DIR\",\"status\":\"ok\",\"entries\":2,\"files\":2,\"bytes\":768,\"uploaders\":2},\n"
           "{\"group\":0,\"number\":1,\"title\":\"Secret\",\"listing\":\"C:\\\\SECRET\\\\SECRET.DIR\",\"status\":\"skipped\",\"entries\":0,\"files\":0,\"bytes\":0,\"uploaders\":0},\n"
           "{\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\",\"entries\":0,\"files\":0,\"bytes\":0,\"uploaders\":0},\n"
           "{\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\",\"entries\":1,\"files\":1,\"bytes\":256,\"uploaders\":1}\n"
           "],\"total_files\":6,\"total_bytes\":1792}\n"
        },
        {"AreasJsonlIncludeSkipped", {"--areas", "-f", "jsonl", "--include-skipped"}, false, 0,
           "{\"type\":\"area\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"listing\":\"C:\\\\BBS\\\\DATA\\\\UPLOADS.DIR\",\"status\":\"ok\",\"entries\":3,\"files\":3,\"bytes\":768,\"uploaders\":2}\n"
           "{\"type\":\"area\",\"group\":1,\"number\":0,\"title\":\"Games\",\"listing\":\"C:\\\\GAMES\\\\GAMES.DIR\",\"status\":\"ok\",\"entries\":2,\"files\":2,\"bytes\":768,\"uploaders\":2}\n"
           "{\"type\":\"area\",\"group\":0,\"number\":1,\"title\":\"Secret\",\"listing\":\"C:\\\\SECRET\\\\SECRET.DIR\",\"status\":\"ok\",\"entries\":1,\"files\":1,\"bytes\":128,\"uploaders\":1}\n"
           "{\"type\":\"area\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\",\"entries\":0,\"files\":0,\"bytes\":0,\"uploaders\":0}\n"
           "{\"type\":\"area\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\",\"entries\":1,\"files\":1,\"bytes\":256,\"uploaders\":1}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"areas\",\"total_files\":7,\"total_bytes\":1920}\n"
        },
        {"AreasCsv", {"--areas", "-f", "csv", "-u", "bob"}, false, 0,
           "group,area,title,listing,status,entries,files,bytes,uploaders\r\n"
           "0,0,Uploads,C:\\BBS\\DATA\\UPLOADS.DIR,ok,3,0,0,0\r\n"
           "1,0,Games,C:\\GAMES\\GAMES.DIR,ok,2,1,256,1\r\n"
           "0,1,Secret,C:\\SECRET\\SECRET.DIR,skipped,0,0,0,0\r\n"
           "1,1,Missing,C:\\NONE\\MISSING.DIR,missing,0,0,0,0\r\n"
           "0,2,Short,C:\\SHORT\\SHORT.DIR,unreadable,1,1,256,1\r\n"
        },
        {"DupesText", {"--dupes"}, false, 0,
           "File names found more than once, among the files uploaded by anyone\n"
           "\n"
           "A.ZIP\n"
           "  Group #0 Area #0 Uploads                    JOHN DOE                      256\n"
           "  Group #0 Area #0 Uploads                    JANE                          384\n"
           "  Group #1 Area #0 Games                      BOB                           256\n"
           "\n"
           "Listings that could not be read:\n"
           "  Group #1 Area #1 Missing\n"
           "    listing C:\\NONE\\MISSING.DIR missing\n"
           "  Group #0 Area #2 Short\n"
           "    listing C:\\SHORT\\SHORT.DIR unreadable\n"
           "\n"
           "Total: 3 files, 896 bytes\n"
        },
        {"DupesAnsi", {"--dupes", "-f", "ansi"}, false, 0,
           "\r\n"
           "\x1b" "[1;33mFilecensus\x1b" "[0;31m: \x1b" "[32mVersion 1.0\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33;40mFiles Found More Than Once\x1b" "[0;31m:\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33mA.ZIP\x1b" "[0m\r\n"
           "  \x1b" "[1;36mGroup #0 Area #0 Uploads               \x1b" "[1;33mJOHN DOE                       \x1b" "[32m    256\x1b" "[0m\r\n"
           "  \x1b" "[1;36mGroup #0 Area #0 Uploads               \x1b" "[1;33mJANE                           \x1b" "[32m    384\x1b" "[0m\r\n"
           "  \x1b" "[1;36mGroup #1 Area #0 Games                 \x1b" "[1;33mBOB                            \x1b" "[32m    256\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33mGroup #1 Area #1 Missing\x1b" "[0m\r\n"
           "\x1b" "[1;5;31mUnable to access MISSING.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33mGroup #0 Area #2 Short\x1b" "[0m\r\n"
           "\x1b" "[1;5;31mUnable to read SHORT.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[32mTotal  Statistics\x1b" "[0m\r\n"
           "\x1b" "[32m-----------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mFiles\x1b" "[0;31m: \x1b" "[32m         3\x1b" "[0m\r\n"
           "\x1b" "[1;33mBytes\x1b" "[0;31m: \x1b" "[32m       896\x1b" "[0m\r\n"
           "\r\n"
        },
        {"DupesJson", {"--dupes", "-f", "json"}, false, 0,
           "{\"version\":1,\"view\":\"dupes\",\"query\":\"File names found more than once, among the files uploaded by anyone\",\"dupes\":[\n"
           "{\"name\":\"A.ZIP\",\"places\":[{\"group\":0,\"number\":0,\"title\":\"Uploads\",\"uploader\":\"JOHN DOE\",\"bytes\":256},{\"group\":0,\"number\":0,\"title\":\"Uploads\",\"uploader\":\"JANE\",\"bytes\":384},{\"group\":1,\"number\":0,\"title\":\"Games\",\"uploader\":\"BOB\",\"bytes\":256}]}\n"
           "],\"problems\":[\n"
           "{\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"},\n"
           "{\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "],\"total_files\":3,\"total_bytes\":896}\n"
        },
        {"DupesJsonl", {"--dupes", "-f", "jsonl"}, false, 0,
           "{\"type\":\"dupe\",\"name\":\"A.ZIP\",\"places\":[{\"group\":0,\"number\":0,\"title\":\"Uploads\",\"uploader\":\"JOHN DOE\",\"bytes\":256},{\"group\":0,\"number\":0,\"title\":\"Uploads\",\"uploader\":\"JANE\",\"bytes\":384},{\"group\":1,\"number\":0,\"title\":\"Games\",\"uploader\":\"BOB\",\"bytes\":256}]}\n"
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"problem\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"dupes\",\"total_files\":3,\"total_bytes\":896}\n"
        },
        {"DupesCsv", {"--dupes", "-f", "csv"}, false, 0,
           "name,group,area,title,uploader,bytes\r\n"
           "A.ZIP,0,0,Uploads,JOHN DOE,256\r\n"
           "A.ZIP,0,0,Uploads,JANE,384\r\n"
           "A.ZIP,1,0,Games,BOB,256\r\n"
           ",1,1,Missing,C:\\NONE\\MISSING.DIR: missing,\r\n"
           ",0,2,Short,C:\\SHORT\\SHORT.DIR: unreadable,\r\n"
        },
        {"DupesNoneText", {"--dupes", "-g", "1"}, false, 1,
           "File names found more than once, among the files uploaded by anyone, in group 1\n"
           "\n"
           "Listings that could not be read:\n"
           "  Group #1 Area #1 Missing\n"
           "    listing C:\\NONE\\MISSING.DIR missing\n"
           "\n"
           "No file name occurs more than once.\n"
        },
        {"DupesNoneJsonl", {"--dupes", "-g", "1", "-f", "jsonl"}, false, 1,
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"dupes\",\"total_files\":0,\"total_bytes\":0}\n"
        },
        {"FilesIncludeSkipped", {"--include-skipped", "-f", "csv"}, false, 0,
           "group,area,title,file,bytes,uploader,description\r\n"
           "0,0,Uploads,A.ZIP,256,John Doe,Alpha\r\n"
           "0,0,Uploads,B.TXT,128,JANE,Beta\r\n"
           "0,0,Uploads,a.zip,384,jane,Again\r\n"
           "1,0,Games,C.ZIP,512,JOHN DOE,Gamma\r\n"
           "1,0,Games,A.ZIP,256,Bob,Dup\r\n"
           "0,1,Secret,D.ZIP,128,JOHN DOE,Delta\r\n"
           "1,1,Missing,,,,C:\\NONE\\MISSING.DIR: missing\r\n"
           "0,2,Short,E.ZIP,256,BOB,Eps\r\n"
           "0,2,Short,,,,C:\\SHORT\\SHORT.DIR: unreadable\r\n"
        },
        {"OneUserByName", {"-u", "john doe", "-f", "jsonl"}, false, 0,
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Alpha\",\"uploader\":\"John Doe\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"C.ZIP\",\"bytes\":512,\"description\":\"Gamma\",\"uploader\":\"JOHN DOE\"}\n"
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"problem\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":2,\"total_bytes\":768}\n"
        },
        {"OneUserByNumberAnsi", {"-n", "1", "-f", "ansi"}, false, 0,
           "\r\n"
           "\x1b" "[1;33mFilecensus\x1b" "[0;31m: \x1b" "[32mVersion 1.0\x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[1;33;40mFiles Uploaded By John Doe\x1b" "[0;31m:\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;33m                          Group #0 Area #0 Uploads                           \x1b" "[0m\r\n"
           "\x1b" "[1;33m                          ------------------------                           \x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mFilename.Ext: Bytes : Description\x1b" "[0m\r\n"
           "\x1b" "[32m------------ ------- --------------------------------------------------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mA.ZIP\x1b" "[0;31m:\x1b" "[32m    256\x1b" "[31m:\x1b" "[1;36mAlpha\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;33m                           Group #1 Area #0 Games                            \x1b" "[0m\r\n"
           "\x1b" "[1;33m                           ----------------------                            \x1b" "[0m\r\n"
           "\r\n"
           "\x1b" "[32mFilename.Ext: Bytes : Description\x1b" "[0m\r\n"
           "\x1b" "[32m------------ ------- --------------------------------------------------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mC.ZIP\x1b" "[0;31m:\x1b" "[32m    512\x1b" "[31m:\x1b" "[1;36mGamma\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;5;31mUnable to access MISSING.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[1;5;31mUnable to read SHORT.DIR!\x1b" "[0m\r\n"
           "\r\n"
           "\r\n"
           "\x1b" "[32mTotal  Statistics\x1b" "[0m\r\n"
           "\x1b" "[32m-----------------\x1b" "[0m\r\n"
           "\x1b" "[1;33mFiles\x1b" "[0;31m: \x1b" "[32m         2\x1b" "[0m\r\n"
           "\x1b" "[1;33mBytes\x1b" "[0;31m: \x1b" "[32m       768\x1b" "[0m\r\n"
           "\r\n"
        },
        {"SeveralSelectors", {"-u", "JANE", "-m", "b?b", "-f", "csv"}, false, 0,
           "group,area,title,file,bytes,uploader,description\r\n"
           "0,0,Uploads,B.TXT,128,JANE,Beta\r\n"
           "0,0,Uploads,a.zip,384,jane,Again\r\n"
           "1,0,Games,A.ZIP,256,Bob,Dup\r\n"
           "1,1,Missing,,,,C:\\NONE\\MISSING.DIR: missing\r\n"
           "0,2,Short,E.ZIP,256,BOB,Eps\r\n"
           "0,2,Short,,,,C:\\SHORT\\SHORT.DIR: unreadable\r\n"
        },
        {"NumberAndNameTogether", {"-n", "2", "-u", "john doe", "--top", "0", "-f", "csv"}, false, 0,
           "rank,uploader,files,bytes,areas\r\n"
           "1,JOHN DOE,2,768,2\r\n"
           "2,BOB,2,512,2\r\n"
           ",C:\\NONE\\MISSING.DIR: missing (Group #1 Area #1 Missing),,,\r\n"
           ",C:\\SHORT\\SHORT.DIR: unreadable (Group #0 Area #2 Short),,,\r\n"
        },
        {"ExcludeAName", {"--exclude", "john doe", "--top", "0", "-f", "csv"}, false, 0,
           "rank,uploader,files,bytes,areas\r\n"
           "1,BOB,2,512,2\r\n"
           "2,JANE,2,512,1\r\n"
           ",C:\\NONE\\MISSING.DIR: missing (Group #1 Area #1 Missing),,,\r\n"
           ",C:\\SHORT\\SHORT.DIR: unreadable (Group #0 Area #2 Short),,,\r\n"
        },
        {"ExcludeAfterTheSelectors", {"-u", "JANE", "-u", "BOB", "--exclude-number", "2", "--exclude-match", "J?HN*", "--top", "0", "-f", "csv"}, false, 0,
           "rank,uploader,files,bytes,areas\r\n"
           "1,JANE,2,512,1\r\n"
           ",C:\\NONE\\MISSING.DIR: missing (Group #1 Area #1 Missing),,,\r\n"
           ",C:\\SHORT\\SHORT.DIR: unreadable (Group #0 Area #2 Short),,,\r\n"
        },
        {"ExcludeEveryone", {"--exclude-match", "*", "--top", "0"}, false, 1,
           "Uploaders ranked by files, of files uploaded by anyone, leaving out those\n"
           "matching \"*\"\n"
           "\n"
           "Rank  Uploader                    Files         Bytes  Areas\n"
           "\n"
           "Listings that could not be read:\n"
           "  Group #1 Area #1 Missing\n"
           "    listing C:\\NONE\\MISSING.DIR missing\n"
           "  Group #0 Area #2 Short\n"
           "    listing C:\\SHORT\\SHORT.DIR unreadable\n"
           "\n"
           "Total: 0 files, 0 bytes\n"
        },
        {"FileGlob", {"--file", "*.zip", "-f", "jsonl"}, false, 0,
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Alpha\",\"uploader\":\"John Doe\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"a.zip\",\"bytes\":384,\"description\":\"Again\",\"uploader\":\"jane\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"C.ZIP\",\"bytes\":512,\"description\":\"Gamma\",\"uploader\":\"JOHN DOE\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Dup\",\"uploader\":\"Bob\"}\n"
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":2,\"title\":\"Short\",\"name\":\"E.ZIP\",\"bytes\":256,\"description\":\"Eps\",\"uploader\":\"BOB\"}\n"
           "{\"type\":\"problem\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":5,\"total_bytes\":1664}\n"
        },
        {"GroupFilter", {"-g", "1", "-f", "jsonl"}, false, 0,
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"C.ZIP\",\"bytes\":512,\"description\":\"Gamma\",\"uploader\":\"JOHN DOE\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Dup\",\"uploader\":\"Bob\"}\n"
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":2,\"total_bytes\":768}\n"
        },
        {"AreaGlobOnTitleWithoutColourCodes", {"-a", "g*", "-a", "UPL*", "-f", "jsonl"}, false, 0,
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Alpha\",\"uploader\":\"John Doe\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"B.TXT\",\"bytes\":128,\"description\":\"Beta\",\"uploader\":\"JANE\"}\n"
           "{\"type\":\"file\",\"group\":0,\"number\":0,\"title\":\"Uploads\",\"name\":\"a.zip\",\"bytes\":384,\"description\":\"Again\",\"uploader\":\"jane\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"C.ZIP\",\"bytes\":512,\"description\":\"Gamma\",\"uploader\":\"JOHN DOE\"}\n"
           "{\"type\":\"file\",\"group\":1,\"number\":0,\"title\":\"Games\",\"name\":\"A.ZIP\",\"bytes\":256,\"description\":\"Dup\",\"uploader\":\"Bob\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":5,\"total_bytes\":1536}\n"
        },
        {"GroupAndAreaIntersect", {"-g", "0", "-a", "g*", "-f", "jsonl"}, false, 1,
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":0,\"total_bytes\":0}\n"
        },
        {"TrailingBlankDoesNotMatch", {"-u", "JANE ", "-f", "jsonl"}, false, 1,
           "{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"
           "{\"type\":\"problem\",\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n"
           "{\"type\":\"summary\",\"version\":1,\"view\":\"files\",\"total_files\":0,\"total_bytes\":0}\n"
        },
        {"EmptyAreaListText", {}, true, 1,
           "Files uploaded by anyone\n"
           "\n"
           "Total: 0 files, 0 bytes\n"
        },
        {"EmptyAreaListJson", {"-f", "json"}, true, 1,
           "{\"version\":1,\"view\":\"files\",\"query\":\"Files uploaded by anyone\",\"areas\":[\n"
           "],\"total_files\":0,\"total_bytes\":0}\n"
        },
        {"EmptyAreaListTopCsv", {"--top", "0", "-f", "csv"}, true, 1,
           "rank,uploader,files,bytes,areas\r\n"
        },
    
  };
  // The rows at the end of the table fix how selectors combine. Names, numbers and patterns of
  // uploaders add up: -n 2 with -u "john doe" gives BOB and JOHN DOE. Exclusions are taken away
  // from that set: JANE and BOB without number 2 leaves JANE, whom J?HN* misses because her third
  // letter is N, not H. Several -a patterns also add up, but -g and -a must both hold, so group 0
  // with g* finds nothing, since Games is in group 1.
  return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// OutputCase. Without it the parameter would be printed as a dump of the object's raw bytes,
// because the struct has no stream operator. Writing only the name also keeps the expected output,
// often dozens of lines, out of the parameter's description.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to its base, which supplies GetParam. It exists because TEST_P needs a class to
// hang the cases on, and its name is the link between the test below and the instantiation after
// it. GoogleTest makes a new object of it for each row.
class XferstatOutput : public ::testing::TestWithParam<OutputCase> {};

// Runs one row from start to end: build the host in memory, complete the command line, run the
// program on it and compare the exit code and the output. Problems with listings are part of that
// output. In the files view they stand at the area's own place, after the entries that could be
// read, so E.ZIP of Short is listed and counted before its listing is called unreadable. The top
// and dupes views collect them after their results.
TEST_P(XferstatOutput, IsExactlyAsWritten) {
  // A reference is enough, since GoogleTest keeps the parameter alive while the test runs, and it
  // spares a copy of the long expected text.
  const OutputCase& c = GetParam();
  MemoryFileSystem fs;
  // Exactly one of the two hosts is built. They cannot be layered, because the point of the first
  // branch is an area list with no areas in it, while the other rows depend on the areas and
  // listings that AddSmallHost supplies.
  if (c.empty_area_list) {
    // AddSmallHost is not called in this branch, so the status data has to be added here.
    // AddLongHost in the layout tests starts its own host with the same call.
    AddStatus(fs);
    // The file is present with zero bytes, which is a different case from an absent file. Its path
    // lies under the C:\BBS that is passed as the data directory below; another directory there
    // would miss it. With no areas to walk, the JSON row expects an array that opens and closes
    // with nothing between, and the csv row only its header line.
    fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", "");
  } else {
    // Area numbers in the expected text count within a group, in the order of the area list, and a
    // skipped area keeps its number: Secret is area 1 of group 0, so Short is area 2 even in views
    // that leave Secret out. Output follows the list and not the options, so Uploads comes before
    // Games although the pattern g* is given before UPL*.
    AddSmallHost(fs);
  }
  // The row is const and shared, so the two closing words are added to a copy.
  std::vector<std::string> args = c.args;
  // Added after the row's own options, so a row that ends in an option must bring that option's
  // value with it. The reports of missing and unreadable listings in the expected output appear
  // with -q given: they belong to the result on standard output.
  args.push_back("-q");
  // The data directory is the one word that is not an option, and it comes last. Keeping it here
  // means that the rows state only what they vary, and that both hosts are found under the same
  // path.
  args.push_back("C:\\BBS");
  // The run folds case when it compares names but keeps the host's spelling where it prints
  // entries. In the files view A.ZIP belongs to John Doe and C.ZIP to JOHN DOE, while the ranking
  // counts both under JOHN DOE with 256 + 512 = 768 bytes. Blanks are not folded: "JANE " with a
  // trailing blank matches nobody. BOB and JANE tie at 2 files and 512 bytes, and BOB is expected
  // first although JANE's entries come earlier in the listings.
  CapturedRun run = RunOnHost(fs, args);
  // EXPECT and not ASSERT, so a wrong exit code does not hide a difference in the output: both are
  // reported from one run. Only these two results are compared, so a row says nothing about what
  // is written to standard error.
  EXPECT_EQ(run.exit_code, c.exit_code);
  // Compares whole strings, so column padding, trailing blanks, the comma after each JSON item but
  // the last, and \r all count. In csv a problem row must keep the number of columns: the files
  // view has seven, so the row for Missing leaves file, bytes and uploader empty and puts the
  // message under description. The top view has five columns and puts it under uploader.
  EXPECT_EQ(run.out, c.expected);
}

// Makes one test for each row of Cases(). The lambda gives each its row's name; without it the
// tests would be numbered from 0, and inserting a row would shift the numbers of those after it.
// It builds a std::string because GoogleTest requires that return type from a name generator,
// while the field is a plain pointer. A row added to the table is picked up here without further
// change.
INSTANTIATE_TEST_SUITE_P(Table, XferstatOutput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace
