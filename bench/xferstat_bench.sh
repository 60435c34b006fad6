#!/usr/bin/env bash
# bench/xferstat_bench.sh BUILD_DIR
# Whole-process processor time (user + system, bench/cpu_time) of xferstat
# on the large BBS against `cat` of the same listings, against the read
# floor (xferby_scale_bench --floor) and against xferby for the same uploader;
# the peak resident memory of each xferstat run on the large BBS and on the
# 10,000-entry one, and of --dupes per distinct name on the large BBS and
# the 10,000,000-entry one; the whole site in each form (--site), with its
# peak memory and its largest page. The commands take turns, five rounds (the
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

# run NAME BBS COMMAND...: one timed run, "cpu_seconds peak_kib user sys" appended to $work/NAME.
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
  # The whole site, each form into a directory of its own: a first build
  # into an empty one, then a rebuild over it that changes nothing, as a
  # nightly rebuild of a quiet board does (every file compared with the old
  # one's, the old tree removed).
  run site_data "$large" sh -c '"$0" -q -f csv -o "$1/files.csv" "C:\BBS" && "$0" -q -f jsonl -o "$1/files.jsonl" "C:\BBS"' \
    "$build/xferstat" "$work"
  for form in html gemini gopher; do
    rm -rf "$work/site-$form"
    run "site_${form}_first" "$large" "$build/xferstat" -q --site "$work/site-$form" --site-format "$form" 'C:\BBS'
    run "site_$form" "$large" "$build/xferstat" -q --site "$work/site-$form" --site-format "$form" 'C:\BBS'
  done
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

# What any site must write costs more than the goal on its own: the data
# files alone, csv and jsonl as -o writes them, against the floor.
printf '  %-38s %6.3f s  %sx floor\n' "the site's csv and jsonl alone (-o)" "$(median site_data 1)" \
  "$(awk -v a="$(median site_data 1)" -v b="$cpu_floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
for form in html gemini gopher; do
  line "xferstat --site ($form), first build" "site_${form}_first" floor "$cpu_floor" 8
  line "xferstat --site ($form), unchanged rebuild" "site_$form" floor "$cpu_floor" 8
done
# Where the site's time goes: the program's and the kernel's (writing,
# comparing with the old tree, removing it), medians of each.
echo
echo "The site's processor time, user and system apart (median of $rounds)"
for form in html gemini gopher; do
  for kind in first rebuild; do
    name="site_$form"; [ "$kind" = first ] && name="site_${form}_first"
    printf '  %-6s %-8s user %6.3f s  system %6.3f s\n' "$form" "$kind" "$(median "$name" 3)" "$(median "$name" 4)"
  done
done

echo
echo "The site on the large BBS (median of $rounds): peak memory and its largest page"
for form in html gemini gopher; do
  largest=$(find "$work/site-$form" -type f -not -path '*/data/*' -printf '%s %P\n' | sort -n | tail -1)
  awk -v f="$form" -v k="$(median "site_$form" 2)" -v l="$largest" -v files="$(find "$work/site-$form" -type f | wc -l)" 'BEGIN {
    split(l, p, " ")
    printf "  %-6s %d files; peak %6.2f MB (goal: under 64 MB) %s; largest page %s, %.2f MB (goal: at most 2 MB) %s\n",
      f, files, k * 1024 / 1e6, ((k * 1024 < 64e6) ? "met" : "NOT MET"), p[2], p[1] / 1e6,
      ((p[1] <= 2e6) ? "met" : "NOT MET")
  }'
done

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
