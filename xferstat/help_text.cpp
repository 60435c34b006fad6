/*
 * Holds the usage text as one raw string literal and returns a new string of it at each call.
 * Nothing is filled in at run time, so option names, defaults and exit codes are written here by
 * hand and have to be changed together with the code behind them. The text width of 80, for
 * example, is also the default in FormatContext.
 */
#include "xferstat/help_text.h"

// The names after --format stand in the order of the list Formats() returns, so a format added
// there needs its name here too. The text contains a % (in the crontab note), so a caller must
// write it as data and not pass it as a printf format.
std::string HelpText() {
  // In a raw literal a backslash stands for itself, so C:\BBS and \% come out as typed. Line
  // breaks and indentation are output too: the text starts right after the opening bracket, with
  // no blank line, and ends with a newline. A closing bracket directly followed by a double quote
  // would end the literal early. Nothing here wraps the lines, so they are kept below 80 columns
  // by hand.
  return R"(Usage: xferstat [OPTIONS] DATADIR

Reports the files uploaded to a bulletin board's file areas: whose files, how
many, where, and who uploads the most; for scripts, cron, bulletins and the
web. DATADIR is the directory of STATUS.DAT, a DOS path (C:\BBS, drive C:
being the directory in $XFERBY_DRIVE_C) or a host path. No host file is
changed. The configuration file xferby.toml ($XFERBY_CONFIG, else
~/.config/xferby/, else /etc/xferby/) may name the drives under [drives]
and, as host under [xferstat], the DATADIR taken when none is given.

SELECTING (each may be given more than once; several select the union, and
with none every uploader is selected)
  -u, --user NAME           entries whose uploader is NAME
  -n, --user-number N       entries whose uploader is user N of USER.LST
  -m, --match GLOB          entries whose uploader matches a shell pattern
      --exclude NAME        leave uploader NAME out (after the selectors)
      --exclude-number N    leave user N of USER.LST out
      --exclude-match GLOB  leave out the uploaders a pattern matches
      --file GLOB           only entries whose file name matches (once)
  -g, --group N             only areas of group N, 0 to 127
  -a, --area GLOB           only areas whose title matches
      --include-skipped     also read the areas marked as skipped

VIEWS (one at most; without one, the files)
      --top N               the uploaders ranked, the first N (0: all)
      --by files|bytes      what --top ranks by (default files)
      --areas               one row per area
      --dupes               the file names found more than once

OUTPUT
  -f, --format F            text (default), ansi, json, jsonl, csv or html
  -o, --output FILE         write FILE, replaced once complete (- is
                            standard output)
      --width N             columns of the text layout (default the
                            terminal's, or 80; 0: one record a line)
      --color WHEN          colour in text: auto (default), always, never
      --title TEXT          the heading of the web page
      --header FILE         bytes written as they are before the output
      --footer FILE         bytes written as they are after it
      --site DIR            the whole file base as a static web site in DIR,
                            put in place whole (no view, -f or -o with it)
      --site-format F       the site's form: html (default), gemini or gopher
  -q, --quiet               no progress line and no warnings
  -h, --help                this text
      --version             the version

EXIT CODES
  0 entries were selected; 1 none were (--dupes: no name occurs twice);
  2 a usage error, or a host file or the output that could not be used.

EXAMPLES
  xferstat -u 'JOHN DOE' 'C:\BBS'
  xferstat --top 10 -f ansi --exclude SYSOP 'C:\BBS'
From cron, with XFERBY_DRIVE_C=/srv/bbs/c on a line of its own in the crontab
(where a % must be written \%):
  15 2 * * * xferstat -q -f json -o /var/www/bbs/uploads.json 'C:\BBS'
  @hourly xferstat -q --top 10 -f ansi -o /srv/bbs/c/BBS/TEXT/TOP.ANS 'C:\BBS'
  0 6 * * 1 xferstat -q -f csv -o /srv/reports/files.csv 'C:\BBS'
  45 6 * * * xferstat -q --areas 'C:\BBS' | mail -s 'File areas' sysop

See xferstat(1) and the guide, doc/guide.md (/usr/share/doc/xferby/doc/guide.md
from the package), for more.
)";
}
