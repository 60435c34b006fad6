# /etc/cron.d/xferby: rebuild the web page of the board's uploads every hour,
# as the user bbs (any user that may read the board and write the page).
# The drives and the board's directory come from /etc/xferby/xferby.toml.
SHELL=/bin/sh
PATH=/usr/bin:/bin
5 * * * * bbs xferstat -q -f html --title Uploads -o /var/www/html/uploads.html
