#!/usr/bin/env bash
# bench/peak_memory.sh BUILD_DIR
# Whole-process peak resident memory of BUILD_DIR/xferby, run as a sysop
# would (scripted face, handle typed at the prompt, pauses skipped), on the
# large BBS and on the 10,000-entry one. Median of three runs each.
set -euo pipefail

build=$(cd "$1" && pwd)
runs=3
uploader='SAM SPADE'

# peak_kib DIR: prints the median peak RSS in KiB and the median wall time.
peak_kib() {
  local dir=$1 rss=() secs=()
  mkdir -p "$dir/run"
  for _ in $(seq $runs); do
    (cd "$dir/run" && printf 'H\n%s\n' "$uploader" |
      XFERBY_NO_DELAY=1 XFERBY_DRIVE_C="$dir/c" /usr/bin/time -f '%M %e' -o time.txt \
        "$build/xferby" 'C:\BBS' >/dev/null) || { echo "xferby failed on $dir" >&2; exit 1; }
    read -r kib s <"$dir/run/time.txt"
    rss+=("$kib"); secs+=("$s")
  done
  printf '%s\n' "${rss[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
  printf '%s\n' "${secs[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

entries() { echo $(( $(cat "$1"/c/FILES/*.DIR | wc -c) / 147 )); }

{ read -r large_kib; read -r large_s; } < <(peak_kib "$build/large-bbs")
{ read -r small_kib; read -r small_s; } < <(peak_kib "$build/small-bbs")
large_n=$(entries "$build/large-bbs")
small_n=$(entries "$build/small-bbs")

awk -v runs=$runs -v ln="$large_n" -v lk="$large_kib" -v ls="$large_s" \
    -v sn="$small_n" -v sk="$small_kib" -v ss="$small_s" 'BEGIN {
  verdict["1"] = "met"; verdict["0"] = "NOT MET"
  printf "\nPeak resident memory of a whole run of xferby (/usr/bin/time, median of %d)\n", runs
  printf "  %9d entries: %6.2f MiB  (whole run %.2f s)\n", ln, lk / 1024, ls
  printf "  %9d entries: %6.2f MiB  (whole run %.2f s)\n", sn, sk / 1024, ss
  d = (lk - sk) * 1024
  printf "  large run %.2f MB (target: under 16 MB)  %s\n", lk * 1024 / 1e6, verdict[lk * 1024 < 16e6 ? "1" : "0"]
  printf "  difference %+.2f MB (target: within 2 MB)  %s\n", d / 1e6, verdict[(d <= 2e6 && d >= -2e6) ? "1" : "0"]
}'
