/*
 * Holds the stylesheet as one string literal and hands out a view of it, which stays valid for the
 * whole run and copies nothing. Colours are variables set on :root, and the rules refer to them by
 * name, so the dark and print blocks restyle the page mostly by setting them anew. The print block
 * stands last: with equal weight, the later setting wins when a dark scheme matches too.
 */
#include "xferstat/html_style.h"

// PageStart puts this text unescaped into a style element, so it must not hold that element's end
// tag. The 40em limit is repeated in CardLabelStyle, whose labels have to appear at the same width
// at which the tables turn into cards; change both together.
std::string_view HtmlStyleSheet() {
  // The summary's order of -1 moves it to the top of main wherever it stands in the page, which
  // works because main is a flex container. The min-width of 0 on main's children lets a wide
  // table scroll inside its wrapper instead of stretching the page. In the card layout the table
  // head is clipped, not removed, so screen readers can still reach it.
  return R"css(:root{color-scheme:light dark;--fg:#1c2024;--bg:#fff;--muted:#59626b;--line:#d5dbe1;--zebra:#f3f5f7;--bar:#2c6cb0;--warn:#b3261e}
@media (prefers-color-scheme:dark){:root{--fg:#e4e9ee;--bg:#111418;--muted:#9aa5b0;--line:#343b43;--zebra:#181d22;--bar:#5c9de0;--warn:#ff8a80}}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0 auto;max-width:66rem;padding:1rem 1.2rem 2rem;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:var(--fg);background:var(--bg)}
header{border-bottom:2px solid var(--line);padding-bottom:.6rem;margin-bottom:1rem}
h1{font-size:1.7rem;line-height:1.2;margin:.2rem 0 .5rem;overflow-wrap:anywhere}
h2{font-size:1.15rem;margin:1.8rem 0 .5rem;overflow-wrap:anywhere}
p{margin:.25rem 0}
main{display:flex;flex-direction:column}
main>*{min-width:0}
.summary{order:-1;margin-bottom:1rem}
.where,.area-total{color:var(--muted);overflow-wrap:anywhere}
.query,.made{color:var(--muted);overflow-wrap:anywhere}
.totals{font-size:1.05rem;margin:.5rem 0}
.charts{display:grid;gap:1.2rem;grid-template-columns:repeat(auto-fit,minmax(17rem,1fr));margin:1rem 0 1.5rem}
figure{margin:0;min-width:0}
figcaption{font-weight:600;margin-bottom:.3rem}
svg.chart{display:block;font-size:13px;overflow:hidden}
svg.compact{font-size:12px}
svg.compact .figure{font-size:11px}
svg .label{fill:var(--fg)}
svg .figure{fill:var(--muted);font-size:12px}
svg .tick{fill:var(--muted);font-size:11px}
svg .bar{fill:var(--bar)}
svg .label.marked{fill:var(--warn);font-weight:600}
svg .bar.marked{fill:var(--warn)}
svg .label.skipped{fill:var(--muted);font-weight:400;font-style:italic}
.chart-rest{color:var(--muted);font-size:.92rem;margin:.3rem 0 0}
svg .grid{stroke:var(--line);stroke-width:1}
svg .axis{stroke:var(--muted);stroke-width:1}
.table-wrap{overflow-x:auto;margin:.4rem 0 1rem}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
caption{text-align:left;font-weight:600;padding:.2rem 0;overflow-wrap:anywhere}
th,td{padding:.3rem .5rem;border-bottom:1px solid var(--line);text-align:left;vertical-align:top;overflow-wrap:anywhere}
thead th{border-bottom:2px solid var(--line);font-weight:600}
th{overflow-wrap:normal}
td[data-label="File"],td[data-label="Name"],td[data-label="Uploader"],td.path{overflow-wrap:normal}
.row-limit{font-weight:600}
.num{text-align:right;white-space:nowrap}
tbody tr:nth-child(even){background:var(--zebra)}
.status-missing,.status-unreadable{color:var(--warn);font-weight:600}
td[class^="status-"]{white-space:nowrap}
.empty{color:var(--muted);font-style:italic}
.legend{color:var(--muted)}
@media (max-width:40em){
body{padding:.7rem .8rem 1.5rem;font-size:14px}
h1{font-size:1.4rem}
table.cards thead{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}
table.cards,table.cards caption,table.cards tbody,table.cards tr,table.cards td{display:block;width:100%}
table.cards tr{border-bottom:1px solid var(--line);padding:.3rem 0}
table.cards td{display:grid;grid-template-columns:6.5em 1fr;gap:.5em;border:0;padding:.1rem .3rem;text-align:left;white-space:normal;overflow-wrap:anywhere}
table.cards td::before{content:attr(data-label);color:var(--muted)}
}
@media print{
:root{color-scheme:light;--fg:#000;--bg:#fff;--muted:#333;--line:#999;--zebra:#eee;--bar:#555;--warn:#000}
body{max-width:none;padding:0;font-size:10pt}
.table-wrap{overflow:visible}
thead{display:table-header-group}
tr,svg.chart{break-inside:avoid}
h2,figcaption{break-after:avoid}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
}
)css";
}
