#!/usr/bin/env bash
# Makes the pictures in doc/images/ anew from the demo host, with the
# project's own programs: the dialog in a pseudo-terminal (terminal_picture),
# the report and a bulletin as a caller's ANSI viewer draws them (ansilove),
# and the web pages and the site as a browser shows them (page_picture, headless
# Chromium). `make docs-images` builds what it needs and runs it.
#
# usage: tools/docs-images.sh BUILD_DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: tools/docs-images.sh BUILD_DIR}" && pwd)
images=$root/doc/images
work=$build/docs-images

rm -rf "$work"
mkdir -p "$work" "$images"
"$build/make_demo_bbs" "$work/demo" >/dev/null
export XFERBY_DRIVE_C=$work/demo/c
cd "$work/demo"

# The dialog, with the handle typed and Enter not yet pressed.
"$build/tools/terminal_picture" "$work/dialog.html" --title "xferby 'C:\\BBS'" \
  --wait 'Search For Uploader' --type h --wait 'Enter The User Handle' \
  --type 'john doe' --wait ': JOHN DOE' -- "$build/xferby" 'C:\BBS'
"$build/tools/page_picture" "$work/dialog.html" "$images/xferby-dialog.png" --element .window --transparent

# The report that dialog writes, and the top-10 bulletin, in the PC's font.
printf 'H\nJOHN DOE\n' | XFERBY_NO_DELAY=1 "$build/xferby" 'C:\BBS' >/dev/null
ansilove -q -o "$images/xferby-report.png" XFERBY.TXT
"$build/xferstat" -q --top 10 -f ansi -o "$work/top10.ans" 'C:\BBS'
ansilove -q -o "$images/xferstat-bulletin.png" "$work/top10.ans"

# The web pages of the top and areas views.
"$build/xferstat" -q --top 20 -f html -o "$work/top.html" 'C:\BBS'
"$build/tools/page_picture" "$work/top.html" "$images/xferstat-top.png" --width 1024
"$build/xferstat" -q --areas -f html -o "$work/areas.html" 'C:\BBS'
"$build/tools/page_picture" "$work/areas.html" "$images/xferstat-areas.png" --width 1024

# The site's index, and an uploader's page at a phone's width.
"$build/xferstat" -q --site "$work/site" 'C:\BBS'
"$build/tools/page_picture" "$work/site/index.html" "$images/xferstat-site-index.png" --width 1024
uploader=$(cd "$work/site/uploader" && ls john-doe-??????????.html | head -n 1)
"$build/tools/page_picture" "$work/site/uploader/$uploader" "$images/xferstat-site-uploader.png" --width 390

echo "The pictures are in $images:"
ls "$images"
