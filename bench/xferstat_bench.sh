#!/usr/bin/env bash
# bench/xferstat_bench.sh BUILD_DIR
# Whole-process processor time (user + system, bench/cpu_time) of xferstat
# on the large BBS against `cat` of the same listings, against the read
# floor (xferby_scale_bench --floor) and against xferby for the same uploader;
# the peak resident memory of each xferstat run on the large BBS and on the
# 10,000-entry one, and of --dupes per distinct name on the large BBS and
# the 10,000,000-entry one. The commands take turns, five rounds (the
# 10,000,000-entry --dupes run once); medians are printed with the goal
# beside each. Run under taskset, the runs keep to the CPUs it gives.
set -euo pipefail

build=$(cd "$1" && pwd)
large=$build/large-bbs
small=$build/small-bbs
huge=$build/huge-bbs
rounds=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME BBS COMMAND...: one timed run, "cpu_seconds peak_kib" appended to $work/NAME.
run() {
  local name=$1 bbs=$2; shift 2
  (cd "$work" && XFERBY_DRIVE_C="$bbs/c" XFERBY_NO_DELAY=1 \
     "$build/bench/cpu_time" "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt") ||
    { [ $? -le 1 ] || { echo "$name failed: $(cat "$work/err.txt")" >&2; exit 1; }; }
  cat "$work/time.txt" >>"$work/$name"
}

listings=("$large"/c/FILES/*.DIR)
for _ in $(seq $rounds); do
  run cat "$large" sh -c 'cat "$@" >/dev/null' sh "${listings[@]}"
  run floor "$large" "$build/bench/xferby_scale_bench" --floor "$large"
  run top "$large" "$build/xferstat" -q --top 10 'C:\BBS'
  run jsonl "$large" "$build/xferstat" -q --format jsonl 'C:\BBS'
  run csv "$large" "$build/xferstat" -q --format csv 'C:\BBS'
  run html "$large" "$build/xferstat" -q --format html 'C:\BBS'
  run text "$large" "$build/xferstat" -q --format text 'C:\BBS'
  run dupes "$large" "$build/xferstat" -q --dupes 'C:\BBS'
  run ansi "$large" "$build/xferstat" -q --user 'SAM SPADE' --format ansi 'C:\BBS'
  run xferby "$large" sh -c 'printf "H\nSAM SPADE\n" | "$0" "C:\BBS"' "$build/xferby"
  run top_small "$small" "$build/xferstat" -q --top 10 'C:\BBS'
  run jsonl_small "$small" "$build/xferstat" -q --format jsonl 'C:\BBS'
  run ansi_small "$small" "$build/xferstat" -q --user 'SAM SPADE' --format ansi 'C:\BBS'
done

median() { sort -n -k"$2" "$work/$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }

cpu_cat=$(median cat 1); cpu_floor=$(median floor 1); cpu_xferby=$(median xferby 1)
entries=$(( $(cat "${listings[@]}" | wc -c) / 147 ))
echo
echo "xferstat on the large BBS ($entries entries), processor time, median of $rounds"
printf '  cat of the listings   %6.3f s\n' "$cpu_cat"
printf '  read floor            %6.3f s\n' "$cpu_floor"
printf '  xferby (SAM SPADE)    %6.3f s  (%sx floor)\n' "$cpu_xferby" \
  "$(awk -v a="$cpu_xferby" -v b="$cpu_floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print ((v <= g) ? "met" : "NOT MET") }'; }
line() {  # LABEL NAME BASE_NAME BASE GOAL
  local cpu; cpu=$(median "$2" 1)
  local ratio; ratio=$(awk -v a="$cpu" -v b="$4" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  local vs_cat; vs_cat=$(awk -v a="$cpu" -v b="$cpu_cat" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '  %-38s %6.3f s  %sx %s (goal: at most %sx)  %s;  %sx cat\n' "$1" "$cpu" "$ratio" "$3" "$5" \
    "$(verdict "$ratio" "$5")" "$vs_cat"
}
line "xferstat --top 10" top floor "$cpu_floor" 1.5
line "xferstat --format jsonl > /dev/null" jsonl floor "$cpu_floor" 2.5
line "xferstat --format csv > /dev/null" csv floor "$cpu_floor" 3
line "xferstat --format html (5,000 rows)" html floor "$cpu_floor" 3
line "xferstat --format text > /dev/null" text floor "$cpu_floor" 2.5
line "xferstat --dupes" dupes floor "$cpu_floor" 3
line "xferstat --user 'SAM SPADE' -f ansi" ansi xferby "$cpu_xferby" 1.2

echo
echo "Peak resident memory of xferstat (median of $rounds)"
for name in top jsonl ansi; do
  big=$(median "$name" 2); little=$(median "${name}_small" 2)
  awk -v n="$name" -v b="$big" -v s="$little" 'BEGIN {
    d = (b - s) * 1024
    printf "  %-6s large %6.2f MB (goal: under 16 MB) %s; 10,000 entries %6.2f MB, difference %+.2f MB (goal: within 2 MB) %s\n",
      n, b * 1024 / 1e6, ((b * 1024 < 16e6) ? "met" : "NOT MET"), s * 1024 / 1e6, d / 1e6,
      ((d <= 2e6 && d >= -2e6) ? "met" : "NOT MET")
  }'
done

# --dupes keeps one record per distinct name: its whole peak memory over the
# number of distinct names, on the large host and on the 10,000,000-entry one.
# The distinct names of a host: its entries, less the places of each
# repeated name after its first (from --dupes itself, as CSV).
distinct() {
  local entries=$(( $(cat "$1"/c/FILES/*.DIR | wc -c) / 147 ))
  (cd "$work" && XFERBY_DRIVE_C="$1/c" "$build/xferstat" -q --dupes -f csv 'C:\BBS' || true) |
    awk -F, -v e="$entries" 'NR > 1 { places++; names[$1] = 1 } END { print e - places + length(names) }'
}
echo
echo "Peak resident memory of xferstat --dupes per distinct name (goal: at most 48 bytes)"
if [ -d "$huge/c" ]; then run dupes_huge "$huge" "$build/xferstat" -q --dupes 'C:\BBS'; fi
for name in dupes dupes_huge; do
  [ -f "$work/$name" ] || continue
  host=$large; [ "$name" = dupes ] || host=$huge
  names=$(distinct "$host")
  awk -v n="$name" -v k="$(median "$name" 2)" -v d="$names" 'BEGIN {
    b = k * 1024 / d
    printf "  %-10s %d distinct names, peak %7.1f MB: %5.1f bytes a name  %s\n", n, d, k * 1024 / 1e6, b,
      ((b <= 48) ? "met" : "NOT MET")
  }'
done
